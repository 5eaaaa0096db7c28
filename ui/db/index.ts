export { getDatabase } from './connection';
export {
  dischargePatientRow,
  findPatients,
  getActivePatients,
  getAllPatients,
  insertPatient,
  updatePatientRow,
} from './patients';
export { deleteChecklistRow, findLastChecklist, getAllChecklists, insertChecklist } from './checklists';
export { deactivateExaminer, getActiveExaminers, insertExaminer, setExaminerActive } from './examiners';
export { getDefectStatistics } from './statistics';
export type {
  CheckRecord,
  DefectStatistics,
  Examiner,
  ListedCheckRecord,
  NewCheckRecord,
  NewPatient,
  Patient,
} from './types';
