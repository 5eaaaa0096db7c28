import { getDatabase } from './connection';
import { statement } from './statement';
import type { NewPatient, Patient } from './types';

export async function getAllPatients(): Promise<Patient[]> {
  const db = await getDatabase();
  return db.select<Patient>('SELECT * FROM patients ORDER BY is_active DESC, patient_id DESC');
}

export async function getActivePatients(): Promise<Patient[]> {
  const db = await getDatabase();
  return db.select<Patient>('SELECT * FROM patients WHERE is_active = 1 ORDER BY bed_no');
}

// The eight writable columns, in the order both statements name them.
function patientValues(patient: NewPatient): (string | number)[] {
  return [
    patient.bed_no,
    patient.name,
    patient.age,
    patient.admission_no,
    patient.diagnosis,
    patient.vte_risk,
    patient.admission_date,
    patient.is_active,
  ];
}

export async function insertPatient(patient: NewPatient): Promise<number> {
  const db = await getDatabase();
  const result = await db.execute(
    statement(
      'INSERT INTO patients (bed_no, name, age, admission_no, diagnosis, vte_risk, admission_date, is_active)',
      'VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
    ),
    patientValues(patient),
  );
  return result.lastInsertId ?? 0;
}

export async function updatePatientRow(patient: Patient): Promise<void> {
  const db = await getDatabase();
  await db.execute(
    statement(
      'UPDATE patients SET bed_no = ?, name = ?, age = ?, admission_no = ?, diagnosis = ?, vte_risk = ?, admission_date = ?, is_active = ?',
      'WHERE patient_id = ?',
    ),
    [...patientValues(patient), patient.patient_id],
  );
}

export async function dischargePatientRow(patientId: number): Promise<void> {
  const db = await getDatabase();
  await db.execute('UPDATE patients SET is_active = 0 WHERE patient_id = ?', [patientId]);
}

// The text goes into the pattern as typed: "%" and "_" in it act as wildcards.
export async function findPatients(text: string): Promise<Patient[]> {
  const db = await getDatabase();
  const pattern = '%' + text + '%';
  return db.select<Patient>(
    'SELECT * FROM patients WHERE admission_no LIKE ? OR name LIKE ? ORDER BY is_active DESC, patient_id DESC',
    [pattern, pattern],
  );
}
