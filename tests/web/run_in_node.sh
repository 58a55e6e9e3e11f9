#!/usr/bin/env bash
# Runs a test program compiled to WebAssembly in node; skipped (77) when it was not built.
# Usage: run_in_node.sh NODE TESTS_JS [gtest options]
set -euo pipefail
node="$1" tests="$2"
shift 2
[ -f "$tests" ] || { echo "skipped: $tests not built (scripts/web.sh --build)"; exit 77; }
# node 20 loads the module with fetch unless told not to.
exec "$node" --no-experimental-fetch "$tests" "$@"
