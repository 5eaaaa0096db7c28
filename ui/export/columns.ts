import { CHECK_ITEMS, countDefects } from '../check_items';
import type { CheckRecord, Patient } from '../db';
import type { SheetRow } from './workbook';

export const PATIENT_SHEET = '患者档案';
export const CHECKLIST_SHEET = '查检明细';

export const PATIENT_WIDTHS = [8, 10, 6, 15, 20, 12, 12, 8];
// Both check exports leave the defect column, and the one-patient export the last five, at the default width.
export const ALL_CHECKLIST_WIDTHS = [12, 10, 8, 15, 10, 10, 10, 12, 12, 10, 12, 12, 15, 15, 8];
export const PATIENT_CHECKLIST_WIDTHS = [12, 10, 10, 12, 12, 10, 12, 12, 15, 15, 8];

export function patientRow(patient: Patient): SheetRow {
  return {
    床号: patient.bed_no,
    姓名: patient.name,
    年龄: patient.age,
    住院号: patient.admission_no,
    诊断: patient.diagnosis,
    VTE风险等级: patient.vte_risk,
    入院日期: patient.admission_date,
    状态: patient.is_active ? '在院' : '出院',
  };
}

export function checklistRow(record: CheckRecord): SheetRow {
  const row: SheetRow = {
    查检日期: record.check_date,
    患者姓名: record.patient_name,
    床号: record.patient_bed_no,
    住院号: record.admission_no,
    查检人: record.examiner,
  };
  for (const item of CHECK_ITEMS) row[item.label] = record[item.key];
  row['其他原因'] = record.other_reason;
  row['备注'] = record.remark;
  row['缺陷数'] = countDefects(record);
  return row;
}
