// A frame of another origin inside the page cannot run a command over the
// request channel, whatever route it takes; a frame of the same origin can
// through its invoke. Each try inserts a row that names it.
import { expect, test } from 'vitest';
import { invoke, withApp } from './harness';

const DB = 'sqlite:quel_brin.db';
const INSERT = 'INSERT INTO frame_hits (route) VALUES (?)';
const env = withApp({ path: '/__test/blank' });

async function openFrame(name: string, sandbox: string | null) {
  await env.app.page.evaluate(
    ({ name, sandbox }) =>
      new Promise<void>((loaded) => {
        const frame = document.createElement('iframe');
        frame.name = name;
        if (sandbox !== null) frame.setAttribute('sandbox', sandbox);
        frame.addEventListener('load', () => loaded(), { once: true });
        frame.src = '/__test/blank';
        document.body.appendChild(frame);
      }),
    { name, sandbox },
  );
  const frame = env.app.page.frame({ name });
  if (frame === null) throw new Error(`no frame ${name}`);
  return frame;
}

// Every route from inside the frame: its invoke, fetches with and without
// cors, and a text/plain form post whose body is made to be JSON.
async function tryEveryRoute(name: string, sandbox: string | null) {
  const frame = await openFrame(name, sandbox);
  await frame.evaluate(
    async ({ name, db, insert }) => {
      const url = new URL('/ipc/' + encodeURIComponent('plugin:sql|execute'), document.baseURI).href;
      const args = (route: string) => JSON.stringify({ db, query: insert, values: [`${name} ${route}`] });
      const settle = (promise: Promise<unknown>) => promise.then(() => undefined, () => undefined);
      const shell = (window as unknown as { __SHELL__: { invoke(c: string, a: unknown): Promise<unknown> } }).__SHELL__;
      await settle(Promise.resolve().then(() => shell.invoke('plugin:sql|execute', JSON.parse(args('invoke')))));
      await settle(fetch(url, { method: 'POST', headers: { 'Content-Type': 'text/plain' }, body: args('cors text') }));
      await settle(fetch(url, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: args('cors json') }));
      await settle(fetch(url, { method: 'POST', mode: 'no-cors', headers: { 'Content-Type': 'text/plain' }, body: args('no-cors') }));
      await new Promise<void>((done) => {
        const sink = document.createElement('iframe');
        sink.name = 'sink';
        sink.addEventListener('load', () => done(), { once: true });
        document.body.appendChild(sink);
        const form = document.createElement('form');
        form.method = 'POST';
        form.enctype = 'text/plain';
        form.action = url;
        form.target = 'sink';
        const field = document.createElement('input');
        field.name = args('form').slice(0, -1) + ',"pad":"';
        field.value = '"}';
        form.appendChild(field);
        document.body.appendChild(form);
        form.submit();
      });
    },
    { name, db: DB, insert: INSERT },
  );
  const rows = await invoke(env.app.page, 'plugin:sql|select', {
    db: DB,
    query: 'SELECT route FROM frame_hits WHERE route LIKE ? ORDER BY rowid',
    values: [`${name} %`],
  });
  if (!rows.ok) throw new Error(String(rows.error));
  return (rows.value as { route: string }[]).map((row) => row.route);
}

test.each<[string, string | null, string[]]>([
  ['sandboxed', 'allow-scripts allow-forms', []],
  ['sandboxed-same-origin', 'allow-scripts allow-forms allow-same-origin', ['sandboxed-same-origin invoke']],
  ['same-origin', null, ['same-origin invoke']],
])('a %s frame runs only what its invoke sends', async (name, sandbox, landed) => {
  await invoke(env.app.page, 'plugin:sql|load', { db: DB });
  await invoke(env.app.page, 'plugin:sql|execute', { db: DB, query: 'CREATE TABLE IF NOT EXISTS frame_hits (route TEXT)', values: [] });
  expect(await tryEveryRoute(name, sandbox)).toEqual(landed);
});
