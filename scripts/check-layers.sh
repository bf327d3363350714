#!/usr/bin/env bash
# Fails when a source file includes a header of a folder that its own folder may not use.
# `scripts/check-layers.sh --table` prints the table below: it is the one list of the folders and
# their layers (README's Layout section and CMakeLists.txt point here).
#
# Tests, benchmarks, fuzz targets and tools may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

# The folders, lowest first: folder, library, what it holds, the folders it may include besides
# its own.
table="
common          core     program-wide values, text helpers           -
params          core     the input and crop tables, number, dates    common
record          core     the backup record's format                  params
backup          core     the backup file: save, restore, the folder  common record
advice          core     the topics' rules and texts                 common params
ui              widgets  generic widget parts, fonts                 common
panels          widgets  the parameter panels, checks, crop box      common params ui
app             widgets  the main window and the program             common params record backup advice ui panels
"

if [ "${1:-}" = --table ]; then
    printf '%-16s %-8s %s\n' folder library 'may include'
    while read -r name library rest; do
        [ -n "$name" ] || continue
        printf '%-16s %-8s %s\n' "$name/" "$library" "$(sed 's/.*  \+//' <<<"$rest")"
    done <<<"$table"
    exit 0
fi

folders=()
declare -A allowed
while read -r name _ rest; do
    [ -n "$name" ] || continue
    folders+=("$name")
    uses=$(sed 's/.*  \+//' <<<"$rest")
    allowed[$name]="$name ${uses//-/}"
done <<<"$table"

# The folder a path belongs to, as the table names it.
folder() {
    case "$1" in
    */*) echo "${1%%/*}" ;;
    esac
}

failures=0
for from in "${folders[@]}"; do
    for file in $(git ls-files "$from/*.cpp" "$from/*.h" 2>/dev/null || find "$from" -name '*.cpp' -o -name '*.h'); do
        [ "$(folder "$file")" = "$from" ] || continue
        while IFS= read -r header; do
            to=$(folder "$header")
            [ -n "$to" ] || continue
            if [[ " ${allowed[$from]} " != *" $to "* ]]; then
                echo "$file includes $header: $from/ may not use $to/" >&2
                failures=$((failures + 1))
            fi
        done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
    done
done
if [ "$failures" -gt 0 ]; then
    echo "$failures include(s) point the wrong way" >&2
    exit 1
fi
echo "every include points down the layers"
