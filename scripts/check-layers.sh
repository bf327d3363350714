#!/usr/bin/env bash
# Fails when a source file includes a header of a folder that its own folder may not use. The
# folders, lowest first; each may include its own headers and those of the folders it names:
#
#   common/           program-wide values, text helpers           core
#   params/           the parameters' rules and the backup file   core     common
#   advice/           the topics' rules and texts                 core     common params
#   ui/               generic widget parts, fonts                 widgets  common
#   params/widgets/   the parameter panels, checks, crop box      widgets  common params ui
#   app/              the main window and the program             widgets  everything above
#
# Tests, benchmarks, fuzz targets and tools may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

allowed() {
    case "$1" in
    common) echo "common" ;;
    params) echo "common params" ;;
    advice) echo "common params advice" ;;
    ui) echo "common ui" ;;
    params/widgets) echo "common params params/widgets ui" ;;
    app) echo "common params advice ui params/widgets app" ;;
    esac
}

# The folder a path belongs to, as the table names it.
folder() {
    case "$1" in
    params/widgets/*) echo params/widgets ;;
    */*) echo "${1%%/*}" ;;
    esac
}

failures=0
for from in common params advice ui params/widgets app; do
    for file in $(git ls-files "$from/*.cpp" "$from/*.h" 2>/dev/null || find "$from" -name '*.cpp' -o -name '*.h'); do
        [ "$(folder "$file")" = "$from" ] || continue
        while IFS= read -r header; do
            to=$(folder "$header")
            [ -n "$to" ] || continue
            if [[ " $(allowed "$from") " != *" $to "* ]]; then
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
