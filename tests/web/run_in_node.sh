#!/usr/bin/env bash
# Runs a test program compiled to WebAssembly in node; skipped (77) when it was not built,
# failed under CI (LJLAB_CI=1).
# Usage: run_in_node.sh NODE TESTS_JS [gtest options]
set -euo pipefail
node="$1" tests="$2"
shift 2
if [ ! -f "$tests" ]; then
    echo "$tests is not built (scripts/web.sh --build)"
    [ -n "${LJLAB_CI:-}" ] && exit 1
    exit 77
fi
# node 20 loads the module with fetch unless told not to.
exec "$node" --no-experimental-fetch "$tests" "$@"
