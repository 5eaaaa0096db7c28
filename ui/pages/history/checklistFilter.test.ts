import { describe, expect, test } from 'vitest';
import { filterChecklists, recordsOfPatient } from './checklistFilter';

const record = (check_id: number, check_date: string, patient_name = '张三', admission_no = 'ZY001', examiner = '林越') => ({
  check_id,
  check_date,
  patient_name,
  admission_no,
  examiner,
});

const days = [record(1, '2026-04-28'), record(2, '2026-04-27'), record(3, '2026-03-28'), record(4, '2026-03-27')];

describe('period filter', () => {
  test.each([
    { why: 'keeps both bounds and drops the day before start and the day after end', start: '2026-03-28', end: '2026-04-27', ids: [2, 3] },
    { why: 'a cleared start removes the date condition entirely', start: '', end: '2026-04-27', ids: [1, 2, 3, 4] },
    { why: 'a cleared end removes the date condition entirely', start: '2026-03-28', end: '', ids: [1, 2, 3, 4] },
    { why: 'a start after the end shows nothing', start: '2026-04-28', end: '2026-03-27', ids: [] },
  ])('$why', ({ start, end, ids }) => {
    expect(filterChecklists(days, { start, end }, '').map((r) => r.check_id)).toEqual(ids);
  });
});

describe('search', () => {
  const rows = [
    record(1, '2026-04-27', '张三', 'ZY20260401001', '林越'),
    record(2, '2026-04-27', 'Anna Li', 'AB7', '周晓禾'),
    record(3, '2026-04-27', '李四', 'X9', 'Mei Chen'),
  ];
  const period = { start: '', end: '' };
  test.each([
    { why: 'lower-case letters find an upper-case admission number', text: 'zy', ids: [1] },
    { why: 'upper-case letters find a mixed-case name', text: 'ANNA', ids: [2] },
    { why: 'the examiner is searched too', text: 'chen', ids: [3] },
    { why: 'Chinese text matches exactly', text: '晓禾', ids: [2] },
    { why: 'a leading blank is searched for, not trimmed', text: ' li', ids: [2] },
    { why: 'a leading blank that no field holds finds nothing', text: ' 张三', ids: [] },
  ])('$why', ({ text, ids }) => {
    expect(filterChecklists(rows, period, text).map((r) => r.check_id)).toEqual(ids);
  });
});

test('the per-patient selection takes every shown record of exactly that name, in shown order', () => {
  const shown = [record(5, '2026-04-27', '张三'), record(4, '2026-04-27', '张三 '), record(3, '2026-04-26', '张三'), record(2, '2026-04-26', '李四')];
  expect(recordsOfPatient(shown, '张三').map((r) => r.check_id)).toEqual([5, 3]);
});
