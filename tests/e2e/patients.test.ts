import { describe, expect, test } from 'vitest';
import { delayNext, messages, queueConfirm } from './harness';
import {
  consoleLines,
  expectTexts,
  fieldOf,
  noSuchTable,
  refuse,
  REFUSED,
  rows,
  settle,
  showPage,
  sql,
  TODAY,
  wardPage,
  withTableAway,
} from './wardFixture';

// The sample patients as the register lists them: in ward, newest key first.
const SAMPLE = ['吴十', '周九', '孙八', '钱七', '赵六', '王五', '李四', '张三'];

const ward = wardPage();

const bodyRows = () => ward.page.locator('.patient-list tbody tr');
const names = () => bodyRows().locator('td:nth-child(2)');
const rowOf = (name: string) =>
  bodyRows().filter({ has: ward.page.locator('td:nth-child(2)').getByText(name, { exact: true }) });
const search = () => ward.page.getByPlaceholder('搜索患者姓名/住院号...');
const modal = () => ward.page.locator('.modal-content');
const field = (caption: string) => fieldOf(modal(), caption);
const saveButton = () => modal().locator('button[type=submit]');

type Caption = '床号' | '姓名' | '年龄' | '住院号' | '诊断' | '入院日期';

async function fillForm(values: Partial<Record<Caption, string>>) {
  for (const [caption, value] of Object.entries(values)) await field(caption).fill(value);
}

async function formValues() {
  const captions = ['床号', '姓名', '年龄', '住院号', '诊断', 'VTE风险等级', '入院日期'];
  return Promise.all(captions.map((caption) => field(caption).inputValue()));
}

async function openRegister(shown = SAMPLE) {
  await showPage(ward.page, 'patients');
  await expectTexts(names(), shown);
}

type Stored = { name: string; age: number; vte_risk: string; is_active: number; diagnosis: string };
const stored = (admissionNo: string) =>
  rows<Stored>(ward.page, 'SELECT * FROM patients WHERE admission_no = ?', [admissionNo]);


describe('search', () => {
  test.each([
    ['an empty text lists everyone, in ward first, then newest first', '', [...SAMPLE, '欧阳 娜']],
    ['one blank finds the names that hold a blank', ' ', ['欧阳 娜']],
    ['lower case finds admission numbers written in capitals', 'zy2026040', ['王五', '李四', '张三']],
    ['"%" alone matches every patient', '%', [...SAMPLE, '欧阳 娜']],
    ['bed numbers are not searched', '3-1', []],
  ])('%s', async (_, text, expected) => {
    await sql(
      ward.page,
      "INSERT INTO patients (bed_no, name, age, admission_no, diagnosis, vte_risk, admission_date, is_active) VALUES ('3-9', '欧阳 娜', 40, 'ab-009', '脑梗死', '中风险', '2026-04-20', 0)",
    );
    await openRegister([...SAMPLE, '欧阳 娜']);
    await search().fill('王');
    await expectTexts(names(), ['王五']);
    await search().fill(text);
    await expectTexts(names(), expected);
  });

  test('an answer to an older text that arrives late is dropped', async () => {
    await openRegister();
    await delayNext(ward.host, '%ZY2026040%', 1000);
    const late = ward.page.waitForResponse((r) => r.request().postData()?.includes('%ZY2026040%') ?? false);
    await search().fill('ZY2026040');
    await search().fill('ZY20260410');
    await expectTexts(names(), ['赵六']);
    await late;
    await settle(ward.page);
    expect(await names().allTextContents()).toEqual(['赵六']);
  });

  test('a failed search keeps the rows shown and goes to the console', async () => {
    await openRegister();
    await search().fill('王');
    await expectTexts(names(), ['王五']);
    const lines = consoleLines(ward.page);
    await withTableAway(ward.page, 'patients', async () => {
      await search().fill('李');
      await expect
        .poll(() => lines.some((line) => line.includes('搜索患者失败') && line.includes(noSuchTable('patients'))))
        .toBe(true);
    });
    expect(await names().allTextContents()).toEqual(['王五']);
    expect(await messages(ward.host)).toEqual([]);
  });
});

describe('patient form', () => {
  // Pasted, the field gets the whole text at once; typed, the engine reports the incomplete
  // entries ("-", "1e") as empty on the way, and the field must not be rewritten under the keys.
  const AGE_CASES = [
    ['12.9', '12', true],
    ['1e2', '1', true],
    ['45.5', '45', true],
    ['45', '45', true],
    ['-3', '-3', false],
    ['-1', '-1', false],
    ['', '0', true],
    ['150', '150', true],
    ['151', '151', false],
  ] as const;
  const ENTRY = ['pasted', 'typed key by key'] as const;

  async function enterAge(how: (typeof ENTRY)[number], text: string) {
    const age = field('年龄');
    await age.fill('7');
    if (how === 'pasted') return age.fill(text);
    // Over the selected old value, as a nurse types a new age; emptying is one Backspace.
    await age.focus();
    await ward.page.keyboard.press('Control+A');
    for (const key of text === '' ? ['Backspace'] : text) await ward.page.keyboard.press(key);
  }

  test.each(ENTRY.flatMap((how) => AGE_CASES.map(([typed, shown, valid]) => [how, typed, shown, valid] as const)))(
    'age %s as %j shows %j (can be submitted: %s)',
    async (how, typed, shown, valid) => {
      await openRegister();
      await ward.page.getByRole('button', { name: '新增患者' }).click();
      await fillForm({ 床号: '3-10', 姓名: '新人', 住院号: 'ZY20260428020', 诊断: '脑梗死' });
      await enterAge(how, typed);
      await expect.poll(() => field('年龄').inputValue()).toBe(shown);
      expect(await field('年龄').evaluate((input: HTMLInputElement) => input.checkValidity())).toBe(valid);
      await saveButton().click();
      if (valid) {
        await expect.poll(() => modal().count()).toBe(0);
        expect((await stored('ZY20260428020'))[0].age).toBe(Number(shown));
      } else {
        await settle(ward.page);
        expect(await modal().count()).toBe(1);
        expect(await stored('ZY20260428020')).toEqual([]);
      }
    },
  );

  test('a new patient is saved as typed, in ward, and the form closes', async () => {
    await openRegister();
    await ward.page.getByRole('button', { name: '新增患者' }).click();
    await fillForm({ 床号: '3-10', 姓名: ' 周 新 ', 年龄: '45.5', 住院号: 'ZY20260428010', 诊断: '脑梗死 ' });
    await field('VTE风险等级').selectOption('高风险');
    await saveButton().click();
    await expect.poll(() => modal().count()).toBe(0);
    await expectTexts(names(), [' 周 新 ', ...SAMPLE]);
    expect(await stored('ZY20260428010')).toEqual([
      expect.objectContaining({ name: ' 周 新 ', age: 45, diagnosis: '脑梗死 ', vte_risk: '高风险', is_active: 1 }),
    ]);
    expect(await rows(ward.page, 'SELECT admission_date FROM patients WHERE admission_no = ?', ['ZY20260428010'])).toEqual([
      { admission_date: TODAY },
    ]);
    expect(await messages(ward.host)).toEqual([]);
  });

  test('a taken admission number fails with the ward.host text and keeps the input; corrected, it saves', async () => {
    await openRegister();
    const lines = consoleLines(ward.page);
    await ward.page.getByRole('button', { name: '新增患者' }).click();
    await fillForm({ 床号: '3-10', 姓名: '新人', 年龄: '30', 住院号: 'ZY20260401001', 诊断: '脑梗死', 入院日期: '2026-04-27' });
    await saveButton().click();
    const failure = '保存失败：error returned from database: (code: 2067) UNIQUE constraint failed: patients.admission_no';
    await expect.poll(async () => (await messages(ward.host)).map((box) => box.message)).toEqual([failure]);
    await expect.poll(() => saveButton().textContent()).toBe('保存');
    expect(await formValues()).toEqual(['3-10', '新人', '30', 'ZY20260401001', '脑梗死', '中风险', '2026-04-27']);
    expect(lines.some((line) => line.startsWith('保存失败:') && line.includes('UNIQUE constraint failed'))).toBe(true);

    await field('住院号').fill('ZY20260428011');
    await saveButton().click();
    await expect.poll(() => modal().count()).toBe(0);
    await expectTexts(names(), ['新人', ...SAMPLE]);
    expect((await messages(ward.host)).length).toBe(1);
  });

  test('opening for a new patient after an edit or a backdrop close shows the defaults', async () => {
    await openRegister();
    await rowOf('张三').getByRole('button', { name: '编辑' }).click();
    await expect.poll(() => modal().locator('h2').textContent()).toBe('编辑患者');
    await expect.poll(formValues).toEqual(['3-1', '张三', '58', 'ZY20260401001', '高血压性脑出血', '高风险', '2026-04-01']);
    await modal().getByRole('button', { name: '取消' }).click();

    await ward.page.getByRole('button', { name: '新增患者' }).click();
    await expect.poll(() => modal().locator('h2').textContent()).toBe('新增患者');
    expect(await formValues()).toEqual(['', '', '0', '', '', '中风险', TODAY]);
    await field('姓名').fill('半途');
    await modal().locator('h2').click(); // a click inside the box keeps it open
    await ward.page.locator('.modal-overlay').click({ position: { x: 5, y: 5 } });
    await expect.poll(() => modal().count()).toBe(0);

    await ward.page.getByRole('button', { name: '新增患者' }).click();
    expect(await formValues()).toEqual(['', '', '0', '', '', '中风险', TODAY]);
  });

  test('a stored risk that the list does not offer is shown and kept until another is chosen', async () => {
    await openRegister();
    await rowOf('周九').getByRole('button', { name: '编辑' }).click();
    const risk = field('VTE风险等级');
    await expect.poll(() => risk.inputValue()).toBe('低风险');
    expect(await risk.locator('option').allTextContents()).toEqual(['低风险', '中风险', '高风险']);
    await saveButton().click();
    await expect.poll(() => modal().count()).toBe(0);
    expect((await stored('ZY20260418007'))[0].vte_risk).toBe('低风险');

    await rowOf('周九').getByRole('button', { name: '编辑' }).click();
    await risk.selectOption('中风险');
    expect(await risk.locator('option').allTextContents()).toEqual(['中风险', '高风险']);
    await saveButton().click();
    await expect.poll(async () => (await stored('ZY20260418007'))[0].vte_risk).toBe('中风险');
  });

  test('an edit with a search text in place shows the search run again; a discharged patient stays discharged', async () => {
    await sql(ward.page, 'UPDATE patients SET is_active = 0 WHERE patient_id = 2');
    await openRegister(['吴十', '周九', '孙八', '钱七', '赵六', '王五', '张三', '李四']);
    await search().fill('李');
    await expectTexts(names(), ['李四']);
    expect(await rowOf('李四').getByRole('button').allTextContents()).toEqual(['编辑']);
    await rowOf('李四').getByRole('button', { name: '编辑' }).click();
    // The form takes the patient's values in an effect after its first drawing.
    await expect.poll(() => field('姓名').inputValue()).toBe('李四');
    await fillForm({ 姓名: '李四海', 诊断: '蛛网膜下腔出血恢复期' });
    await saveButton().click();
    await expectTexts(names(), ['李四海']);
    expect(await rowOf('李四海').locator('.status-badge').getAttribute('class')).toBe('status-badge inactive');
    expect(await stored('ZY20260402002')).toEqual([
      expect.objectContaining({ name: '李四海', diagnosis: '蛛网膜下腔出血恢复期', is_active: 0 }),
    ]);
  });
});

describe('discharge', () => {
  test.each([
    ['No', ['王五', '李四', '张三'], 1],
    ['Yes', ['王五', '张三', '李四'], 0],
  ] as const)('answered %s, the search shown afterwards lists %j', async (answer, expected, isActive) => {
    await openRegister();
    await search().fill('ZY2026040');
    await expectTexts(names(), ['王五', '李四', '张三']);
    await queueConfirm(ward.host, answer);
    await rowOf('李四').getByRole('button', { name: '出院' }).click();
    await expect
      .poll(() => messages(ward.host))
      .toEqual([expect.objectContaining({ message: '确定要为该患者办理出院吗？', buttons: 'YesNo' })]);
    await expectTexts(names(), [...expected]);
    await settle(ward.page);
    expect((await stored('ZY20260402002'))[0].is_active).toBe(isActive);
    const status = isActive ? ['在院', ['编辑', '出院']] : ['出院', ['编辑']];
    expect(await rowOf('李四').locator('.status-badge').textContent()).toBe(status[0]);
    expect(await rowOf('李四').getByRole('button').allTextContents()).toEqual(status[1]);
  });

  test('a failed discharge tells the ward.host text and keeps the rows', async () => {
    await openRegister();
    await refuse(ward.page, 'UPDATE', 'patients');
    await queueConfirm(ward.host, 'Yes');
    await rowOf('李四').getByRole('button', { name: '出院' }).click();
    await expect.poll(async () => (await messages(ward.host)).map((box) => box.message)).toEqual([
      '确定要为该患者办理出院吗？',
      '出院失败：' + REFUSED,
    ]);
    expect(await names().allTextContents()).toEqual(SAMPLE);
    expect(await rowOf('李四').locator('.status-badge').textContent()).toBe('在院');
  });
});

test('table columns and pills', async () => {
  await openRegister();
  const headings = await ward.page.locator('.patient-list thead th').allTextContents();
  expect(headings).toEqual(['床号', '姓名', '年龄', '住院号', '诊断', 'VTE风险', '入院日期', '状态', '操作']);
  expect(await rowOf('周九').locator('td').allTextContents()).toEqual([
    '3-7', '周九', '50', 'ZY20260418007', '颈椎病术后', '低风险', '2026-04-18', '在院', '编辑出院',
  ]);
  expect(await rowOf('周九').locator('.risk-badge').getAttribute('class')).toBe('risk-badge 低风险');
  expect(await rowOf('张三').locator('.risk-badge').getAttribute('class')).toBe('risk-badge 高风险');
  expect(await rowOf('张三').locator('.status-badge').getAttribute('class')).toBe('status-badge active');
});
