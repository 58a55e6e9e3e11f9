#!/usr/bin/env bash
# Installs what is missing, builds ljlab and starts the window (in the folder that holds
# ball.bmp, where the program reads it from).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target ljlab
cd build/release/bin
exec ./ljlab "$@"
