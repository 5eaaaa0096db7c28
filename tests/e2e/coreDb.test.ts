import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { beforeAll, describe, expect, test } from 'vitest';
import { withApp } from './harness';
import { inCore, inCoreOk, installCore } from './corePage';
import { NORMAL_ANSWERS, rows, sql } from './wardFixture';

// ui/db against the real SQL bridge on a fresh database with the sample rows.
const env = withApp({ path: '/__test/blank' });
const page = () => env.app.page;

beforeAll(async () => {
  await installCore(page());
});

const NEW_PATIENT = {
  bed_no: '3-10',
  name: '欧阳  明',
  age: 0,
  admission_no: 'ZY20260501010',
  diagnosis: '脑梗死',
  vte_risk: '中风险',
  admission_date: '2026-05-01',
  is_active: 1,
};


type NewCheck = typeof NORMAL_ANSWERS & {
  patient_id: number;
  check_date: string;
  examiner: string;
  other_reason: string | null;
  remark: string | null;
  created_at: string;
  updated_at: string;
};

function check(patient_id: number, check_date: string, changes: Partial<NewCheck> = {}): NewCheck {
  return {
    patient_id,
    check_date,
    examiner: '林越',
    ...NORMAL_ANSWERS,
    other_reason: '',
    remark: '',
    created_at: '2026-05-01T01:02:03.004Z',
    updated_at: '2026-05-01T01:02:03.004Z',
    ...changes,
  };
}

const addCheck = (record: NewCheck) => inCoreOk(page(), (core, r) => core.db.insertChecklist(r), record);

describe('patients', () => {
  let newId = 0;

  test('beds sort as text: an added 3-10 comes between 3-1 and 3-2', async () => {
    const before = await inCoreOk(page(), async (core) => (await core.db.getActivePatients()).map((p) => p.bed_no), null);
    expect(before).toEqual(['3-1', '3-2', '3-3', '3-4', '3-5', '3-6', '3-7', '3-8']);
    newId = await inCoreOk(page(), (core, p) => core.db.insertPatient(p), NEW_PATIENT);
    expect(newId).toBe(9);
    const after = await inCoreOk(page(), async (core) => (await core.db.getActivePatients()).map((p) => p.bed_no), null);
    expect(after).toEqual(['3-1', '3-10', '3-2', '3-3', '3-4', '3-5', '3-6', '3-7', '3-8']);
  });

  test('rows come back with their columns as stored: age 0 a number, texts unchanged', async () => {
    const all = await inCoreOk(page(), (core) => core.db.getAllPatients(), null);
    expect(all[0]).toEqual({ patient_id: newId, ...NEW_PATIENT });
  });

  test('an update writes every field of the record; a discharged patient follows all in-ward ones', async () => {
    await inCoreOk(
      page(),
      (core, p) => core.db.updatePatientRow(p),
      { ...NEW_PATIENT, patient_id: 3, bed_no: '3-3', name: '王五', admission_no: 'ZY20260405003', age: 73 },
    );
    expect(await rows(page(), 'SELECT age, diagnosis FROM patients WHERE patient_id = 3')).toEqual([
      { age: 73, diagnosis: '脑梗死' },
    ]);
    await inCoreOk(page(), (core) => core.db.dischargePatientRow(3), null);
    const order = await inCoreOk(page(), async (core) => (await core.db.getAllPatients()).map((p) => p.patient_id), null);
    expect(order).toEqual([9, 8, 7, 6, 5, 4, 2, 1, 3]);
    await sql(page(), 'UPDATE patients SET is_active = 1 WHERE patient_id = 3');
  });

  test('a second patient with an existing admission number is refused by the engine', async () => {
    const outcome = await inCore(page(), (core, p) => core.db.insertPatient(p), { ...NEW_PATIENT, bed_no: '3-11' });
    expect(outcome).toEqual({
      ok: false,
      error: 'error returned from database: (code: 2067) UNIQUE constraint failed: patients.admission_no',
    });
  });

  test.each([
    ['"%" is a wildcard', '%', [9, 8, 7, 6, 5, 4, 3, 2, 1]],
    ['"_" is a wildcard', 'ZY202604_5', [6, 3]],
    ['Latin letters match in either case', 'zy20260401001', [1]],
    ['Chinese characters match exactly', '王五', [3]],
    ['blanks search for themselves', '  ', [9]],
    ['a blank is part of the text', ' 明', [9]],
    ['nothing found', '不存在', []],
  ])('findPatients: %s', async (_name, text, ids) => {
    const found = await inCoreOk(page(), async (core, t) => (await core.db.findPatients(t)).map((p) => p.patient_id), text);
    expect(found).toEqual(ids);
  });
});

describe('check records', () => {
  test('the latest check: none gives null, a same-date tie goes to the higher check_id', async () => {
    expect(await inCoreOk(page(), (core) => core.db.findLastChecklist(9), null)).toBeNull();
    const first = await addCheck(check(9, '2030-06-02'));
    await addCheck(check(9, '2030-06-01'));
    const third = await addCheck(check(9, '2030-06-02', { remark: '第三条' }));
    expect(third).toBe(first + 2);
    const latest = await inCoreOk(page(), (core) => core.db.findLastChecklist(9), null);
    expect(latest).toMatchObject({ check_id: third, check_date: '2030-06-02', remark: '第三条' });
    expect(latest).not.toHaveProperty('patient_name');
  });

  test('the list joins the patient, newest date first, then the higher check_id', async () => {
    const list = await inCoreOk(page(), (core) => core.db.getAllChecklists(), null);
    expect(list.slice(0, 3).map((r) => [r.check_date, r.patient_name, r.patient_bed_no, r.admission_no])).toEqual([
      ['2030-06-02', '欧阳  明', '3-10', 'ZY20260501010'],
      ['2030-06-02', '欧阳  明', '3-10', 'ZY20260501010'],
      ['2030-06-01', '欧阳  明', '3-10', 'ZY20260501010'],
    ]);
    expect(list[0].check_id).toBeGreaterThan(list[1].check_id);
    expect(Object.keys(list[0]).slice(-3)).toEqual(['patient_name', 'patient_bed_no', 'admission_no']);
  });

  test('records whose patient row is missing are left out of the list', async () => {
    // Only a connection with foreign keys off can leave such a record behind.
    const file = join(env.host.dataDir, 'quel_brin.db');
    execFileSync('sqlite3', [
      file,
      "PRAGMA foreign_keys = OFF; INSERT INTO checklists (patient_id, check_date, examiner, created_at, updated_at) VALUES (404, '2099-01-01', '林越', '', '');",
    ]);
    expect(await rows(page(), "SELECT patient_id FROM checklists WHERE check_date = '2099-01-01'")).toEqual([
      { patient_id: 404 },
    ]);
    const list = await inCoreOk(page(), (core) => core.db.getAllChecklists(), null);
    expect(list.map((r) => r.check_date)).not.toContain('2099-01-01');
    await sql(page(), "DELETE FROM checklists WHERE check_date = '2099-01-01'");
  });

  test('a check record for a patient that does not exist is refused', async () => {
    const outcome = await inCore(page(), (core, r) => core.db.insertChecklist(r), check(404, '2030-01-01'));
    expect(outcome).toEqual({ ok: false, error: 'error returned from database: (code: 787) FOREIGN KEY constraint failed' });
  });
});

describe('defect statistics', () => {
  beforeAll(async () => {
    await addCheck(check(1, '2031-01-01', { stockings_wear: '穿戴不当', water_intake: '不适用' }));
    await addCheck(check(1, '2031-01-02', { stockings_wear: '未使用', bowel_status: '不适用', knowledge_lack: '缺乏', other_reason: '卧床' }));
    // A defect text of another item under anticoagulant: the statement counts it for neither.
    await addCheck(check(1, '2031-01-03', { water_intake: '不足', anticoagulant: '不足' }));
  });

  const zero = {
    water_intake: 0,
    bowel_status: 0,
    ankle_exercise: 0,
    stockings_wear: 0,
    pneumatic_therapy: 0,
    health_education: 0,
    anticoagulant: 0,
    knowledge_lack: 0,
  };

  test.each([
    ['the whole span', '2031-01-01', '2031-01-03', 3, { water_intake: 1, stockings_wear: 2, knowledge_lack: 1 }],
    ['a record on either bound counts', '2031-01-01', '2031-01-01', 1, { stockings_wear: 1 }],
    ['the end bound', '2031-01-03', '2031-01-03', 1, { water_intake: 1 }],
    ['start after end', '2031-01-03', '2031-01-01', 0, {}],
    ['an empty end matches nothing', '2031-01-01', '', 0, {}],
  ])('%s', async (_name, start, end, total, counts) => {
    const stats = await inCoreOk(page(), (core, [s, e]) => core.db.getDefectStatistics(s, e), [start, end]);
    expect(stats).toEqual({ totalChecks: total, defectCounts: { ...zero, ...counts } });
    expect(Object.keys(stats.defectCounts)).toEqual(Object.keys(zero));
  });

  test('an empty start counts from the earliest record', async () => {
    const stats = await inCoreOk(page(), (core) => core.db.getDefectStatistics('', '2031-01-01'), null);
    const [{ n }] = await rows<{ n: number }>(page(), "SELECT COUNT(*) AS n FROM checklists WHERE check_date <= '2031-01-01'");
    expect(n).toBeGreaterThan(24);
    expect(stats.totalChecks).toBe(n);
  });
});

describe('examiners', () => {
  test('active examiners by id; a deactivated one stays in the table but leaves the list', async () => {
    const names = () => inCoreOk(page(), async (core) => (await core.db.getActiveExaminers()).map((e) => e.name), null);
    expect(await names()).toEqual(['林越', '周晓禾', '陈墨', '赵青', '孙蕾']);
    const id = await inCoreOk(page(), (core) => core.db.insertExaminer('新人'), null);
    expect(id).toBe(6);
    await inCoreOk(page(), (core) => core.db.deactivateExaminer(2), null);
    expect(await names()).toEqual(['林越', '陈墨', '赵青', '孙蕾', '新人']);
    expect(await rows(page(), 'SELECT is_active FROM examiners WHERE id = 2')).toEqual([{ is_active: 0 }]);
    await inCoreOk(page(), (core) => core.db.setExaminerActive(2, true), null);
    expect(await names()).toEqual(['林越', '周晓禾', '陈墨', '赵青', '孙蕾', '新人']);
  });

  test('an examiner name that exists, also inactive, is refused', async () => {
    await sql(page(), 'UPDATE examiners SET is_active = 0 WHERE id = 6');
    const outcome = await inCore(page(), (core) => core.db.insertExaminer('新人'), null);
    expect(outcome).toEqual({
      ok: false,
      error: 'error returned from database: (code: 2067) UNIQUE constraint failed: examiners.name',
    });
  });
});

test('writes that match no row resolve and change nothing', async () => {
  const before = await rows(page(), 'SELECT COUNT(*) AS n FROM checklists');
  const settled = await inCoreOk(
    page(),
    async (core) =>
      (
        await Promise.all([
          core.db.deleteChecklistRow(987654),
          core.db.deactivateExaminer(987654),
          core.db.setExaminerActive(987654, 1),
          core.db.dischargePatientRow(987654),
        ])
      ).length,
    null,
  );
  expect(settled).toBe(4);
  expect(await rows(page(), 'SELECT COUNT(*) AS n FROM checklists')).toEqual(before);
});
