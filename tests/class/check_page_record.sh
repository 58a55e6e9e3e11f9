#!/usr/bin/env bash
# A lab record the page's WebAssembly module makes (a session in node, tests/web/
# record_session.mjs), replayed natively: every row must reproduce. Skipped (77) when the site
# is not built, failed under CI (LJLAB_CI=1).
# Usage: check_page_record.sh NODE SITE_DIR CLASS_REPLAY_FILE
set -euo pipefail
node="$1" site="$2" replay="$3"
if [ ! -f "$site/ljlab.js" ]; then
    echo "$site/ljlab.js is not built (scripts/web.sh --build)"
    [ -n "${LJLAB_CI:-}" ] && exit 1
    exit 77
fi
record="$(mktemp)"
trap 'rm -f "$record"' EXIT
"$node" "$(dirname "$0")/../web/record_session.mjs" "$site/ljlab.js" >"$record"
"$replay" "$record"
