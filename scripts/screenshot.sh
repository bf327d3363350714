#!/usr/bin/env bash
# Starts the program on a virtual X display in a scratch directory, saves a picture of its window
# and closes it. Usage: scripts/screenshot.sh OUTPUT.png
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/screenshot.png}")
binary=$(realpath build/ostrevan)
work=$(mktemp -d)
trap 'kill "${app:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 2560x1440x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$work" && exec "$binary") &
app=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --sync --onlyvisible --name '^Ostrevan$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
done
sleep 1
import -window "$window" "$out"
kill "$app"
wait "$app" 2>/dev/null || true
echo "Screenshot of the window: $out"
