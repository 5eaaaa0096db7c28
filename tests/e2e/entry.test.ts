import { describe, expect, test } from 'vitest';
import { delayNext, messages } from './harness';
import {
  addCheck,
  expectTexts,
  fieldOf,
  noSuchTable,
  NOW,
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

const KEYS = [
  'water_intake',
  'bowel_status',
  'ankle_exercise',
  'stockings_wear',
  'pneumatic_therapy',
  'health_education',
  'anticoagulant',
  'knowledge_lack',
] as const;
const NORMAL = ['达标', '通畅', '正确', '正确', '及时', '丰富', '已开具', '掌握'];
// 王五's latest sample check (2026-04-27): six defects, no other reason.
const WANG_WU_LATEST = ['不足', '通畅', '不到位', '穿戴不当', '不及时', '单一', '已开具', '缺乏'];
const SAMPLE_BEDS = ['3-1', '3-2', '3-3', '3-4', '3-5', '3-6', '3-7', '3-8'];

const ward = wardPage();

const entry = () => ward.page.locator('.checklist-entry');
const cardBeds = () => entry().locator('.patient-card-bed');
const card = (bed: string) => entry().locator('.patient-card').filter({ hasText: `${bed}床` }).first();
const search = () => ward.page.getByPlaceholder('搜索患者（床号/姓名/住院号）...');
const form = () => entry().locator('.checklist-form');
const dateField = () => fieldOf(form(), '查检日期');
const examinerField = () => fieldOf(form(), '查检人');
const otherReason = () => ward.page.getByPlaceholder('如有其他问题请在此说明...');
const remark = () => ward.page.getByPlaceholder('备注信息...');
const defectCount = () => entry().locator('.defect-summary strong');
const submit = () => form().locator('button[type=submit]');
const headerExaminer = () => ward.page.locator('.examiner-selector select');

async function openEntry(beds = SAMPLE_BEDS) {
  await showPage(ward.page, 'checklist-entry');
  await expectTexts(cardBeds(), beds.map((bed) => `${bed}床`));
}

// Picks the card and waits until the latest-check lookup has answered (the save button is enabled).
async function pick(bed: string) {
  await card(bed).click();
  await expect.poll(() => submit().isEnabled()).toBe(true);
}

async function answers() {
  return Promise.all(KEYS.map((key) => form().locator(`input[name=${key}]:checked`).inputValue()));
}

async function formState() {
  return {
    date: await dateField().inputValue(),
    examiner: await examinerField().inputValue(),
    answers: await answers(),
    otherReason: await otherReason().inputValue(),
    remark: await remark().inputValue(),
    defects: await defectCount().textContent(),
  };
}

const boxTexts = async () => (await messages(ward.host)).map((box) => box.message);

type SavedCheck = { check_date: string; examiner: string; created_at: string; updated_at: string; remark: string };
const savedChecks = (patientId: number) =>
  rows<SavedCheck & Record<string, string>>(
    ward.page,
    'SELECT * FROM checklists WHERE patient_id = ? AND check_id > 24 ORDER BY check_id',
    [patientId],
  );


describe('cards', () => {
  test.each([
    ['an empty text shows every in-ward patient by bed number as text', '', ['3-1', '3-10', ...SAMPLE_BEDS.slice(1)]],
    ['a bed number matches inside longer ones; discharged patients never show', '3-1', ['3-1', '3-10']],
    ['case counts: lower case finds only lower case', 'zy', ['3-10']],
    ['case counts: upper case finds only upper case', 'ZY', SAMPLE_BEDS],
    ['a blank is sought as typed', ' ', ['3-10']],
    ['a trailing blank is not trimmed', '3-1 ', []],
    ['"%" is no pattern', '%', []],
  ])('%s', async (_, text, beds) => {
    await sql(
      ward.page,
      `INSERT INTO patients (bed_no, name, age, admission_no, diagnosis, vte_risk, admission_date, is_active) VALUES
       ('3-10', '欧阳 娜', 40, 'zy-010', '脑梗死', '中风险', '2026-04-20', 1),
       ('3-11', '钱出院', 40, 'ZY-011', '脑梗死', '中风险', '2026-04-20', 0)`,
    );
    await openEntry(['3-1', '3-10', ...SAMPLE_BEDS.slice(1)]);
    await search().fill(text);
    await expectTexts(cardBeds(), beds.map((bed) => `${bed}床`));
  });

  test('a card shows bed, name and "diagnosis | risk"', async () => {
    await openEntry();
    expect(await card('3-7').locator('div').allTextContents()).toEqual(['3-7床', '周九', '颈椎病术后 | 低风险']);
  });

  test('quick create adds a card without picking it', async () => {
    await openEntry();
    await search().fill('3-1');
    await ward.page.getByRole('button', { name: '快速建档' }).click();
    const modal = ward.page.locator('.modal-content');
    await expect.poll(() => modal.locator('h2').textContent()).toBe('新增患者');
    for (const [caption, value] of [['床号', '3-10'], ['姓名', '新人'], ['年龄', '33'], ['住院号', 'ZY20260428012'], ['诊断', '脑梗死']]) {
      await fieldOf(modal, caption).fill(value);
    }
    await modal.getByRole('button', { name: '保存' }).click();
    await expect.poll(() => modal.count()).toBe(0);
    await expectTexts(cardBeds(), ['3-1床', '3-10床']);
    expect(await form().count()).toBe(0);
    expect(await boxTexts()).toEqual([]);
  });
});

describe('pre-fill from the latest check', () => {
  test.each([
    {
      case: 'no check yet, a current examiner',
      setup: ['DELETE FROM checklists WHERE patient_id = 2'],
      current: '陈墨',
      expected: { examiner: '陈墨', answers: NORMAL, otherReason: '', remark: '', defects: '0' },
    },
    {
      case: 'no check yet, no current examiner: the first listed',
      setup: ['DELETE FROM checklists WHERE patient_id = 2'],
      current: '',
      expected: { examiner: '林越', answers: NORMAL, otherReason: '', remark: '', defects: '0' },
    },
    {
      case: 'no check yet, no examiner listed: empty',
      setup: ['DELETE FROM checklists WHERE patient_id = 2', 'UPDATE examiners SET is_active = 0'],
      current: '',
      expected: { examiner: '', answers: NORMAL, otherReason: '', remark: '', defects: '0' },
    },
    {
      case: "another examiner's latest check, a current examiner",
      setup: ["UPDATE checklists SET examiner = '周晓禾', other_reason = '依从性差', remark = '夜班' WHERE check_id = 18"],
      current: '陈墨',
      expected: { examiner: '陈墨', answers: NORMAL, otherReason: '依从性差', remark: '夜班', defects: '1' },
    },
    {
      case: "another examiner's latest check, no current examiner",
      setup: ["UPDATE checklists SET examiner = '周晓禾' WHERE check_id = 18"],
      current: '',
      expected: { examiner: '周晓禾', answers: NORMAL, otherReason: '', remark: '', defects: '0' },
    },
  ])('$case', async ({ setup, current, expected }) => {
    for (const statement of setup) await sql(ward.page, statement);
    await openEntry();
    await headerExaminer().selectOption(current);
    await pick('3-2');
    expect(await formState()).toEqual({ date: TODAY, ...expected });
    expect(await examinerField().locator('option').count()).toBe(expected.examiner === '' ? 1 : 5);
  });

  test('of two checks on the latest date the later one counts', async () => {
    await addCheck(ward.page, { patient_id: 2, check_date: '2026-04-27', examiner: '已离职', water_intake: '不足', remark: '复查' });
    await addCheck(ward.page, { patient_id: 2, check_date: '2026-04-26', examiner: '赵青', bowel_status: '不通畅' });
    await openEntry();
    await pick('3-2');
    expect(await formState()).toEqual({
      date: TODAY,
      examiner: '已离职',
      answers: ['不足', ...NORMAL.slice(1)],
      otherReason: '',
      remark: '复查',
      defects: '1',
    });
    // A name no longer listed is offered as its own option, so the form shows what it saves.
    expect(await examinerField().locator('option').allTextContents()).toEqual(['已离职', '林越', '周晓禾', '陈墨', '赵青', '孙蕾']);
  });

  test("a late answer for an earlier pick does not fill the later patient's form", async () => {
    await openEntry();
    await delayNext(ward.host, 'LIMIT 1","values":[3]', 1500);
    const late = ward.page.waitForResponse((r) => r.request().postData()?.includes('LIMIT 1","values":[3]') ?? false);
    await card('3-3').click();
    expect(await submit().isDisabled()).toBe(true);
    await form().getByRole('button', { name: '重新选择' }).click();
    await pick('3-1');
    await late;
    await settle(ward.page);
    expect(await form().locator('.selected-patient-info span').allTextContents()).toEqual([
      '当前患者：张三',
      '床号：3-1',
      '住院号：ZY20260401001',
    ]);
    expect(await answers()).toEqual(NORMAL);
    expect(await defectCount().textContent()).toBe('0');
  });

  test('a failed lookup says so and starts from the values of a patient without a check', async () => {
    await openEntry();
    await withTableAway(ward.page, 'checklists', async () => {
      await pick('3-3');
    });
    expect(await boxTexts()).toEqual(['读取上次查检记录失败：' + noSuchTable('checklists')]);
    expect(await formState()).toEqual({
      date: TODAY,
      examiner: '林越',
      answers: NORMAL,
      otherReason: '',
      remark: '',
      defects: '0',
    });
  });
});

describe('the form', () => {
  test('"全部正常" resets answers and the other reason, keeps date, examiner and remark', async () => {
    await openEntry();
    await pick('3-3');
    expect(await answers()).toEqual(WANG_WU_LATEST);
    expect(await defectCount().textContent()).toBe('6');
    await dateField().fill('2026-04-26');
    await examinerField().selectOption('赵青');
    await otherReason().fill('下肢肿胀');
    await remark().fill('夜班复查');
    await expect.poll(() => defectCount().textContent()).toBe('7');
    await form().getByRole('button', { name: '全部正常' }).click();
    expect(await formState()).toEqual({
      date: '2026-04-26',
      examiner: '赵青',
      answers: NORMAL,
      otherReason: '',
      remark: '夜班复查',
      defects: '0',
    });
    expect(await boxTexts()).toEqual([]);
  });

  test.each([
    ['an other reason of blanks only adds nothing', '   ', '', '1'],
    ['an other reason of tabs, line breaks and ideographic spaces adds nothing', '\t\n\u3000', '', '1'],
    ['an other reason with one visible character adds one', ' x ', '', '2'],
    ['a remark never counts, not even a defect word', '', '不足', '1'],
  ])('%s', async (_, other, remarkText, expected) => {
    await openEntry();
    await pick('3-1');
    await form().locator('input[name=water_intake][value=不足]').check();
    await expect.poll(() => defectCount().textContent()).toBe('1');
    await otherReason().fill(other);
    await remark().fill(remarkText);
    await expect.poll(() => defectCount().textContent()).toBe(expected);
  });

  test('the header examiner choice changes the form; "请选择..." does not', async () => {
    await openEntry();
    await pick('3-1');
    expect(await examinerField().inputValue()).toBe('林越');
    await headerExaminer().selectOption('周晓禾');
    await expect.poll(() => examinerField().inputValue()).toBe('周晓禾');
    await headerExaminer().selectOption('');
    await settle(ward.page);
    expect(await examinerField().inputValue()).toBe('周晓禾');
  });

  test('a header choice made while the lookup runs is not undone by its answer', async () => {
    await openEntry();
    await delayNext(ward.host, 'LIMIT 1","values":[3]', 1000);
    const late = ward.page.waitForResponse((r) => r.request().postData()?.includes('LIMIT 1","values":[3]') ?? false);
    await card('3-3').click();
    await headerExaminer().selectOption('赵青');
    await expect.poll(() => examinerField().inputValue()).toBe('赵青');
    await late;
    await expect.poll(() => submit().isEnabled()).toBe(true);
    expect(await examinerField().inputValue()).toBe('赵青');
    expect(await answers()).toEqual(WANG_WU_LATEST);
  });

  test('with the date cleared nothing is saved', async () => {
    await openEntry();
    await pick('3-1');
    await dateField().fill('');
    await submit().click();
    await settle(ward.page);
    expect(await dateField().evaluate((input: HTMLInputElement) => input.validity.valueMissing)).toBe(true);
    expect(await savedChecks(1)).toEqual([]);
    expect(await boxTexts()).toEqual([]);
    expect(await form().count()).toBe(1);
  });

  test('two saves for one patient and date store two records and return to the cards with the search kept', async () => {
    await openEntry();
    await search().fill('张');
    await expectTexts(cardBeds(), ['3-1床']);
    await pick('3-1');
    await form().locator('input[name=stockings_wear][value=未使用]').check();
    await remark().fill(' 首次 ');
    await submit().click();
    await expect.poll(boxTexts).toEqual(['查检记录保存成功！']);
    await expect.poll(() => form().count()).toBe(0);
    expect(await search().inputValue()).toBe('张');
    await expectTexts(cardBeds(), ['3-1床']);

    // The second pick starts from the record just saved.
    await pick('3-1');
    expect(await answers()).toEqual(['达标', '通畅', '正确', '未使用', '及时', '丰富', '已开具', '掌握']);
    await submit().click();
    await expect.poll(boxTexts).toEqual(['查检记录保存成功！', '查检记录保存成功！']);

    const saved = await savedChecks(1);
    expect(saved.map(({ check_date, examiner, remark, created_at, updated_at, stockings_wear }) => ({
      check_date, examiner, remark, created_at, updated_at, stockings_wear,
    }))).toEqual(
      Array(2).fill({
        check_date: TODAY,
        examiner: '林越',
        remark: ' 首次 ',
        created_at: NOW.toISOString(),
        updated_at: NOW.toISOString(),
        stockings_wear: '未使用',
      }),
    );
  });

  test('a failed save tells the ward.host text and keeps every value', async () => {
    await refuse(ward.page, 'INSERT', 'checklists');
    await openEntry();
    await pick('3-3');
    await otherReason().fill('下肢肿胀');
    const before = await formState();
    await submit().click();
    await expect.poll(boxTexts).toEqual(['保存失败：' + REFUSED]);
    await expect.poll(() => submit().textContent()).toBe('保存查检记录');
    expect(await submit().isEnabled()).toBe(true);
    expect(await formState()).toEqual(before);
  });
});
