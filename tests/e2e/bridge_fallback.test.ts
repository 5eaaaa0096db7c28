// When the request channel cannot deliver, the page falls back to the posted
// message channel; the calls and their answers are the same on both.
import { readFile, rm } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { invoke, messages, openApp, queueSave, startHost, type App, type Host } from './harness';

let host: Host;
const apps: Record<'request' | 'fallback', App> = {} as never;

beforeAll(async () => {
  host = await startHost();
  apps.request = await openApp(host, { path: '/__test/blank' });
  apps.fallback = await openApp(host, { path: '/__test/blank', requestChannel: 'fail' });
});
afterAll(async () => {
  await Promise.all(Object.values(apps).map((app) => app.close()));
  await host.stop();
});

const DB = 'sqlite:quel_brin.db';
const calls: [string, string, unknown][] = [
  ['load', 'plugin:sql|load', { db: DB }],
  ['select with [5]', 'plugin:sql|select', { db: DB, query: 'SELECT name, age FROM patients WHERE patient_id = ?', values: [5] }],
  ['a refused statement', 'plugin:sql|execute', { db: DB, query: 'INSERT INTO examiners (name) VALUES (?)', values: ['林越'] }],
  ['a message box', 'plugin:dialog|message', { message: '查检记录保存成功！' }],
  ['a command outside the grants', 'plugin:fs|remove', { path: '/tmp' }],
  ['a malformed call', 'plugin:sql|select', { db: DB, query: 5, values: [] }],
];

test('the request channel of the fallback page does not deliver', async () => {
  const delivered = await apps.fallback.page.evaluate(() =>
    fetch('/ipc/plugin%3Asql%7Cload', { method: 'POST', body: '{}' }).then(
      () => true,
      () => false,
    ),
  );
  expect(delivered).toBe(false);
});

test.each(calls)('%s answers the same on both channels', async (_name, command, args) => {
  const [byRequest, byMessage] = await Promise.all([
    invoke(apps.request.page, command, args),
    invoke(apps.fallback.page, command, args),
  ]);
  expect(byMessage).toEqual(byRequest);
});

test('bytes and request headers travel over the fallback', async () => {
  const path = join(host.xdgDir, '查检明细 (1).xlsx');
  await queueSave(host, path);
  expect(
    await invoke(apps.fallback.page, 'plugin:dialog|save', { options: { defaultPath: 'a.xlsx', filters: [] } }),
  ).toEqual({ ok: true, value: path });
  const bytes = [0, 255, 80, 75, 3, 4, 128];
  expect(
    await invoke(apps.fallback.page, 'plugin:fs|write_file', bytes, {
      bytes: true,
      headers: { path: encodeURIComponent(path), options: 'undefined' },
    }),
  ).toEqual({ ok: true, value: null });
  expect([...(await readFile(path))]).toEqual(bytes);
  await rm(path);
});

test('alert works over the fallback', async () => {
  const before = (await messages(host)).length;
  await apps.fallback.page.evaluate(() => alert('导出成功！'));
  await expect.poll(async () => (await messages(host)).slice(before)).toEqual([
    { message: '导出成功！', title: 'Zentrivo', kind: 'info', buttons: 'Ok' },
  ]);
});

type Shell = { invoke(command: string, args: unknown, options: unknown): Promise<unknown> };

// invoke writes the headers into the message itself (without recursion); the
// text must be the one JSON.stringify gives, down to left-out members.
test('request headers go into the message as JSON.stringify writes them', async () => {
  const mismatches = await apps.fallback.page.evaluate(async (db) => {
    const shell = (window as unknown as { __SHELL__: Shell }).__SHELL__;
    const cases: Record<string, unknown>[] = [
      {},
      { path: '%E4%B8%AD', options: 'undefined' },
      { number: 5, yes: true, none: null, nan: NaN },
      { skipped: undefined, call() {}, symbol: Symbol('s') },
      { list: [1, undefined, () => 1, Symbol('t'), 'x', []] },
      { date: new Date(0), own: { toJSON: (key: string) => `to ${key}` } },
      { boxed: new String('x'), count: new Number(3), flag: new Boolean(false) },
      { nested: { a: { b: [{ c: [[], {}] }] } }, '键"\n\u2028': '值\\' },
    ];
    const found: string[] = [];
    for (const headers of cases) {
      let sent = '';
      const take = (event: Event) => (sent = JSON.parse((event as CustomEvent<string>).detail).message);
      document.addEventListener('shell-ipc-call', take, { capture: true, once: true });
      await shell.invoke('plugin:sql|load', { db }, { headers }).catch(() => undefined);
      const expected = JSON.stringify({ command: 'plugin:sql|load', headers, contentType: 'application/json', body: JSON.stringify({ db }) });
      if (sent !== expected) found.push(`${sent} != ${expected}`);
    }
    return found;
  }, DB);
  expect(mismatches).toEqual([]);
});

test('headers that hold themselves reject the call, as JSON.stringify would', async () => {
  const outcome = await apps.fallback.page.evaluate(async (db) => {
    const shell = (window as unknown as { __SHELL__: Shell }).__SHELL__;
    const headers: Record<string, unknown> = {};
    headers.self = { headers };
    return shell.invoke('plugin:sql|load', { db }, { headers }).then(
      () => 'answered',
      (error: unknown) => (error instanceof TypeError ? 'TypeError' : String(error)),
    );
  }, DB);
  expect(outcome).toBe('TypeError');
});

// Deeper than the engine's own JSON writer goes: the host still sees the
// message and refuses it where its 65th level opens, and the page goes on.
test('headers nested deep are refused by the host by their depth', async () => {
  const head = '{"command":"plugin:sql|load","headers":{"deep":';
  const tooDeep = `消息嵌套超过 64 层（第 1 行第 ${head.length + 1 + 62 * '{"v":'.length} 列）`;
  const answers = await apps.fallback.page.evaluate(async (db) => {
    const shell = (window as unknown as { __SHELL__: Shell }).__SHELL__;
    const answers: unknown[] = [];
    for (const depth of [60, 30_000, 100_000]) {
      let value: unknown = 'x';
      for (let i = 0; i < depth; i++) value = { v: value };
      answers.push(await shell.invoke('plugin:sql|load', { db }, { headers: { deep: value } }).catch((e: unknown) => String(e)));
    }
    return answers;
  }, DB);
  expect(answers).toEqual(['请求头 deep 的值必须是文本', tooDeep, tooDeep]);
  expect(await invoke(apps.fallback.page, 'plugin:sql|load', { db: DB })).toEqual({ ok: true, value: DB });
});
