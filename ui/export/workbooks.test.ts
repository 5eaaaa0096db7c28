import { describe, expect, test } from 'vitest';
import { CHECK_ITEMS, type CheckItemKey } from '../check_items';
import type { CheckRecord, Patient } from '../db';
import { readSheet, widthsInCharacters } from '../../tests/support/readSheet';
import { checklistWorkbook, patientChecklistWorkbook, patientWorkbook } from './workbooks';

function patient(n: number, changes: Partial<Patient> = {}): Patient {
  return {
    patient_id: n,
    bed_no: `3-${n}`,
    name: `患者${n}`,
    age: 50 + n,
    admission_no: `ZY2026040100${n}`,
    diagnosis: '脑梗死恢复期',
    vte_risk: '高风险',
    admission_date: '2026-04-01',
    is_active: 1,
    ...changes,
  };
}

const NORMAL = Object.fromEntries(CHECK_ITEMS.map((item) => [item.key, item.options[0]])) as Record<CheckItemKey, string>;

function record(changes: Partial<CheckRecord> = {}): CheckRecord {
  return {
    check_id: 1,
    patient_id: 1,
    check_date: '2026-04-25',
    examiner: '林越',
    ...NORMAL,
    other_reason: '',
    remark: '',
    created_at: '2026-04-25T01:02:03.004Z',
    updated_at: '2026-04-25T01:02:03.004Z',
    patient_name: '张三',
    patient_bed_no: '3-1',
    admission_no: 'ZY20260401001',
    ...changes,
  };
}

const text = (value: string) => ({ type: 'text', value });
const number = (value: number) => ({ type: 'number', value: String(value) });

function row(cells: Map<string, unknown>, r: number): unknown[] {
  return [...'ABCDEFGHIJKLMNOP'].map((column) => cells.get(`${column}${r}`));
}

const CHECK_HEADERS = [
  '查检日期', '患者姓名', '床号', '住院号', '查检人',
  '每日喝水量', '大便通畅', '踝泵运动执行', '弹力袜穿戴', '气压治疗', '健康宣教形式', '抗凝药物使用', '患者/家属知识缺乏',
  '其他原因', '备注', '缺陷数',
];

describe('patient register workbook', () => {
  const patients = Array.from({ length: 10 }, (_, i) => patient(i + 1));
  patients[0] = patient(1, { age: 0, is_active: 0, name: ' 张 三\n', admission_no: '007' });
  const sheet = readSheet(patientWorkbook(patients));

  test('one sheet named 患者档案 with the header row and a used range of A1:H11', () => {
    expect(sheet.sheetNames).toEqual(['患者档案']);
    expect(sheet.dimension).toBe('A1:H11');
    expect(row(sheet.cells, 1).slice(0, 8)).toEqual(
      ['床号', '姓名', '年龄', '住院号', '诊断', 'VTE风险等级', '入院日期', '状态'].map(text),
    );
  });

  test('age is a number, texts stay as stored, status follows is_active', () => {
    expect(row(sheet.cells, 2).slice(0, 8)).toEqual([
      text('3-1'), text(' 张 三\n'), number(0), text('007'), text('脑梗死恢复期'), text('高风险'), text('2026-04-01'), text('出院'),
    ]);
    expect(sheet.cells.get('H3')).toEqual(text('在院'));
    expect(sheet.cells.has('I1')).toBe(false);
  });

  test('column widths in characters and numbers-as-text ignored over the used range', () => {
    expect(sheet.cols.map((col) => col.min)).toEqual([1, 2, 3, 4, 5, 6, 7, 8]);
    expect(widthsInCharacters(sheet.cols)).toEqual([8, 10, 6, 15, 20, 12, 12, 8]);
    expect(sheet.cols[0].width).toBe(8.83203125);
    expect(sheet.numberStoredAsText).toEqual(['A1:H11']);
  });

  test('writes no styles, formulas, merges, filters or frozen panes into the sheet', () => {
    expect(sheet.xml).not.toMatch(/ s="|<f>|<mergeCell|<autoFilter|<pane/);
  });
});

describe('check record workbooks', () => {
  const records = [
    record({ check_id: 2, other_reason: null, remark: null, water_intake: '不足', stockings_wear: '未使用' }),
    record({ check_id: 1, other_reason: ' \t ', remark: '不足', bowel_status: '不适用' }),
    record({ check_id: 3, other_reason: '卧床', knowledge_lack: '缺乏' }),
  ];

  test.each([
    ['all records', checklistWorkbook, [12, 10, 8, 15, 10, 10, 10, 12, 12, 10, 12, 12, 15, 15, 8]],
    ['one patient', patientChecklistWorkbook, [12, 10, 10, 12, 12, 10, 12, 12, 15, 15, 8]],
  ])('%s: sheet 查检明细, catalogue labels as headers, its own widths', (_name, build, widths) => {
    const sheet = readSheet(build(records));
    expect(sheet.sheetNames).toEqual(['查检明细']);
    expect(sheet.dimension).toBe('A1:P4');
    expect(row(sheet.cells, 1)).toEqual(CHECK_HEADERS.map(text));
    expect(sheet.cols.map((col) => col.min)).toEqual(widths.map((_, i) => i + 1));
    expect(widthsInCharacters(sheet.cols)).toEqual(widths);
    expect(sheet.numberStoredAsText).toEqual(['A1:P4']);
  });

  test('answers as stored, a NULL other reason leaves no cell, an empty one an empty text cell', () => {
    const sheet = readSheet(checklistWorkbook(records));
    expect(row(sheet.cells, 2)).toEqual([
      text('2026-04-25'), text('张三'), text('3-1'), text('ZY20260401001'), text('林越'),
      text('不足'), text('通畅'), text('正确'), text('未使用'), text('及时'), text('丰富'), text('已开具'), text('掌握'),
      undefined, undefined, number(2),
    ]);
    expect(sheet.cells.get('N4')).toEqual(text('卧床'));
    expect(sheet.cells.get('P4')).toEqual(number(2));
    const withEmpty = readSheet(checklistWorkbook([record()]));
    expect(withEmpty.cells.get('N2')).toEqual(text(''));
    expect(withEmpty.cells.get('O2')).toEqual(text(''));
    expect(withEmpty.cells.get('P2')).toEqual(number(0));
  });

  test('an other reason of blanks is written with its blanks and counts no defect', () => {
    const sheet = readSheet(checklistWorkbook(records));
    expect(sheet.cells.get('N3')).toEqual(text(' \t '));
    expect(sheet.cells.get('O3')).toEqual(text('不足'));
    expect(sheet.cells.get('P3')).toEqual(number(0));
  });
});

describe('empty lists', () => {
  test.each([
    ['patient register', () => patientWorkbook([]), 8],
    ['all records', () => checklistWorkbook([]), 15],
    ['one patient', () => patientChecklistWorkbook([]), 11],
  ])('%s: no cells at all, dimension A1, widths kept', (_name, build, widthCount) => {
    const sheet = readSheet(build());
    expect(sheet.cells.size).toBe(0);
    expect(sheet.dimension).toBe('A1');
    expect(sheet.cols).toHaveLength(widthCount);
  });
});

test('a text longer than a cell can hold fails the writer', () => {
  expect(() => patientWorkbook([patient(1, { diagnosis: 'x'.repeat(32768) })])).toThrow(
    'Text length must not exceed 32767 characters',
  );
  expect(() => patientWorkbook([patient(1, { diagnosis: 'x'.repeat(32767) })])).not.toThrow();
});
