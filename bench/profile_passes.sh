#!/usr/bin/env bash
# Where one core's time step goes, pass by pass: ljlab-run under callgrind (instruction counts
# and a simulated cache, which the machine's load does not change), for each start and size,
# twice from the same state (S0 and S0 + S steps); bench/profile_passes.py prints the
# difference (the S steps alone) by pass: instructions, data references and cache-miss bytes
# per particle-step and per pair, the pairs per particle and the list builds per step.
# Starts: "warm", the hot dense fluid (bench/warm_state.sh: the lattice melted at n = 0.8,
# T about 1, radius 1e-9, index order scrambled); "melting", the same lattice after
# $LJLAB_MELT_STEPS (300) steps (just melted, index order still spatial); "lattice", the cold
# crystal of scale_lammps.sh (--max-velocity 1, the default radius), after one step.
# Valgrind has no AVX-512: the engine's clones run their AVX2 code under it, so the counts
# are of that code. Where perf samples (its cpu-clock needs no hardware counters), a native
# run of $LJLAB_PERF_WORK (3 10^8) particle-steps adds each pass's share of the time (the
# start-up in "other"; time depends on the load: the uptime lines give it).
# Usage: bench/profile_passes.sh ["N ..."] ["warm melting lattice"] [S] [threads]
#   S: 2 10^7 / N steps by default (200 at 10^5, 20 at 10^6); threads: 1 by default (with
#   more, the crossings' passes run too; callgrind runs the threads one at a time).
set -euo pipefail
cd "$(dirname "$0")/.."
sizes="${1:-100000}"
starts="${2:-warm melting lattice}"
threads="${4:-1}"
short=2
build=build/profile
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The release flags with debug lines, so that inlined code is named by the file it came from.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g -DLJLAB_BUILD_GUI=OFF \
    -DLJLAB_BUILD_PYTHON=OFF -DLJLAB_BUILD_CLASS=OFF -DLJLAB_BUILD_TESTS=OFF \
    -DLJLAB_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target ljlab-run -j "${LJLAB_JOBS:-4}" >/dev/null
bin=$build/bin

# shellcheck source=bench/warm_state.sh
source bench/warm_state.sh

# A state of the lattice after some steps (made once, kept beside the warm states).
lattice_state() { # n vmax steps [options]
    local states="${LJLAB_WARM_STATES:-build/warm-states}"
    mkdir -p "$states"
    local file="$states/lattice-$1-0.8-v$2-s$3${4:+-r}.state"
    if [ ! -f "$file" ]; then
        # shellcheck disable=SC2086 # the options are words
        "$bin/ljlab-run" --seed 1 --particles "$1" --density 0.8 --max-velocity "$2" ${4:-} \
            --threads 2 run --steps "$3" --save-state "$file.part" >/dev/null
        mv "$file.part" "$file"
    fi
    echo "$file"
}

state_for() { # start n
    case "$1" in
    warm) warm_state "$2" 0.8 ;;
    melting) lattice_state "$2" 4.5 "${LJLAB_MELT_STEPS:-300}" "--radius 1e-9" ;;
    lattice) lattice_state "$2" 1 1 ;;
    *) echo "unknown start $1" >&2 && exit 2 ;;
    esac
}

profile() { # state steps out
    OMP_WAIT_POLICY=passive valgrind --tool=callgrind --cache-sim=yes --D1=49152,12,64 \
        --LL=33554432,16,64 --callgrind-out-file="$3" "$bin/ljlab-run" --threads "$threads" \
        run --load-state "$1" --steps "$2" >/dev/null 2>"$work/valgrind.log"
}

perf_sample() { # state steps data
    perf record -q -e cpu-clock -F 2000 -o "$3" "$bin/ljlab-run" --threads "$threads" run \
        --load-state "$1" --steps "$2" >/dev/null 2>&1
}
sampling=false
perf record -q -e cpu-clock -o "$work/probe.data" true >/dev/null 2>&1 && sampling=true

echo "# $(uptime)"
for n in $sizes; do
    steps="${3:-$(awk -v n="$n" 'BEGIN{s=int(2e7/n); print (s < 10 ? 10 : s)}')}"
    for start in $starts; do
        state=$(state_for "$start" "$n")
        profile "$state" "$short" "$work/short.out"
        profile "$state" "$((short + steps))" "$work/long.out"
        perf=()
        if $sampling; then
            native=$(awk -v n="$n" -v w="${LJLAB_PERF_WORK:-3e8}" 'BEGIN{print int(w / n)}')
            perf_sample "$state" "$native" "$work/perf.data"
            perf=(--perf "$work/perf.data")
            echo "# time shares from $native native steps, $(uptime)"
        fi
        echo "## $start, N = $n, $steps steps (after $short), $threads thread(s)"
        python3 bench/profile_passes.py --particles "$n" --steps "$steps" "${perf[@]}" \
            "$work/short.out" "$work/long.out"
    done
done
echo "# $(uptime)"
echo "Ir: instructions; ps: particle-step; refs: data reads and writes; L1miss / LLmiss B:" \
    "64 bytes per miss of a simulated 48 KB L1 and 32 MB last-level cache (LLmiss: the" \
    "traffic with memory); Ir/pair: the pass's instructions over every listed pair;" \
    "time %: the pass's share of perf's cpu-clock samples of the native run."
