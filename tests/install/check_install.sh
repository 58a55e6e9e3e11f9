#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks that every file a user's machine
# needs is there: both programs, the picture, the readme, the desktop entry (valid) with
# its icon, and the manual page. Usage: check_install.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null

status=0
for file in bin/ljlab bin/ljlab-run share/ljlab/ball.bmp share/ljlab/readme4Kolt \
            share/applications/ljlab.desktop share/icons/hicolor/scalable/apps/ljlab.svg \
            share/man/man1/ljlab-run.1; do
    if [ ! -s "$prefix/$file" ]; then
        echo "not installed: $file"
        status=1
    fi
done
[ "$status" -eq 0 ] || exit 1
[ -x "$prefix/bin/ljlab" ] && [ -x "$prefix/bin/ljlab-run" ]
"$prefix/bin/ljlab-run" --version
grep -q '^\.TH' "$prefix/share/man/man1/ljlab-run.1"
# The entry starts the installed program by name and shows the installed icon.
grep -qx 'Exec=ljlab' "$prefix/share/applications/ljlab.desktop"
grep -qx 'Icon=ljlab' "$prefix/share/applications/ljlab.desktop"
if ! command -v desktop-file-validate > /dev/null; then
    echo "desktop-file-validate is missing (Debian desktop-file-utils): skipped"
    exit 77
fi
desktop-file-validate "$prefix/share/applications/ljlab.desktop"
echo "installed and valid"
