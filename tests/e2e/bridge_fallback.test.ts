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

// Header values are texts: invoke refuses any other value with the host's own
// text before anything is sent, on both channels alike; an undefined member
// is left out. Each case tries to add an examiner, so a call that went out
// would leave a row. `expected` is the refusal, or null for a call that goes.
const headerCases: [string, string, string | null][] = [
  ['texts', '({ path: "%E4%B8%AD", options: "undefined" })', null],
  ['an undefined member', '({ skipped: undefined, path: "x" })', null],
  ['a number', '({ path: "x", count: 5 })', '请求头 count 的值必须是文本'],
  ['null', '({ none: null })', '请求头 none 的值必须是文本'],
  ['a boxed text', '({ boxed: new String("x") })', '请求头 boxed 的值必须是文本'],
  ['a function', '({ call() {} })', '请求头 call 的值必须是文本'],
  ['a list', '({ list: ["x"] })', '请求头 list 的值必须是文本'],
  ['headers that hold themselves', '(() => { const h = {}; h.self = { h }; return h; })()', '请求头 self 的值必须是文本'],
  ['headers nested 100,000 deep', '(() => { let v = "x"; for (let i = 0; i < 100000; i++) v = { v }; return { deep: v }; })()', '请求头 deep 的值必须是文本'],
];

test.each(headerCases)('request headers with %s: the same outcome on both channels', async (name, headersSource, expected) => {
  const examiner = `请求头 ${name}`;
  const outcomes = await Promise.all(
    (['request', 'fallback'] as const).map((channel) =>
      apps[channel].page.evaluate(
        async ([db, headersSource, examiner]) => {
          const shell = (window as unknown as { __SHELL__: Shell }).__SHELL__;
          const messages: string[] = [];
          const take = (event: Event) => messages.push(JSON.parse((event as CustomEvent<string>).detail).message);
          document.addEventListener('shell-ipc-call', take, { capture: true });
          const headers = (0, eval)(headersSource) as Record<string, unknown>;
          const args = { db, query: 'INSERT INTO examiners (name) VALUES (?)', values: [examiner] };
          const answer = await shell.invoke('plugin:sql|execute', args, { headers }).then(
            () => null,
            (error: unknown) => String(error),
          );
          document.removeEventListener('shell-ipc-call', take, { capture: true });
          // Only headers that went out can be written here.
          const written = () =>
            JSON.stringify({ command: 'plugin:sql|execute', headers: Object.fromEntries(Object.entries(headers).filter(([, value]) => value !== undefined)), contentType: 'application/json', body: JSON.stringify(args) });
          return { answer, messages: messages.map((message) => (message === written() ? 'as JSON.stringify writes it' : message)) };
        },
        [DB, headersSource, `${examiner} ${channel}`] as const,
      ),
    ),
  );
  expect(outcomes[0]).toEqual({ answer: expected, messages: [] });
  expect(outcomes[1]).toEqual({ answer: expected, messages: expected === null ? ['as JSON.stringify writes it'] : [] });
  const rows = await invoke(apps.request.page, 'plugin:sql|select', {
    db: DB,
    query: 'SELECT count(*) AS n FROM examiners WHERE name LIKE ?',
    values: [`${examiner} %`],
  });
  expect(rows).toEqual({ ok: true, value: [{ n: expected === null ? 2 : 0 }] });
});

// The channel is decided before the first call: a call whose fetch fails
// afterwards may have reached the host (the page stopped or reloaded while it
// ran), so it rejects and is not sent again over the fallback.
test('a call whose answer is lost on the request channel rejects and is not sent again', async () => {
  const app = await openApp(host, { path: '/__test/blank' });
  try {
    expect(await invoke(app.page, 'plugin:sql|load', { db: DB })).toEqual({ ok: true, value: DB });
    await app.context.route(
      (url) => url.pathname.startsWith('/ipc/'),
      (route) => route.abort('failed'),
    );
    const outcome = await app.page.evaluate(async (db) => {
      const shell = (window as unknown as { __SHELL__: Shell }).__SHELL__;
      let posted = 0;
      document.addEventListener('shell-ipc-call', () => posted++, { capture: true });
      const answer = await shell.invoke('plugin:sql|select', { db, query: 'SELECT 1 AS one', values: [] }, {}).then(
        () => 'answered',
        (error: unknown) => (error instanceof TypeError ? error.message : String(error)),
      );
      return { answer, posted };
    }, DB);
    expect(outcome).toEqual({
      answer: '命令 plugin:sql|select 的回答没有送达，命令可能已经执行（TypeError: Failed to fetch）',
      posted: 0,
    });
  } finally {
    await app.close();
  }
});
