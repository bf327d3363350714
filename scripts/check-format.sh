#!/usr/bin/env bash
# Fails when a C++ file that git tracks does not match the project's .clang-format. The version
# is pinned, since clang-format's versions lay out the same file differently: the one that
# scripts/setup.sh --tests installs (Debian 12's clang-format-14).
#
#   scripts/check-format.sh         lists the files that differ, exits 1 if there are any
#   scripts/check-format.sh --fix   formats them in place
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=clang-format-14
command -v "$formatter" >/dev/null 2>&1 ||
    { echo "$formatter is not installed: scripts/setup.sh --tests installs it" >&2; exit 1; }

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
    "$formatter" -i "${files[@]}"
    exit 0
fi
differing=0
for file in "${files[@]}"; do
    if ! "$formatter" --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "$file: not formatted (scripts/check-format.sh --fix)" >&2
        differing=$((differing + 1))
    fi
done
if [ "$differing" -gt 0 ]; then
    echo "$differing file(s) differ from .clang-format" >&2
    exit 1
fi
echo "every C++ file matches .clang-format (${#files[@]} files)"
