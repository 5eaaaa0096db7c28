// The shared steps of the application's browser tests: rows written straight through the SQL
// bridge, the two ways a test file holds its page (wardSession, wardPage), moving between the
// shell's pages and waiting for the page to settle.
import type { Locator, Page } from 'playwright-core';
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

// The page's clock in these tests: after every sample check, so "today" has no check yet.
export const NOW = new Date('2026-04-28T02:00:00.000Z');
export const TODAY = '2026-04-28';

const TABLES = ['patients', 'checklists', 'examiners'] as const;
type Table = (typeof TABLES)[number];

// Inserts go parent first, deletes child first.
const INSERT_ORDER: Table[] = ['examiners', 'patients', 'checklists'];

/**
 * Keeps a copy of the rows as the migrations left them, once per host. Also asks for the documents
 * uncompressed: the test host compresses the page script anew on every load, which takes seconds.
 */
async function keepSampleRows(page: Page): Promise<void> {
  await page.context().setExtraHTTPHeaders({ 'Accept-Encoding': 'identity' });
  for (const table of TABLES) {
    await sql(page, `CREATE TABLE IF NOT EXISTS kept_${table} AS SELECT * FROM ${table}`);
  }
}

/** Puts the sample rows back, drops the tests' triggers and opens the page afresh. */
async function restoreSampleRows(page: Page): Promise<void> {
  const triggers = await rows<{ name: string }>(page, "SELECT name FROM sqlite_master WHERE type = 'trigger'");
  for (const { name } of triggers) await sql(page, `DROP TRIGGER ${name}`);
  for (const table of [...INSERT_ORDER].reverse()) await sql(page, `DELETE FROM ${table}`);
  for (const table of INSERT_ORDER) {
    await sql(page, `INSERT INTO ${table} SELECT * FROM kept_${table}`);
    await sql(page, `DELETE FROM sqlite_sequence WHERE name = '${table}'`);
    await sql(page, `INSERT INTO sqlite_sequence (name, seq) SELECT '${table}', COALESCE(MAX(rowid), 0) FROM ${table}`);
  }
  await page.evaluate(() => window.localStorage.clear());
  await page.reload();
  await page.locator('.app-header').waitFor();
}

/**
 * One host and page for a test file; every test starts on the home page with the sample rows,
 * no current examiner and nothing recorded by the host.
 */
export function wardPage(): { host: Host; page: Page } {
  const ward = {} as { host: Host; page: Page };
  let app: App | undefined;
  beforeAll(async () => {
    ward.host = await startHost();
    app = await openApp(ward.host);
    ward.page = app.page;
    await ward.page.clock.setFixedTime(NOW);
    await keepSampleRows(ward.page);
  });
  afterAll(async () => {
    await app?.close();
    await ward.host?.stop();
  });
  beforeEach(async () => {
    await resetHost(ward.host);
    await restoreSampleRows(ward.page);
  });
  return ward;
}

/**
 * Runs `body` while `table` is renamed, so that every statement on it fails with
 * "no such table"; the table comes back even when `body` fails.
 */
export async function withTableAway(page: Page, table: Table, body: () => Promise<void>): Promise<void> {
  await sql(page, `ALTER TABLE ${table} RENAME TO ${table}_away`);
  try {
    await body();
  } finally {
    await sql(page, `ALTER TABLE ${table}_away RENAME TO ${table}`);
  }
}

export const noSuchTable = (table: Table) => `error returned from database: (code: 1) no such table: ${table}`;

/** The control under a form caption (captions are not tied to their controls). */
export function fieldOf(scope: Locator, caption: string): Locator {
  return scope
    .locator('.form-group')
    .filter({ has: scope.page().getByText(caption, { exact: true }) })
    .locator('input, select');
}

/** Lets the page finish the work of answers that have arrived (promise jobs and one render). */
export async function settle(page: Page): Promise<void> {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
}

/** Collects the page's console lines from now on. */
export function consoleLines(page: Page): string[] {
  const lines: string[] = [];
  page.on('console', (message) => lines.push(message.text()));
  return lines;
}

export async function expectTexts(locator: Locator, texts: string[]): Promise<void> {
  await expect.poll(() => locator.allTextContents()).toEqual(texts);
}

export type View = 'home' | 'checklist-entry' | 'checklist-history' | 'patients' | 'statistics' | 'examiners';

const NAV_TEXT: Record<Exclude<View, 'examiners'>, string> = {
  home: '首页',
  'checklist-entry': '查检录入',
  'checklist-history': '查检记录',
  patients: '患者管理',
  statistics: '统计分析',
};

/** Shows a page afresh (its start-up loads run again), by way of the home page. */
export async function showPage(page: Page, view: View): Promise<void> {
  await page.locator('.app-nav button', { hasText: NAV_TEXT.home }).click();
  if (view === 'home') return;
  if (view === 'examiners') {
    await page.locator('.icon-btn').click();
  } else {
    await page.locator('.app-nav button', { hasText: NAV_TEXT[view] }).click();
  }
}

/** Ends every running transition and animation, so that a computed style is not read half-way. */
export async function finishAnimations(page: Page): Promise<void> {
  await page.evaluate(() => {
    for (const animation of document.getAnimations()) animation.finish();
  });
}
