// One picture of every page at a desktop width and at the narrow view's widest width,
// kept under test-results/styles/ for a person to look at (not committed).
import { mkdir } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { beforeAll, describe, expect, test } from 'vitest';
import { withApp } from './harness';
import { finishAnimations, showPage, sql, type View } from './wardFixture';

const OUT = resolve(dirname(fileURLToPath(import.meta.url)), '../../test-results/styles');

const env = withApp();

async function home(page: Page): Promise<void> {
  await showPage(page, 'home');
  await page.locator('.quick-actions').waitFor();
}

async function nav(page: Page, view: View, ready: string): Promise<void> {
  await showPage(page, view);
  await page.locator(ready).first().waitFor();
}

// Each view as a user reaches it, ready for its picture.
const VIEWS: [name: string, open: (page: Page) => Promise<void>][] = [
  ['home', home],
  ['patients', (page) => nav(page, 'patients', '.data-table tbody tr')],
  [
    'patient-form',
    async (page) => {
      await nav(page, 'patients', '.data-table tbody tr');
      await page.locator('.page-header .btn-primary').click();
      await page.locator('.modal-content').waitFor();
    },
  ],
  ['checklist-entry', (page) => nav(page, 'checklist-entry', '.patient-card')],
  [
    'checklist-entry-form',
    async (page) => {
      await nav(page, 'checklist-entry', '.patient-card');
      await page.locator('.patient-card').first().click();
      await page.locator('.check-items').waitFor();
      await page.locator('.radio-label', { hasText: '不足' }).click();
    },
  ],
  ['checklist-history', (page) => nav(page, 'checklist-history', '.data-table tbody tr')],
  [
    'checklist-detail',
    async (page) => {
      await nav(page, 'checklist-history', '.data-table tbody tr');
      await page.locator('tr', { has: page.locator('.defect-count') }).getByText('查看').first().click();
      await page.locator('.modal-content .check-results').waitFor();
    },
  ],
  ['statistics', (page) => nav(page, 'statistics', '.chart-section')],
  [
    'examiners',
    async (page) => {
      await nav(page, 'examiners', '.examiner-management .data-table');
      await page.getByRole('button', { name: '添加医护人员' }).click();
      await page.locator('.add-form input').waitFor();
    },
  ],
];

describe('pictures of every page', () => {
  beforeAll(async () => {
    await mkdir(OUT, { recursive: true });
    // Today's checks with defects, so that the history, the charts and the home figures show something.
    const page = env.app.page;
    const today = new Date().toISOString().slice(0, 10);
    await sql(
      page,
      `INSERT INTO checklists (patient_id, check_date, examiner, water_intake, bowel_status, ankle_exercise,
        stockings_wear, pneumatic_therapy, health_education, anticoagulant, knowledge_lack, other_reason, remark,
        created_at, updated_at)
        SELECT patient_id, ?, '林越', '不足', '通畅', CASE WHEN patient_id % 2 = 0 THEN '不到位' ELSE '正确' END,
          '正确', '及时', '单一', '已开具', '掌握', '', '复查', ?, ? FROM patients`,
      [today, `${today}T01:00:00.000Z`, `${today}T01:00:00.000Z`],
    );
    // Charts drawn at once, so that a picture never catches them mid-animation.
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await page.reload();
    await page.locator('.quick-actions').waitFor();
  });

  test.each(VIEWS.flatMap(([name, open]) => [1200, 768].map((width) => [name, width, open] as const)))(
    '%s at %ipx wide',
    async (name, width, open) => {
      const page = env.app.page;
      await page.setViewportSize({ width, height: 800 });
      await open(page);
      await page.mouse.move(width - 1, 799);
      await finishAnimations(page);
      await page.screenshot({ path: join(OUT, `${name}-${width}x800.png`), fullPage: true });
      if (await page.locator('.modal-overlay').count()) await page.mouse.click(2, 2);
      expect(env.app.errors).toEqual([]);
    },
  );
});
