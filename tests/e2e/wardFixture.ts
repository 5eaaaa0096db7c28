// Shared steps of the history, statistics and examiner browser tests: rows written
// straight through the SQL bridge, and moving between the shell's pages.
import type { Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, beforeEach, expect } from 'vitest';
import { invoke, openApp, resetHost, startHost, type App, type Host } from './harness';

export interface WardSession {
  host(): Host;
  page(): Page;
}

/**
 * One testhost and browser for a test file; every test starts on a freshly loaded page
 * (no modal, form or export left over) with the recorded boxes and queued answers cleared,
 * and ends without an uncaught error in the page.
 */
export function wardSession(options: { timezone?: string; now?: Date } = {}): WardSession {
  let host: Host | undefined;
  let app: App | undefined;
  beforeAll(async () => {
    host = await startHost();
    app = await openApp(host, { timezone: options.timezone });
    if (options.now) await app.page.clock.setFixedTime(options.now);
  });
  afterAll(async () => {
    await app?.close();
    await host?.stop();
  });
  beforeEach(async () => {
    await resetHost(host!);
    await app!.page.reload();
    app!.errors.length = 0;
  });
  afterEach(() => {
    expect(app!.errors).toEqual([]);
  });
  return { host: () => host!, page: () => app!.page };
}

const DB = 'sqlite:quel_brin.db';

type SqlValue = string | number | null;

async function call(page: Page, command: string, query: string, values: SqlValue[]): Promise<unknown> {
  const loaded = await invoke(page, 'plugin:sql|load', { db: DB });
  if (!loaded.ok) throw new Error(`load: ${String(loaded.error)}`);
  const outcome = await invoke(page, command, { db: DB, query, values });
  if (!outcome.ok) throw new Error(`${query}: ${String(outcome.error)}`);
  return outcome.value;
}

/** Runs one statement; returns the last inserted row id. */
export async function sql(page: Page, query: string, values: SqlValue[] = []): Promise<number> {
  const [, lastInsertId] = (await call(page, 'plugin:sql|execute', query, values)) as [number, number];
  return lastInsertId;
}

export function rows<T>(page: Page, query: string, values: SqlValue[] = []): Promise<T[]> {
  return call(page, 'plugin:sql|select', query, values) as Promise<T[]>;
}

export const NORMAL_ANSWERS = {
  water_intake: '达标',
  bowel_status: '通畅',
  ankle_exercise: '正确',
  stockings_wear: '正确',
  pneumatic_therapy: '及时',
  health_education: '丰富',
  anticoagulant: '已开具',
  knowledge_lack: '掌握',
};

export interface CheckRow extends Partial<typeof NORMAL_ANSWERS> {
  patient_id: number;
  check_date: string;
  examiner?: string;
  other_reason?: string | null;
  remark?: string | null;
}

export function addCheck(page: Page, check: CheckRow): Promise<number> {
  const record = { examiner: '林越', other_reason: '', remark: '', ...NORMAL_ANSWERS, ...check };
  return sql(
    page,
    `INSERT INTO checklists (patient_id, check_date, examiner, water_intake, bowel_status, ankle_exercise,
     stockings_wear, pneumatic_therapy, health_education, anticoagulant, knowledge_lack, other_reason, remark,
     created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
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
      '2026-04-27T01:00:00.000Z',
      '2026-04-27T01:00:00.000Z',
    ],
  );
}

export function addPatient(page: Page, patient: { bed_no: string; name: string; admission_no: string }): Promise<number> {
  return sql(
    page,
    `INSERT INTO patients (bed_no, name, age, admission_no, diagnosis, vte_risk, admission_date, is_active)
     VALUES (?, ?, 60, ?, '脑梗死', '高风险', '2026-04-01', 1)`,
    [patient.bed_no, patient.name, patient.admission_no],
  );
}

/** Makes every statement of one kind on a table fail, as a refusing database would. */
export function refuse(page: Page, event: 'DELETE' | 'UPDATE' | 'INSERT', table: string): Promise<number> {
  return sql(
    page,
    `CREATE TRIGGER refuse_${event.toLowerCase()}_${table} BEFORE ${event} ON ${table} BEGIN SELECT RAISE(ABORT, 'refused by test'); END`,
  );
}

export const REFUSED = 'error returned from database: (code: 1811) refused by test';

const NAV_TEXT: Record<string, string> = {
  'checklist-history': '查检记录',
  statistics: '统计分析',
};

/** Shows a page afresh (its start-up loads run again), by way of the home page. */
export async function showPage(page: Page, view: 'checklist-history' | 'statistics' | 'examiners'): Promise<void> {
  await page.locator('.app-nav button', { hasText: '首页' }).click();
  if (view === 'examiners') {
    await page.locator('.icon-btn').click();
  } else {
    await page.locator('.app-nav button', { hasText: NAV_TEXT[view] }).click();
  }
}
