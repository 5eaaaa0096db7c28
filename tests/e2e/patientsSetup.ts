// Shared steps of the patient register and check entry browser tests: every test starts from the
// sample rows with a fresh page, and can take a table away to make the page's reads fail.
import type { Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, expect } from 'vitest';
import { openApp, resetHost, startHost, type App, type Host } from './harness';
import { rows, sql } from './wardFixture';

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

/** Shows a page of the navigation afresh, by way of the home page. */
export async function showPage(page: Page, navText: '患者管理' | '查检录入'): Promise<void> {
  await page.locator('.app-nav button', { hasText: '首页' }).click();
  await page.locator('.app-nav button', { hasText: navText }).click();
}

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
