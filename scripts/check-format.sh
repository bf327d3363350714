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
# One call for all the files: clang-format names each place that differs as FILE:LINE:COLUMN.
status=0
report=$("$formatter" --dry-run --Werror "${files[@]}" 2>&1) || status=$?
if [ "$status" -ne 0 ]; then
    mapfile -t differing < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
        <<<"$report" | sort -u)
    if [ ${#differing[@]} -eq 0 ]; then
        echo "$report" >&2 # it failed for another reason than a difference
        exit 1
    fi
    printf '%s: not formatted (scripts/check-format.sh --fix)\n' "${differing[@]}" >&2
    echo "${#differing[@]} file(s) differ from .clang-format" >&2
    exit 1
fi
echo "every C++ file matches .clang-format (${#files[@]} files)"
