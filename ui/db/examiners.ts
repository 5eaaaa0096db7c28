import { getDatabase } from './connection';
import type { Examiner } from './types';

export async function getActiveExaminers(): Promise<Examiner[]> {
  const db = await getDatabase();
  return db.select<Examiner>('SELECT * FROM examiners WHERE is_active = 1 ORDER BY id');
}

export async function insertExaminer(name: string): Promise<number> {
  const db = await getDatabase();
  const result = await db.execute('INSERT INTO examiners (name, is_active) VALUES (?, 1)', [name]);
  return result.lastInsertId ?? 0;
}

// Examiners are never deleted: check records keep their names and the name stays taken.
export async function deactivateExaminer(id: number): Promise<void> {
  const db = await getDatabase();
  await db.execute('UPDATE examiners SET is_active = 0 WHERE id = ?', [id]);
}

export async function setExaminerActive(id: number, active: number | boolean): Promise<void> {
  const db = await getDatabase();
  await db.execute('UPDATE examiners SET is_active = ? WHERE id = ?', [active ? 1 : 0, id]);
}
