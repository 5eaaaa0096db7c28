import { beforeAll, expect, test } from 'vitest';
import { withApp } from './harness';
import { inCore, inCoreOk, installCore } from './corePage';
import { NORMAL_ANSWERS, sql } from './wardFixture';

// The store's writes and their reloads against the real SQL bridge.
const env = withApp({ path: '/__test/blank' });
const page = () => env.app.page;

beforeAll(async () => {
  await installCore(page());
  await inCoreOk(
    page(),
    async (core) => {
      const store = core.useAppStore.getState();
      await Promise.all([store.loadPatients(), store.loadActivePatients(), store.loadChecklists(), store.loadExaminers()]);
    },
    null,
  );
});

test('a duplicate admission number fails with the host error and leaves both patient lists as they were', async () => {
  const outcome = await inCore(
    page(),
    async (core) => {
      const before = core.useAppStore.getState();
      // A replaced list is reported in place of whatever the write answered.
      const listsKept = () => {
        const after = core.useAppStore.getState();
        return after.patients === before.patients && after.activePatients === before.activePatients;
      };
      try {
        await before.addPatient({
          bed_no: '3-9',
          name: '重号',
          age: 40,
          admission_no: 'ZY20260401001',
          diagnosis: '脑梗死',
          vte_risk: '中风险',
          admission_date: '2026-05-01',
          is_active: 1,
        });
      } catch (error) {
        if (!listsKept()) throw 'a list was replaced';
        throw error;
      }
      if (!listsKept()) throw 'a list was replaced';
      return 'written';
    },
    null,
  );
  expect(outcome).toEqual({
    ok: false,
    error: 'error returned from database: (code: 2067) UNIQUE constraint failed: patients.admission_no',
  });
});

test('a rename reaches both patient lists at once and the check list only at its next load', async () => {
  const names = await inCoreOk(
    page(),
    async (core) => {
      const store = core.useAppStore;
      const patient = store.getState().patients.find((p) => p.patient_id === 1)!;
      await store.getState().updatePatient({ ...patient, name: '张三丰' });
      const state = store.getState();
      const seen = {
        patients: state.patients.find((p) => p.patient_id === 1)!.name,
        active: state.activePatients.find((p) => p.patient_id === 1)!.name,
        checks: [...new Set(state.checklists.filter((c) => c.patient_id === 1).map((c) => c.patient_name))],
        checksAfterLoad: [] as string[],
      };
      await state.loadChecklists();
      seen.checksAfterLoad = [
        ...new Set(store.getState().checklists.filter((c) => c.patient_id === 1).map((c) => c.patient_name)),
      ];
      return seen;
    },
    null,
  );
  expect(names).toEqual({ patients: '张三丰', active: '张三丰', checks: ['张三'], checksAfterLoad: ['张三丰'] });
});

test('a discharged patient leaves the in-ward list and follows all in-ward patients in the register', async () => {
  const lists = await inCoreOk(
    page(),
    async (core) => {
      await core.useAppStore.getState().dischargePatient(4);
      const state = core.useAppStore.getState();
      return { active: state.activePatients.map((p) => p.patient_id), all: state.patients.map((p) => p.patient_id) };
    },
    null,
  );
  expect(lists).toEqual({ active: [1, 2, 3, 5, 6, 7, 8], all: [8, 7, 6, 5, 3, 2, 1, 4] });
});

test('a new check record is in the list once the write completes', async () => {
  const record = {
    patient_id: 2,
    check_date: '2030-02-02',
    examiner: '林越',
    ...NORMAL_ANSWERS,
    water_intake: '不足',
    other_reason: null,
    remark: null,
    created_at: '2030-02-02T01:00:00.000Z',
    updated_at: '2030-02-02T01:00:00.000Z',
  };
  const found = await inCoreOk(
    page(),
    async (core, r) => {
      const id = await core.useAppStore.getState().addChecklist(r);
      const first = core.useAppStore.getState().checklists[0];
      await core.useAppStore.getState().deleteChecklist(id);
      const gone = !core.useAppStore.getState().checklists.some((c) => c.check_id === id);
      return { id, first: [first.check_id, first.patient_name, first.other_reason], gone };
    },
    record,
  );
  expect(found).toEqual({ id: 25, first: [25, '李四', null], gone: true });
});

test('deleting or switching off an examiner takes it out of the list; switching on brings it back', async () => {
  const seen = await inCoreOk(
    page(),
    async (core) => {
      const store = core.useAppStore;
      const names = () => store.getState().examiners.map((e) => e.name);
      const steps: string[][] = [names()];
      await store.getState().deleteExaminer(2);
      steps.push(names());
      await store.getState().toggleExaminerStatus(3, 0);
      steps.push(names());
      await store.getState().toggleExaminerStatus(2, 1);
      steps.push(names());
      return steps;
    },
    null,
  );
  expect(seen).toEqual([
    ['林越', '周晓禾', '陈墨', '赵青', '孙蕾'],
    ['林越', '陈墨', '赵青', '孙蕾'],
    ['林越', '赵青', '孙蕾'],
    ['林越', '周晓禾', '赵青', '孙蕾'],
  ]);
});

test('a list load the host refuses keeps the rows it had and reports nothing', async () => {
  await sql(page(), 'ALTER TABLE examiners RENAME TO examiners_away');
  try {
    const outcome = await inCore(
      page(),
      async (core) => {
        const before = core.useAppStore.getState().examiners;
        await core.useAppStore.getState().loadExaminers();
        return core.useAppStore.getState().examiners === before && before.length > 0;
      },
      null,
    );
    expect(outcome).toEqual({ ok: true, value: true });
  } finally {
    await sql(page(), 'ALTER TABLE examiners_away RENAME TO examiners');
  }
});

test('the pass-through reads give the rows and pass failures on', async () => {
  const found = await inCoreOk(
    page(),
    async (core) => {
      const store = core.useAppStore.getState();
      return {
        search: (await store.searchPatients('李')).map((p) => p.name),
        last: (await store.getLastChecklist(1))?.patient_id ?? null,
      };
    },
    null,
  );
  expect(found).toEqual({ search: ['李四'], last: 1 });
  await sql(page(), 'ALTER TABLE patients RENAME TO patients_away');
  try {
    const outcome = await inCore(page(), (core) => core.useAppStore.getState().searchPatients('李'), null);
    expect(outcome.ok).toBe(false);
    expect(!outcome.ok && outcome.error).toMatch(/^error returned from database: \(code: 1\) no such table: patients/);
  } finally {
    await sql(page(), 'ALTER TABLE patients_away RENAME TO patients');
  }
});
