#!/usr/bin/env bash
# Whether a sparse fluid's speed holds over a long run while its index order drifts ever
# further from the particles' places: ljlab-run (one thread) times S steps of N particles at
# n = 0.05 from the warm state (bench/warm_state.sh), from the state L steps later, and from
# that state with its particles renumbered cell by cell (the order a re-sort would give),
# taking turns, R rounds; then the medians and the end's against the renumbered.
# Usage: bench/long_run.sh [N] [L] [S] [R]   (defaults 100000 100000 2000 3)
set -euo pipefail
cd "$(dirname "$0")/.."
n="${1:-100000}"
long="${2:-100000}"
steps="${3:-2000}"
rounds="${4:-3}"
bin=build/release/bin
# shellcheck source=bench/warm_state.sh
source bench/warm_state.sh
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

start=$(warm_state "$n" 0.05)
echo "start: $start; running $long steps on two threads ..."
"$bin/ljlab-run" --threads 2 run --load-state "$start" --steps "$long" \
    --save-state "$work/end.state" >/dev/null
# Renumbered: the particle lines ordered by cells of side 3 (about the list's width), row
# after row of cells; the comments and the "N Lx Ly" line as they were.
{
    awk '/^#/ { print; next } { print; exit }' "$work/end.state"
    awk '/^#/ { next } !seen { seen = 1; next } { printf "%d %d %s\n", int($2 / 3), int($1 / 3), $0 }' \
        "$work/end.state" | sort -s -k1,1n -k2,2n | cut -d' ' -f3-
} >"$work/sorted.state"

# ns per particle-step of S steps from a state: S steps less S/10 steps.
per_step() { # state
    local a b c
    a=$(date +%s.%N)
    "$bin/ljlab-run" --threads 1 run --load-state "$1" --steps "$steps" >/dev/null
    b=$(date +%s.%N)
    "$bin/ljlab-run" --threads 1 run --load-state "$1" --steps $((steps / 10)) >/dev/null
    c=$(date +%s.%N)
    awk -v a="$a" -v b="$b" -v c="$c" -v n="$n" -v s=$((steps - steps / 10)) \
        'BEGIN { printf "%.2f", ((b - a) - (c - b)) * 1e9 / (n * s) }'
}

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf "%-6s %10s %10s %12s\n" round start end renumbered
s_all="" e_all="" r_all=""
for round in $(seq "$rounds"); do
    s=$(per_step "$start")
    e=$(per_step "$work/end.state")
    r=$(per_step "$work/sorted.state")
    printf "%-6s %10s %10s %12s\n" "$round" "$s" "$e" "$r"
    s_all="$s_all $s" e_all="$e_all $e" r_all="$r_all $r"
done
ms=$(echo "$s_all" | median) me=$(echo "$e_all" | median) mr=$(echo "$r_all" | median)
printf "%-6s %10s %10s %12s\n" median "$ms" "$me" "$mr"
awk -v e="$me" -v r="$mr" 'BEGIN { printf "end / renumbered: %.3f (ns per particle-step)\n", e / r }'
