import { expect, test } from 'vitest';
import { examinerNameError, examinerQuestion, normaliseExaminerName } from './examinerName';

test.each([
  { why: 'blanks around a name are removed', typed: '  王芳 ', name: '王芳' },
  { why: 'the ideographic space counts as a blank', typed: '\u3000王芳\u3000', name: '王芳' },
  { why: 'tabs and line breaks are blanks too', typed: '\t王芳\n', name: '王芳' },
  { why: 'blanks inside a name stay', typed: ' 王 芳 ', name: '王 芳' },
])('$why', ({ typed, name }) => {
  expect(normaliseExaminerName(typed)).toBe(name);
});

test.each([
  { why: 'blanks only leave nothing to add', typed: ' \u3000 ', listed: [], error: '请输入医护人员姓名' },
  { why: 'a listed name is refused', typed: ' 林越 ', listed: ['林越'], error: '该医护人员已存在' },
  { why: 'letter case makes another name', typed: 'anna', listed: ['Anna'], error: null },
  { why: 'full-width letters make another name', typed: 'Ａｎｎａ', listed: ['Anna'], error: null },
])('$why', ({ typed, listed, error }) => {
  expect(examinerNameError(normaliseExaminerName(typed), listed)).toBe(error);
});

test('questions quote the name with straight double quotes', () => {
  expect(examinerQuestion('停用', '林越')).toBe('确定要停用医护人员"林越"吗？');
  expect(examinerQuestion('删除', '林越')).toBe('确定要删除医护人员"林越"吗？');
});
