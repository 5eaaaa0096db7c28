import type { CheckItemKey } from '../check_items';

export interface Patient {
  patient_id: number;
  bed_no: string;
  name: string;
  age: number;
  admission_no: string;
  diagnosis: string;
  vte_risk: string;
  admission_date: string;
  is_active: number;
}

export type NewPatient = Omit<Patient, 'patient_id'>;

export interface CheckRecord {
  check_id: number;
  patient_id: number;
  check_date: string;
  examiner: string;
  water_intake: string;
  bowel_status: string;
  ankle_exercise: string;
  stockings_wear: string;
  pneumatic_therapy: string;
  health_education: string;
  anticoagulant: string;
  knowledge_lack: string;
  other_reason: string | null;
  remark: string | null;
  created_at: string;
  updated_at: string;
  // Joined from the patient in the list of all records; absent on a single record.
  patient_name?: string;
  patient_bed_no?: string;
  admission_no?: string;
}

export type NewCheckRecord = Omit<CheckRecord, 'check_id' | 'patient_name' | 'patient_bed_no' | 'admission_no'>;

// A check record as the list of all records holds it.
export type ListedCheckRecord = CheckRecord & Required<Pick<CheckRecord, 'patient_name' | 'patient_bed_no' | 'admission_no'>>;

export interface Examiner {
  id: number;
  name: string;
  is_active: number;
}

export interface DefectStatistics {
  totalChecks: number;
  defectCounts: Record<CheckItemKey, number>;
}
