import { CHECK_ITEMS, todayDate, type CheckItemKey } from '../../check_items';
import type { CheckRecord, Examiner } from '../../db';

export type Answers = Record<CheckItemKey, string>;

// What the check form edits; the patient and the time stamps are added on save.
export type CheckFormValues = Answers & {
  check_date: string;
  examiner: string;
  other_reason: string;
  remark: string;
};

export function normalAnswers(): Answers {
  const answers = {} as Answers;
  for (const item of CHECK_ITEMS) answers[item.key] = item.options[0];
  return answers;
}

// The form of a patient without an earlier check.
export function freshForm(currentExaminer: string, examiners: Examiner[]): CheckFormValues {
  return {
    check_date: todayDate(),
    examiner: currentExaminer || examiners[0]?.name || '',
    ...normalAnswers(),
    other_reason: '',
    remark: '',
  };
}

// Starts from the latest check's answers; its date and time stamps are not taken over.
export function formFromLast(last: CheckRecord, currentExaminer: string): CheckFormValues {
  const answers = {} as Answers;
  for (const item of CHECK_ITEMS) answers[item.key] = last[item.key];
  return {
    check_date: todayDate(),
    examiner: currentExaminer || last.examiner,
    ...answers,
    other_reason: last.other_reason ?? '',
    remark: last.remark ?? '',
  };
}
