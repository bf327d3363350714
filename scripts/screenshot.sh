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

# Xvfb picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 2560x1440x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

(cd "$work" && exec "$binary") &
app=$!
window=""
for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^Ostrevan$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the program showed no window" >&2; exit 1; }
sleep 1 # let the first frames settle
import -window "$window" "$out"
kill "$app"
wait "$app" 2>/dev/null || true
echo "Screenshot of the window: $out"
