import type { DateRange } from '../../check_items';

export interface FilterableRecord {
  check_date: string;
  patient_name: string;
  admission_no: string;
  examiner: string;
}

// Dates are YYYY-MM-DD texts, so text order is calendar order. With either
// bound cleared the period means "any date", not "open on one side".
function inPeriod(record: FilterableRecord, period: DateRange): boolean {
  if (period.start === '' || period.end === '') return true;
  return period.start <= record.check_date && record.check_date <= period.end;
}

// The search text is used as typed: a leading blank is part of what is looked for.
function matchesSearch(record: FilterableRecord, needle: string): boolean {
  if (needle === '') return true;
  return [record.patient_name, record.admission_no, record.examiner].some((field) =>
    field.toLowerCase().includes(needle),
  );
}

export function filterChecklists<T extends FilterableRecord>(
  records: readonly T[],
  period: DateRange,
  search: string,
): T[] {
  const needle = search.toLowerCase();
  return records.filter((record) => inPeriod(record, period) && matchesSearch(record, needle));
}

// Every shown record of the clicked row's patient, by exact name: two patients
// sharing a name are exported together, as the ward sees them in the list.
export function recordsOfPatient<T extends FilterableRecord>(shown: readonly T[], patientName: string): T[] {
  return shown.filter((record) => record.patient_name === patientName);
}
