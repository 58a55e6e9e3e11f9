#!/usr/bin/env bash
# Every include between the libraries points down the layers that docs/architecture.md
# lists: a file in one folder includes only from its own folder and the ones allowed below.
# Usage: check_layers.sh SOURCE_DIR
set -euo pipefail
cd "$1"
declare -A allowed=(
    [src/design]="design"
    [src/engine]="engine"
    [src/measure]="measure engine"
    [src/plot]="plot measure engine"
    [src/texts]="texts measure engine"
    [src/formats]="formats design measure engine"
    [src/widgets]="widgets design formats plot texts measure engine"
    [src/lab]="lab design formats measure engine"
    [src/control]="control design lab formats plot texts measure engine"
    [src/i18n]="i18n control design lab formats plot texts measure engine"
    [src/class]="class control design lab formats plot texts measure engine"
    [src/window]="window i18n control design lab widgets formats plot texts measure engine"
    [tools/run]="run design lab formats texts measure engine"
    [tools/class]="class control design lab formats plot texts measure engine"
    [src/web]="web i18n control design lab formats plot texts measure engine"
    [src/python]="python design lab formats texts measure engine"
)
status=0
for folder in "${!allowed[@]}"; do
    while IFS= read -r line; do
        file="${line%%:*}"
        target="$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"$line")"
        if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
            echo "$file includes from $target/, which $folder/ may not use"
            status=1
        fi
    done < <(grep -rHE '#include "[a-z]+/' "$folder" || true)
done
# What the lab does runs without a toolkit (in a test, in a browser): no Qt below window/
# and widgets/.
for folder in src/class src/i18n src/control src/design src/lab src/plot src/texts src/formats src/measure src/engine src/web src/python tools/run; do
    if grep -rHE '#include <Q' "$folder"; then
        echo "$folder includes Qt, which it may not use"
        status=1
    fi
done
for folder in src/*/; do
    folder="${folder%/}"
    [ -n "${allowed[$folder]:-}" ] || { echo "$folder is not in the layer table"; status=1; }
done
[ "$status" -eq 0 ] && echo "every include points down"
exit "$status"
