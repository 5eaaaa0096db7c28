// The SQL bridge as the page sees it: binding of parameters, decoding of
// result columns, the execute answer and the error texts.
import { beforeAll, describe, expect, test } from 'vitest';
import { inCoreOk, installCore } from './corePage';
import { delayNext, invoke, withApp } from './harness';

const DB = 'sqlite:quel_brin.db';
const env = withApp({ path: '/__test/blank' });

function sql(command: 'select' | 'execute', query: string, values: unknown[] = [], db = DB) {
  return invoke(env.app.page, `plugin:sql|${command}`, { db, query, values });
}

async function rows(query: string, values: unknown[] = []) {
  const outcome = await sql('select', query, values);
  if (!outcome.ok) throw new Error(`select failed: ${String(outcome.error)}`);
  return outcome.value as Record<string, unknown>[];
}

beforeAll(async () => {
  expect(await invoke(env.app.page, 'plugin:sql|load', { db: DB })).toEqual({ ok: true, value: DB });
  expect(await sql('execute', 'CREATE TABLE probe (id INTEGER PRIMARY KEY, t TEXT, n INTEGER)')).toMatchObject({
    ok: true,
  });
});

describe('binding', () => {
  test('a select with an empty values list runs', async () => {
    expect(await rows('SELECT COUNT(*) AS n FROM examiners')).toEqual([{ n: 5 }]);
  });

  test('[5] finds the row whose integer key is 5', async () => {
    expect(await rows('SELECT name FROM patients WHERE patient_id = ?', [5])).toEqual([{ name: '钱七' }]);
  });

  test('58 into the INTEGER column age reads back as the integer 58', async () => {
    expect(
      await sql(
        'execute',
        `INSERT INTO patients (bed_no, name, age, admission_no, diagnosis, vte_risk, admission_date)
         VALUES (?, ?, ?, ?, ?, ?, ?)`,
        ['9-9', '测试', 58, 'ZY-PROBE-58', '诊断', '低风险', '2026-01-01'],
      ),
    ).toMatchObject({ ok: true });
    expect(await rows("SELECT age, typeof(age) AS kind FROM patients WHERE admission_no = 'ZY-PROBE-58'")).toEqual([
      { age: 58, kind: 'integer' },
    ]);
  });

  test.each([
    ['an undefined list element as NULL', [undefined], null, 'null'],
    ['true as the text "true"', [true], 'true', 'text'],
    ['a list as its JSON text', [[1, 'a']], '[1,"a"]', 'text'],
    ['a number into TEXT as a real', [2], '2.0', 'text'],
  ])('binds %s', async (_name, values, stored, kind) => {
    const id = Math.floor(Math.random() * 1e9);
    expect(await sql('execute', `INSERT INTO probe (id, t) VALUES (${id}, ?)`, values)).toMatchObject({ ok: true });
    expect(await rows('SELECT t, typeof(t) AS kind FROM probe WHERE id = ?', [id])).toEqual([{ t: stored, kind }]);
  });
});

describe('decoding', () => {
  test('NULL, integer, text and an alias come back by the stored kind, in column order', async () => {
    const [row] = await rows('SELECT patient_id, name AS patient_name, NULL AS empty, age FROM patients WHERE patient_id = ?', [5]);
    expect(row).toEqual({ patient_id: 5, patient_name: '钱七', empty: null, age: 53 });
    expect(Object.keys(row)).toEqual(['patient_id', 'patient_name', 'empty', 'age']);
  });

  test.each([
    ['a blob as a list of bytes', "SELECT x'00ff10' AS v", [0, 255, 16]],
    ['an infinite real as null', 'SELECT 1e999 AS v', null],
    ['a real as a number', 'SELECT 2.5 AS v', 2.5],
    ['text that is not UTF-8 as null', "SELECT CAST(x'ff41' AS TEXT) AS v", null],
    ['an expression without alias under its text', 'SELECT 1 + 1', { '1 + 1': 2 }],
  ])('decodes %s', async (_name, query, expected) => {
    const [row] = await rows(query);
    expect(query.includes(' AS v') ? row.v : row).toEqual(expected);
  });

  test('a repeated column name keeps the first position with the later value', async () => {
    const [row] = await rows('SELECT 1 AS a, 2 AS b, 3 AS a');
    expect(row).toEqual({ a: 3, b: 2 });
    expect(Object.keys(row)).toEqual(['a', 'b']);
  });
});

describe('execute', () => {
  test('answers [rows changed, last inserted row id]', async () => {
    expect(await sql('execute', "INSERT INTO probe (id, t) VALUES (42, 'x')")).toEqual({ ok: true, value: [1, 42] });
    expect(await sql('execute', "UPDATE probe SET n = 1 WHERE t IS NOT NULL")).toMatchObject({ ok: true });
  });

  test("the page's handle reads [1, 42] as rowsAffected 1 and lastInsertId 42", async () => {
    await installCore(env.app.page);
    const result = await inCoreOk(
      env.app.page,
      async (core) => (await core.db.getDatabase()).execute("INSERT INTO examiners (id, name) VALUES (42, '测试')"),
      null,
    );
    expect(result).toEqual({ rowsAffected: 1, lastInsertId: 42 });
  });
});

test('a delayed answer is overtaken by a later call and still arrives whole', async () => {
  await delayNext(env.host, 'slow-marker', 2000);
  const order = await env.app.page.evaluate(async (db) => {
    const { invoke: call } = (window as unknown as { __SHELL__: { invoke: (...a: unknown[]) => Promise<unknown> } })
      .__SHELL__;
    const seen: unknown[] = [];
    const slow = call('plugin:sql|select', { db, query: "SELECT 'slow-marker' AS v", values: [] }).then((rows) =>
      seen.push(rows),
    );
    await call('plugin:sql|select', { db, query: "SELECT 'fast' AS v", values: [] }).then((rows) => seen.push(rows));
    await slow;
    return seen;
  }, DB);
  expect(order).toEqual([[{ v: 'fast' }], [{ v: 'slow-marker' }]]);
});

describe('errors', () => {
  test('a duplicate examiner name is refused with the UNIQUE code and the engine text', async () => {
    expect(await sql('execute', 'INSERT INTO examiners (name) VALUES (?)', ['林越'])).toEqual({
      ok: false,
      error: 'error returned from database: (code: 2067) UNIQUE constraint failed: examiners.name',
    });
  });

  test('a database that was never loaded is named in the refusal', async () => {
    expect(await sql('select', 'SELECT 1', [], 'sqlite:other.db')).toEqual({
      ok: false,
      error: 'database sqlite:other.db not loaded',
    });
  });
});
