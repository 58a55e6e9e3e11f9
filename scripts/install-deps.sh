#!/usr/bin/env bash
# Installs the Debian packages that building and testing ljlab needs, when any is missing.
set -euo pipefail

packages=(cmake g++ make qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev qt6-l10n-tools
          qt6-tools-dev libgtest-dev libgmock-dev
          libbenchmark-dev libcli11-dev nlohmann-json3-dev fonts-liberation2 pybind11-dev
          python3-dev libcpp-httplib-dev libsqlite3-dev libssl-dev zlib1g-dev libbrotli-dev
          libpqxx-dev postgresql libqrencode-dev zbar-tools "$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
