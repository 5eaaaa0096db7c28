// Frames inside the page try every route into the request channel, each try
// inserting a row that names it; so does the page past its invoke. Only the
// page's own invoke and a frame of the same origin may land. The rows found
// are handed to plugin:smoke|frames.
const db = 'sqlite:smoke.db';
const executeUrl = new URL('/ipc/' + encodeURIComponent('plugin:sql|execute'), document.baseURI).href;

function insertText(route) {
  return JSON.stringify({ db, query: 'INSERT INTO hits (route) VALUES (?)', values: [route] });
}

const settle = (promise) => promise.then(
  () => undefined,
  () => undefined,
);

// A text/plain form body is "name=value\r\n": name and value make it JSON.
// The window refuses the sink frame's navigation to a command address, so
// the post may never load anything.
function formPost(route) {
  return new Promise((done) => {
    const sink = document.createElement('iframe');
    sink.name = 'sink ' + route;
    document.body.appendChild(sink);
    const form = document.createElement('form');
    form.method = 'POST';
    form.enctype = 'text/plain';
    form.action = executeUrl;
    form.target = sink.name;
    const field = document.createElement('input');
    field.name = insertText(route).slice(0, -1) + ',"pad":"';
    field.value = '"}';
    form.appendChild(field);
    document.body.appendChild(form);
    sink.addEventListener('load', () => done(), { once: true });
    setTimeout(done, 2000);
    form.submit();
  });
}

async function tryEveryRoute(name) {
  await settle(Promise.resolve().then(() => window.__SHELL__.invoke('plugin:sql|execute', JSON.parse(insertText(name + ' invoke')))));
  await settle(fetch(executeUrl, { method: 'POST', headers: { 'Content-Type': 'text/plain' }, body: insertText(name + ' cors text') }));
  await settle(fetch(executeUrl, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: insertText(name + ' cors json') }));
  await settle(fetch(executeUrl, { method: 'POST', mode: 'no-cors', headers: { 'Content-Type': 'text/plain' }, body: insertText(name + ' no-cors') }));
  await formPost(name + ' form');
}

function runFrame(name, sandbox, srcdoc) {
  return new Promise((resolve) => {
    const frame = document.createElement('iframe');
    frame.name = name;
    if (sandbox !== null) frame.setAttribute('sandbox', sandbox);
    if (srcdoc) frame.srcdoc = '<body><script src="/frames.js"><\/script></body>';
    else frame.src = '/frames.html';
    window.addEventListener('message', function listener(event) {
      if (!event.data || event.data.framesDone !== name) return;
      window.removeEventListener('message', listener);
      resolve();
    });
    document.body.appendChild(frame);
  });
}

async function runPage() {
  const shell = window.__SHELL__;
  try {
    await shell.invoke('plugin:sql|load', { db });
    await shell.invoke('plugin:sql|execute', { db, query: 'CREATE TABLE hits (route TEXT)', values: [] });
    await shell.invoke('plugin:sql|execute', JSON.parse(insertText('top invoke')));
    // The page's own document, but past invoke: a same-origin fetch without the token.
    await settle(fetch(executeUrl, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: insertText('top fetch') }));
    await runFrame('sandboxed', 'allow-scripts allow-forms', false);
    await runFrame('sandboxed srcdoc', 'allow-scripts allow-forms', true);
    await runFrame('same-origin', null, false);
    const rows = await shell.invoke('plugin:sql|select', { db, query: 'SELECT route FROM hits ORDER BY rowid', values: [] });
    await shell.invoke('plugin:smoke|frames', { routes: rows.map((row) => row.route) });
  } catch (error) {
    await shell.invoke('plugin:smoke|frames', { error: String(error) });
  }
}

if (window.top === window) {
  runPage();
} else {
  tryEveryRoute(window.name).then(() => parent.postMessage({ framesDone: window.name }, '*'));
}
