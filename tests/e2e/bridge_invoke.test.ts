// The invoke script's own rules: how arguments become JSON, and calls made
// before the channel exists. The SQL bridge binds a non-text value as its
// JSON text, so "SELECT ? AS v" shows exactly what reached the host.
import { beforeAll, expect, test } from 'vitest';
import { invoke, withApp } from './harness';

const DB = 'sqlite:quel_brin.db';
const env = withApp({ path: '/__test/blank' });

beforeAll(async () => {
  expect(await invoke(env.app.page, 'plugin:sql|load', { db: DB })).toEqual({ ok: true, value: DB });
});

type Shell = { invoke: (command: string, args?: unknown, options?: unknown) => Promise<unknown> };

test.each([
  ['a Map as an object', 'new Map([["a", 1], ["b", new Map([["c", 2]])]])', '{"a":1,"b":{"c":2}}'],
  ['a byte array as a list of numbers', 'new Uint8Array([0, 7, 255])', '[0,7,255]'],
  ['a view into a larger buffer as its own bytes', 'new Uint8Array([1, 2, 3, 4]).subarray(1, 3)', '[2,3]'],
  ['an array buffer as a list of numbers', 'new Uint8Array([9, 8]).buffer', '[9,8]'],
  ['a data view as a list of numbers', 'new DataView(new Uint8Array([5, 6, 7]).buffer, 1)', '[6,7]'],
  ['an undefined member left out', '({ a: undefined, b: 1 })', '{"b":1}'],
  ['an undefined list element as null', '[1, undefined, 2]', '[1,null,2]'],
])('sends %s', async (_name, expression, json) => {
  const stored = await env.app.page.evaluate(
    async ([db, expression]) => {
      const shell = (window as unknown as { __SHELL__: Shell }).__SHELL__;
      const value = (0, eval)(expression) as unknown;
      const rows = (await shell.invoke('plugin:sql|select', { db, query: 'SELECT ? AS v', values: [value] })) as {
        v: unknown;
      }[];
      return rows[0].v;
    },
    [DB, expression] as const,
  );
  expect(stored).toBe(json);
});

test('an argument Map is sent as the argument object', async () => {
  const answer = await env.app.page.evaluate(async (db) => {
    const shell = (window as unknown as { __SHELL__: Shell }).__SHELL__;
    return shell.invoke(
      'plugin:sql|select',
      new Map<string, unknown>([
        ['db', db],
        ['query', 'SELECT 1 AS one'],
        ['values', []],
      ]),
    );
  }, DB);
  expect(answer).toEqual([{ one: 1 }]);
});

test('calls made before the channel exists wait for it and go out in call order', async () => {
  const outcome = await env.app.page.evaluate(async (db) => {
    const shell = (window as unknown as { __SHELL__: Shell }).__SHELL__;
    const realFetch = window.fetch;
    const sent: Promise<string>[] = [];
    // No channel yet: the script must hold the calls, not fail them.
    (window as unknown as { fetch: unknown }).fetch = undefined;
    const settled: string[] = [];
    const calls = ['a', 'b', 'c'].map((v) =>
      shell
        .invoke('plugin:sql|select', { db, query: `SELECT '${v}' AS v`, values: [] })
        .then(() => settled.push(v), (error: unknown) => settled.push(`rejected ${String(error)}`)),
    );
    await new Promise((done) => setTimeout(done, 200));
    const settledWhileWaiting = settled.length;
    window.fetch = (input: RequestInfo | URL, init?: RequestInit) => {
      const request = input instanceof Request ? input.clone() : new Request(input, init);
      sent.push(request.text().then((body) => (JSON.parse(body) as { query: string }).query));
      return realFetch.call(window, input, init);
    };
    await Promise.all(calls);
    window.fetch = realFetch;
    return { settledWhileWaiting, sent: await Promise.all(sent), settled: settled.sort() };
  }, DB);
  expect(outcome).toEqual({
    settledWhileWaiting: 0,
    sent: ["SELECT 'a' AS v", "SELECT 'b' AS v", "SELECT 'c' AS v"],
    settled: ['a', 'b', 'c'],
  });
});
