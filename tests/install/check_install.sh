#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks that every file a user's machine
# needs is there: both programs, the picture, the readme, the desktop entry (valid) with
# its icon, the manual pages (compressed), the changelog and the copyright file.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null

status=0
for file in bin/ljlab bin/ljlab-run share/ljlab/ball.bmp share/ljlab/readme4Kolt \
            share/ljlab/i18n/ljlab_es.qm \
            share/applications/ljlab.desktop share/icons/hicolor/scalable/apps/ljlab.svg \
            share/man/man1/ljlab-run.1.gz share/man/man1/ljlab.1.gz \
            share/doc/ljlab/copyright share/doc/ljlab/changelog.gz; do
    if [ ! -s "$prefix/$file" ]; then
        echo "not installed: $file"
        status=1
    fi
done
[ "$status" -eq 0 ] || exit 1
[ -x "$prefix/bin/ljlab" ] && [ -x "$prefix/bin/ljlab-run" ]
"$prefix/bin/ljlab-run" --version
for page in ljlab-run ljlab; do
    gzip -dc "$prefix/share/man/man1/$page.1.gz" | grep -q '^\.TH'
done
gzip -t "$prefix/share/doc/ljlab/changelog.gz"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$prefix/share/doc/ljlab/copyright"
# The entry starts the installed program by name and shows the installed icon.
grep -qx 'Exec=ljlab' "$prefix/share/applications/ljlab.desktop"
grep -qx 'Icon=ljlab' "$prefix/share/applications/ljlab.desktop"
if ! command -v desktop-file-validate > /dev/null; then
    echo "desktop-file-validate is missing (Debian desktop-file-utils)"
    [ -n "${LJLAB_CI:-}" ] && exit 1
    exit 77
fi
desktop-file-validate "$prefix/share/applications/ljlab.desktop"
echo "installed and valid"
