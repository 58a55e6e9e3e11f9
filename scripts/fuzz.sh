#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for a while.
# Usage: scripts/fuzz.sh [seconds per target, default 30] [extra libFuzzer flags...]
# A crash stops the script with the fuzzer's report; its input is left in build/fuzz/crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true

bash scripts/install-deps.sh clang libclang-rt-14-dev
# Under CI (LJLAB_CI=1) warnings are errors.
werror=OFF
[ -n "${LJLAB_CI:-}" ] && werror=ON
cmake --preset fuzz -DLJLAB_WERROR="$werror" >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
mkdir -p build/fuzz/crashes
# Seeds (tests/fuzz/make_seeds.py): the number targets' typical texts and values; the state
# files of tests/assets for the state-file loader. The fuzzers read them and grow their own
# corpus.
seeds=build/fuzz/seeds
python3 tests/fuzz/make_seeds.py "$seeds"
for target in FuzzWholeNumber FuzzDecimalNumber FuzzNumberFormat FuzzStateFile; do
    corpus="build/fuzz/corpus/$target"
    mkdir -p "$corpus"
    log="build/fuzz/$target.log"
    echo "== $target: ${seconds} s"
    status=0
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
        "build/fuzz/tests/fuzz/$target" "$corpus" "$seeds/$target" \
        -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=build/fuzz/crashes/ \
        "$@" >"$log" 2>&1 || status=$?
    grep -E 'stat::number_of_executed_units|INITED' "$log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$log" >&2
        echo "$target failed" >&2
        exit 1
    fi
done
