#!/usr/bin/env bash
# Fails when a folder's library links a folder at or above its own, when a file of the program
# includes a header of a folder that its own folder's library does not link, or when a folder's
# library links a folder that none of its files includes. The links alone cannot tell the second:
# a header whose code is inline, or a declaration used without a call, links anyway.
#
#   scripts/check-layers.sh [LAYERS]           checks the tree (the layers test of ./test)
#   scripts/check-layers.sh --table [LAYERS]   prints the folders, their layers and what each uses
#
# LAYERS is the build tree's layers.txt (build/layers.txt when not given), which CMake writes from
# the libraries' links (cmake/layers.cmake): the links are the one list of what a folder may use,
# and the order of its lines the folders' order. A core library that links Qt's widgets and a
# file in another folder's library already stop the configuration there.
#
# Tests, benchmarks, fuzz targets and tools may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

table_only=false
if [ "${1:-}" = --table ]; then
    table_only=true
    shift
fi
layers=${1:-build/layers.txt}
[ -r "$layers" ] || {
    echo "$layers: no list of the folders' links; configure first (./run, or cmake -S . -B build)" >&2
    exit 2
}

folders=()
declare -A library kind uses
while read -r name lib layer rest; do
    [ -n "$name" ] || continue
    folders+=("$name")
    library[$name]=$lib
    kind[$name]=$layer
    uses[$name]=$rest
done <"$layers"
[ ${#folders[@]} -gt 0 ] || { echo "$layers lists no folder" >&2; exit 2; }

if $table_only; then
    printf '%-9s %-16s %-8s %s\n' folder library layer 'uses (links and includes)'
    for name in "${folders[@]}"; do
        printf '%-9s %-16s %-8s %s\n' "$name/" "${library[$name]}" "${kind[$name]}" "${uses[$name]:--}"
    done
    exit 0
fi

# The folders that are no part of the program.
free_folders=" tests bench fuzz tools "
# What git tracks, and new files it does not ignore.
files() { git ls-files --cached --others --exclude-standard "$@"; }

failures=0
fail() {
    echo "$1" >&2
    failures=$((failures + 1))
}

# Every folder of C++ files is a library of the list, or free: a folder that CMake does not know
# would go unchecked.
for top in $(files '*.cpp' '*.h' | sed -n 's|^\([^/]*\)/.*|\1|p' | sort -u); do
    [[ $free_folders == *" $top "* || -v "library[$top]" ]] ||
        fail "$top/ holds C++ files but is no folder library of $layers: declare ostrevan_$top in $top/CMakeLists.txt and add it to ostrevan_folders (CMakeLists.txt)"
done

# The folders depend on each other one way: each links only folders listed before it.
below=" "
for from in "${folders[@]}"; do
    for to in ${uses[$from]}; do
        [[ $below == *" $to "* ]] ||
            fail "${library[$from]} links ${library[$to]:-ostrevan_$to}, which is not below it: the folders depend on each other one way, in the order of ostrevan_folders (CMakeLists.txt)"
    done
    below+="$from "
done

for from in "${folders[@]}"; do
    declare -A included=()
    for file in $(files "$from/*.cpp" "$from/*.h"); do
        while IFS= read -r header; do
            [[ $header == */* ]] || continue
            to=${header%%/*}
            [ "$to" != "$from" ] || continue
            if [[ " ${uses[$from]} " == *" $to "* ]]; then
                included[$to]=1
            elif [ -n "${library[$to]:-}" ]; then
                fail "$file includes $header: ${library[$from]} does not link ${library[$to]} ($from/ may not use $to/)"
            fi
        done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
    done
    for to in ${uses[$from]}; do
        [ -n "${included[$to]:-}" ] ||
            fail "${library[$from]} links ${library[$to]}, but no file of $from/ includes a header of $to/: drop the link"
    done
    unset included
done
if [ "$failures" -gt 0 ]; then
    echo "$failures fault(s) in the layers" >&2
    exit 1
fi
echo "every include points down the layers, along a link (${#folders[@]} folder libraries)"
