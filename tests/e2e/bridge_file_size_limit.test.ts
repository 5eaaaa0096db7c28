// Under a file-size limit (RLIMIT_FSIZE) a write past it must fail as a
// database error: the host keeps serving and the file keeps what was committed.
import { execFileSync } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { invoke, openApp, startHost } from './harness';

const DB = 'sqlite:quel_brin.db';
// Room for the load (migrations and their write-ahead log), not for the blob.
const LIMIT = 4 * 1024 * 1024;

let xdgDir = '';
beforeAll(async () => {
  xdgDir = await mkdtemp(join(tmpdir(), 'qb-fsize-'));
});
afterAll(() => rm(xdgDir, { recursive: true, force: true }));

test('a write past the limit is refused with the engine error, later calls answer, the file stays whole', async () => {
  const host = await startHost({ xdgDir, fileSizeLimitBytes: LIMIT });
  try {
    const app = await openApp(host, { path: '/__test/blank' });
    try {
      const sql = (command: 'select' | 'execute', query: string, values: unknown[] = []) =>
        invoke(app.page, `plugin:sql|${command}`, { db: DB, query, values });
      expect(await invoke(app.page, 'plugin:sql|load', { db: DB })).toEqual({ ok: true, value: DB });
      expect(await sql('execute', 'CREATE TABLE kept (n INTEGER, b BLOB)')).toMatchObject({ ok: true });
      expect(await sql('execute', "INSERT INTO kept VALUES (1, x'01')")).toMatchObject({ ok: true });

      expect(await sql('execute', 'INSERT INTO kept VALUES (2, zeroblob(?))', [LIMIT + 1024 * 1024])).toEqual({
        ok: false,
        error: 'error returned from database: (code: 778) disk I/O error',
      });
      expect(await sql('select', 'SELECT n, length(b) AS size FROM kept')).toEqual({
        ok: true,
        value: [{ n: 1, size: 1 }],
      });
    } finally {
      await app.close();
    }
  } finally {
    await host.stop();
  }
  const file = join(host.dataDir, 'quel_brin.db');
  expect(execFileSync('sqlite3', [file, 'PRAGMA integrity_check', 'SELECT n FROM kept'], { encoding: 'utf8' })).toBe(
    'ok\n1\n',
  );
});
