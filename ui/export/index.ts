import { todayDate } from '../check_items';
import type { CheckRecord, Patient } from '../db';
import {
  ALL_CHECKLIST_WIDTHS,
  CHECKLIST_SHEET,
  PATIENT_CHECKLIST_WIDTHS,
  PATIENT_SHEET,
  PATIENT_WIDTHS,
  checklistRow,
  patientRow,
} from './columns';
import { saveWorkbook } from './saveWorkbook';
import { buildWorkbook } from './workbook';

// Each export serialises its workbook before the dialog opens, so a writer failure never
// leaves the user with a dialog for a file that cannot be written.

export async function exportPatients(patients: Patient[]): Promise<boolean> {
  const bytes = buildWorkbook(PATIENT_SHEET, patients.map(patientRow), PATIENT_WIDTHS);
  return saveWorkbook(bytes, `患者档案_${todayDate()}.xlsx`);
}

export async function exportChecklists(records: CheckRecord[]): Promise<boolean> {
  const bytes = buildWorkbook(CHECKLIST_SHEET, records.map(checklistRow), ALL_CHECKLIST_WIDTHS);
  return saveWorkbook(bytes, `查检明细_${todayDate()}.xlsx`);
}

export async function exportPatientChecklists(name: string, bedNo: string, records: CheckRecord[]): Promise<boolean> {
  const bytes = buildWorkbook(CHECKLIST_SHEET, records.map(checklistRow), PATIENT_CHECKLIST_WIDTHS);
  return saveWorkbook(bytes, `${name}_${bedNo}_查检记录_${todayDate()}.xlsx`);
}
