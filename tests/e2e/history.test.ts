import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import * as XLSX from '@e965/xlsx';
import { beforeEach, describe, expect, test } from 'vitest';
import { messages, queueConfirm, queueSave, saveDialogs } from './harness';
import { addCheck, addPatient, refuse, REFUSED, rows, showPage, sql, wardSession } from './wardFixture';

// 00:30 in Shanghai is still the 26th in UTC: the default period must end on the ward's 27th.
const NOW = new Date('2026-04-27T00:30:00+08:00');
const ZHANG_SAN = 1; // sample patient 张三, bed 3-1, ZY20260401001
const LI_SI = 2; // sample patient 李四, bed 3-2

const ward = wardSession({ timezone: 'Asia/Shanghai', now: NOW });
const page = () => ward.page();
const host = () => ward.host();

const table = () => page().locator('.checklist-history table.data-table');
const bodyRows = () => table().locator('tbody tr');
const dateInputs = () => page().locator('.checklist-history .date-range input');
const search = () => page().getByPlaceholder('搜索患者姓名/住院号/查检人...');
const column = (index: number) => bodyRows().locator(`td:nth-child(${index})`).allTextContents();
const button = (row: number, text: string) => bodyRows().nth(row).getByRole('button', { name: text });
const exportButtons = () => table().locator('button[title="导出该患者的所有查检记录"]');

async function openHistory() {
  await showPage(page(), 'checklist-history');
  await table().waitFor();
}

// Waits until the table shows exactly these check dates, top to bottom.
async function expectDates(dates: string[]) {
  await expect.poll(() => column(1)).toEqual(dates);
}

beforeEach(async () => {
  await sql(page(), 'DROP TRIGGER IF EXISTS refuse_delete_checklists');
  await sql(page(), 'DELETE FROM checklists');
  await sql(page(), 'DELETE FROM patients WHERE patient_id > 8');
});

describe('period', () => {
  beforeEach(async () => {
    for (const check_date of ['2026-04-28', '2026-04-27', '2026-03-28', '2026-03-27']) {
      await addCheck(page(), { patient_id: ZHANG_SAN, check_date });
    }
    await openHistory();
  });

  test('starts on the last 31 local dates: start is shown, the day before and tomorrow are not', async () => {
    expect(await dateInputs().evaluateAll((inputs) => inputs.map((i) => (i as HTMLInputElement).value))).toEqual([
      '2026-03-28',
      '2026-04-27',
    ]);
    await expectDates(['2026-04-27', '2026-03-28']);
  });

  test.each([
    { why: 'a cleared start drops the date condition, not only the lower bound', start: '', end: '2026-04-27', dates: ['2026-04-28', '2026-04-27', '2026-03-28', '2026-03-27'] },
    { why: 'a cleared end drops the date condition, not only the upper bound', start: '2026-03-28', end: '', dates: ['2026-04-28', '2026-04-27', '2026-03-28', '2026-03-27'] },
    { why: 'a start after the end leaves the header row alone', start: '2026-04-28', end: '2026-03-27', dates: [] },
  ])('$why', async ({ start, end, dates }) => {
    await dateInputs().nth(0).fill(start);
    await dateInputs().nth(1).fill(end);
    await expectDates(dates);
    expect(await table().locator('thead th').allTextContents()).toEqual(['查检日期', '患者姓名', '床号', '住院号', '查检人', '缺陷数', '操作']);
    expect(await messages(host())).toEqual([]);
  });
});

describe('search', () => {
  beforeEach(async () => {
    const anna = await addPatient(page(), { bed_no: '3-9', name: 'Anna Li', admission_no: 'ab77' });
    await addCheck(page(), { patient_id: ZHANG_SAN, check_date: '2026-04-27', examiner: '林越' });
    await addCheck(page(), { patient_id: anna, check_date: '2026-04-26', examiner: 'Mei Chen' });
    await openHistory();
    await expectDates(['2026-04-27', '2026-04-26']);
  });

  test.each([
    { why: 'lower-case letters find an upper-case admission number', text: 'zy', names: ['张三'] },
    { why: 'upper-case letters find a lower-case admission number', text: 'AB7', names: ['Anna Li'] },
    { why: 'the examiner is searched as well', text: 'CHEN', names: ['Anna Li'] },
    { why: 'Chinese text matches as typed', text: '张三', names: ['张三'] },
    { why: 'a leading blank is kept and found inside a name', text: ' li', names: ['Anna Li'] },
    { why: 'a leading blank that no field holds finds nothing', text: ' 张三', names: [] },
  ])('$why', async ({ text, names }) => {
    await search().fill(text);
    await expect.poll(() => column(2)).toEqual(names);
  });
});

describe('defect count and detail view', () => {
  const labels = ['每日喝水量', '大便通畅', '踝泵运动执行', '弹力袜穿戴', '气压治疗', '健康宣教形式', '抗凝药物使用', '患者/家属知识缺乏'];

  async function openDetail() {
    await button(0, '查看').click();
    await page().locator('.modal-overlay .modal-content').waitFor();
    return page().locator('.modal-content .result-item').evaluateAll((items) =>
      items.map((item) => ({
        className: item.className,
        label: item.querySelector('.result-label')!.textContent,
        value: item.querySelector('.result-value')!.textContent,
      })),
    );
  }

  test.each([
    {
      why: 'an other reason of blanks is shown as a defect row but counts nothing',
      check: { other_reason: '   ', remark: '' },
      count: '0',
      countClass: null,
      marks: labels.map(() => 'normal'),
      extra: [{ className: 'result-item defect', label: '其他原因', value: '   ' }],
    },
    {
      why: '不适用 shows as normal and is no defect; the remark row has no modifier',
      check: { water_intake: '不适用', bowel_status: '不通畅', other_reason: null, remark: '夜间复查' },
      count: '1',
      countClass: 'defect-count',
      marks: ['normal', 'defect', ...labels.slice(2).map(() => 'normal')],
      extra: [{ className: 'result-item', label: '备注', value: '夜间复查' }],
    },
    {
      why: 'a written other reason counts and every defect answer is marked',
      check: { stockings_wear: '未使用', pneumatic_therapy: '未开具医嘱', other_reason: '拒绝穿戴', remark: null },
      count: '3',
      countClass: 'defect-count',
      marks: ['normal', 'normal', 'normal', 'defect', 'defect', 'normal', 'normal', 'normal'],
      extra: [{ className: 'result-item defect', label: '其他原因', value: '拒绝穿戴' }],
    },
  ])('$why', async ({ check, count, countClass, marks, extra }) => {
    await addCheck(page(), { patient_id: ZHANG_SAN, check_date: '2026-04-27', ...check });
    await openHistory();
    const countSpan = bodyRows().nth(0).locator('td:nth-child(6) span');
    await expect.poll(() => countSpan.textContent()).toBe(count);
    expect(await countSpan.getAttribute('class')).toBe(countClass);

    const results = await openDetail();
    expect(results.slice(0, 8).map((r) => [r.label, r.className])).toEqual(labels.map((label, i) => [label, `result-item ${marks[i]}`]));
    expect(results.slice(8)).toEqual(extra);
  });

  test('shows the five details, closes on 关闭 and on the backdrop but not inside the box', async () => {
    await addCheck(page(), { patient_id: LI_SI, check_date: '2026-04-26', examiner: '周晓禾' });
    await openHistory();
    await openDetail();
    const modal = page().locator('.modal-content');
    expect(await modal.locator('h3').textContent()).toBe('查检详情');
    expect(await modal.locator('h4').textContent()).toBe('查检项目结果');
    expect(await modal.locator('.detail-grid .detail-item').evaluateAll((items) => items.map((i) => [i.children[0].textContent, i.children[1].textContent]))).toEqual([
      ['患者姓名', '李四'],
      ['床号', '3-2'],
      ['住院号', 'ZY20260402002'],
      ['查检日期', '2026-04-26'],
      ['查检人', '周晓禾'],
    ]);

    await modal.locator('h3').click();
    expect(await page().locator('.modal-overlay').count()).toBe(1);
    await page().mouse.click(10, 790); // the backdrop, outside the box
    expect(await page().locator('.modal-overlay').count()).toBe(0);

    await openDetail();
    await modal.getByRole('button', { name: '关闭' }).click();
    expect(await page().locator('.modal-overlay').count()).toBe(0);
  });

  test('keeps showing the record as it was clicked while the list reloads beneath it', async () => {
    const shown = await addCheck(page(), { patient_id: ZHANG_SAN, check_date: '2026-04-27', examiner: '林越' });
    await addCheck(page(), { patient_id: LI_SI, check_date: '2026-04-26' });
    await openHistory();
    await expectDates(['2026-04-27', '2026-04-26']);
    await openDetail();

    // Rename the examiner, then delete the other row from under the backdrop: the store reloads.
    await sql(page(), "UPDATE checklists SET examiner = '陈墨' WHERE check_id = ?", [shown]);
    await queueConfirm(host(), 'Yes');
    await button(1, '删除').evaluate((b) => (b as HTMLButtonElement).click());
    await expectDates(['2026-04-27']);
    expect(await column(5)).toEqual(['陈墨']);
    expect(await page().locator('.modal-content .detail-item span').nth(4).textContent()).toBe('林越');
  });
});

describe('deleting', () => {
  beforeEach(async () => {
    await addCheck(page(), { patient_id: ZHANG_SAN, check_date: '2026-04-27' });
    await addCheck(page(), { patient_id: LI_SI, check_date: '2026-04-26' });
    await openHistory();
    await expectDates(['2026-04-27', '2026-04-26']);
  });

  test('answering No keeps the record', async () => {
    await queueConfirm(host(), 'No');
    await button(0, '删除').click();
    await expect.poll(async () => (await messages(host())).length).toBe(1);
    expect((await messages(host()))[0]).toMatchObject({ message: '确定要删除该查检记录吗？', buttons: 'YesNo' });
    expect(await rows(page(), 'SELECT check_id FROM checklists')).toHaveLength(2);
    await expectDates(['2026-04-27', '2026-04-26']);
  });

  test('deleting the only shown record leaves the header row and keeps period and search', async () => {
    await search().fill('李四');
    await expectDates(['2026-04-26']);
    await queueConfirm(host(), 'Yes');
    await button(0, '删除').click();
    await expectDates([]);
    expect(await search().inputValue()).toBe('李四');
    expect(await dateInputs().nth(0).inputValue()).toBe('2026-03-28');
    expect(await rows(page(), 'SELECT patient_id FROM checklists')).toEqual([{ patient_id: ZHANG_SAN }]);
    expect(await messages(host())).toHaveLength(1); // the question; success says nothing
  });

  test('a refused deletion says so and the record stays', async () => {
    await refuse(page(), 'DELETE', 'checklists');
    await queueConfirm(host(), 'Yes');
    await button(0, '删除').click();
    await expect.poll(async () => (await messages(host())).map((m) => m.message)).toEqual(['确定要删除该查检记录吗？', `删除失败：${REFUSED}`]);
    await expectDates(['2026-04-27', '2026-04-26']);
  });
});

describe('export of one patient', () => {
  let sharedName: number;

  beforeEach(async () => {
    // A second 张三 in bed 3-9: both patients' shown records go into one workbook.
    sharedName = await addPatient(page(), { bed_no: '3-9', name: '张三', admission_no: 'ZY20260420099' });
    await addCheck(page(), { patient_id: ZHANG_SAN, check_date: '2026-04-27', water_intake: '不足' });
    await addCheck(page(), { patient_id: LI_SI, check_date: '2026-04-27' });
    await addCheck(page(), { patient_id: sharedName, check_date: '2026-04-26', examiner: '赵青' });
    await addCheck(page(), { patient_id: ZHANG_SAN, check_date: '2026-03-01' }); // outside the period
    await openHistory();
    await expectDates(['2026-04-27', '2026-04-27', '2026-04-26']);
    expect(await column(2)).toEqual(['李四', '张三', '张三']);
  });

  const exportTexts = () => exportButtons().allTextContents();
  const exportDisabled = () => exportButtons().evaluateAll((bs) => bs.map((b) => (b as HTMLButtonElement).disabled));

  test('writes the shown records of everyone of that name, under the clicked row\'s bed number', async () => {
    await button(2, '导出记录').click();
    // The save dialog waits for the test: the export is running.
    await expect.poll(exportTexts).toEqual(['导出记录', '导出中...', '导出中...']);
    expect(await exportDisabled()).toEqual([true, true, true]);
    expect(await button(0, '查看').isEnabled()).toBe(true);

    const path = join(host().xdgDir, 'zhang.xlsx');
    await queueSave(host(), path);
    await expect.poll(async () => (await messages(host())).map((m) => m.message)).toEqual(['导出成功！']);
    expect((await saveDialogs(host()))[0].fileName).toBe('张三_3-9_查检记录_2026-04-27.xlsx');
    await expect.poll(exportTexts).toEqual(['导出记录', '导出记录', '导出记录']);
    expect(await exportDisabled()).toEqual([false, false, false]);

    const book = XLSX.read(await readFile(path));
    expect(book.SheetNames).toEqual(['查检明细']);
    const sheet = XLSX.utils.sheet_to_json<Record<string, unknown>>(book.Sheets['查检明细']);
    expect(sheet.map((r) => [r['查检日期'], r['患者姓名'], r['床号'], r['查检人'], r['缺陷数']])).toEqual([
      ['2026-04-27', '张三', '3-1', '林越', 1],
      ['2026-04-26', '张三', '3-9', '赵青', 0],
    ]);
  });

  test('a cancelled save dialog says nothing and frees the buttons', async () => {
    await queueSave(host(), null);
    await button(1, '导出记录').click();
    await expect.poll(exportTexts).toEqual(['导出记录', '导出记录', '导出记录']);
    expect(await exportDisabled()).toEqual([false, false, false]);
    expect(await saveDialogs(host())).toHaveLength(1);
    expect(await messages(host())).toEqual([]);
  });

  test('a failed write reports the host\'s error and frees the buttons', async () => {
    const path = join(host().xdgDir, 'missing-folder', 'zhang.xlsx');
    await queueSave(host(), path);
    await button(1, '导出记录').click();
    await expect.poll(async () => (await messages(host())).length).toBe(1);
    expect((await messages(host()))[0].message).toMatch(new RegExp(`^导出失败：failed to open file at path: ${path} with error: `));
    await expect.poll(exportDisabled).toEqual([false, false, false]);
  });
});
