#!/usr/bin/env bash
# Starts the built window on a virtual display, clicks "Instruction" then "Initial
# Configuration" (and, with --run, "Run"; with --movie, "Show Movie", and a second
# screenshot a moment later; with --sweep, "Display P--T" for a few seconds), and saves a
# screenshot of the screen.
# Usage: scripts/screenshot.sh OUTPUT.png [--run|--movie|--sweep] [seconds]
# STEPS=N types N into "# of Time Intervals" first; with --movie and --sweep, `seconds`
# (1.5 and 6 by default) is how long it runs before the screenshot.
# Needs: xvfb xauth imagemagick xdotool (installed when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-window.png}")"
mode="${2:-}"
bash scripts/install-deps.sh xvfb xauth imagemagick xdotool
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target ljlab >/dev/null

export SHOT_OUT="$out" SHOT_MODE="$mode" SHOT_SECONDS="${3:-}" SHOT_STEPS="${STEPS:-}"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    cd build/release/bin
    ./ljlab &
    pid=$!
    for _ in $(seq 50); do
        win=$(xdotool search --name "^Form1$" 2>/dev/null | head -n 1) && [ -n "$win" ] && break
        sleep 0.2
    done
    sleep 1
    # Large enough to show every control without scrolling.
    xdotool windowsize "$win" 900 680
    sleep 0.5
    # Window client coordinates of the buttons (centre of each).
    click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.5; }
    click 70 360    # Instruction
    if [ -n "$SHOT_STEPS" ]; then   # "# of Time Intervals"
        xdotool mousemove --window "$win" 690 268 click --repeat 3 1 key ctrl+a type "$SHOT_STEPS"
    fi
    click 182 360   # Initial Configuration
    case "$SHOT_MODE" in
        --run) click 386 360; sleep 1 ;;                            # Run
        --movie) click 479 360; sleep "${SHOT_SECONDS:-1.5}" ;;    # Show Movie
        --sweep) click 824 557; sleep "${SHOT_SECONDS:-6}" ;;      # Display P--T
    esac
    /usr/bin/import -window root "$SHOT_OUT"
    if [ "$SHOT_MODE" = "--movie" ]; then
        sleep 0.7
        /usr/bin/import -window root "${SHOT_OUT%.png}-later.png"
    fi
    kill "$pid"
'
echo "saved $out"
