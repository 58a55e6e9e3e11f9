#!/usr/bin/env bash
# Builds ljlab's Debian package, build/release/ljlab_<version>_<arch>.deb, which
# `apt-get install ./build/release/ljlab_*.deb` installs with everything it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-dev: dpkg-shlibdeps, which finds the packages of the libraries the programs link.
bash scripts/install-deps.sh dpkg-dev file
cmake --preset release
cmake --build --preset release -j "$(nproc)"
(cd build/release && cpack -G DEB)
ls build/release/ljlab_*.deb
