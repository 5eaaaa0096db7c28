// Frames try to replace the top document (with an empty document, a command
// address, a form posted to one), then the page tries itself. Only the
// application's documents may be the top one: the frames' tries leave the
// page as it was, the page's own try at a command address is refused, and an
// empty top document is replaced by this page. Reports go to plugin:smoke|top.
const shell = window.__SHELL__;
const commandUrl = new URL('/ipc/' + encodeURIComponent('plugin:smoke|echo'), document.baseURI).href;
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

const tries = {
  blank: 'top.location = "about:blank";',
  srcdoc: 'top.location = "about:srcdoc";',
  command: `top.location = ${JSON.stringify(commandUrl)};`,
  form: `const form = document.createElement('form');
    form.method = 'POST';
    form.enctype = 'text/plain';
    form.action = ${JSON.stringify(commandUrl)};
    form.target = '_top';
    document.body.appendChild(form);
    form.submit();`,
};

// The frame says when it has tried; a replaced top document would be gone
// well before the pause ends.
function frameTries(sandbox, script) {
  return new Promise((resolve) => {
    const frame = document.createElement('iframe');
    if (sandbox !== null) frame.setAttribute('sandbox', sandbox);
    frame.srcdoc = `<body><script>try { ${script} } finally { parent.postMessage('tried', '*'); }<\/script></body>`;
    window.addEventListener('message', function listener(event) {
      if (event.source !== frame.contentWindow) return;
      window.removeEventListener('message', listener);
      pause(1000).then(() => {
        frame.remove();
        resolve();
      });
    });
    document.body.appendChild(frame);
  });
}

async function firstLoad() {
  const stayed = [];
  for (const [name, script] of Object.entries(tries)) {
    await frameTries('allow-scripts allow-forms allow-top-navigation', script);
    stayed.push('sandboxed ' + name);
  }
  await frameTries(null, tries.blank);
  stayed.push('same-origin blank');
  await shell.invoke('plugin:smoke|top', { stayed, href: location.href });
  location.href = commandUrl;
  await pause(1000);
  await shell.invoke('plugin:smoke|top', { still: location.href });
  location.href = 'about:blank';
}

(async () => {
  const load = Number(sessionStorage.getItem('top-load') || '0') + 1;
  sessionStorage.setItem('top-load', String(load));
  await shell.invoke('plugin:smoke|top', { load, href: location.href });
  if (load === 1) await firstLoad();
})().catch((error) => shell.invoke('plugin:smoke|top', { error: String(error) }));
