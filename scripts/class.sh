#!/usr/bin/env bash
# Installs what is missing, builds the browser edition and the class server, and starts it on
# http://127.0.0.1:8090/ (loopback only), printing the teacher's address with its token.
# Its data (the database, the teacher's token) go to build/class-data unless
# LJLAB_CLASS_DATA names another folder; any argument goes to `ljlab-class serve`.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/web.sh --build
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target ljlab-class
exec build/release/bin/ljlab-class serve --data "${LJLAB_CLASS_DATA:-build/class-data}" \
    --site build/web/site "$@"
