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
import { buildWorkbook } from './workbook';

export function patientWorkbook(patients: Patient[]): Uint8Array {
  return buildWorkbook(PATIENT_SHEET, patients.map(patientRow), PATIENT_WIDTHS);
}

export function checklistWorkbook(records: CheckRecord[]): Uint8Array {
  return buildWorkbook(CHECKLIST_SHEET, records.map(checklistRow), ALL_CHECKLIST_WIDTHS);
}

export function patientChecklistWorkbook(records: CheckRecord[]): Uint8Array {
  return buildWorkbook(CHECKLIST_SHEET, records.map(checklistRow), PATIENT_CHECKLIST_WIDTHS);
}
