#!/usr/bin/env bash
# What ./run does without a display: scripts/screenshot.sh finds the program and the picture tool
# where the build puts them, starts the program on a virtual display and saves a picture of its
# window, at the size it opens at on a large screen.
#   screenshot_test.sh SOURCE_DIR BUILD_DIR
# Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail
source_dir=$1
build_dir=$2
for tool in Xvfb xwininfo identify; do
    command -v "$tool" >/dev/null 2>&1 ||
        { echo "SKIPPED: missing $tool (scripts/setup.sh installs it)" >&2; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

OSTREVAN_BUILD=$build_dir "$source_dir/scripts/screenshot.sh" "$scratch/window.png"
size=$(identify -format '%wx%h' "$scratch/window.png")
if [ "$size" != 1200x600 ]; then
    echo "FAIL: the window's picture is $size, expected 1200x600" >&2
    exit 1
fi
echo "the window's picture is 1200x600"
