#!/usr/bin/env bash
# Time per particle and step of ljlab-run against LAMMPS (Debian lammps, /usr/bin/lmp) for
# N = 50 ... 10^6 particles at densities 0.8 and 0.05, in one sitting, taking turns:
# ljlab-run on 1 and 2 threads; LAMMPS serial with skins 0.2, 0.3 and 0.5, with and without
# -sf opt (its best of the six is kept), on 2 MPI ranks (with and without -sf opt) and with
# 2 OpenMP threads (-sf omp -pk omp 2) at its best skin (the faster of the two is compared
# with ljlab-run's two threads). Memory: the largest resident size of each program, and LAMMPS's own
# memory figure.
# ljlab-run's time is that of S steps minus that of S/10 steps (which removes the set-up),
# the median of $LJLAB_ROUNDS rounds (3); LAMMPS's is its own "Loop time" (the best of its
# six serial settings). Only LAMMPS's output is used.
# Two starts, each program from the same one: "lattice", ljlab's lattice with a small
# velocity bound (a cold crystal at n = 0.8, index order spatial, few list builds); "warm",
# an equilibrated fluid (T about 1 at n = 0.8, about 2 at n = 0.05, hard-core radius 1e-9)
# from a state file made once by a run long enough to melt the lattice and scramble the
# index order, kept in $LJLAB_WARM_STATES (build/warm-states) for the next sitting.
# With LJLAB_CORES="1 2 4 8 14" (say), the cores axis instead: for each size, density and
# start, ljlab-run --threads k against LAMMPS on k MPI ranks (mpirun -np k, skins 0.2, 0.3
# and 0.5, with and without -sf opt, its best kept) for each k, their ratio, and each
# program's parallel efficiency t(1) / (k t(k)).
# Usage: bench/scale_lammps.sh ["N ..."] [nanoseconds of work per point] ["lattice warm"]
set -euo pipefail
cd "$(dirname "$0")/.."
sizes="${1:-50 250 1000 10000 100000 1000000}"
budget="${2:-2000000000}" # about 2 s of simulated particle-steps at 1 ns each
starts="${3:-lattice warm}"
rounds="${LJLAB_ROUNDS:-3}"
# A folder with an earlier ljlab-run (say, the previous main's build/release/bin): timed in
# the same rounds, taking turns with this one, in two more columns.
baseline="${LJLAB_BASELINE:-}"
bin=build/release/bin
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mpi=(mpirun)
[ "$(id -u)" -eq 0 ] && mpi+=(--allow-run-as-root)

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.6f", b-a}'; }
now() { date +%s.%N; }

# shellcheck source=bench/warm_state.sh
source bench/warm_state.sh

# The system's start as ljlab-run options: the lattice, or a warm state.
start_options() { # start n density vmax
    if [ "$1" = warm ]; then
        echo "--load-state $(warm_state "$2" "$3")"
    else
        echo "--seed 1 --particles $2 --density $3 --max-velocity $4"
    fi
}

# ljlab-run: runs S steps, prints seconds and the largest resident size in KB.
ours() { # start-options steps threads [folder of ljlab-run]
    local start end
    start=$(now)
    # shellcheck disable=SC2086 # the start's options are words
    /usr/bin/time -f "%M" -o "$work/time" "${4:-$bin}/ljlab-run" --threads "$3" run $1 \
        --steps "$2" >/dev/null 2>"$work/warnings"
    end=$(now)
    echo "$(seconds "$start" "$end") $(cat "$work/time")"
}

lammps() { # system steps skin suffix(0 / 1 = opt / omp) ranks
    sed -e "s/^neighbor .*/neighbor $3 bin/" -e "s/^run .*/run $2/" "$work/in.$1" >"$work/in.run"
    local sf=() threads=1
    [ "$4" = 1 ] && sf=(-sf opt)
    [ "$4" = omp ] && sf=(-sf omp -pk omp 2) && threads=2
    local launch=()
    [ "$5" -gt 1 ] && launch=("${mpi[@]}" -np "$5")
    OMP_NUM_THREADS=$threads /usr/bin/time -f "%M" -o "$work/ltime" "${launch[@]}" lmp "${sf[@]}" \
        -in "$work/in.run" -log "$work/log" -screen none >/dev/null
    local loop mem
    loop=$(grep -m1 '^Loop time' "$work/log" | awk '{print $4}')
    mem=$(grep -m1 'Per MPI rank memory' "$work/log" | awk '{print $(NF-1)}')
    echo "$loop $mem $(cat "$work/ltime")"
}

# LAMMPS's best Loop time on k ranks over the skins, with and without -sf opt: "seconds cfg
# MB", MB its memory estimate per rank at that setting.
lammps_best() { # steps ranks
    local best="" cfg="" loop mem bestmem=""
    for skin in 0.2 0.3 0.5; do
        for opt in 0 1; do
            read -r loop mem _ < <(lammps sys "$1" "$skin" "$opt" "$2")
            if [ -z "$best" ] || awk -v a="$loop" -v b="$best" 'BEGIN{exit !(a<b)}'; then
                best=$loop; cfg="s$skin$([ "$opt" = 1 ] && echo +opt || true)"; bestmem=$mem
            fi
        done
    done
    echo "$best $cfg $bestmem"
}

# Steps of a point of N particles for the budget (S; the set-up run is S/10).
steps_for() { awk -v b="$budget" -v n="$1" 'BEGIN{s=int(b/(n*20)); if(s<20)s=20; print s}'; }

# Both programs run the same system: the start after one step, LAMMPS's from $work/in.sys.
prepare_system() { # start-options
    # shellcheck disable=SC2086
    "$bin/ljlab-run" run $1 --steps 1 --save-lammps-data "$work/data" \
        --save-lammps-input "$work/in.sys" >/dev/null
    sed -i "s|^read_data .*|read_data $work/data|" "$work/in.sys"
    grep -q '^run ' "$work/in.sys" || echo "run 1" >>"$work/in.sys"
}

# The cores axis of one system (the start's data already in $work/in.sys): one line per k.
cores_axis() { # start n density from steps short
    local k t ts bs lmp cfg lmem kb rss t1="" l1="" base=""
    for k in $LJLAB_CORES; do
        ts="" bs="" rss=0
        for _ in $(seq "$rounds"); do
            read -r long kb < <(ours "$4" "$5" "$k" "$bin")
            rss=$((kb > rss ? kb : rss))
            read -r brief _ < <(ours "$4" "$6" "$k" "$bin")
            ts="$ts $(awk -v l="$long" -v s="$brief" -v n="$2" -v d="$(($5 - $6))" \
                'BEGIN{printf "%.3f", (l-s)/(n*d)*1e9}')"
            if [ -n "$baseline" ]; then # the earlier ljlab-run, in the same round
                read -r long _ < <(ours "$4" "$5" "$k" "$baseline")
                read -r brief _ < <(ours "$4" "$6" "$k" "$baseline")
                bs="$bs $(awk -v l="$long" -v s="$brief" -v n="$2" -v d="$(($5 - $6))" \
                    'BEGIN{printf "%.3f", (l-s)/(n*d)*1e9}')"
            fi
        done
        t=$(echo "$ts" | median)
        [ -z "$baseline" ] || base=$(echo "$bs" | median)
        read -r lmp cfg lmem < <(lammps_best "$5" "$k")
        lmp=$(awk -v t="$lmp" -v n="$2" -v s="$5" 'BEGIN{printf "%.3f", t/(n*s)*1e9}')
        [ -n "$t1" ] || t1=$t
        [ -n "$l1" ] || l1=$lmp
        printf "%-8s %-8s %-7s %5s %10s %10s %-9s %7s %7s %7s %9s %9s %10s\n" "$1" "$2" "$3" \
            "$k" "$t" "$lmp" "$cfg" "$(awk -v a="$lmp" -v b="$t" 'BEGIN{printf "%.2f", a/b}')" \
            "$(awk -v a="$t1" -v b="$t" -v k="$k" 'BEGIN{printf "%.2f", a/(k*b)}')" \
            "$(awk -v a="$l1" -v b="$lmp" -v k="$k" 'BEGIN{printf "%.2f", a/(k*b)}')" \
            "$((rss / 1024))" "$(awk -v m="$lmem" -v k="$k" 'BEGIN{printf "%.0f", m*k}')" "$base"
    done
}

if [ -n "${LJLAB_CORES:-}" ]; then
    printf "%-8s %-8s %-7s %5s %10s %10s %-9s %7s %7s %7s %9s %9s %10s\n" start N density k ljlab \
        lmp_best lmp_cfg x eff eff_lmp ours_MB lmp_MB "${baseline:+base}"
    for start in $starts; do
        for density in 0.8 0.05; do
            vmax=$([ "$density" = 0.8 ] && echo 1 || echo 5)
            for n in $sizes; do
                from=$(start_options "$start" "$n" "$density" "$vmax")
                steps=$(steps_for "$n")
                short=$((steps / 10 > 0 ? steps / 10 : 1))
                prepare_system "$from"
                cores_axis "$start" "$n" "$density" "$from" "$steps" "$short"
            done
        done
    done
    echo "Times in ns per particle and step (ljlab-run: S steps less S/10, the median of" \
         "$rounds rounds; LAMMPS: its Loop time, the best of six settings on k ranks);" \
         "x = LAMMPS / ljlab; eff = t(first k) / (k t(k)) for each program; ours_MB: ljlab-run's" \
         "largest resident size; lmp_MB: LAMMPS's memory estimate per rank times k."
    exit 0
fi

printf "%-8s %-8s %-7s %10s %10s %10s %10s %10s %10s %8s %8s %9s %9s %9s %9s %9s\n" start N density "ljlab_1t" \
    "ljlab_2t" "lmp_best" "lmp_np2" "lmp_omp2" "lmp_cfg" "x_1t" "x_2t" "ours_KB" "lmp_KB" \
    "lmp_MB" "base_1t" "base_2t"
for start in $starts; do
for density in 0.8 0.05; do
    vmax=$([ "$density" = 0.8 ] && echo 1 || echo 5)
    for n in $sizes; do
        from=$(start_options "$start" "$n" "$density" "$vmax")
        steps=$(steps_for "$n")
        short=$(( steps / 10 > 0 ? steps / 10 : 1 ))
        prepare_system "$from"
        read -r best bestcfg _ < <(lammps_best "$steps" 1)
        read -r _ lmpmem lmprss < <(lammps sys "$steps" 0.3 0 1)
        bskin=${bestcfg#s}; bskin=${bskin%+opt}
        # Two ranks at the best serial skin, with and without -sf opt: the faster.
        read -r loop2 _ _ < <(lammps sys "$steps" "$bskin" 0 2)
        read -r loop2opt _ _ < <(lammps sys "$steps" "$bskin" 1 2)
        loop2=$(awk -v a="$loop2" -v b="$loop2opt" 'BEGIN{print (a < b ? a : b)}')
        # Debian's LAMMPS 2021 is built without the OPENMP package: then "n/a".
        if out=$(lammps sys "$steps" "$bskin" omp 1 2>/dev/null); then
            loopomp=${out%% *}
        else
            loopomp=""
        fi
        per() { awk -v l="$1" -v s="$2" -v n="$n" -v d="$((steps - short))" \
            'BEGIN{printf "%.2f", (l-s)/(n*d)*1e9}'; }
        # ljlab-run's figures: the median of $rounds rounds, one and two threads taking turns.
        # ns per particle-step on T threads of a folder's ljlab-run (S steps less S/10), and
        # the largest resident KB of the S steps.
        timed() { # threads folder
            local long short_ kb
            read -r long kb < <(ours "$from" "$steps" "$1" "$2")
            read -r short_ _ < <(ours "$from" "$short" "$1" "$2")
            echo "$(per "$long" "$short_") $kb"
        }
        t1s="" t2s="" b1s="" b2s="" rss=0
        for _ in $(seq "$rounds"); do
            read -r t kb < <(timed 1 "$bin")
            t1s="$t1s $t" rss=$((kb > rss ? kb : rss))
            read -r t _ < <(timed 2 "$bin")
            t2s="$t2s $t"
            if [ -n "$baseline" ]; then
                read -r t _ < <(timed 1 "$baseline")
                b1s="$b1s $t"
                read -r t _ < <(timed 2 "$baseline")
                b2s="$b2s $t"
            fi
        done
        t1=$(echo "$t1s" | median); t2=$(echo "$t2s" | median)
        b1=n/a b2=n/a
        [ -n "$baseline" ] && b1=$(echo "$b1s" | median) && b2=$(echo "$b2s" | median)
        lb=$(awk -v t="$best" -v n="$n" -v s="$steps" 'BEGIN{printf "%.2f", t/(n*s)*1e9}')
        l2=$(awk -v t="$loop2" -v n="$n" -v s="$steps" 'BEGIN{printf "%.2f", t/(n*s)*1e9}')
        lo=n/a
        ltwo=$l2
        if [ -n "$loopomp" ]; then
            lo=$(awk -v t="$loopomp" -v n="$n" -v s="$steps" 'BEGIN{printf "%.2f", t/(n*s)*1e9}')
            ltwo=$(awk -v a="$l2" -v b="$lo" 'BEGIN{print (a < b ? a : b)}')
        fi
        printf "%-8s %-8s %-7s %10s %10s %10s %10s %10s %10s %8s %8s %9s %9s %9s %9s %9s\n" \
            "$start" "$n" "$density" "$t1" "$t2" "$lb" "$l2" "$lo" "$bestcfg" \
            "$(awk -v a="$lb" -v b="$t1" 'BEGIN{printf "%.2f", a/b}')" \
            "$(awk -v a="$ltwo" -v b="$t2" 'BEGIN{printf "%.2f", a/b}')" "$rss" "$lmprss" "$lmpmem" \
            "$b1" "$b2"
    done
done
done
echo "Times in ns per particle and step; x_1t = LAMMPS best serial / ljlab 1 thread," \
     "x_2t = LAMMPS's faster of 2 ranks and 2 OpenMP threads / ljlab 2 threads;" \
     "memory: largest resident KB; base = \$LJLAB_BASELINE's ljlab-run, in the same rounds."
