#!/usr/bin/env bash
# Runs the same system with ljlab-run and LAMMPS (Debian lammps, /usr/bin/lmp) for S steps
# and prints the largest difference of any position or velocity component: N particles at
# density 0.8 with a hard-core radius near 0 (LAMMPS has no hard core), from one saved state.
# Usage: bench/agree_lammps.sh [N] [steps] [threads]   (100000, 100 and 2 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
n="${1:-100000}"
steps="${2:-100}"
threads="${3:-2}"
bin=build/release/bin
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$OLDPWD/$bin/ljlab-run" --seed 1 --radius 1e-9 --density 0.8 --particles "$n" --max-velocity 1 \
    --save-state start.state --save-lammps-data start.data --save-lammps-input in.lmp \
    run --steps 1 >/dev/null
sed -i "s/^run .*/run $steps/" in.lmp
echo "write_dump all custom after.dump id x y vx vy modify sort id format float %.17g" >>in.lmp
"$OLDPWD/$bin/ljlab-run" --threads "$threads" run --load-state start.state --steps "$steps" \
    --save-state after.state >/dev/null
OMP_NUM_THREADS=1 lmp -in in.lmp -log none -screen none >/dev/null
/usr/bin/python3 - "$n" <<'PY'
import sys
import numpy as np
n = int(sys.argv[1])
with open("after.dump") as f:
    lines = f.read().splitlines()
start = next(i for i, l in enumerate(lines) if l.startswith("ITEM: ATOMS")) + 1
theirs = np.array([[float(v) for v in l.split()[1:5]] for l in lines[start:start + n]])
rows = [l for l in open("after.state").read().splitlines() if not l.startswith("#")]
box = [float(v) for v in rows[0].split()[1:3]]
ours = np.array([[float(v) for v in l.split()[:4]] for l in rows[1:1 + n]])
d = theirs - ours
for c in range(2):  # the two may wrap a particle at different moments
    d[:, c] -= box[c] * np.round(d[:, c] / box[c])
print(f"{n} particles: largest difference of a position or velocity component "
      f"after the steps: {np.abs(d).max():.3g}")
PY
