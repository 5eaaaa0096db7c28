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
