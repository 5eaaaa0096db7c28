export const EMPTY_NAME_ERROR = '请输入医护人员姓名';
export const DUPLICATE_NAME_ERROR = '该医护人员已存在';

// trim() removes every Unicode space separator, the ideographic space included.
export function normaliseExaminerName(typed: string): string {
  return typed.trim();
}

// Only the listed (active) names are compared, exactly as stored: letter case
// and full-width letters make a different name.
export function examinerNameError(name: string, listedNames: readonly string[]): string | null {
  if (name === '') return EMPTY_NAME_ERROR;
  if (listedNames.includes(name)) return DUPLICATE_NAME_ERROR;
  return null;
}

export function examinerQuestion(action: string, name: string): string {
  return `确定要${action}医护人员"${name}"吗？`;
}
