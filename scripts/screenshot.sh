#!/usr/bin/env bash
# Starts the built window on a virtual display, clicks "Instruction" then "Initial
# Configuration" (and, with --run, "Run"; with --movie, "Show Movie", and a second
# screenshot a moment later; with --sweep, "Display P--T" for a few seconds), and saves a
# screenshot of the screen.
# Usage: scripts/screenshot.sh OUTPUT.png [--run|--movie|--sweep] [seconds]
# STEPS=N types N into "# of Time Intervals" first; with --movie and --sweep, `seconds`
# (1.5 and 6 by default) is how long it runs before the screenshot. DENSITY=X and
# PARTICLES=N type the inputs; MEASURE=1 opens the Measurements window (Ctrl+M) beside the
# main window first; PT_SERIES=1 turns on the P-T chart's ideal-gas line and mechanical
# pressure series (through its context menu) before the sweep; SCALE=1 ticks "Draw
# Particles to Scale" in the view's menu first; ZOOM=K zooms in K steps (Ctrl+=) before the
# screenshot, with the window as large as the screen; SEED=N starts the window with --seed N.
# Needs: xvfb xauth imagemagick xdotool (installed when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-window.png}")"
mode="${2:-}"
bash scripts/install-deps.sh xvfb xauth imagemagick xdotool
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target ljlab >/dev/null

export SHOT_OUT="$out" SHOT_MODE="$mode" SHOT_SECONDS="${3:-}" SHOT_STEPS="${STEPS:-}"
export SHOT_DENSITY="${DENSITY:-}" SHOT_PARTICLES="${PARTICLES:-}" SHOT_MEASURE="${MEASURE:-}"
export SHOT_PT="${PT_SERIES:-}" SHOT_SCALE="${SCALE:-}" SHOT_ZOOM="${ZOOM:-}" SHOT_SEED="${SEED:-}"
screen="1280x1024x24"
[ -n "${MEASURE:-}" ] && screen="2040x1100x24"
export SHOT_SCREEN="$screen"
xvfb-run -a -s "-screen 0 $screen" bash -c '
    cd build/release/bin
    ./ljlab ${SHOT_SEED:+--seed "$SHOT_SEED"} &
    pid=$!
    for _ in $(seq 50); do
        win=$(xdotool search --name "^Form1$" 2>/dev/null | head -n 1) && [ -n "$win" ] && break
        sleep 0.2
    done
    sleep 1
    # Large enough to show every control without scrolling.
    xdotool windowsize "$win" 900 680
    sleep 0.5
    type_into() {  # field centre x y, text
        xdotool mousemove --window "$win" "$1" "$2" click --repeat 3 1 key ctrl+a type "$3"
    }
    # Window client coordinates of the buttons (centre of each).
    click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.5; }
    click 70 360    # Instruction
    [ -n "$SHOT_STEPS" ] && type_into 690 268 "$SHOT_STEPS"        # "# of Time Intervals"
    [ -n "$SHOT_DENSITY" ] && type_into 690 69 "$SHOT_DENSITY"     # Density
    [ -n "$SHOT_PARTICLES" ] && type_into 690 119 "$SHOT_PARTICLES" # "# of Particles"
    if [ -n "$SHOT_PT" ]; then  # the P-T chart menu: ideal gas, then mechanical pressure
        for item in 5 6; do
            xdotool mousemove --window "$win" 560 520 click 3; sleep 0.4
            xdotool key --repeat "$item" Down key Return; sleep 0.3
        done
    fi
    if [ -n "$SHOT_MEASURE" ]; then
        xdotool windowmove "$win" 0 0
        xdotool mousemove --window "$win" 450 20 click 1 key ctrl+m; sleep 1
        mw=$(xdotool search --name "^Measurements$" | head -n 1)
        xdotool windowmove "$mw" 905 0; sleep 0.5
        xdotool windowactivate "$win" 2>/dev/null || true; sleep 0.3
    fi
    if [ -n "$SHOT_SCALE" ]; then  # the view menu: Draw Particles to Scale
        xdotool mousemove --window "$win" 500 200 click 3; sleep 0.4
        # Copy Image, Save Image, Load State (Save State is off before a configuration)
        xdotool key --repeat 4 Down key Return; sleep 0.3
    fi
    click 182 360   # Initial Configuration
    case "$SHOT_MODE" in
        --run) click 386 360; sleep 1 ;;                            # Run
        --movie) click 479 360; sleep "${SHOT_SECONDS:-1.5}" ;;    # Show Movie
        --sweep) click 824 557; sleep "${SHOT_SECONDS:-6}" ;;      # Display P--T
    esac
    if [ -n "$SHOT_ZOOM" ]; then
        xdotool windowmove "$win" 0 0 windowsize "$win" 1270 990; sleep 0.3
        xdotool mousemove --window "$win" 450 20 click 1
        for _ in $(seq "$SHOT_ZOOM"); do xdotool key ctrl+equal; sleep 0.2; done
        sleep 0.5
    fi
    /usr/bin/import -window root "$SHOT_OUT"
    if [ "$SHOT_MODE" = "--movie" ]; then
        sleep 0.7
        /usr/bin/import -window root "${SHOT_OUT%.png}-later.png"
    fi
    kill "$pid"
'
echo "saved $out"
