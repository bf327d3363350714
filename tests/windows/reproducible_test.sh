#!/usr/bin/env bash
# The Windows release is the same bytes when built again from the same commit in another folder,
# later, under another umask, time zone and locale: builds the program, its folder and the ZIP a
# second time from a copy of the source tree and compares the ZIP with the first build's byte for
# byte (and, with --installer, the installer too). On a difference it names the files that differ.
#
# Usage: reproducible_test.sh SOURCE-DIR [--installer]
#   SOURCE-DIR holds the first build in build/windows (scripts/windows-release.sh); the second
#   uses the same OSTREVAN_WINDOWS_CACHE and the commit's time that the first used.
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

root=$(realpath "${1:?source dir}")
installer=""
[ "${2:-}" = --installer ] && installer=1
first=$root/build/windows
version=$(sed -n 's/^project(Ostrevan VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
base=ostrevan-$version-win64
files=("$base.zip")
[ -z "$installer" ] || files+=("$base-setup.exe")
for file in "${files[@]}"; do
    [ -f "$first/$file" ] || { echo "no $first/$file: build the release first" >&2; exit 1; }
done
# The build time the first build took (scripts/windows-release.sh keeps it beside the release).
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && [ -f "$first/source-date-epoch" ]; then
    SOURCE_DATE_EPOCH=$(cat "$first/source-date-epoch")
fi
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The source as it stands (the files git tracks), in a folder of another name and depth.
again=$scratch/elsewhere/ostrevan-again
mkdir -p "$again"
(cd "$root" && git ls-files -z | tar --null -T - -cf -) | tar -C "$again" -xf -

started=$SECONDS
mode=--zip
[ -z "$installer" ] || mode=""
(umask 0077 && export TZ=America/St_Johns LANG=C LC_ALL=C &&
    "$again/scripts/windows-release.sh" $mode >"$scratch/build.log" 2>&1) \
    || { tail -n 40 "$scratch/build.log" >&2; exit 1; }
echo "second build, in $again: $((SECONDS - started)) s"

second=$again/build/windows
failed=0
for file in "${files[@]}"; do
    if cmp -s "$first/$file" "$second/$file"; then
        echo "ok: $file is the same $(stat -c %s "$first/$file") bytes, SHA-256 $(sha256sum <"$first/$file" | cut -d' ' -f1)"
        continue
    fi
    failed=1
    echo "FAIL: $file differs between the two builds" >&2
    if [ "${file%.zip}" != "$file" ]; then
        diff <(zipinfo -l "$first/$file" | tail -n +2) <(zipinfo -l "$second/$file" | tail -n +2) >&2 || true
        mkdir -p "$scratch/one" "$scratch/two"
        unzip -q "$first/$file" -d "$scratch/one"
        unzip -q "$second/$file" -d "$scratch/two"
        diff -rq "$scratch/one" "$scratch/two" >&2 || true
    fi
done
[ "$failed" -eq 0 ] || exit 1
echo "PASS: the release is reproducible"
