import type { Request } from 'playwright-core';
import { beforeAll, expect, test } from 'vitest';
import { withApp } from './harness';
import { inCoreOk, installCore, type Core } from './corePage';
import { NORMAL_ANSWERS } from './wardFixture';

// The statement texts as the data layer sends them over the request channel, character for
// character: lines joined by one line feed, every later line indented by five blanks.
const env = withApp({ path: '/__test/blank' });
const page = () => env.app.page;

interface Sent {
  command: 'select' | 'execute';
  query: string;
  values: unknown[];
}

const sent: Sent[] = [];

function record(request: Request) {
  const match = /\/ipc\/plugin%3Asql%7C(select|execute)$/.exec(request.url());
  if (!match) return;
  const { query, values } = JSON.parse(request.postData() ?? '{}') as Sent;
  sent.push({ command: match[1] as Sent['command'], query, values });
}

beforeAll(async () => {
  await installCore(page());
  page().on('request', record);
});

const select = (query: string, values: unknown[] = []): Sent => ({ command: 'select', query, values });
const execute = (query: string, values: unknown[]): Sent => ({ command: 'execute', query, values });

const PATIENT = {
  bed_no: '3-10',
  name: '新人',
  age: 45,
  admission_no: 'ZY20260501010',
  diagnosis: '脑梗死',
  vte_risk: '高风险',
  admission_date: '2026-05-01',
  is_active: 1,
};
const PATIENT_VALUES = ['3-10', '新人', 45, 'ZY20260501010', '脑梗死', '高风险', '2026-05-01'];

const CHECK = {
  patient_id: 1,
  check_date: '2026-05-01',
  examiner: '林越',
  ...NORMAL_ANSWERS,
  other_reason: '卧床',
  remark: '夜班',
  created_at: '2026-05-01T01:02:03.004Z',
  updated_at: '2026-05-01T01:02:03.005Z',
};

// An operation goes to the page as source text, so it may use only its parameters.
type Operation = (core: Core, arg: never) => Promise<unknown>;

const STATEMENTS: [string, Operation, unknown, Sent[]][] = [
  ['getAllPatients', (core) => core.db.getAllPatients(), null, [
    select('SELECT * FROM patients ORDER BY is_active DESC, patient_id DESC'),
  ]],
  ['getActivePatients', (core) => core.db.getActivePatients(), null, [
    select('SELECT * FROM patients WHERE is_active = 1 ORDER BY bed_no'),
  ]],
  ['insertPatient', (core, p: typeof PATIENT) => core.db.insertPatient(p), PATIENT, [
    execute(
      `INSERT INTO patients (bed_no, name, age, admission_no, diagnosis, vte_risk, admission_date, is_active)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?)`,
      [...PATIENT_VALUES, 1],
    ),
  ]],
  ['updatePatientRow', (core, p: typeof PATIENT) => core.db.updatePatientRow({ ...p, patient_id: 9, is_active: 0 }), PATIENT, [
    execute(
      `UPDATE patients SET bed_no = ?, name = ?, age = ?, admission_no = ?, diagnosis = ?, vte_risk = ?, admission_date = ?, is_active = ?
     WHERE patient_id = ?`,
      [...PATIENT_VALUES, 0, 9],
    ),
  ]],
  ['dischargePatientRow', (core) => core.db.dischargePatientRow(9), null, [
    execute('UPDATE patients SET is_active = 0 WHERE patient_id = ?', [9]),
  ]],
  ['findPatients', (core) => core.db.findPatients(' 王_'), null, [
    select(
      'SELECT * FROM patients WHERE admission_no LIKE ? OR name LIKE ? ORDER BY is_active DESC, patient_id DESC',
      ['% 王_%', '% 王_%'],
    ),
  ]],
  ['getAllChecklists', (core) => core.db.getAllChecklists(), null, [
    select(`SELECT c.*, p.name as patient_name, p.bed_no as patient_bed_no, p.admission_no
     FROM checklists c
     JOIN patients p ON c.patient_id = p.patient_id
     ORDER BY c.check_date DESC, c.check_id DESC`),
  ]],
  ['findLastChecklist', (core) => core.db.findLastChecklist(3), null, [
    select('SELECT * FROM checklists WHERE patient_id = ? ORDER BY check_date DESC, check_id DESC LIMIT 1', [3]),
  ]],
  ['insertChecklist', (core, c: typeof CHECK) => core.db.insertChecklist(c), CHECK, [
    execute(
      `INSERT INTO checklists (patient_id, check_date, examiner, water_intake, bowel_status, ankle_exercise,
     stockings_wear, pneumatic_therapy, health_education, anticoagulant, knowledge_lack, other_reason, remark, created_at, updated_at)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
      [1, '2026-05-01', '林越', '达标', '通畅', '正确', '正确', '及时', '丰富', '已开具', '掌握', '卧床', '夜班',
        '2026-05-01T01:02:03.004Z', '2026-05-01T01:02:03.005Z'],
    ),
  ]],
  ['deleteChecklistRow', (core) => core.db.deleteChecklistRow(987654), null, [
    execute('DELETE FROM checklists WHERE check_id = ?', [987654]),
  ]],
  ['getDefectStatistics', (core) => core.db.getDefectStatistics('2026-04-01', '2026-04-30'), null, [
    select('SELECT COUNT(*) as total FROM checklists WHERE check_date >= ? AND check_date <= ?', ['2026-04-01', '2026-04-30']),
    select(
      `SELECT 'water_intake' as item, COUNT(*) as count FROM checklists WHERE check_date >= ? AND check_date <= ? AND water_intake = '不足'
     UNION ALL
     SELECT 'bowel_status', COUNT(*) FROM checklists WHERE check_date >= ? AND check_date <= ? AND bowel_status = '不通畅'
     UNION ALL
     SELECT 'ankle_exercise', COUNT(*) FROM checklists WHERE check_date >= ? AND check_date <= ? AND ankle_exercise = '不到位'
     UNION ALL
     SELECT 'stockings_wear', COUNT(*) FROM checklists WHERE check_date >= ? AND check_date <= ? AND stockings_wear IN ('穿戴不当', '未使用')
     UNION ALL
     SELECT 'pneumatic_therapy', COUNT(*) FROM checklists WHERE check_date >= ? AND check_date <= ? AND pneumatic_therapy IN ('不及时', '未开具医嘱')
     UNION ALL
     SELECT 'health_education', COUNT(*) FROM checklists WHERE check_date >= ? AND check_date <= ? AND health_education = '单一'
     UNION ALL
     SELECT 'anticoagulant', COUNT(*) FROM checklists WHERE check_date >= ? AND check_date <= ? AND anticoagulant = '未开具'
     UNION ALL
     SELECT 'knowledge_lack', COUNT(*) FROM checklists WHERE check_date >= ? AND check_date <= ? AND knowledge_lack = '缺乏'`,
      Array.from({ length: 8 }, () => ['2026-04-01', '2026-04-30']).flat(),
    ),
  ]],
  ['getActiveExaminers', (core) => core.db.getActiveExaminers(), null, [
    select('SELECT * FROM examiners WHERE is_active = 1 ORDER BY id'),
  ]],
  ['insertExaminer', (core) => core.db.insertExaminer('新人'), null, [
    execute('INSERT INTO examiners (name, is_active) VALUES (?, 1)', ['新人']),
  ]],
  ['deactivateExaminer', (core) => core.db.deactivateExaminer(6), null, [
    execute('UPDATE examiners SET is_active = 0 WHERE id = ?', [6]),
  ]],
  ['setExaminerActive', (core) => core.db.setExaminerActive(6, true), null, [
    execute('UPDATE examiners SET is_active = ? WHERE id = ?', [1, 6]),
  ]],
];

test.each(STATEMENTS)('%s sends its statements as written, with their parameters in order', async (_name, operation, arg, expected) => {
  sent.length = 0;
  await inCoreOk(page(), operation, arg as never);
  await expect.poll(() => sent).toEqual(expected);
});
