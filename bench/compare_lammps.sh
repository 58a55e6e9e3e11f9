#!/usr/bin/env bash
# Times LAMMPS (Debian package lammps, /usr/bin/lmp, serial) on the two benchmark systems
# of bench_engine, with the same potential, cut-off and Verlet scheme, and right after it
# ljlab-run over the same number of steps from the same start, so that both are measured
# in one sitting over the same stretch of trajectory; then bench_engine. The machine's speed
# drifts, so the two take turns `rounds` times and the medians are compared too. Only
# LAMMPS's own output is used.
# Usage: bench/compare_lammps.sh [steps] [rounds]   (1000000 and 3 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
steps="${1:-1000000}"
rounds="${2:-3}"
bin=build/release/bin
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

sparse_args="--particles 50 --density 0.05"
dense_args="--particles 250 --density 0.8 --max-velocity 1"
"$bin/ljlab-run" run --seed 1 $sparse_args --steps 1 \
    --save-lammps-data "$work/sparse.data" --save-state "$work/sparse.state" >/dev/null
"$bin/ljlab-run" run --seed 1 $dense_args --steps 1 \
    --save-lammps-data "$work/dense.data" --save-state "$work/dense.state" >/dev/null

median() { sort -g | awk '{v[NR]=$1} END{print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

for system in sparse dense; do
    cat >"$work/in.$system" <<LMP
units lj
dimension 2
boundary p p p
atom_style atomic
read_data $work/$system.data
mass 1 1.0
pair_style lj/cut 2.0
pair_coeff 1 1 1.0 1.0
fix 1 all nve
fix 2 all enforce2d
timestep 0.002
thermo 10000
run $steps
LMP
    : >"$work/times.$system"
    for round in $(seq "$rounds"); do
        loop=$(OMP_NUM_THREADS=1 lmp -in "$work/in.$system" -log none -screen none -echo none \
            -log "$work/log.$system" >/dev/null; grep -m1 '^Loop time' "$work/log.$system")
        seconds=$(echo "$loop" | awk '{print $4}')
        lammps=$(awk -v s="$seconds" -v n="$steps" 'BEGIN{printf "%.3f", s/n*1e6}')
        start=$(date +%s.%N)
        # The state file carries every input (a velocity bound would have no effect there).
        "$bin/ljlab-run" run --load-state "$work/$system.state" --steps "$steps" >/dev/null
        ours=$(awk -v a="$start" -v b="$(date +%s.%N)" -v n="$steps" 'BEGIN{printf "%.3f", (b-a)/n*1e6}')
        echo "$lammps $ours" >>"$work/times.$system"
        echo "$system round $round: LAMMPS $lammps us/step ($loop); ljlab $ours us/step;" \
            "ratio $(awk -v l="$lammps" -v o="$ours" 'BEGIN{printf "%.2f", l/o}')"
    done
    lm=$(awk '{print $1}' "$work/times.$system" | median)
    om=$(awk '{print $2}' "$work/times.$system" | median)
    echo "$system medians: LAMMPS $lm us/step; ljlab $om us/step;" \
        "ratio $(awk -v l="$lm" -v o="$om" 'BEGIN{printf "%.2f", l/o}')"
done
build/release/bench/bench_engine --benchmark_filter=VerletStep --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true
