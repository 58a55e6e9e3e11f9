#!/usr/bin/env bash
# Builds the browser edition (WebAssembly, Debian's emscripten) into build/web/site and
# serves it on http://127.0.0.1:8080/ (loopback only). --build builds only.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh emscripten python3
# emcc's JavaScript optimizer needs Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs
# Under CI (LJLAB_CI=1) warnings are errors.
werror=OFF
[ -n "${LJLAB_CI:-}" ] && werror=ON
cmake --preset web -DLJLAB_WERROR="$werror" >/dev/null
cmake --build --preset web -j "$(nproc)"
[ "${1:-}" = "--build" ] && exit 0
echo "ljlab in the browser: http://127.0.0.1:8080/"
exec python3 -m http.server 8080 --bind 127.0.0.1 --directory build/web/site
