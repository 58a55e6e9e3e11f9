#!/usr/bin/env bash
# Installs what is missing, builds the Python module and starts Jupyter on loopback
# (http://127.0.0.1:8888/) in examples/, with `import ljlab` working in every notebook.
# Arguments go to jupyter-notebook (--port 9999, ...).
set -euo pipefail
cd "$(dirname "$0")/.."

# ipywidgets draws the progress bars (tqdm.auto falls back to plain text without it).
bash scripts/install-deps.sh python3-numpy python3-pandas python3-matplotlib python3-ase \
    python3-tqdm python3-ipywidgets python3-ipykernel jupyter-notebook
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target _ljlab ljlab-run
export PYTHONPATH="$PWD/build/release/python${PYTHONPATH:+:$PYTHONPATH}"
export PATH="$PWD/build/release/bin:$PATH" # ljlab-run beside the module
root=()
[ "$(id -u)" -ne 0 ] || root=(--allow-root)
exec jupyter-notebook --ip=127.0.0.1 --no-browser --notebook-dir=examples "${root[@]}" "$@"
