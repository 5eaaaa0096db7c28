// The page's lint: typescript-eslint, the rules of hooks, and the roads between the page's
// layers: only ui/host talks to the shell, only ui/db holds the database handle, and pages
// reach the data through the store (the statistics page calls ui/db itself).
import js from '@eslint/js';
import { defineConfig, globalIgnores } from 'eslint/config';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

const TESTS = 'ui/**/*.test.{ts,tsx}';

// Installed by the shell's page scripts.
const SHELL_GLOBALS = ['__SHELL__', 'alert', 'confirm'];
const SHELL_MESSAGE = 'Only ui/host reaches the shell: call it through ui/host (notify, ask, save, ...).';

const HOST = '(^|/)host(/|$)';
const NO_INVOKE = { regex: HOST, importNames: ['invoke'], message: SHELL_MESSAGE };
const NO_HANDLE = {
  regex: HOST,
  importNames: ['Database'],
  message: 'Only the data layer (ui/db) holds the database handle.',
};
const NO_DATA_LAYER = {
  regex: '(^|/)db(/|$)',
  allowTypeImports: true,
  message: 'Pages reach the database through the store (ui/store); only the statistics page calls ui/db.',
};
const NO_TEST_SUPPORT = { regex: '(^|/)tests/', message: 'Test helpers stay out of the page.' };

// The imports one part of the page may not make (tests are free to set up what they need).
function imports(files, patterns, ignores = []) {
  return {
    files,
    ignores: [...ignores, TESTS],
    rules: { '@typescript-eslint/no-restricted-imports': ['error', { patterns }] },
  };
}

export default defineConfig([
  // The smoke page belongs to the window shell's tests, not to the page.
  globalIgnores(['dist/', 'build/', 'node_modules/', 'third_party/', 'test-results/', 'tests/smoke/']),
  // The shell's page scripts carry every call: plain scripts, not modules, run at document start
  // before any page code; the fallback's bridge runs in the top frame only, in a script world of
  // its own.
  {
    files: ['shell/page/*.js'],
    extends: [js.configs.recommended],
    languageOptions: { sourceType: 'script', ecmaVersion: 2022, globals: globals.browser },
    rules: {
      strict: ['error', 'function'],
      'no-implicit-globals': 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      eqeqeq: 'error',
      'no-shadow': 'error',
    },
  },
  // The host declares the bridge's token in front of the script.
  { files: ['shell/page/ipc_bridge.js'], languageOptions: { globals: { shellCallToken: 'readonly' } } },
  {
    files: ['**/*.{ts,tsx}'],
    extends: [js.configs.recommended, tseslint.configs.recommended],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    rules: {
      // A leading underscore marks a parameter that a table of cases or a callback hands over unused.
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_' }],
    },
  },
  {
    files: ['ui/**/*.{ts,tsx}'],
    extends: [reactHooks.configs.flat.recommended],
    languageOptions: { globals: globals.browser },
    rules: {
      // The pages fill their forms and rerun their loads from effects on purpose (a form filled
      // afresh on each opening, a search sent on each change, the loading text set as a load
      // starts), and the browser tests pin that order; pageFor hands out components from a
      // fixed table, which the compiler's check cannot see.
      'react-hooks/set-state-in-effect': 'off',
      'react-hooks/static-components': 'off',
    },
  },
  {
    files: ['ui/**/*.{ts,tsx}'],
    ignores: ['ui/host/**', TESTS],
    rules: {
      'no-restricted-globals': ['error', ...SHELL_GLOBALS.map((name) => ({ name, message: SHELL_MESSAGE }))],
      'no-restricted-properties': [
        'error',
        ...SHELL_GLOBALS.map((property) => ({ object: 'window', property, message: SHELL_MESSAGE })),
      ],
    },
  },
  imports(['ui/**/*.{ts,tsx}'], [NO_INVOKE, NO_HANDLE, NO_DATA_LAYER, NO_TEST_SUPPORT], [
    'ui/host/**',
    'ui/db/**',
    'ui/store/**',
    'ui/pages/statistics/**',
  ]),
  imports(['ui/store/**', 'ui/pages/statistics/**'], [NO_INVOKE, NO_HANDLE, NO_TEST_SUPPORT]),
  imports(['ui/db/**'], [NO_INVOKE, NO_TEST_SUPPORT]),
  imports(['ui/host/**'], [NO_TEST_SUPPORT]),
]);
