// Exercises both channels, the dialogs, browser storage and the navigation
// rule in the real window, then hands what it saw to plugin:smoke|report.
const shell = window.__SHELL__;
const status = document.getElementById('status');

function outcome(promise) {
  return promise.then((value) => ({ resolved: value }), (error) => ({ rejected: error }));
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
