// Qualifying link clicks go to the desktop's handler for the address.
(function () {
  'use strict';
  const SCHEMES = ['http:', 'https:', 'mailto:', 'tel:'];

  function linkOnPath(event) {
    const path = typeof event.composedPath === 'function' ? event.composedPath() : [];
    for (const node of path) {
      if (node instanceof HTMLAnchorElement || node instanceof HTMLAreaElement) return node;
    }
    return null;
  }

  function schemeOf(address) {
    try {
      return new URL(address).protocol;
    } catch {
      return '';
    }
  }

  // Bubble phase on window: the page's own handlers have had their say first.
  window.addEventListener('click', (event) => {
    if (event.button !== 0 || event.metaKey || event.altKey || event.defaultPrevented) return;
    const link = linkOnPath(event);
    if (link === null || !link.hasAttribute('href') || link.href === '') return;
    if (!(link.target === '_blank' || event.ctrlKey || event.shiftKey)) return;
    if (!SCHEMES.includes(schemeOf(link.href))) return;
    event.preventDefault();
    window.__SHELL__
      .invoke('plugin:opener|open_url', { url: link.href })
      .catch((error) => console.error('open_url:', error));
  });
})();
