import { beforeEach, describe, expect, test } from 'vitest';
import { messages, queueConfirm } from './harness';
import { refuse, REFUSED, rows, showPage, sql, wardSession } from './wardFixture';

const SAMPLE = ['林越', '周晓禾', '陈墨', '赵青', '孙蕾'];


const ward = wardSession();
const page = () => ward.page();
const host = () => ward.host();
const listed = () =>
  page()
    .locator('.examiner-management tbody tr')
    .evaluateAll((trs) => trs.map((tr) => [tr.children[0].textContent, tr.children[1].textContent]));
const names = async () => (await listed()).map(([, name]) => name);
const nameInput = () => page().getByPlaceholder('输入医护人员姓名');
const errorText = () => page().locator('.add-form .error-text');
const rowButton = (name: string, text: string) =>
  page().locator('.examiner-management tbody tr', { hasText: name }).getByRole('button', { name: text, exact: true });
const headerChoice = () => page().locator('.examiner-selector option').allTextContents();
const boxTexts = async () => (await messages(host())).map((m) => m.message);

async function openForm() {
  await page().getByRole('button', { name: '添加医护人员' }).click();
  await nameInput().waitFor();
}

async function add(typed: string) {
  await nameInput().fill(typed);
  await page().getByRole('button', { name: '确认添加' }).click();
}

beforeEach(async () => {
  await sql(page(), 'DROP TRIGGER IF EXISTS refuse_update_examiners');
  await sql(page(), 'DELETE FROM examiners');
  for (const name of SAMPLE) await sql(page(), 'INSERT INTO examiners (name, is_active) VALUES (?, 1)', [name]);
  await showPage(page(), 'examiners');
  await expect.poll(names).toEqual(SAMPLE);
});

test('lists the active examiners numbered from 1 with the 启用 pill', async () => {
  expect(await listed()).toEqual(SAMPLE.map((name, i) => [String(i + 1), name]));
  const pills = page().locator('.examiner-management tbody .status-badge');
  expect(await pills.evaluateAll((ps) => ps.map((p) => [p.className, p.textContent]))).toEqual(SAMPLE.map(() => ['status-badge active', '启用']));
  expect(await page().locator('.examiner-management thead th').allTextContents()).toEqual(['序号', '姓名', '状态', '操作']);
});

describe('add form', () => {
  beforeEach(openForm);

  test('takes the focus each time it is shown and starts empty after 取消', async () => {
    expect(await nameInput().evaluate((input) => document.activeElement === input)).toBe(true);
    await nameInput().fill('王芳');
    await page().getByRole('button', { name: '取消' }).click();
    expect(await page().locator('.add-form').count()).toBe(0);
    await openForm();
    expect(await nameInput().inputValue()).toBe('');
    expect(await nameInput().evaluate((input) => document.activeElement === input)).toBe(true);
  });

  test('stores a name without its blanks; typing it again with or without blanks is refused before the database', async () => {
    await add(' \u3000王芳  ');
    await expect.poll(names).toEqual([...SAMPLE, '王芳']);
    expect(await page().locator('.add-form').count()).toBe(0);
    expect(await headerChoice()).toContain('王芳');

    for (const typed of ['王芳', '  王芳\u3000']) {
      await openForm();
      await add(typed);
      // The database would answer 添加失败：...; this text comes from the page's own test.
      await expect.poll(() => errorText().textContent()).toBe('该医护人员已存在');
      await page().getByRole('button', { name: '取消' }).click();
    }
    expect(await rows(page(), "SELECT id FROM examiners WHERE name = '王芳'")).toHaveLength(1);
  });

  test.each([
    { why: 'an empty name', typed: '' },
    { why: 'a name of blanks only, the ideographic space included', typed: ' \u3000\t ' },
  ])('$why asks for a name and adds nothing', async ({ typed }) => {
    await add(typed);
    await expect.poll(() => errorText().textContent()).toBe('请输入医护人员姓名');
    expect(await rows(page(), 'SELECT id FROM examiners')).toHaveLength(SAMPLE.length);
    await nameInput().type('王');
    expect(await errorText().count()).toBe(0);
  });

  test('添加医护人员 on the shown form clears the error text and gives the name field the focus again', async () => {
    await add('  ');
    await expect.poll(() => errorText().textContent()).toBe('请输入医护人员姓名');
    await page().getByRole('button', { name: '添加医护人员' }).click();
    await expect.poll(() => errorText().count()).toBe(0);
    expect(await nameInput().inputValue()).toBe('  ');
    expect(await nameInput().evaluate((input) => document.activeElement === input)).toBe(true);
  });

  test('names differing in letter case or letter width are different examiners; Enter adds too', async () => {
    for (const typed of ['Anna', 'anna', 'Ａｎｎａ']) {
      await nameInput().fill(typed);
      await nameInput().press('Enter');
      await expect.poll(async () => (await names()).at(-1)).toBe(typed);
      await openForm();
    }
    expect(await names()).toEqual([...SAMPLE, 'Anna', 'anna', 'Ａｎｎａ']);
  });

  test('the name of an examiner out of service is refused by the database and kept in the form', async () => {
    await sql(page(), "UPDATE examiners SET is_active = 0 WHERE name = '孙蕾'");
    await showPage(page(), 'examiners');
    await expect.poll(names).toEqual(SAMPLE.slice(0, 4));
    await openForm();
    await add('孙蕾');
    await expect.poll(() => errorText().textContent()).toMatch(/^添加失败：error returned from database: \(code: 2067\) UNIQUE constraint failed: examiners\.name$/);
    expect(await nameInput().inputValue()).toBe('孙蕾');
    expect(await names()).toEqual(SAMPLE.slice(0, 4));
  });
});

describe('taking out of service', () => {
  test.each([
    { action: '停用', question: '确定要停用医护人员"周晓禾"吗？' },
    { action: '删除', question: '确定要删除医护人员"周晓禾"吗？' },
  ])('answering No to the $action question changes nothing', async ({ action, question }) => {
    await queueConfirm(host(), 'No');
    await rowButton('周晓禾', action).click();
    await expect.poll(boxTexts).toEqual([question]);
    expect((await messages(host()))[0].buttons).toBe('YesNo');
    expect(await names()).toEqual(SAMPLE);
  });

  test.each(['停用', '删除'])('%s keeps the row, renumbers the rest and leaves the header choice', async (action) => {
    await queueConfirm(host(), 'Yes');
    await rowButton('周晓禾', action).click();
    const rest = SAMPLE.filter((name) => name !== '周晓禾');
    await expect.poll(listed).toEqual(rest.map((name, i) => [String(i + 1), name]));
    expect(await rows(page(), "SELECT is_active FROM examiners WHERE name = '周晓禾'")).toEqual([{ is_active: 0 }]);
    expect(await headerChoice()).not.toContain('周晓禾');
    expect(await boxTexts()).toHaveLength(1); // the question only
  });

  test.each([
    { action: '停用', failure: `停用失败：${REFUSED}` },
    { action: '删除', failure: `删除失败：${REFUSED}` },
  ])('a refused $action shows its failure message and keeps the list', async ({ action, failure }) => {
    await refuse(page(), 'UPDATE', 'examiners');
    await queueConfirm(host(), 'Yes');
    await rowButton('林越', action).click();
    await expect.poll(async () => (await boxTexts())[1]).toBe(failure);
    expect(await names()).toEqual(SAMPLE);
  });

  test('taking out the last examiner leaves the empty-state text and no table', async () => {
    for (const name of SAMPLE) {
      await queueConfirm(host(), 'Yes');
      await rowButton(name, '删除').click();
      await expect.poll(names).not.toContain(name);
    }
    await page().locator('.examiner-management .no-data').waitFor();
    expect(await page().locator('.examiner-management .no-data').textContent()).toBe('暂无医护人员，请添加');
    expect(await page().locator('.examiner-management table').count()).toBe(0);
  });
});
