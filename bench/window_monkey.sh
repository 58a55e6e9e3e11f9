#!/usr/bin/env bash
# Starts the AddressSanitizer build of the window on a virtual display and sends it random
# student-like actions for `minutes` (10 by default): buttons, texts typed into the fields,
# context-menu entries, Return/Escape for boxes, file names typed into file dialogs, Ctrl+M,
# zoom keys, waits while a movie or a sweep runs. It checks that the window lives and
# answers, closes it with "Exit" at the end so that LeakSanitizer runs, and prints the
# actions by kind, crashes, hangs, the sanitizers' reports and the window's exit code.
# Usage: bench/window_monkey.sh [minutes] [seed]
# The logs, screenshots and saved files stay in the temporary folder it prints.
# LSAN_SUPP=FILE uses FILE as LeakSanitizer's suppressions instead of tests/lsan.supp.
# Needs: xvfb xauth imagemagick xdotool gdb (installed when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$(pwd)"
minutes="${1:-10}"
seed="${2:-20261219}"
bash scripts/install-deps.sh xvfb xauth imagemagick xdotool gdb
cmake --preset asan >/dev/null
cmake --build --preset asan -j 6 --target ljlab >/dev/null

work="$(mktemp -d /tmp/ljlab-monkey.XXXXXX)"
supp="${LSAN_SUPP:-$repo/tests/lsan.supp}"
[ -f "$supp" ] || supp=""
echo "window_monkey: $minutes minutes, seed $seed, folder $work${supp:+, suppressions $supp}"
MONKEY_LSAN_SUPP="$supp" xvfb-run -a -s "-screen 0 2040x1100x24" \
    python3 bench/window_monkey.py --minutes "$minutes" --seed "$seed" \
    --binary "$repo/build/asan/bin/ljlab" --repo "$repo" --work "$work"
