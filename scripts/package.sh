#!/usr/bin/env bash
# Builds ljlab's Debian packages, build/release/ljlab_<version>_<arch>.deb (the programs) and
# build/release/python3-ljlab_<version>_<arch>.deb (the Python module), which
# `apt-get install ./build/release/ljlab_*.deb` (and `./build/release/python3-ljlab_*.deb`)
# install with everything they need.
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-dev: dpkg-shlibdeps, which finds the packages of the libraries the programs link.
bash scripts/install-deps.sh dpkg-dev file
cmake --preset release
cmake --build --preset release -j "$(nproc)"
rm -f build/release/*.deb
(cd build/release && cpack -G DEB)
ls build/release/ljlab_*.deb build/release/python3-ljlab_*.deb
