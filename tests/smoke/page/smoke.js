// Exercises both channels, the dialogs, browser storage, the navigation rule
// and a sandboxed frame's calls in the real window, then hands what it saw to
// plugin:smoke|report.
const shell = window.__SHELL__;
const status = document.getElementById('status');

function outcome(promise) {
  return promise.then((value) => ({ resolved: value }), (error) => ({ rejected: error }));
}

// What a sandboxed frame (opaque origin) inside the page gets from the host,
// through invoke and by posting to the message handler itself.
function frameCalls() {
  return new Promise((resolve) => {
    const frame = document.createElement('iframe');
    frame.setAttribute('sandbox', 'allow-scripts');
    frame.srcdoc = `<script>
      const tried = (call) =>
        Promise.resolve().then(call).then((r) => (r && r.ok === false ? 'refused' : 'answered'), () => 'refused');
      Promise.all([
        tried(() => window.__SHELL__.invoke('plugin:smoke|echo', { from: 'frame' })),
        tried(() => window.webkit.messageHandlers.ipc.postMessage(
          { command: 'plugin:smoke|echo', headers: {}, contentType: 'application/json', body: '{}' })),
      ]).then(([invoke, message]) => parent.postMessage({ smokeFrame: { invoke, message } }, '*'));
    <\/script>`;
    window.addEventListener('message', function listener(event) {
      if (!event.data || !event.data.smokeFrame) return;
      window.removeEventListener('message', listener);
      frame.remove();
      resolve(event.data.smokeFrame);
    });
    document.body.appendChild(frame);
  });
}

// Request headers nested `depth` deep: not text, so invoke refuses them on
// either channel before anything is sent.
function nestedHeaders(depth) {
  let value = 'x';
  for (let i = 0; i < depth; i++) value = { v: value };
  return { deep: value };
}

// The text of a message with nestedHeaders(depth), made without the engine's
// JSON writer: the host must refuse it by its depth instead of ending the
// page's process.
function nestedMessageText(depth) {
  const nested = '{"v":'.repeat(depth) + '"x"' + '}'.repeat(depth);
  return '{"command":"plugin:smoke|echo","headers":{"deep":' + nested + '},"contentType":"application/json","body":"{}"}';
}

// Call events that no invoke sends: a message that is an object is not
// taken; a message text is answered by the host.
function foreignCalls(depth) {
  const object = '{"id":1000000001,"message":{"headers":' + nestedMessageText(depth) + '}}';
  const objectTaken = !document.dispatchEvent(new CustomEvent('shell-ipc-call', { cancelable: true, detail: object }));
  return new Promise((resolve) => {
    document.addEventListener('shell-ipc-reply', function listener(event) {
      const answer = JSON.parse(event.detail);
      if (answer.id !== 1000000002) return;
      document.removeEventListener('shell-ipc-reply', listener);
      resolve({ object: objectTaken ? 'taken' : 'ignored', text: answer.reply.ok ? 'answered' : answer.reply.body });
    });
    const text = JSON.stringify({ id: 1000000002, message: nestedMessageText(depth) });
    document.dispatchEvent(new CustomEvent('shell-ipc-call', { cancelable: true, detail: text }));
  });
}

async function observe() {
  const seen = {};
  const runs = Number(localStorage.getItem('smoke-runs') || '0') + 1;
  localStorage.setItem('smoke-runs', String(runs));
  seen.runs = runs;
  seen.echo = await shell.invoke('plugin:smoke|echo', {
    text: '中文',
    map: new Map([['k', 1]]),
    skipped: undefined,
    list: [1, undefined],
    bytes: new Uint8Array([1, 2]),
  });
  seen.bytes = await shell.invoke('plugin:smoke|bytes', new Uint8Array([0, 255, 7]), {
    headers: { path: 'a%20b' },
  });
  seen.failure = await outcome(shell.invoke('plugin:smoke|fail'));
  seen.refused = await outcome(shell.invoke('plugin:smoke|not_granted'));
  seen.parallel = await Promise.all([1, 2, 3].map((n) => shell.invoke('plugin:smoke|echo', { n })));
  seen.frame = await frameCalls();
  seen.deepHeaders = [];
  for (const depth of [30000, 100000]) {
    seen.deepHeaders.push(await outcome(shell.invoke('plugin:smoke|echo', {}, { headers: nestedHeaders(depth) })));
  }
  seen.foreignCalls = await foreignCalls(100000);
  seen.newWindow = window.open('https://example.invalid/', '_blank') === null ? 'refused' : 'opened';
  seen.confirmed = await window.confirm('继续吗？');
  window.alert('冒烟测试完成');
  seen.fetchFailures = window.__smokeFetchFailures || 0;
  return seen;
}

observe()
  .then(async (seen) => {
    status.textContent = 'SMOKE RUN ' + seen.runs + ' DONE';
    await shell.invoke('plugin:smoke|report', seen);
    // Refused: the page stays and can still call the host afterwards.
    location.assign('https://example.invalid/');
    setTimeout(() => shell.invoke('plugin:smoke|still_here', { href: location.href }), 1000);
  })
  .catch((error) => {
    status.textContent = 'SMOKE FAILED ' + error;
    shell.invoke('plugin:smoke|report', { error: String(error) });
  });
