#!/usr/bin/env bash
# Checks the Debian packages the way a user gets them: a bare Debian 12 made with
# `debootstrap --variant=minbase bookworm`, `apt-get install ./ljlab_*.deb` in it, then
# `ljlab-run --version`, `man ljlab-run` once man-db is there, and the window under
# xvfb-run drawing the lattice (screenshot saved as ROOT/../package-window.png); then
# `apt-get install ./python3-ljlab_*.deb` and a run from `python3 -c 'import ljlab'`; finally
# the packages are removed and what they leave behind is listed. Needs root and network access to
# a Debian mirror; not part of CI (it takes minutes).
# Usage: scripts/check-package.sh [ROOT folder, default build/chroot] [mirror]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(realpath -m "${1:-build/chroot}")"
mirror="${2:-http://deb.debian.org/debian}"
bash scripts/install-deps.sh debootstrap
[ -f build/release/ljlab_*.deb ] 2>/dev/null || bash scripts/package.sh
deb="$(ls build/release/ljlab_*.deb | head -n 1)"
pydeb="$(ls build/release/python3-ljlab_*.deb | head -n 1)"

if [ ! -x "$root/usr/bin/apt-get" ]; then
    debootstrap --variant=minbase bookworm "$root" "$mirror"
fi
cleanup() { umount "$root/proc" 2>/dev/null || true; }
trap cleanup EXIT
mount -t proc proc "$root/proc"
cp "$deb" "$pydeb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "== apt-get install ./$(basename "$deb")"
in_root apt-get update -q
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$deb")"
echo "== ljlab-run --version"
in_root ljlab-run --version
echo "== ljlab without a display"
in_root ljlab || true
echo "== man ljlab-run (after apt-get install man-db)"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends man-db
in_root env MANPAGER=cat MANWIDTH=80 man ljlab-run | head -n 5
in_root env MANPAGER=cat MANWIDTH=80 man ljlab | head -n 5

echo "== the window under xvfb-run, Instruction then Initial Configuration"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    xvfb xauth xdotool imagemagick
cat > "$root/tmp/window.sh" <<'SCRIPT'
set -e
cd /
ljlab &
pid=$!
for _ in $(seq 50); do
    win=$(xdotool search --name "^Form1$" 2>/dev/null | head -n 1) && [ -n "$win" ] && break
    sleep 0.2
done
sleep 1
xdotool windowsize "$win" 900 680
sleep 0.5
xdotool mousemove --window "$win" 70 360 click 1; sleep 0.5    # Instruction
xdotool mousemove --window "$win" 182 360 click 1; sleep 1     # Initial Configuration
import -window root /tmp/package-window.png
kill "$pid"
SCRIPT
in_root xvfb-run -a -s "-screen 0 1280x1024x24" bash /tmp/window.sh
cp "$root/tmp/package-window.png" "$(dirname "$root")/package-window.png"
echo "saved $(dirname "$root")/package-window.png"

echo "== apt-get install ./$(basename "$pydeb"), then import ljlab"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$pydeb")"
in_root python3 -c 'import ljlab; s = ljlab.System(seed=1); print(ljlab.__version__, s, s.run(100)[0]["pressure"])'

echo "== apt-get purge ljlab python3-ljlab: files left behind"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q ljlab python3-ljlab
in_root bash -c 'ls -d /usr/share/ljlab /usr/share/doc/ljlab /usr/bin/ljlab /usr/bin/ljlab-run /usr/lib/python3/dist-packages/ljlab /usr/share/doc/python3-ljlab 2>&1 || true'
