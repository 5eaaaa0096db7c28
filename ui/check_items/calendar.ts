// Dates are the ward's local calendar dates (YYYY-MM-DD); time stamps are UTC instants.

export interface DateRange {
  start: string;
  end: string;
}

const DEFAULT_PERIOD_DAYS = 30;

function pad(value: number, width: number): string {
  return String(value).padStart(width, '0');
}

function formatDate(year: number, monthIndex: number, day: number): string {
  return `${pad(year, 4)}-${pad(monthIndex + 1, 2)}-${pad(day, 2)}`;
}

function localDate(instant: Date): string {
  return formatDate(instant.getFullYear(), instant.getMonth(), instant.getDate());
}

// Calendar arithmetic on the local date's fields, done in UTC so that daylight-saving
// shifts cannot move the result by a day.
function localDateDaysBefore(instant: Date, days: number): string {
  const shifted = new Date(Date.UTC(instant.getFullYear(), instant.getMonth(), instant.getDate() - days));
  return formatDate(shifted.getUTCFullYear(), shifted.getUTCMonth(), shifted.getUTCDate());
}

export function todayDate(): string {
  return localDate(new Date());
}

export function defaultPeriod(): DateRange {
  const now = new Date();
  return { start: localDateDaysBefore(now, DEFAULT_PERIOD_DAYS), end: localDate(now) };
}

export function currentTimestamp(): string {
  return new Date().toISOString();
}
