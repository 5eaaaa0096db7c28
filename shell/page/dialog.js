// Native message boxes in place of the browser's alert and confirm.
(function () {
  'use strict';
  function invoke(args) {
    return window.__SHELL__.invoke('plugin:dialog|message', args);
  }

  function text(args) {
    return args.length === 0 ? '' : String(args[0]);
  }

  // The page does not wait for a message box.
  window.alert = function alert() {
    invoke({ message: text(arguments) }).catch((error) => console.error('alert:', error));
  };

  // A promise of true exactly on Yes; a failed question rejects.
  window.confirm = function confirm() {
    return invoke({ message: text(arguments), buttons: 'YesNo' }).then((answer) => answer === 'Yes');
  };
})();
