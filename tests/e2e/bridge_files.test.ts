// The save dialog and the file write: only a path the user chose in this run
// may be written, as often as the page likes.
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { invoke, openApp, queueSave, saveDialogs, startHost, withApp, type Host } from './harness';

const env = withApp({ path: '/__test/blank' });
let dir: string;

beforeAll(async () => {
  dir = await mkdtemp(join(tmpdir(), 'qb-files-'));
});
afterAll(() => rm(dir, { recursive: true, force: true }));

const EXCEL = [{ name: 'Excel', extensions: ['xlsx'] }];

async function choose(host: Host, path: string | null | { fail: string }, defaultPath = '查检明细_2026-01-01.xlsx') {
  await queueSave(host, path);
  return invoke(env.app.page, 'plugin:dialog|save', { options: { defaultPath, filters: EXCEL } });
}

// The page's own write: bytes, the path header encoded, options "undefined".
function write(path: string, bytes: number[], options = 'undefined', page = env.app.page) {
  return invoke(page, 'plugin:fs|write_file', bytes, {
    bytes: true,
    headers: { path: encodeURIComponent(path), options },
  });
}

describe('save dialog', () => {
  test('a suggested name without folder opens in the default folder with the name and one filter', async () => {
    await choose(env.host, null, '患者档案_2026-01-01.xlsx');
    expect((await saveDialogs(env.host)).at(-1)).toMatchObject({
      folder: '',
      fileName: '患者档案_2026-01-01.xlsx',
      filters: EXCEL,
    });
  });

  test('a suggested path is split into folder and name', async () => {
    await choose(env.host, null, '/srv/exports/a.xlsx');
    expect((await saveDialogs(env.host)).at(-1)).toMatchObject({ folder: '/srv/exports', fileName: 'a.xlsx' });
  });

  test('a cancelled dialog answers null and allows nothing', async () => {
    const path = join(dir, 'cancelled.xlsx');
    expect(await choose(env.host, null)).toEqual({ ok: true, value: null });
    expect(await write(path, [1])).toEqual({ ok: false, error: `forbidden path: ${path}` });
    expect(existsSync(path)).toBe(false);
  });

  test('a failing dialog rejects with its text and allows nothing', async () => {
    expect(await choose(env.host, { fail: '无法打开对话框' })).toEqual({ ok: false, error: '无法打开对话框' });
  });

  test('a save without options is refused', async () => {
    expect(await invoke(env.app.page, 'plugin:dialog|save', {})).toEqual({
      ok: false,
      error: '缺少参数 options',
    });
  });
});

describe('file write', () => {
  test('a chosen path can be written any number of times', async () => {
    const path = join(dir, '患者档案 第1页.xlsx');
    expect(await choose(env.host, path)).toEqual({ ok: true, value: path });
    for (const bytes of [[1, 2, 3], [4, 5], [6]]) {
      expect(await write(path, bytes)).toEqual({ ok: true, value: null });
      expect([...(await readFile(path))]).toEqual(bytes);
    }
  });

  test('options "undefined" replace an existing file whole', async () => {
    const path = join(dir, 'existing.xlsx');
    await writeFile(path, Buffer.alloc(1000, 7));
    await choose(env.host, path);
    expect(await write(path, [9, 9])).toEqual({ ok: true, value: null });
    expect([...(await readFile(path))]).toEqual([9, 9]);
  });

  test('write options given as an object are used', async () => {
    const path = join(dir, 'appended.bin');
    await choose(env.host, path);
    await write(path, [1]);
    expect(await write(path, [2], JSON.stringify({ append: true }))).toEqual({ ok: true, value: null });
    expect([...(await readFile(path))]).toEqual([1, 2]);
    expect(await write(path, [3], JSON.stringify({ append: 'yes' }))).toEqual({
      ok: false,
      error: '写入选项 append 必须是 true 或 false',
    });
    expect([...(await readFile(path))]).toEqual([1, 2]);
  });

  test('a JSON list of numbers is taken as the bytes', async () => {
    const path = join(dir, 'list.bin');
    await choose(env.host, path);
    expect(
      await invoke(env.app.page, 'plugin:fs|write_file', [65, 66], {
        headers: { path: encodeURIComponent(path), options: 'undefined' },
      }),
    ).toEqual({ ok: true, value: null });
    expect(await readFile(path, 'utf8')).toBe('AB');
  });

  test('a path differing only in form from the chosen one is refused', async () => {
    const path = join(dir, 'exact.xlsx');
    await choose(env.host, path);
    const variant = `${dir}//exact.xlsx`;
    expect(await write(variant, [1])).toEqual({ ok: false, error: `forbidden path: ${variant}` });
  });

  test('a payload that is not bytes is refused and leaves the file as it was', async () => {
    const path = join(dir, 'kept.xlsx');
    await writeFile(path, 'old');
    await choose(env.host, path);
    const outcome = await invoke(env.app.page, 'plugin:fs|write_file', { rows: 1 }, {
      headers: { path: encodeURIComponent(path), options: 'undefined' },
    });
    expect(outcome).toEqual({ ok: false, error: 'unexpected invoke body' });
    expect(await readFile(path, 'utf8')).toBe('old');
  });

  test('a folder that does not exist gives the open failure with the system text', async () => {
    const path = join(dir, 'missing', 'a.xlsx');
    await choose(env.host, path);
    expect(await write(path, [1])).toEqual({
      ok: false,
      error: `failed to open file at path: ${path} with error: No such file or directory (os error 2)`,
    });
  });

  test.each([
    ['no path header', { options: 'undefined' }, 'missing file path'],
    ['a path that decodes to no UTF-8', { path: '%E4%B8', options: 'undefined' }, 'path is not a valid UTF-8'],
    ['a path that is not percent-encoding', { path: '%ZZ', options: 'undefined' }, 'path is not valid percent-encoding'],
    ['a path never chosen', { path: encodeURIComponent('/etc/passwd') }, 'forbidden path: /etc/passwd'],
  ])('a write with %s is refused', async (_name, headers, error) => {
    expect(await invoke(env.app.page, 'plugin:fs|write_file', [1], { bytes: true, headers })).toEqual({
      ok: false,
      error,
    });
  });
});

test('a path chosen in an earlier run is refused after a restart', async () => {
  let host = await startHost();
  try {
    const path = join(dir, 'earlier-run.xlsx');
    let app = await openApp(host, { path: '/__test/blank' });
    await queueSave(host, path);
    await invoke(app.page, 'plugin:dialog|save', { options: { defaultPath: 'a.xlsx', filters: EXCEL } });
    expect(await write(path, [1], 'undefined', app.page)).toEqual({ ok: true, value: null });
    await app.close();

    host = await host.restart();
    app = await openApp(host, { path: '/__test/blank' });
    expect(await write(path, [2], 'undefined', app.page)).toEqual({ ok: false, error: `forbidden path: ${path}` });
    expect([...(await readFile(path))]).toEqual([1]);
    await app.close();
  } finally {
    await host.stop();
  }
});
