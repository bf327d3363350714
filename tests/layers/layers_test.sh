#!/usr/bin/env bash
# The layers' checks, each on a fault it must find and name.
#   layers_test.sh SOURCE_DIR LAYERS
# The layers test (scripts/check-layers.sh) runs on the tree with the build's list of links
# changed one line at a time; the configuration's checks (cmake/layers.cmake) run on a small
# project of three folder libraries, one rule broken at a time.
set -euo pipefail
source_dir=$1
layers=$2
check=$source_dir/scripts/check-layers.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

passed=0
failed=0
# expect NAME STATUS TEXT COMMAND...: the command exits with STATUS and prints TEXT (CMake
# wraps its messages: line breaks and runs of blanks count as one blank).
expect() {
    local name=$1 status=$2 text=$3 output actual=0
    shift 3
    output=$("$@" 2>&1) || actual=$?
    output=$(tr -s ' \n' '  ' <<<"$output")
    if [ "$actual" -ne "$status" ]; then
        echo "FAIL $name: exit status $actual, expected $status"$'\n'"$output" >&2
        failed=$((failed + 1))
    elif [[ $output != *"$text"* ]]; then
        echo "FAIL $name: expected \"$text\" in"$'\n'"$output" >&2
        failed=$((failed + 1))
    else
        echo "PASS $name"
        passed=$((passed + 1))
    fi
}

# A copy of the build's list with one line's uses changed: LINE-FOLDER SED-EXPRESSION.
doctored() {
    sed "/^$1 /$2" "$layers" >"$scratch/$3"
    cmp -s "$layers" "$scratch/$3" && { echo "the change to $1's line changed nothing" >&2; exit 1; }
    echo "$scratch/$3"
}

expect "the build's list passes" 0 "every include points down the layers" "$check" "$layers"
expect "a folder without the link its include needs" 1 \
    "app/mainwindow.cpp includes backup/backup.h: ostrevan_app does not link ostrevan_backup" \
    "$check" "$(doctored app 's/ backup//' no-backup.txt)"
expect "a link that no include uses" 1 \
    "ostrevan_backup links ostrevan_params, but no file of backup/ includes a header of params/" \
    "$check" "$(doctored backup 's/$/ params/' extra-link.txt)"
expect "a link up the layers" 1 \
    "ostrevan_common links ostrevan_app, which is not below it" \
    "$check" "$(doctored common 's/$/ app/' link-up.txt)"
expect "a link to its own folder" 1 \
    "ostrevan_params links ostrevan_params, which is not below it" \
    "$check" "$(doctored params 's/$/ params/' link-self.txt)"
expect "a folder of C++ files that is no library of the list" 1 \
    "panels/ holds C++ files but is no folder library" \
    "$check" "$(doctored panels d no-panels.txt)"
expect "no list of the links" 2 "configure first" "$check" "$scratch/none.txt"

# The small project: low and high are core, top is widgets; FAULT breaks one rule.
project=$scratch/project
mkdir -p "$project/low" "$project/high" "$project/top"
for folder in low high top; do
    echo "int ${folder}Value() { return 1; }" >"$project/$folder/$folder.cpp"
done
echo "int strayValue() { return 2; }" >"$project/low/stray.cpp"
cat >"$project/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(layers_faults CXX)
add_library(Qt6::Widgets INTERFACE IMPORTED)
set(ostrevan_core_folders low high)
set(ostrevan_widgets_folders top)
set(ostrevan_folders low high top)
add_library(ostrevan_low STATIC low/low.cpp)
add_library(ostrevan_high STATIC high/high.cpp)
add_library(ostrevan_top STATIC top/top.cpp)
target_link_libraries(ostrevan_high PRIVATE ostrevan_low)
target_link_libraries(ostrevan_top PUBLIC Qt6::Widgets ostrevan_high PRIVATE ostrevan_low)
if(FAULT STREQUAL "up")
    target_link_libraries(ostrevan_low PRIVATE ostrevan_high)
elseif(FAULT STREQUAL "widgets")
    target_link_libraries(ostrevan_high PRIVATE Qt6::Widgets)
elseif(FAULT STREQUAL "foreign")
    target_sources(ostrevan_high PRIVATE low/stray.cpp)
endif()
include($source_dir/cmake/layers.cmake)
EOF
configure() { cmake -S "$project" -B "$scratch/build-$1" -DFAULT="$1"; }

expect "libraries that keep the rules" 0 "Generating done" configure none
want=$'low ostrevan_low core \nhigh ostrevan_high core low\ntop ostrevan_top widgets low high'
if [ "$(cat "$scratch/build-none/layers.txt" 2>/dev/null)" = "$want" ]; then
    echo "PASS the list of their links, lowest first"
    passed=$((passed + 1))
else
    echo "FAIL the list of their links: expected"$'\n'"$want"$'\n'"got" >&2
    cat "$scratch/build-none/layers.txt" >&2 || true
    failed=$((failed + 1))
fi
# A link up is written down as it is, for the layers test to find.
expect "a link up, written down" 0 "Generating done" configure up
if grep -qx 'low ostrevan_low core high' "$scratch/build-up/layers.txt"; then
    echo "PASS a link up in the list of links"
    passed=$((passed + 1))
else
    echo "FAIL a link up is missing from the list of links:" >&2
    cat "$scratch/build-up/layers.txt" >&2 || true
    failed=$((failed + 1))
fi
expect "a core library that links the widgets" 1 \
    "ostrevan_high is a core library, of QtCore only, but links Qt6::Widgets" configure widgets
expect "a library that holds another folder's file" 1 \
    "ostrevan_high holds $project/low/stray.cpp, which is not in high/" configure foreign

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
