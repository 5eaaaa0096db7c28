// Test only: the request channel's fetch fails, as when the scheme cannot
// take the call, so every call must go out over the message fallback.
(function () {
  'use strict';
  const realFetch = window.fetch;
  window.__smokeFetchFailures = 0;
  window.fetch = function (input, init) {
    const url = typeof input === 'string' ? input : input.url;
    if (String(url).includes('/ipc/')) {
      window.__smokeFetchFailures += 1;
      return Promise.reject(new TypeError('Load failed'));
    }
    return realFetch.call(this, input, init);
  };
})();
