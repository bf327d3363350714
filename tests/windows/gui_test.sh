#!/usr/bin/env bash
# The window's tests (the gui tier) as a Windows user's program meets them: built for Windows and
# run under Wine with Qt's windows platform and windowsvista style on a private virtual X display,
# beside the same Qt libraries, plug-ins, qt.conf and Chinese translation as the program's folder.
# Wine passes no QT_ variable to the programs it runs, so nothing chooses another platform.
#
# Usage: gui_test.sh BUILD-DIR FOLDER QT-BIN-DIR [CTEST-ARGUMENTS...]
#   BUILD-DIR   the Windows build tree with the GUI test programs built (target gui_test_programs)
#   FOLDER      the program's folder, as the release gathers it (its ostrevan.exe is not used)
#   QT-BIN-DIR  the cross Qt's libraries, for Qt Test's, which the folder does not ship
# WINEPREFIX, when set, names a Wine prefix to use instead of a new one.
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

build=$(realpath "${1:?build dir}")
folder=$(realpath "${2:?program folder}")
qt_bin=$(realpath "${3:?Qt bin dir}")
shift 3
root=$(realpath "$(dirname "$0")/../..")

# The test programs, in the build tree's top folder, load the libraries beside them and find Qt's
# plug-ins and translation through the folder's qt.conf, which names the folder of the program
# that reads it.
(cd "$folder" && cp -r qt.conf platforms styles translations ./*.dll "$build/")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

export WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEPATH="Z:${qt_bin//\//\\}" # Wine's drive Z: is /
# shellcheck source=../../scripts/xvfb.sh
source "$root/scripts/xvfb.sh"

# Runs ctest with ARGUMENTS on a display and in a Wine prefix of its own (the prefix's Wine server
# keeps which window is in front, so two runs at once each need one).
run_tests() { # NAME PREFIX ARGUMENTS...
    local name=$1
    xvfb_pid=""
    export WINEPREFIX=$2
    shift 2
    mkdir -p "$scratch/$name"
    trap 'wineserver -k 2>/dev/null || true; [ -z "$xvfb_pid" ] || stop_private_xvfb' EXIT
    start_private_xvfb 1920x1080x24 "$scratch/$name" || exit 1
    wineboot -i >/dev/null 2>&1
    wineserver -w
    # The services of the prefix stay up between the test programs.
    wineserver -p
    wineboot >/dev/null 2>&1
    ctest --test-dir "$build" -L gui --output-on-failure "$@"
}

rm -f "$build"/tests/gui_*.txt
failed=""
if [ $# -gt 0 ]; then
    (run_tests one "${WINEPREFIX:-$scratch/wine}" "$@") || failed=1
else
    # Under Wine the tests spend most of their time waiting for the window system: as many runs
    # at once as the machine has cores, each on its own display with its share of the tests,
    # dealt out in turn from ctest's list.
    mapfile -t tests < <(ctest --test-dir "$build" -L gui -N | sed -n 's/^ *Test *#[0-9]*: //p')
    [ ${#tests[@]} -gt 0 ] || { echo "no GUI tests in $build" >&2; exit 1; }
    runs=$(nproc)
    [ "$runs" -le ${#tests[@]} ] || runs=${#tests[@]}
    pids=()
    for ((run = 0; run < runs; ++run)); do
        names=()
        for ((i = run; i < ${#tests[@]}; i += runs)); do names+=("${tests[i]}"); done
        pattern="^($(IFS='|'; echo "${names[*]}"))\$"
        prefix="$scratch/wine-$run"
        [ "$run" -ne 0 ] || prefix=${WINEPREFIX:-$prefix}
        (run_tests "run-$run" "$prefix" -R "$pattern" >"$scratch/run-$run.log" 2>&1) &
        pids+=($!)
    done
    for ((run = 0; run < runs; ++run)); do
        wait "${pids[run]}" || failed=1
        cat "$scratch/run-$run.log"
    done
fi
if [ -n "$failed" ]; then
    # The reports of the test programs that failed, which Wine's missing console kept from ctest.
    { grep -l '^FAIL!' "$build"/tests/gui_*.txt 2>/dev/null || true; } | while read -r report; do
        echo "== $report"
        grep -v '^PASS ' "$report"
    done
    exit 1
fi
