#!/usr/bin/env bash
# One quiet sitting of the machine's limits and the step's profile: bench_machine_limits
# (bandwidth and peak on 1 and all threads), ljlab-run's nanoseconds per particle-step from
# the warm states (hot dense fluid, n = 0.8) of 10^5 and 10^6 particles on 1 and all
# threads (S steps less S/10, the median of $LJLAB_ROUNDS rounds, 3), the limit table with
# those and with LAMMPS's figures where given, then bench/profile_passes.sh (callgrind and
# perf) at both sizes and all three starts. Each part prints the load average it ran at.
# Usage: bench/limits_sitting.sh [--lammps N:THREADS:NS ...]   (THREADS 1 or all)
# LJLAB_THREADS caps "all" (every core by default); LJLAB_PROFILE=0 leaves out the profiles.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${LJLAB_ROUNDS:-3}"
sizes="${LJLAB_SIZES:-100000 1000000}"
cmake --preset release >/dev/null
cmake --build build/release --target ljlab-run bench_machine_limits -j "${LJLAB_JOBS:-4}" >/dev/null
bin=build/release/bin
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# shellcheck source=bench/warm_state.sh
source bench/warm_state.sh
for n in $sizes; do warm_state "$n" 0.8 >/dev/null; done # made before the timing starts

echo "# machine limits, $(uptime)"
# shellcheck disable=SC2086 # no word when unset
build/release/bench/bench_machine_limits ${LJLAB_THREADS:-} >"$work/limits.txt"
cat "$work/limits.txt"
all=$(awk '$1 == "threads_all" { print $2 }' "$work/limits.txt")

seconds() { # state steps threads
    local start
    start=$(date +%s.%N)
    "$bin/ljlab-run" --threads "$3" run --load-state "$1" --steps "$2" >/dev/null 2>&1
    awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.6f", b - a }'
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "# ljlab-run, $(uptime)"
ours=()
for n in $sizes; do
    state=$(warm_state "$n" 0.8)
    steps=$(awk -v n="$n" 'BEGIN { s = int(1e8 / n); print (s < 20 ? 20 : s) }')
    for k in 1 "$all"; do
        times=""
        for _ in $(seq "$rounds"); do
            long=$(seconds "$state" "$steps" "$k")
            brief=$(seconds "$state" "$((steps / 10))" "$k")
            times="$times $(awk -v l="$long" -v s="$brief" -v n="$n" -v d="$((steps - steps / 10))" \
                'BEGIN { printf "%.3f", (l - s) / (n * d) * 1e9 }')"
        done
        t=$(echo "$times" | median)
        echo "N $n threads $k: ns per particle-step $t (rounds:$times)"
        ours+=("$n:$([ "$k" = 1 ] && echo 1 || echo all):$t")
    done
done
echo "# limit table, $(uptime)"
# shellcheck disable=SC2086 # the sizes are words
python3 bench/limits_table.py --limits "$work/limits.txt" --sizes $sizes --ours "${ours[@]}" "$@"
[ "${LJLAB_PROFILE:-1}" = 0 ] || bench/profile_passes.sh "$sizes" "warm melting lattice"
