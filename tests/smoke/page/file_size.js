// After a committed row, writes a blob larger than the file-size limit that
// shell_smoke.sh starts the host under (8 MiB), then tells the host how the
// write was answered and what a select still reads.
const shell = window.__SHELL__;
const db = 'sqlite:file_size.db';
const sql = (command, query, values = []) => shell.invoke(`plugin:sql|${command}`, { db, query, values });

(async () => {
  await shell.invoke('plugin:sql|load', { db });
  await sql('execute', 'CREATE TABLE kept (n INTEGER, b BLOB)');
  await sql('execute', "INSERT INTO kept VALUES (1, x'01')");
  const refused = await sql('execute', 'INSERT INTO kept VALUES (2, zeroblob(?))', [9 * 1024 * 1024]).then(
    () => 'accepted',
    (error) => String(error),
  );
  const rows = await sql('select', 'SELECT n, length(b) AS size FROM kept');
  await shell.invoke('plugin:smoke|over_limit', { refused, rows });
})().catch((error) => shell.invoke('plugin:smoke|report', { error: String(error) }));
