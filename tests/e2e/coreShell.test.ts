import { existsSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import * as XLSX from '@e965/xlsx';
import type { Locator } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import { messages, openApp, queueConfirm, queueSave, resetHost, saveDialogs, startHost, type App, type Host } from './harness';
import { addCheck, rows, sql } from './wardFixture';

// 00:30 in Shanghai is still the 9th in UTC: today is the ward's 10th. No sample check falls on either.
const NOW = new Date('2026-05-10T00:30:00+08:00');
const TODAY = '2026-05-10';
const UTC_DATE = '2026-05-09';

let host: Host;
let app: App;

const page = () => app.page;
const examinerChoice = () => page().locator('.examiner-selector select');
const navButton = (text: string) => page().locator('.app-nav button', { hasText: text });
const exportButtons = () => page().locator('.export-actions button');
const gear = () => page().locator('button.icon-btn');

async function storedEntry(): Promise<string | null> {
  return page().evaluate(() => localStorage.getItem('quel-brin-store'));
}

async function optionTexts(): Promise<string[]> {
  return examinerChoice().locator('option').allTextContents();
}

async function messageTexts(): Promise<string[]> {
  return (await messages(host)).map((box) => box.message);
}

beforeAll(async () => {
  host = await startHost();
  app = await openApp(host, { timezone: 'Asia/Shanghai' });
  await page().clock.setFixedTime(NOW);
  await page().reload();
});

afterAll(async () => {
  await app?.close();
  await host?.stop();
});

beforeEach(async () => {
  await resetHost(host);
});

describe('current examiner', () => {
  test('with empty storage the choice shows 请选择... and then the active examiners by id', async () => {
    await expect.poll(optionTexts).toEqual(['请选择...', '林越', '周晓禾', '陈墨', '赵青', '孙蕾']);
    expect(await examinerChoice().inputValue()).toBe('');
    // Each list replacement writes the entry again, here with no examiner chosen.
    expect(await storedEntry()).toBe('{"state":{"currentExaminer":""},"version":0}');
  });

  test('a chosen examiner is kept and shown again after a restart', async () => {
    await examinerChoice().selectOption('陈墨');
    expect(await storedEntry()).toBe('{"state":{"currentExaminer":"陈墨"},"version":0}');
    await page().reload();
    await expect.poll(optionTexts).toHaveLength(6);
    expect(await examinerChoice().inputValue()).toBe('陈墨');
  });

  test('a stored examiner no longer active shows 请选择... while the name stays stored', async () => {
    await sql(page(), 'UPDATE examiners SET is_active = 0 WHERE id = 3');
    try {
      await page().reload();
      await expect.poll(optionTexts).toEqual(['请选择...', '林越', '周晓禾', '赵青', '孙蕾']);
      expect(await examinerChoice().inputValue()).toBe('');
      expect(await storedEntry()).toBe('{"state":{"currentExaminer":"陈墨"},"version":0}');
    } finally {
      await sql(page(), 'UPDATE examiners SET is_active = 1 WHERE id = 3');
    }
  });

  test('choosing 请选择... sets no examiner', async () => {
    await page().reload();
    await expect.poll(optionTexts).toHaveLength(6);
    await examinerChoice().selectOption('');
    expect(await storedEntry()).toBe('{"state":{"currentExaminer":""},"version":0}');
  });
  test('examiners added or removed on examiner management change the choice at once', async () => {
    await examinerChoice().selectOption('赵青');
    await gear().click();
    try {
      await page().getByRole('button', { name: '添加医护人员' }).click();
      await page().getByPlaceholder('输入医护人员姓名').fill('新同事');
      await page().getByRole('button', { name: '确认添加' }).click();
      await expect.poll(optionTexts).toEqual(['请选择...', '林越', '周晓禾', '陈墨', '赵青', '孙蕾', '新同事']);

      await page().locator('tr', { hasText: '赵青' }).getByRole('button', { name: '删除' }).click();
      await queueConfirm(host, 'Yes');
      await expect.poll(optionTexts).toEqual(['请选择...', '林越', '周晓禾', '陈墨', '孙蕾', '新同事']);
      expect(await examinerChoice().inputValue()).toBe('');
      expect(await storedEntry()).toBe('{"state":{"currentExaminer":"赵青"},"version":0}');
    } finally {
      await sql(page(), 'UPDATE examiners SET is_active = 1 WHERE id = 4');
      await sql(page(), "DELETE FROM examiners WHERE name = '新同事'");
    }
  });
});

describe('navigation', () => {
  async function classes(): Promise<(string | null)[]> {
    return page().locator('.app-nav button').evaluateAll((buttons) => buttons.map((b) => b.getAttribute('class')));
  }

  test.each([
    ['首页', 0],
    ['查检录入', 1],
    ['查检记录', 2],
    ['患者管理', 3],
    ['统计分析', 4],
  ])('%s is the one active button while its page is shown', async (text, index) => {
    await navButton(text).click();
    const expected: (string | null)[] = [null, null, null, null, null];
    expected[index] = 'active';
    expect(await classes()).toEqual(expected);
    expect(await gear().getAttribute('class')).toBe('icon-btn');
  });

  test('the gear is active while examiner management is shown, and no navigation button is', async () => {
    await gear().click();
    expect(await gear().getAttribute('class')).toBe('icon-btn active');
    expect(await gear().getAttribute('title')).toBe('医护人员管理');
    expect(await gear().textContent()).toBe('\u2699\uFE0F');
    expect(await classes()).toEqual([null, null, null, null, null]);
  });

  test('choosing the page on show keeps its inputs; coming back shows it fresh', async () => {
    const search = () => page().getByPlaceholder('搜索患者姓名/住院号/查检人...');
    await navButton('查检记录').click();
    await search().fill('张三');
    await navButton('查检记录').click();
    expect(await search().inputValue()).toBe('张三');
    await navButton('首页').click();
    await navButton('查检记录').click();
    expect(await search().inputValue()).toBe('');
  });

  test('the header reads the product name and the fixed version', async () => {
    expect(await page().locator('.app-header h1').textContent()).toBe('Zentrivo v0.1.0');
    expect(await page().locator('.app-header h1 .version').textContent()).toBe('v0.1.0');
  });
});

describe('home dashboard', () => {
  const figure = (label: string) =>
    page().locator('.home .stat', { hasText: label }).locator('.stat-number').textContent();

  async function visitHome() {
    await navButton('统计分析').click();
    await navButton('首页').click();
  }

  test('counts the checks dated with the ward’s today and their defects, and the in-ward patients', async () => {
    const ids = [
      await addCheck(page(), { patient_id: 1, check_date: TODAY, water_intake: '不足', knowledge_lack: '缺乏', other_reason: '卧床' }),
      await addCheck(page(), { patient_id: 1, check_date: TODAY, other_reason: '  ', bowel_status: '不适用' }),
      // The UTC date of the moment: not today in the ward.
      await addCheck(page(), { patient_id: 2, check_date: UTC_DATE, water_intake: '不足' }),
    ];
    try {
      await visitHome();
      await expect.poll(() => figure('今日查检人次')).toBe('2');
      expect(await figure('今日发现缺陷')).toBe('3');
      expect(await figure('当前在院人数')).toBe('8');

      await sql(page(), 'UPDATE patients SET is_active = 0 WHERE patient_id = 8');
      await visitHome();
      await expect.poll(() => figure('当前在院人数')).toBe('7');
    } finally {
      await sql(page(), 'UPDATE patients SET is_active = 1 WHERE patient_id = 8');
      await sql(page(), `DELETE FROM checklists WHERE check_id IN (${ids.join(', ')})`);
    }
  });

  test('with no check dated today both of today’s figures are 0', async () => {
    await visitHome();
    // The store still holds the previous test's records until the page's own load answers.
    await expect.poll(() => figure('今日查检人次')).toBe('0');
    expect(await figure('今日发现缺陷')).toBe('0');
    // The in-ward patients come with a load of their own, which may answer later.
    await expect.poll(() => figure('当前在院人数')).toBe('8');
  });

  test('a check saved on the entry page with its default date counts as today’s back home', async () => {
    await navButton('查检录入').click();
    await page().locator('.patient-card', { hasText: '3-1床' }).click();
    const save = page().getByRole('button', { name: '保存查检记录' });
    await expect.poll(() => save.isEnabled()).toBe(true);
    await save.click();
    await expect.poll(messageTexts).toEqual(['查检记录保存成功！']);
    try {
      await navButton('首页').click();
      await expect.poll(() => figure('今日查检人次')).toBe('1');
      expect(await rows(page(), 'SELECT check_date, created_at FROM checklists WHERE check_id > 24')).toEqual([
        { check_date: TODAY, created_at: NOW.toISOString() },
      ]);
    } finally {
      await sql(page(), 'DELETE FROM checklists WHERE check_id > 24');
      // Leaves the store's list as the database has it for the exports below.
      await visitHome();
      await expect.poll(() => figure('今日查检人次')).toBe('0');
    }
  });

  test('a quick action opens its page', async () => {
    await navButton('首页').click();
    await page().locator('.quick-actions button', { hasText: '患者管理' }).click();
    expect(await navButton('患者管理').getAttribute('class')).toBe('active');
  });
});

describe('exports', () => {
  const [patientsButton, checklistsButton] = [() => exportButtons().nth(0), () => exportButtons().nth(1)];

  async function states(): Promise<[string | null, boolean][]> {
    const buttons: Locator[] = [patientsButton(), checklistsButton()];
    return Promise.all(buttons.map(async (b) => [await b.textContent(), await b.isDisabled()] as [string | null, boolean]));
  }

  async function dialogCount(): Promise<number> {
    return (await saveDialogs(host)).length;
  }

  async function readWorkbook(path: string) {
    const book = XLSX.read(await readFile(path));
    const sheet = book.Sheets[book.SheetNames[0]];
    return { names: book.SheetNames, rows: XLSX.utils.sheet_to_json<unknown[]>(sheet, { header: 1 }) };
  }

  test('导出患者 writes all patients where the dialog says and reports success', async () => {
    const path = join(host.xdgDir, 'register.xlsx');
    await queueSave(host, path);
    await patientsButton().click();
    await expect.poll(messageTexts).toEqual(['导出成功！']);
    const [dialog] = await saveDialogs(host);
    expect(dialog.fileName).toBe(`患者档案_${TODAY}.xlsx`);
    expect(dialog.filters).toEqual([{ name: 'Excel', extensions: ['xlsx'] }]);
    const { names, rows } = await readWorkbook(path);
    expect(names).toEqual(['患者档案']);
    expect(rows[0]).toEqual(['床号', '姓名', '年龄', '住院号', '诊断', 'VTE风险等级', '入院日期', '状态']);
    expect(rows.slice(1).map((row) => row[0])).toEqual(['3-8', '3-7', '3-6', '3-5', '3-4', '3-3', '3-2', '3-1']);
    expect(await states()).toEqual([['导出患者', false], ['导出记录', false]]);
  });

  test('while an export waits for its dialog both buttons are disabled and only it reads 导出中...', async () => {
    const path = join(host.xdgDir, 'checks.xlsx');
    await checklistsButton().click();
    await expect.poll(dialogCount).toBe(1);
    expect(await states()).toEqual([['导出患者', true], ['导出中...', true]]);
    await queueSave(host, path);
    await expect.poll(messageTexts).toEqual(['导出成功！']);
    await expect.poll(states).toEqual([['导出患者', false], ['导出记录', false]]);
    expect((await saveDialogs(host))[0].fileName).toBe(`查检明细_${TODAY}.xlsx`);
    const { names, rows } = await readWorkbook(path);
    expect(names).toEqual(['查检明细']);
    expect(rows).toHaveLength(25);
  });

  test('cancelling the dialog ends the export without a message and writes nothing', async () => {
    const path = join(host.xdgDir, 'cancelled.xlsx');
    await patientsButton().click();
    await expect.poll(dialogCount).toBe(1);
    expect(await states()).toEqual([['导出中...', true], ['导出记录', true]]);
    await queueSave(host, null);
    await expect.poll(states).toEqual([['导出患者', false], ['导出记录', false]]);
    expect(await messageTexts()).toEqual([]);
    expect(existsSync(path)).toBe(false);
  });

  test('a text too long for a cell fails the export before any dialog opens', async () => {
    const diagnosis = (text: string) => page().locator('.data-table td', { hasText: text });
    // The patient register page reloads the store's patients; its table shows when they arrived.
    async function showRegisterWith(text: string) {
      await navButton('首页').click();
      await navButton('患者管理').click();
      await expect.poll(() => diagnosis(text).count()).toBe(1);
    }
    await sql(page(), 'UPDATE patients SET diagnosis = ? WHERE patient_id = 1', ['长'.repeat(32768)]);
    try {
      await showRegisterWith('长长长长');
      await patientsButton().click();
      await expect.poll(messageTexts).toEqual(['导出失败：Error: Text length must not exceed 32767 characters']);
      expect(await dialogCount()).toBe(0);
      expect(await states()).toEqual([['导出患者', false], ['导出记录', false]]);
    } finally {
      await sql(page(), "UPDATE patients SET diagnosis = '高血压性脑出血' WHERE patient_id = 1");
      await showRegisterWith('高血压性脑出血');
    }
  });

  test('a file the host cannot write is reported with 导出失败： and the host’s text', async () => {
    const path = join(host.xdgDir, 'no-such-folder', 'register.xlsx');
    await queueSave(host, path);
    await patientsButton().click();
    await expect.poll(async () => (await messageTexts()).length).toBe(1);
    expect((await messageTexts())[0]).toMatch(
      new RegExp(`^导出失败：failed to open file at path: ${path.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')} with error: `),
    );
    expect(await states()).toEqual([['导出患者', false], ['导出记录', false]]);
  });
});

test('the page raised no uncaught error', () => {
  expect(app.errors).toEqual([]);
});
