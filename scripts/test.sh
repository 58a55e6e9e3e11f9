#!/usr/bin/env bash
# Installs what is missing, builds ljlab and runs every test with ctest.
# Usage: scripts/test.sh [preset]   (release by default; asan for the sanitizer build)
# With LJLAB_CI=1 (as .ci/run sets it) warnings are errors and a suite whose build is
# missing fails instead of being skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
ci=OFF
[ -n "${LJLAB_CI:-}" ] && ci=ON

# pandas and numpy: the tests that read ljlab-run's tables the way a student would, and the
# Python module's; python3-ase: the tests that read trajectories in ASE; desktop-file-utils:
# the check of the installed desktop entry; lammps: the checks of ljlab-run's LAMMPS files and
# pressure against LAMMPS itself; chromium: the browser edition's test; jupyter-nbconvert,
# python3-ipykernel and python3-matplotlib: the shipped notebook, executed; python3-tqdm: the
# module's progress bar.
bash scripts/install-deps.sh python3-pandas python3-numpy python3-ase desktop-file-utils lammps \
    chromium jupyter-nbconvert python3-ipykernel python3-matplotlib python3-tqdm
# The browser edition's site and its test driver (puppeteer-core, from the lockfile; it
# downloads no browser: the test drives Debian's chromium).
bash scripts/web.sh --build
command -v npm >/dev/null || bash scripts/install-deps.sh npm
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
cmake --preset "$preset" -DLJLAB_CI="$ci" -DLJLAB_WERROR="$ci"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
