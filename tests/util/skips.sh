#!/bin/bash
# Runs a Qt Test program and tells ctest when rows of it skipped, which Qt Test's exit code does
# not: the program's failures as they are, then 77 (the test's SKIP_RETURN_CODE) when any row
# skipped. Under CI (CI=true), where every row must run, a skip fails the test instead.
#
# Usage: skips.sh PROGRAM [ARGUMENT...]
set -u

output=$(mktemp) || exit 1
trap 'rm -f "$output"' EXIT
"$@" | tee "$output"
status=${PIPESTATUS[0]}
if ((status != 0)); then
    exit "$status"
fi
skipped=$(sed -n 's/^Totals: .*, \([0-9][0-9]*\) skipped,.*/\1/p' "$output")
if [[ -z $skipped ]]; then
    echo "skips.sh: no totals line from $1" >&2
    exit 1
fi
if ((skipped == 0)); then
    exit 0
fi
if [[ ${CI:-} == true ]]; then
    echo "skips.sh: $skipped rows skipped, and CI runs every row" >&2
    exit 1
fi
echo "skips.sh: $skipped rows skipped: the test reports itself skipped" >&2
exit 77
