#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it (the repo's
# .clang-format); prints each place that differs.
# Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format-14 >/dev/null || bash scripts/install-deps.sh clang-format-14
count=$(git ls-files '*.cpp' '*.h' | wc -l)
if ! git ls-files -z '*.cpp' '*.h' |
        xargs -0 -n 16 -P "$(nproc)" clang-format-14 --style=file --dry-run --Werror; then
    echo "clang-format: files above are not formatted" >&2
    exit 1
fi
echo "clang-format: $count files formatted"
