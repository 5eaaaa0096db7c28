// Calls cut off on their way back: window.stop() while a slow write runs, then
// the page reloaded (location.reload()) while writes run, three times. Each
// call inserts a row that names it; what the page saw goes to
// plugin:smoke|once at the end. A call that reached the host must not run
// again.
const shell = window.__SHELL__;
const db = 'sqlite:once.db';
const RELOADS = 3;
const WRITES_PER_LOAD = 4;

// A single-row insert that takes a while (`steps` rows counted first): the
// host has the call when the page stops or goes.
const slowInsert = (steps) =>
  'INSERT INTO calls (name) SELECT ? FROM (WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r LIMIT ' +
  steps + ') SELECT count(*) FROM r)';

const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const rowsNamed = async (name) =>
  (await shell.invoke('plugin:sql|select', { db, query: 'SELECT count(*) AS n FROM calls WHERE name = ?', values: [name] }))[0].n;

// The answer of a cut-off call is lost, so its rows are counted once the
// write has landed and a second run would have had time to land too.
async function settledRows(name) {
  for (let tries = 0; tries < 100 && (await rowsNamed(name)) === 0; tries++) await pause(100);
  await pause(2000);
  return rowsNamed(name);
}

async function stopDuringWrite() {
  const call = shell.invoke('plugin:sql|execute', { db, query: slowInsert(1000000), values: ['stopped'] });
  await pause(50);
  window.stop();
  const outcome = await call.then(() => 'resolved', () => 'rejected');
  return { outcome, rows: await settledRows('stopped') };
}

async function report(stopped) {
  await settledRows(`load ${RELOADS} write ${WRITES_PER_LOAD}`);
  const twice = await shell.invoke('plugin:sql|select', {
    db,
    query: 'SELECT name FROM calls WHERE name LIKE ? GROUP BY name HAVING count(*) > 1 ORDER BY name',
    values: ['load %'],
  });
  await shell.invoke('plugin:smoke|once', { stopped, twice: twice.map((row) => row.name) });
}

(async () => {
  const load = Number(sessionStorage.getItem('once-load') || '0') + 1;
  sessionStorage.setItem('once-load', String(load));
  await shell.invoke('plugin:sql|load', { db });
  await shell.invoke('plugin:sql|execute', { db, query: 'CREATE TABLE IF NOT EXISTS calls (name TEXT)', values: [] });
  if (load === 1) sessionStorage.setItem('once-stopped', JSON.stringify(await stopDuringWrite()));
  if (load > RELOADS) return report(JSON.parse(sessionStorage.getItem('once-stopped')));
  for (let i = 1; i <= WRITES_PER_LOAD; i++) {
    shell.invoke('plugin:sql|execute', { db, query: slowInsert(200000), values: [`load ${load} write ${i}`] }).catch(() => undefined);
  }
  await pause(20);
  location.reload();
})().catch((error) => shell.invoke('plugin:smoke|once', { error: String(error) }));
