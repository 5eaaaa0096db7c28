import { describe, expect, test } from 'vitest';
import { colouredRows, defectRate, defectRows, shareOf, totalDefects } from './defectFigures';

const KEYS = ['water_intake', 'bowel_status', 'ankle_exercise', 'stockings_wear', 'pneumatic_therapy', 'health_education', 'anticoagulant', 'knowledge_lack'];
const zero = Object.fromEntries(KEYS.map((key) => [key, 0]));

test('rows keep catalogue order and take colours by position, not by item', () => {
  const rows = colouredRows(defectRows(KEYS, { ...zero, anticoagulant: 2, bowel_status: 1 }));
  expect(rows).toEqual([
    { name: '大便不通畅', value: 1, color: '#0088FE' },
    { name: '抗凝药未开具', value: 2, color: '#00C49F' },
  ]);
});

test('a missing key counts as no defect', () => {
  expect(defectRows(KEYS, { water_intake: 3 })).toEqual([{ name: '喝水量不足', value: 3 }]);
});

describe('rate and share texts', () => {
  test.each([
    { why: 'no checks gives the bare digit', defects: 0, checks: 0, rate: '0' },
    { why: 'checks without defects keep the decimal', defects: 0, checks: 5, rate: '0.0' },
    { why: 'the rate is defects per check and may pass 100', defects: 4, checks: 3, rate: '133.3' },
    { why: 'rounds to one decimal', defects: 2, checks: 3, rate: '66.7' },
  ])('$why', ({ defects, checks, rate }) => {
    expect(defectRate(defects, checks)).toBe(rate);
  });

  test('a lone item is the whole pie', () => {
    expect(shareOf(7, totalDefects({ ...zero, water_intake: 7 }))).toBe('100.0');
  });
});
