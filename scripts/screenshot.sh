#!/usr/bin/env bash
# Starts the program on a virtual X display in a scratch directory, saves a picture of its window
# and closes it. Usage: scripts/screenshot.sh OUTPUT.png
# Needs Xvfb and xwininfo (x11-utils), which scripts/setup.sh installs, and the build's
# tools/ostrevan_grabwindow. The build is build/ (./run's), or the one OSTREVAN_BUILD names.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/xvfb.sh
out=$(realpath -m "${1:-build/screenshot.png}")
build=$(realpath -m "${OSTREVAN_BUILD:-build}")
binary=$build/ostrevan
grab=$build/tools/ostrevan_grabwindow
for file in "$binary" "$grab"; do
    [ -x "$file" ] || { echo "no $file: build first (./run builds both)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'kill "${app:-}" 2>/dev/null || true; stop_private_xvfb; rm -rf "$work"' EXIT

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

start_private_xvfb 2560x1440x24 "$work" || exit 1

mkdir "$work/cwd"
(cd "$work/cwd" && exec "$binary") &
app=$!
# A cold start on a busy machine builds the font cache first.
wait_for_window "$app" 120 || exit 1
# The first frames have settled when two pictures in a row are alike. A blinking text cursor can
# keep them from settling; the last picture then stands.
previous=""
for _ in $(seq 20); do
    "$grab" "$window" "$out"
    current=$(md5sum <"$out")
    [ "$current" = "$previous" ] && break
    previous=$current
    sleep 0.2
done
kill "$app"
wait "$app" 2>/dev/null || true
echo "Screenshot of the window: $out"
