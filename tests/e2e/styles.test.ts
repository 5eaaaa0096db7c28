// The looks that can break on their own, read as computed styles in the running page:
// pills, result items, the busy save button, last rows and items without a line, header
// controls that keep their look while disabled, the grids, the modal box limits and the
// narrow view at 768px but not at 769px.
import type { Page } from 'playwright-core';
import { beforeAll, describe, expect, test } from 'vitest';
import { delayNext, queueSave, withApp } from './harness';
import { addCheck, finishAnimations, rows, showPage, sql } from './wardFixture';

const env = withApp();

const BLUE = 'rgb(44, 82, 130)';
const WHITE = 'rgb(255, 255, 255)';
const BODY_TEXT = 'rgb(51, 51, 51)';
const LINE = 'rgb(226, 232, 240)';
const NEAR_WHITE = 'rgb(247, 250, 252)';
const NO_COLOUR = 'rgba(0, 0, 0, 0)';

/** A computed grid-template-columns value with exactly n tracks. */
function tracks(n: number): RegExp {
  return new RegExp(`^[\\d.]+px( [\\d.]+px){${n - 1}}$`);
}

async function computed(page: Page, selector: string, property: string): Promise<string> {
  const target = page.locator(selector).first();
  await target.waitFor({ state: 'attached' });
  await finishAnimations(page);
  return target.evaluate((element, name) => getComputedStyle(element).getPropertyValue(name), property);
}

function today(): string {
  return new Date().toISOString().slice(0, 10);
}

// How the pointer or the keyboard meets the page before a value is read.
type Act = { hover: string } | { focus: string };
type Row = [selector: string, property: string, expected: string | RegExp, act?: Act];

interface State {
  name: string;
  enter(page: Page): Promise<void>;
  rows: Row[];
}

const STATES: State[] = [
  {
    name: 'the home page',
    async enter(page) {
      await page.locator('.quick-actions').waitFor();
    },
    rows: [
      ['body', 'background-color', 'rgb(245, 245, 245)'],
      ['body', 'color', BODY_TEXT],
      ['.app-header', 'background-color', BLUE],
      ['.app-header', 'flex-direction', 'row'],
      ['.app-nav button.active', 'background-color', 'rgba(255, 255, 255, 0.2)'],
      ['.app-nav button.active', 'background-color', 'rgba(255, 255, 255, 0.2)', { hover: '.app-nav button.active' }],
      ['.app-nav button >> nth=1', 'color', 'rgba(255, 255, 255, 0.8)'],
      ['.app-nav button >> nth=1', 'background-color', 'rgba(255, 255, 255, 0.1)', { hover: '.app-nav button >> nth=1' }],
      ['.export-actions button', 'background-color', 'rgba(255, 255, 255, 0.15)'],
      ['.export-actions button', 'background-color', 'rgba(255, 255, 255, 0.25)', { hover: '.export-actions button' }],
      ['.examiner-selector select', 'border-top-color', 'rgba(255, 255, 255, 0.3)'],
      ['.icon-btn', 'background-color', 'rgba(255, 255, 255, 0.15)'],
      ['.quick-actions', 'grid-template-columns', tracks(4)],
      ['.dashboard', 'grid-template-columns', tracks(2)],
      ['.info-section ul', 'grid-template-columns', tracks(2)],
      ['.info-section ul', 'list-style-type', 'none'],
      ['.dashboard-card', 'box-shadow', 'rgba(0, 0, 0, 0.1) 0px 1px 3px 0px'],
      ['.dashboard-stats .stat-number', 'color', BLUE],
      ['.home', 'max-width', '900px'],
      ['.home h1', 'font-size', '28px'],
      ['.action-btn.primary', 'background-color', BLUE],
      ['.action-btn.primary', 'background-color', 'rgb(42, 67, 101)', { hover: '.action-btn.primary' }],
      // The plain actions' hover turns text blue; the filled one keeps white text.
      ['.action-btn.primary', 'color', WHITE, { hover: '.action-btn.primary' }],
      ['.action-btn >> nth=1', 'color', BLUE, { hover: '.action-btn >> nth=1' }],
    ],
  },
  {
    name: 'the patient register with a discharged patient',
    async enter(page) {
      await sql(
        page,
        `INSERT INTO patients (bed_no, name, age, admission_no, diagnosis, vte_risk, admission_date, is_active)
         VALUES ('9-9', '出院者', 70, 'ZY-STYLE-1', '脑梗死', '高风险', '2026-04-01', 0)`,
      );
      await showPage(page, 'patients');
      await page.locator('.status-badge.inactive').waitFor();
    },
    rows: [
      ['.risk-badge:text-is("中风险")', 'background-color', 'rgb(254, 243, 199)'],
      ['.risk-badge:text-is("中风险")', 'color', 'rgb(146, 64, 14)'],
      ['.risk-badge:text-is("高风险")', 'background-color', 'rgb(254, 215, 215)'],
      ['.risk-badge:text-is("高风险")', 'color', 'rgb(155, 44, 44)'],
      ['.risk-badge:text-is("低风险")', 'background-color', NO_COLOUR],
      ['.risk-badge:text-is("低风险")', 'color', BODY_TEXT],
      ['.risk-badge:text-is("低风险")', 'border-radius', '12px'],
      ['.status-badge.active', 'background-color', 'rgb(198, 246, 213)'],
      ['.status-badge.active', 'color', 'rgb(39, 103, 73)'],
      ['.status-badge.inactive', 'background-color', LINE],
      ['.status-badge.inactive', 'color', 'rgb(113, 128, 150)'],
      ['.data-table th', 'background-color', NEAR_WHITE],
      ['.data-table th', 'border-bottom-style', 'solid'],
      ['.data-table tbody tr >> nth=0', 'background-color', NEAR_WHITE, { hover: '.data-table tbody tr >> nth=0' }],
      ['.data-table tbody tr >> nth=0 >> td', 'border-bottom-style', 'solid'],
      ['.data-table tbody tr >> nth=0 >> td', 'border-bottom-color', LINE],
      ['.data-table tbody tr >> nth=-1 >> td', 'border-bottom-style', 'none'],
      ['.data-table', 'overflow-x', 'hidden'],
      ['.data-table', 'border-top-left-radius', '8px'],
      ['.btn-primary', 'background-color', BLUE],
      ['.btn-link', 'text-decoration-line', 'underline', { hover: '.btn-link' }],
      ['.search-bar input', 'border-top-color', BLUE, { focus: '.search-bar input' }],
      ['.search-bar input', 'outline-style', 'none', { focus: '.search-bar input' }],
    ],
  },
  {
    name: 'the patient form',
    async enter(page) {
      await page.locator('.page-header .btn-primary').click();
      await page.locator('.modal-content').waitFor();
    },
    rows: [
      ['.modal-overlay', 'position', 'fixed'],
      ['.modal-overlay', 'background-color', 'rgba(0, 0, 0, 0.5)'],
      ['.modal-overlay', 'z-index', '1000'],
      ['.modal-content', 'width', '500px'],
      ['.modal-content', 'max-height', '720px'],
      ['.modal-content', 'border-radius', '12px'],
      ['.modal-content h2', 'margin-bottom', '16px'],
      ['.form-row', 'flex-direction', 'row'],
      ['.form-group label', 'display', 'block'],
      ['.form-group input', 'border-top-color', LINE],
      ['.form-group input', 'border-top-color', BLUE, { focus: '.form-group input' }],
      ['.modal-actions', 'justify-content', 'flex-end'],
    ],
  },
  {
    name: 'the check entry cards filtered to one patient',
    async enter(page) {
      await page.locator('.modal-actions .btn-secondary').click();
      await showPage(page, 'checklist-entry');
      await page.locator('.search-bar input').fill('3-1');
      await page.locator('.patient-card').first().waitFor();
    },
    rows: [
      // auto-fill keeps the empty tracks, so the lone card keeps a full row's width.
      ['.patient-grid', 'grid-template-columns', tracks(6)],
      ['.patient-card', 'width', /^18\d(\.\d+)?px$/],
      ['.patient-card', 'transform', 'matrix(1, 0, 0, 1, 0, -2)', { hover: '.patient-card' }],
      ['.patient-card', 'box-shadow', 'rgba(0, 0, 0, 0.1) 0px 4px 6px 0px', { hover: '.patient-card' }],
      ['.patient-card-bed', 'color', BLUE],
      ['.patient-card-info', 'color', 'rgb(113, 128, 150)'],
      ['.btn-secondary', 'background-color', LINE],
      ['.btn-secondary', 'background-color', 'rgb(203, 213, 224)', { hover: '.btn-secondary' }],
    ],
  },
  {
    name: 'the check entry form',
    async enter(page) {
      await page.locator('.search-bar input').fill('');
      await page.locator('.patient-card', { hasText: '3-1床' }).click();
      await page.locator('.check-items').waitFor();
      await page.locator('.btn-primary:enabled').waitFor();
    },
    rows: [
      ['.check-item >> nth=0', 'border-bottom-style', 'solid'],
      ['.check-item >> nth=0', 'padding-bottom', '16px'],
      ['.check-item >> nth=-1', 'border-bottom-style', 'none'],
      ['.check-item >> nth=-1', 'padding-bottom', '0px'],
      ['.check-item >> nth=-1', 'margin-bottom', '0px'],
      // The caption rule reaches only the label directly inside the item.
      ['.check-item >> nth=0 >> label >> nth=0', 'display', 'block'],
      ['.radio-label', 'display', 'flex'],
      ['.radio-label', 'background-color', NEAR_WHITE],
      ['.radio-label', 'background-color', LINE, { hover: '.radio-label' }],
      ['.radio-label input', 'margin-left', '0px'],
      ['.check-item textarea', 'resize', 'vertical'],
      ['.btn-all-normal', 'background-color', 'rgb(72, 187, 120)'],
      ['.btn-all-normal', 'background-color', 'rgb(56, 161, 105)', { hover: '.btn-all-normal' }],
      ['.selected-patient-info', 'background-color', 'rgb(235, 248, 255)'],
      ['.selected-patient-info span', 'color', BLUE],
      ['.defect-summary', 'color', 'rgb(151, 90, 22)'],
      ['.defect-summary', 'border-top-color', 'rgb(251, 211, 141)'],
      ['.form-actions', 'justify-content', 'flex-end'],
    ],
  },
  {
    name: 'the check entry form while its save runs',
    async enter(page) {
      await delayNext(env.host, 'INSERT INTO checklists', 5000);
      await page.locator('.form-actions .btn-primary').click();
      await page.locator('.btn-primary:disabled', { hasText: '保存中...' }).waitFor();
    },
    rows: [
      // The pointer still rests on the button it clicked: the disabled look wins over hover.
      ['.form-actions .btn-primary', 'background-color', 'rgb(160, 174, 192)', { hover: '.form-actions .btn-primary' }],
      ['.form-actions .btn-primary', 'cursor', 'not-allowed'],
    ],
  },
  {
    name: 'the check history with a detail view',
    async enter(page) {
      await page.locator('.patient-grid').waitFor();
      const [{ patient_id }] = await rows<{ patient_id: number }>(page, 'SELECT patient_id FROM patients WHERE bed_no = ?', ['3-2']);
      await addCheck(page, { patient_id, check_date: today(), water_intake: '不足', remark: '复查' });
      await showPage(page, 'checklist-history');
      await page.locator('tr', { hasText: '3-2' }).getByText('查看').click();
      await page.locator('.modal-content .check-results').waitFor();
    },
    rows: [
      ['.defect-count', 'color', 'rgb(197, 48, 48)'],
      ['.defect-count', 'font-weight', '600'],
      ['.result-item:has-text("每日喝水量")', 'background-color', 'rgb(255, 245, 245)'],
      ['.result-item:has-text("大便通畅")', 'background-color', 'rgb(240, 255, 244)'],
      ['.result-item:has-text("备注")', 'background-color', NEAR_WHITE],
      ['.result-label', 'color', 'rgb(74, 85, 104)'],
      ['.detail-grid', 'grid-template-columns', tracks(2)],
      ['.check-results', 'grid-template-columns', tracks(2)],
      ['.detail-item label', 'color', 'rgb(113, 128, 150)'],
      ['.detail-item span', 'color', 'rgb(45, 55, 72)'],
      ['.modal-content h4', 'color', 'rgb(74, 85, 104)'],
      ['.filter-bar .date-range label', 'font-size', '13px'],
    ],
  },
  {
    name: 'a running export of one patient\u2019s records',
    async enter(page) {
      await page.locator('.modal-content .btn-secondary').click();
      await page.locator('tr', { hasText: '3-2' }).getByText('导出记录').click();
      await page.locator('.btn-link:disabled').first().waitFor();
    },
    rows: [
      // No rule gives a disabled link button a look of its own.
      ['.btn-link:disabled', 'color', BLUE],
      ['.btn-link:disabled', 'background-color', NO_COLOUR],
      ['.btn-link:disabled', 'cursor', 'pointer'],
    ],
  },
  {
    name: 'a running workbook export from the header',
    async enter(page) {
      await queueSave(env.host, null);
      await page.locator('.btn-link:enabled', { hasText: '导出记录' }).first().waitFor();
      await page.locator('.export-actions button', { hasText: '导出患者' }).click();
      await page.locator('.export-actions button:disabled').first().waitFor();
      await page.mouse.move(600, 700);
    },
    rows: [
      ['.export-actions button:disabled', 'background-color', 'rgba(255, 255, 255, 0.15)'],
      ['.export-actions button:disabled', 'color', WHITE],
      ['.export-actions button:disabled', 'border-top-color', 'rgba(255, 255, 255, 0.3)'],
      ['.export-actions button:disabled', 'cursor', 'pointer'],
    ],
  },
  {
    name: 'the statistics page',
    async enter(page) {
      await queueSave(env.host, null);
      await page.locator('.export-actions button:enabled').first().waitFor();
      await showPage(page, 'statistics');
      await page.locator('.chart-section').first().waitFor();
    },
    rows: [
      ['.stats-summary', 'grid-template-columns', tracks(3)],
      ['.charts-container', 'grid-template-columns', tracks(2)],
      ['.stat-card', 'text-align', 'center'],
      ['.stat-value', 'color', BLUE],
      ['.stat-value', 'font-size', '32px'],
      ['.stat-label', 'margin-top', '4px'],
      ['.defect-table', 'padding-top', '20px'],
    ],
  },
  {
    name: 'the examiner management page',
    async enter(page) {
      await page.locator('.icon-btn').click();
      await page.locator('.examiner-management .data-table').waitFor();
    },
    rows: [
      ['.icon-btn', 'background-color', 'rgba(255, 255, 255, 0.2)'],
      ['.page-header h2', 'margin-bottom', '0px'],
      ['.page-header', 'justify-content', 'space-between'],
    ],
  },
];

for (const state of STATES) {
  describe(state.name, () => {
    beforeAll(() => state.enter(env.app.page));

    test.each(state.rows)('%s: %s is %s', async (selector, property, expected, act) => {
      const page = env.app.page;
      if (act && 'hover' in act) await page.locator(act.hover).first().hover();
      if (act && 'focus' in act) await page.locator(act.focus).first().focus();
      const value = await computed(page, selector, property);
      if (expected instanceof RegExp) expect(value).toMatch(expected);
      else expect(value).toBe(expected);
    });
  });
}

describe('the statistics page with an empty period', () => {
  beforeAll(async () => {
    const page = env.app.page;
    await showPage(page, 'statistics');
    const [start, end] = await page.locator('.date-range input').all();
    await start.fill('2030-01-01');
    await end.fill('2030-01-31');
    await page.locator('.no-data').waitFor();
  });

  test('the lone empty-state box takes the whole width of the chart area', async () => {
    const page = env.app.page;
    const box = await page.locator('.charts-container .no-data').boundingBox();
    const area = await page.locator('.charts-container').boundingBox();
    expect(box!.width).toBe(area!.width);
    expect(await computed(page, '.no-data', 'box-shadow')).toBe('none');
    expect(await computed(page, '.no-data', 'background-color')).toBe(WHITE);
  });
});

describe('the modal box limits', () => {
  beforeAll(async () => {
    const page = env.app.page;
    await showPage(page, 'patients');
    await page.locator('.page-header .btn-primary').click();
    await page.locator('.modal-content').waitFor();
  });

  test.each([
    [1200, 800, 500],
    [1200, 300, 500],
    [400, 300, 360],
  ])('at %ix%i the box is %ipx wide and at most 90vh high', async (width, height, boxWidth) => {
    const page = env.app.page;
    await page.setViewportSize({ width, height });
    const box = (await page.locator('.modal-content').boundingBox())!;
    expect(box.width).toBe(boxWidth);
    expect(box.height).toBeLessThanOrEqual(height * 0.9);
  });

  test('a box taller than the window scrolls inside while the backdrop stays fixed', async () => {
    const page = env.app.page;
    await page.setViewportSize({ width: 1200, height: 300 });
    const content = page.locator('.modal-content');
    const box = (await content.boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.wheel(0, 400);
    await page.waitForFunction(() => document.querySelector('.modal-content')!.scrollTop > 0);
    expect(await page.locator('.modal-overlay').boundingBox()).toEqual({ x: 0, y: 0, width: 1200, height: 300 });
    expect(await page.evaluate(() => document.scrollingElement!.scrollTop)).toBe(0);
  });

  test('a click on the backdrop still closes the box', async () => {
    const page = env.app.page;
    await page.setViewportSize({ width: 1200, height: 800 });
    await page.mouse.click(5, 5);
    await page.locator('.modal-overlay').waitFor({ state: 'detached' });
  });
});

describe('the narrow view', () => {
  const HOME: Row[] = [
    ['.app-header', 'flex-direction', 'column'],
    ['.app-header', 'padding-top', '10px'],
    ['.app-nav', 'overflow-x', 'auto'],
    ['.export-actions', 'justify-content', 'center'],
    ['.quick-actions', 'grid-template-columns', tracks(2)],
    ['.dashboard', 'grid-template-columns', tracks(1)],
    ['.info-section ul', 'grid-template-columns', tracks(1)],
  ];
  const WIDE: Row[] = [
    ['.app-header', 'flex-direction', 'row'],
    ['.app-header', 'padding-top', '0px'],
    ['.app-nav', 'overflow-x', 'visible'],
    ['.export-actions', 'justify-content', 'normal'],
    ['.quick-actions', 'grid-template-columns', tracks(4)],
    ['.dashboard', 'grid-template-columns', tracks(2)],
    ['.info-section ul', 'grid-template-columns', tracks(2)],
  ];

  beforeAll(async () => {
    await showPage(env.app.page, 'home');
  });

  type WidthRow = [width: number, ...row: Row];
  test.each([
    ...HOME.map((row): WidthRow => [768, ...row]),
    ...WIDE.map((row): WidthRow => [769, ...row]),
  ])('at %ipx wide %s: %s is %s', async (width, selector, property, expected) => {
    const page = env.app.page;
    await page.setViewportSize({ width, height: 800 });
    const value = await computed(page, selector, property);
    if (expected instanceof RegExp) expect(value).toMatch(expected);
    else expect(value).toBe(expected);
  });

  test.each([
    [768, 'column', tracks(1)],
    [769, 'row', tracks(3)],
  ])('at %ipx wide the form rows run as %s and the figures in %s', async (width, direction, figures) => {
    const page = env.app.page;
    await page.setViewportSize({ width, height: 800 });
    await showPage(page, 'statistics');
    expect(await computed(page, '.stats-summary', 'grid-template-columns')).toMatch(figures);
    await showPage(page, 'patients');
    await page.locator('.page-header .btn-primary').click();
    expect(await computed(page, '.modal-content .form-row', 'flex-direction')).toBe(direction);
    await page.locator('.modal-actions .btn-secondary').click();
  });

  test('no page error was raised on the way', () => {
    expect(env.app.errors).toEqual([]);
  });
});
