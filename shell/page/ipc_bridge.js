// The far end of the fallback channel, and the keeper of the request
// channel's token. The shell runs it in a script world of its own and in the
// top-level document only, and the host's message handler exists in that world
// alone: a frame inside the page can reach neither. The page's invoke talks to
// it through events on this document, which a frame from another origin
// cannot dispatch. The host declares `shellCallToken` before this script.
(function () {
  'use strict';
  document.addEventListener('shell-ipc-token-request', () => {
    document.dispatchEvent(new CustomEvent('shell-ipc-token', { detail: shellCallToken }));
  });

  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.ipc;
  if (!handler) return;

  function answer(id, reply) {
    document.dispatchEvent(new CustomEvent('shell-ipc-reply', { detail: JSON.stringify({ id, reply }) }));
  }

  // invoke asks whether the fallback is there before it switches to it.
  document.addEventListener('shell-ipc-ping', (event) => event.preventDefault());

  document.addEventListener('shell-ipc-call', (event) => {
    if (typeof event.detail !== 'string') return;
    let call;
    try {
      call = JSON.parse(event.detail);
    } catch {
      return;
    }
    // The message stays the text invoke made: handed to the engine as an
    // object, a deeply nested one ends the page's process.
    if (call === null || typeof call !== 'object' || typeof call.message !== 'string') return;
    event.preventDefault(); // taken
    handler.postMessage(call.message).then(
      (reply) => answer(call.id, reply),
      (error) => answer(call.id, { ok: false, contentType: 'text/plain', body: String(error) }),
    );
  });
})();
