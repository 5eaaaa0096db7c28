import { getDatabase } from './connection';
import { statement } from './statement';
import type { CheckRecord, ListedCheckRecord, NewCheckRecord } from './types';

export async function getAllChecklists(): Promise<ListedCheckRecord[]> {
  const db = await getDatabase();
  return db.select<ListedCheckRecord>(
    statement(
      'SELECT c.*, p.name as patient_name, p.bed_no as patient_bed_no, p.admission_no',
      'FROM checklists c',
      'JOIN patients p ON c.patient_id = p.patient_id',
      'ORDER BY c.check_date DESC, c.check_id DESC',
    ),
  );
}

export async function findLastChecklist(patientId: number): Promise<CheckRecord | null> {
  const db = await getDatabase();
  const rows = await db.select<CheckRecord>(
    'SELECT * FROM checklists WHERE patient_id = ? ORDER BY check_date DESC, check_id DESC LIMIT 1',
    [patientId],
  );
  return rows[0] ?? null;
}

export async function insertChecklist(record: NewCheckRecord): Promise<number> {
  const db = await getDatabase();
  const result = await db.execute(
    statement(
      'INSERT INTO checklists (patient_id, check_date, examiner, water_intake, bowel_status, ankle_exercise,',
      'stockings_wear, pneumatic_therapy, health_education, anticoagulant, knowledge_lack, other_reason, remark, created_at, updated_at)',
      'VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)',
    ),
    [
      record.patient_id,
      record.check_date,
      record.examiner,
      record.water_intake,
      record.bowel_status,
      record.ankle_exercise,
      record.stockings_wear,
      record.pneumatic_therapy,
      record.health_education,
      record.anticoagulant,
      record.knowledge_lack,
      record.other_reason,
      record.remark,
      record.created_at,
      record.updated_at,
    ],
  );
  return result.lastInsertId ?? 0;
}

export async function deleteChecklistRow(checkId: number): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM checklists WHERE check_id = ?', [checkId]);
}
