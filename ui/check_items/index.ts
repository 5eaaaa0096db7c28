export { CHECK_ITEMS, DEFECT_VALUES } from './catalogue';
export type { CheckItem, CheckItemKey } from './catalogue';
export { countDefects, isDefect } from './defects';
export type { AnswerRecord } from './defects';
export { currentTimestamp, defaultPeriod, todayDate } from './calendar';
export type { DateRange } from './calendar';
