#!/usr/bin/env bash
# Installs what is missing, builds ljlab and runs every test with ctest.
# Usage: scripts/test.sh [preset]   (release by default; asan for the sanitizer build)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"

# pandas and numpy: the tests that read ljlab-run's tables the way a student would;
# python3-ase: the test that reads its trajectories in ASE; desktop-file-utils: the check
# of the installed desktop entry; lammps: the checks of ljlab-run's LAMMPS files and
# pressure against LAMMPS itself.
bash scripts/install-deps.sh python3-pandas python3-numpy python3-ase desktop-file-utils lammps
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
