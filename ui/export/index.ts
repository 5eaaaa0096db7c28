import { todayDate } from '../check_items';
import type { CheckRecord, Patient } from '../db';
import { saveWorkbook } from './saveWorkbook';
import { checklistWorkbook, patientChecklistWorkbook, patientWorkbook } from './workbooks';

// Each export serialises its workbook before the dialog opens: a writer failure never leaves
// the user with a dialog for a file that cannot be written. The date in the name is read after.

export async function exportPatients(patients: Patient[]): Promise<boolean> {
  const bytes = patientWorkbook(patients);
  return saveWorkbook(bytes, `患者档案_${todayDate()}.xlsx`);
}

export async function exportChecklists(records: CheckRecord[]): Promise<boolean> {
  const bytes = checklistWorkbook(records);
  return saveWorkbook(bytes, `查检明细_${todayDate()}.xlsx`);
}

export async function exportPatientChecklists(name: string, bedNo: string, records: CheckRecord[]): Promise<boolean> {
  const bytes = patientChecklistWorkbook(records);
  return saveWorkbook(bytes, `${name}_${bedNo}_查检记录_${todayDate()}.xlsx`);
}
