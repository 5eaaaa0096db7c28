// Writes a row on each load, then tells the host, so that the script knows
// when to end the page's web process, that the window loaded the page again,
// and (from the rows) that the database was closed in order at the end.
const shell = window.__SHELL__;
const db = 'sqlite:lost.db';

(async () => {
  await shell.invoke('plugin:sql|load', { db });
  await shell.invoke('plugin:sql|execute', { db, query: 'CREATE TABLE IF NOT EXISTS loads (at TEXT)', values: [] });
  await shell.invoke('plugin:sql|execute', { db, query: "INSERT INTO loads VALUES (datetime('now'))", values: [] });
  document.getElementById('status').textContent = 'LOADED';
  await shell.invoke('plugin:smoke|loaded', { href: location.href });
})().catch((error) => shell.invoke('plugin:smoke|report', { error: String(error) }));
