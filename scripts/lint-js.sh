#!/usr/bin/env bash
# eslint (pinned in tests/web/package-lock.json; the rules in tests/web/eslint.config.js) on
# the page's JavaScript, the browser tests and the web benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v npm >/dev/null || bash scripts/install-deps.sh npm
if [ ! -x tests/web/node_modules/.bin/eslint ]; then
    (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
tests/web/node_modules/.bin/eslint -c tests/web/eslint.config.js src/web/site tests/web bench
echo "eslint: the page's, the tests' and the benchmarks' JavaScript clean"
