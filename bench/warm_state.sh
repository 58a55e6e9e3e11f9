# shellcheck shell=bash
# Sourced by the benchmark scripts: warm_state N DENSITY prints the path of an equilibrated
# fluid's state file of N particles (T about 1 at n = 0.8, about 2 at n = 0.05, hard-core
# radius 1e-9), made once by ljlab-run from its lattice with a run long enough to melt it
# and scramble the index order, and kept in $LJLAB_WARM_STATES (build/warm-states), named
# by its recipe. Needs $bin (the folder of ljlab-run).
warm_state() { # n density
    local states="${LJLAB_WARM_STATES:-build/warm-states}"
    mkdir -p "$states"
    local vmax steps
    if [ "$2" = 0.8 ]; then vmax=4.5; steps=3000; else vmax=5; steps=10000; fi
    local file="$states/warm-$1-$2-v$vmax-s$steps.state" # named by its recipe
    if [ ! -f "$file" ]; then
        "${bin:?}/ljlab-run" --seed 1 --particles "$1" --density "$2" --max-velocity "$vmax" \
            --radius 1e-9 --threads 2 run --steps "$steps" --save-state "$file.part" >/dev/null
        mv "$file.part" "$file"
    fi
    echo "$file"
}
