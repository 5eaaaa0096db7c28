import { describe, expect, test } from 'vitest';
import { CHECK_ITEMS } from './catalogue';
import { countDefects, isDefect, type AnswerRecord } from './defects';

const NORMAL: AnswerRecord = Object.fromEntries(CHECK_ITEMS.map((item) => [item.key, item.options[0]]));

const ALL_DEFECTS: AnswerRecord = {
  water_intake: '不足',
  bowel_status: '不通畅',
  ankle_exercise: '不到位',
  stockings_wear: '未使用',
  pneumatic_therapy: '未开具医嘱',
  health_education: '单一',
  anticoagulant: '未开具',
  knowledge_lack: '缺乏',
};

describe('isDefect compares whole texts', () => {
  test.each([
    ['不足', true],
    [' 不足', false],
    ['不足 ', false],
    ['不足\u3000', false],
    ['不适用', false],
    ['达标', false],
    // A defect text of another item still counts under this key.
    ['缺乏', true],
    [null, false],
    [undefined, false],
    [1, false],
  ])('water_intake %j is a defect: %s', (value, expected) => {
    expect(isDefect({ ...NORMAL, water_intake: value }, 'water_intake')).toBe(expected);
  });
});

describe('countDefects', () => {
  test.each([
    ['normal answers, empty other reason', { ...NORMAL, other_reason: '' }, 0],
    ['every item defective and an other reason', { ...ALL_DEFECTS, other_reason: '卧床' }, 9],
    ['the other defect answers of items 4 and 5', { ...ALL_DEFECTS, stockings_wear: '穿戴不当', pneumatic_therapy: '不及时' }, 8],
    ['not-applicable answers', { ...NORMAL, water_intake: '不适用', bowel_status: '不适用' }, 0],
    ['a defect text stored under another item', { ...NORMAL, anticoagulant: '不足' }, 1],
    ['a null other reason', { ...NORMAL, other_reason: null }, 0],
    ['a missing other reason', NORMAL, 0],
    ['one visible character between blanks', { ...NORMAL, other_reason: '  x  ' }, 1],
    ['a zero-width space is no white space', { ...NORMAL, other_reason: '\u200b' }, 1],
    ['a remark', { ...NORMAL, remark: '不足' }, 0],
  ])('%s', (_name, record, expected) => {
    expect(countDefects(record)).toBe(expected);
  });

  test.each([
    ['blanks', '   '],
    ['tab, vertical tab, form feed', '\t\v\f'],
    ['line breaks', '\n\r\n'],
    ['line and paragraph separators', '\u2028\u2029'],
    ['byte order mark', '\ufeff'],
    ['no-break space', '\u00a0'],
    ['ideographic space', '\u3000\u3000'],
    ['other space separators', '\u2002\u2003\u2009\u200a\u202f\u205f\u1680'],
  ])('an other reason of %s adds nothing', (_name, otherReason) => {
    expect(countDefects({ ...NORMAL, other_reason: otherReason })).toBe(0);
  });
});
