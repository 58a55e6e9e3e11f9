// eslint for the page's JavaScript, the browser tests and the web benchmarks (scripts/lint-js.sh):
// the recommended rules and lines of at most 100 columns, as the C++.
import js from '@eslint/js';
import globals from 'globals';

// The page's own globals that the tests read in page.evaluate.
const pageState = { charts: 'readonly', worker: 'readonly', PointChart: 'readonly' };

export default [
  js.configs.recommended,
  {
    rules: {
      'max-len': ['error', { code: 100, ignoreUrls: true }],
    },
  },
  {
    // The page's classic scripts share one global scope: each names what it takes from the
    // others in a /* global */ comment.
    files: ['src/web/site/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser },
    },
    rules: {
      'no-unused-vars': ['error', { vars: 'local' }],
    },
  },
  {
    files: ['src/web/site/worker.js', 'src/web/site/service-worker.js'],
    languageOptions: {
      globals: { ...globals.worker, ...globals.serviceworker },
    },
  },
  {
    // Node programs whose page.evaluate callbacks run in the page.
    files: ['tests/web/*.mjs', 'bench/*.mjs'],
    languageOptions: {
      sourceType: 'module',
      globals: { ...globals.node, ...globals.browser, ...pageState },
    },
  },
];
