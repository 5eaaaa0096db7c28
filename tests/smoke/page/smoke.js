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
