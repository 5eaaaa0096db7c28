// The page's one way into the host: window.__SHELL__.invoke(command, args, options).
// Installed at document start, before any of the page's own scripts.
(function () {
  'use strict';
  if (window.__SHELL__ && typeof window.__SHELL__.invoke === 'function') return;

  const POLL_MS = 50;
  // Which channel carries the calls: decided once, by a request that runs no
  // command, before the first call goes out. A call that went out is never
  // sent again: a fetch also rejects when the page is stopped or reloaded
  // while the host already has the call.
  let channel = 'unknown'; // 'probing', 'request', 'fallback'
  const waiting = [];
  let pollTimer = null;

  // The fallback goes through the shell's bridge, which is there only beside
  // the application's top-level document: a call is an event on the document,
  // its reply another one.
  let lastCallId = 0;
  const replies = new Map();
  document.addEventListener('shell-ipc-reply', (event) => {
    let answer;
    try {
      answer = JSON.parse(event.detail);
    } catch {
      return;
    }
    const done = replies.get(answer.id);
    if (done === undefined) return;
    replies.delete(answer.id);
    done(answer.reply);
  });

  // The bridge takes (cancels) the events meant for it.
  function fallbackAvailable() {
    return !document.dispatchEvent(new CustomEvent('shell-ipc-ping', { cancelable: true }));
  }

  // The message goes as its JSON text, which the host parses with its depth
  // limit; the event's own detail stays flat.
  function postToHost(messageText) {
    return new Promise((resolve, reject) => {
      const id = ++lastCallId;
      replies.set(id, resolve);
      const call = new CustomEvent('shell-ipc-call', {
        cancelable: true,
        detail: JSON.stringify({ id, message: messageText }),
      });
      if (document.dispatchEvent(call)) {
        replies.delete(id);
        reject(new TypeError('the message channel is not available in this document'));
      }
    });
  }

  // The request channel's token, from the bridge beside the top-level
  // document. A frame of another origin cannot reach that document, so its
  // calls go without one and the host refuses them.
  let callToken = null;
  function requestCallToken() {
    if (callToken !== null) return callToken;
    let topDocument;
    try {
      topDocument = window.top.document;
    } catch {
      return null;
    }
    const take = (event) => {
      if (typeof event.detail === 'string') callToken = event.detail;
    };
    topDocument.addEventListener('shell-ipc-token', take);
    try {
      topDocument.dispatchEvent(new CustomEvent('shell-ipc-token-request'));
    } finally {
      topDocument.removeEventListener('shell-ipc-token', take);
    }
    return callToken;
  }

  function channelAvailable() {
    if (channel === 'request') return typeof window.fetch === 'function';
    if (channel === 'fallback') return fallbackAvailable();
    if (channel === 'unknown' && typeof window.fetch === 'function') probeChannel();
    return false;
  }

  function isBytes(value) {
    return value instanceof ArrayBuffer || ArrayBuffer.isView(value);
  }

  function asUint8(value) {
    if (value instanceof ArrayBuffer) return new Uint8Array(value);
    return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
  }

  // Maps become objects and byte containers lists of numbers; JSON.stringify
  // itself drops undefined members and turns undefined list elements into null.
  function jsonReplacer(_key, value) {
    if (value instanceof Map) return Object.fromEntries(value);
    if (value instanceof ArrayBuffer || value instanceof DataView) return Array.from(asUint8(value));
    if (ArrayBuffer.isView(value)) return Array.from(value);
    return value;
  }

  function encodeBody(args) {
    if (isBytes(args)) return { contentType: 'application/octet-stream', bytes: asUint8(args) };
    const text = JSON.stringify(args === undefined ? {} : args, jsonReplacer);
    return { contentType: 'application/json', text: text === undefined ? '{}' : text };
  }

  // Header values are texts on both channels; an undefined member is left
  // out. Answers the host's refusal text for any other value.
  function textHeaders(given) {
    const headers = {};
    for (const [name, value] of Object.entries(given)) {
      if (value === undefined) continue;
      if (typeof value !== 'string') return '请求头 ' + name + ' 的值必须是文本';
      headers[name] = value;
    }
    return headers;
  }

  function isJson(contentType) {
    return /^application\/json\b/i.test(contentType || '');
  }

  function isText(contentType) {
    return /^text\//i.test(contentType || '');
  }

  function bytesToBase64(bytes) {
    let binary = '';
    const chunk = 0x8000;
    for (let i = 0; i < bytes.length; i += chunk) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + chunk));
    }
    return btoa(binary);
  }

  function base64ToBuffer(text) {
    const binary = atob(text || '');
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes.buffer;
  }

  function settle(ok, value) {
    if (ok) return value;
    throw value;
  }

  // Request channel: a same-origin POST to /ipc/<command>; `delivered` is
  // false when fetch itself rejected.
  async function sendByRequest(call) {
    const url = location.protocol + '//' + location.host + '/ipc/' + encodeURIComponent(call.command);
    const headers = Object.assign({}, call.headers, { 'Content-Type': call.body.contentType });
    const token = requestCallToken();
    if (token !== null) headers['Shell-Call-Token'] = token;
    // Built first so that a header the browser refuses rejects the call
    // instead of passing for a broken channel.
    const request = new Request(url, {
      method: 'POST',
      headers,
      body: call.body.bytes !== undefined ? call.body.bytes : call.body.text,
    });
    let response;
    try {
      response = await window.fetch(request);
    } catch (error) {
      return { delivered: false, error };
    }
    const ok = response.headers.get('Invoke-Status') === 'ok';
    const contentType = response.headers.get('Content-Type') || '';
    let value;
    if (isJson(contentType)) value = await response.json();
    else if (isText(contentType)) value = await response.text();
    else value = await response.arrayBuffer();
    return { delivered: true, ok, value };
  }

  // Fallback channel: a posted message whose reply carries the answer.
  async function sendByMessage(call) {
    const body = call.body.bytes !== undefined ? bytesToBase64(call.body.bytes) : call.body.text;
    const message = JSON.stringify({
      command: call.command,
      headers: call.headers,
      contentType: call.body.contentType,
      body,
    });
    const reply = await postToHost(message);
    const contentType = reply.contentType || '';
    let value;
    // A JSON answer arrives parsed, as the reply's body.
    if (isJson(contentType)) value = reply.body;
    else if (isText(contentType)) value = reply.body;
    else value = base64ToBuffer(reply.body);
    return { ok: reply.ok === true, value };
  }

  // The host answers a call without a command name and runs nothing. Where it
  // does not arrive, every call takes the fallback, where there is one; where
  // there is none, the calls waiting for it reject and the next call asks again.
  function probeChannel() {
    channel = 'probing';
    const probe = { command: '', headers: {}, body: { contentType: 'application/json', text: '{}' } };
    sendByRequest(probe).catch((error) => ({ delivered: false, error })).then((answer) => {
      if (answer.delivered) {
        channel = 'request';
      } else if (fallbackAvailable()) {
        channel = 'fallback';
      } else {
        channel = 'unknown';
        for (const call of waiting.splice(0)) call.reject(answer.error);
      }
      flushWaiting();
    });
  }

  async function deliver(call) {
    if (channel === 'fallback') {
      const answer = await sendByMessage(call);
      return settle(answer.ok, answer.value);
    }
    const answer = await sendByRequest(call);
    if (answer.delivered) return settle(answer.ok, answer.value);
    throw new TypeError('命令 ' + call.command + ' 的回答没有送达，命令可能已经执行（' + answer.error + '）');
  }

  function start(call) {
    deliver(call).then(call.resolve, call.reject);
  }

  function flushWaiting() {
    while (waiting.length > 0 && channelAvailable()) start(waiting.shift());
    if (waiting.length === 0 && pollTimer !== null) {
      clearInterval(pollTimer);
      pollTimer = null;
    }
  }

  function invoke(command, args = {}, options = {}) {
    return new Promise((resolve, reject) => {
      let body;
      try {
        body = encodeBody(args);
      } catch (error) {
        reject(error);
        return;
      }
      const headers = textHeaders((options && options.headers) || {});
      if (typeof headers === 'string') {
        reject(headers);
        return;
      }
      const call = { command: String(command), body, headers, resolve, reject };
      if (waiting.length === 0 && channelAvailable()) {
        start(call);
        return;
      }
      waiting.push(call);
      if (pollTimer === null) pollTimer = setInterval(flushWaiting, POLL_MS);
    });
  }

  Object.defineProperty(window, '__SHELL__', {
    value: Object.freeze({ invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
