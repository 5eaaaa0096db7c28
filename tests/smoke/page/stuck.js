// Keeps every pooled connection busy with statements that never end (and one
// more waiting for a connection), after a committed write, then tells the host.
const shell = window.__SHELL__;
const db = 'sqlite:smoke.db';
const endless = 'WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT count(*) FROM r';

(async () => {
  await shell.invoke('plugin:sql|load', { db });
  await shell.invoke('plugin:sql|execute', { db, query: 'CREATE TABLE IF NOT EXISTS kept (n INTEGER)', values: [] });
  await shell.invoke('plugin:sql|execute', { db, query: 'INSERT INTO kept VALUES (?)', values: [1] });
  for (let i = 0; i < 11; i++) shell.invoke('plugin:sql|select', { db, query: endless, values: [] });
  document.getElementById('status').textContent = 'STUCK';
  await shell.invoke('plugin:smoke|stuck', {});
})().catch((error) => shell.invoke('plugin:smoke|report', { error: String(error) }));
