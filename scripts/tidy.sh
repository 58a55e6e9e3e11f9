#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy, every report an error) over every C++ file a
# build compiles, from its compile_commands.json, on all cores.
# Usage: scripts/tidy.sh [build folder, default build/release]   (after the build: the
# Qt window's generated headers must exist; LJLAB_JOBS=5 for fewer cores)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
command -v run-clang-tidy-14 >/dev/null || bash scripts/install-deps.sh clang-tidy-14
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json" >&2; exit 1; }
log="$build/clang-tidy.log"
status=0
# The compile commands are gcc's: clang-tidy's parser skips the warning options it does not
# know, and leaves warnings to the compilers (-Werror would make each an error here).
run-clang-tidy-14 -clang-tidy-binary clang-tidy-14 -p "$build" -j "${LJLAB_JOBS:-$(nproc)}" -quiet \
    -extra-arg=-Wno-unknown-warning-option -extra-arg=-Wno-error \
    "$PWD/(src|tools|tests|bench)/" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    grep -E -A4 '(warning|error): ' "$log" | grep -v '^[0-9]* warnings generated' >&2 || tail -n 40 "$log" >&2
    echo "clang-tidy: faults above (the whole log: $log)" >&2
    exit 1
fi
echo "clang-tidy: $(grep -c '"file"' "$build/compile_commands.json") files clean"
