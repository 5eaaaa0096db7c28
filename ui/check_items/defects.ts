import { CHECK_ITEMS, DEFECT_VALUES, type CheckItemKey } from './catalogue';

// Any object carrying answer fields: a stored check record or the entry form's record.
export type AnswerRecord = { readonly [K in CheckItemKey | 'other_reason']?: unknown };

export function isDefect(record: AnswerRecord, key: CheckItemKey): boolean {
  const value = record[key];
  return typeof value === 'string' && DEFECT_VALUES.includes(value);
}

// String.prototype.trim strips exactly the white space the ward's rule names: ASCII blanks and
// line breaks, U+2028/U+2029, U+FEFF and every Unicode space separator (U+00A0, U+3000, ...).
function hasVisibleText(value: unknown): boolean {
  return typeof value === 'string' && value.trim() !== '';
}

export function countDefects(record: AnswerRecord): number {
  let count = 0;
  for (const item of CHECK_ITEMS) {
    if (isDefect(record, item.key)) count += 1;
  }
  if (hasVisibleText(record.other_reason)) count += 1;
  return count;
}
