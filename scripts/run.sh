#!/usr/bin/env bash
# Installs what is missing, builds ljlab and starts the window (in the folder that holds
# ball.bmp, where the program reads it from).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target ljlab
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "ljlab: no display found (DISPLAY is not set); run it under a virtual display:" \
        "xvfb-run -a bash scripts/run.sh (Debian packages xvfb xauth)" >&2
    exit 1
fi
cd build/release/bin
exec ./ljlab "$@"
