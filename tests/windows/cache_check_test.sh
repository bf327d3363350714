#!/usr/bin/env bash
# Which cached cross Qt scripts/windows-release.sh takes: one built as the script builds it (with
# its record, or without one from before records existed), and none other; and under CI=true it
# fails at once, naming the way out, where it would otherwise build Qt for an hour. The caches
# here are stand-ins (a marker and a record, no Qt): only the script's decision is looked at.
#
# Usage: cache_check_test.sh SOURCE-DIR
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

root=$(realpath "${1:?source dir}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A copy of the script and of the toolchain file, so that a row can change either.
tree() { # NAME
    mkdir -p "$scratch/$1/scripts" "$scratch/$1/cmake"
    cp "$root/scripts/windows-release.sh" "$scratch/$1/scripts/"
    cp "$root/cmake/mingw-w64-x86_64.cmake" "$scratch/$1/cmake/"
    echo "$scratch/$1"
}
stand_in_cache() { # NAME [RECORD-FILE]
    local prefix=$scratch/caches/$1/qt-6.4.2-mingw64
    mkdir -p "$prefix"
    touch "$prefix/.complete"
    [ -z "${2:-}" ] || cp "$2" "$prefix/ostrevan-qt-record.txt"
    echo "${prefix%/*}"
}
# Runs MODE of the script in TREE with CACHE; prints its output, answers its status.
run() { # TREE CACHE MODE
    OSTREVAN_WINDOWS_CACHE=$2 CI=true timeout 60 "$1/scripts/windows-release.sh" "$3" \
        >"$scratch/output" 2>&1
}
expect() { # accepted|refused WHAT TREE CACHE [TEXT...]
    local want=$1 what=$2 tree=$3 cache=$4 status=0 text
    shift 4
    run "$tree" "$cache" --check-cache || status=$?
    if [ "$want" = accepted ] && [ "$status" -ne 0 ]; then
        fail "$what: refused: $(cat "$scratch/output")"
    elif [ "$want" = refused ] && [ "$status" -eq 0 ]; then
        fail "$what: accepted"
    fi
    for text in "$@"; do
        grep -qF -- "$text" "$scratch/output" || fail "$what: no \"$text\" in: $(cat "$scratch/output")"
    done
    echo "ok: $what"
}

same=$(tree same)
expect accepted "a cache without a record, made with this script's options" \
    "$same" "$(stand_in_cache unrecorded)"

# The record this script writes, taken from a cache it accepts; then changed line by line.
record=$scratch/record
sed -n '/^qt_version=/p;/^toolchain=/p;/^qt_options=(/,/^)/p;/^qt_record() {/,/^}/p' \
    "$same/scripts/windows-release.sh" >"$scratch/record.sh"
(root=$same; source "$scratch/record.sh"; qt_record) >"$record"
grep -q '^option -DFEATURE_opengl=OFF$' "$record" || fail "no options in the record: $(cat "$record")"
expect accepted "a cache with the same record" "$same" "$(stand_in_cache recorded "$record")"

sed 's/^option -DFEATURE_opengl=OFF$/option -DFEATURE_opengl=ON/' "$record" >"$scratch/other-option"
expect refused "a cache built with another option" "$same" \
    "$(stand_in_cache other-option "$scratch/other-option")" \
    "-DFEATURE_opengl=ON" "--qt-only"
sed 's/^qt .*/qt 6.5.3/' "$record" >"$scratch/other-qt"
expect refused "a cache of another Qt version" "$same" \
    "$(stand_in_cache other-qt "$scratch/other-qt")" "qt 6.5.3" "--qt-only"
sed 's/^compiler .*/compiler 13-posix/' "$record" >"$scratch/other-compiler"
expect refused "a cache built by another compiler" "$same" \
    "$(stand_in_cache other-compiler "$scratch/other-compiler")" "compiler 13-posix"

changed=$(tree changed-option)
sed -i 's/-DFEATURE_gif=OFF/-DFEATURE_gif=ON/' "$changed/scripts/windows-release.sh"
expect refused "a cache without a record, the script's options changed since" \
    "$changed" "$(stand_in_cache unrecorded-2)" "no record" "--qt-only"
expect refused "a recorded cache, the script's options changed since" \
    "$changed" "$(stand_in_cache recorded-2 "$record")" "-DFEATURE_gif=ON"

toolchain=$(tree changed-toolchain)
echo 'set(CMAKE_CXX_FLAGS_INIT "-O3")' >>"$toolchain/cmake/mingw-w64-x86_64.cmake"
expect refused "a cache without a record, the toolchain file changed since" \
    "$toolchain" "$(stand_in_cache unrecorded-3)" "no record"

# CI with no cross Qt at all: an error within seconds, not a Qt build.
status=0
run "$same" "$scratch/empty" --qt-only || status=$?
[ "$status" -ne 0 ] || fail "CI built or found a cross Qt in an empty cache"
grep -qF "CI does not build one" "$scratch/output" || fail "no reason given: $(cat "$scratch/output")"
[ ! -e "$scratch/empty/src" ] || fail "CI began to fetch Qt's source"
echo "ok: CI without a cross Qt fails at once"
echo "PASS: the cache check"
