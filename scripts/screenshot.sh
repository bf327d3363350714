#!/usr/bin/env bash
# Starts the program on a virtual X display in a scratch directory, saves a picture of its window
# and closes it. Usage: scripts/screenshot.sh OUTPUT.png
# Needs Xvfb and xwininfo (x11-utils), which scripts/setup.sh installs, and the build's
# tools/ostrevan_grabwindow.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/screenshot.png}")
binary=$(realpath build/ostrevan)
grab=$(realpath build/tools/ostrevan_grabwindow)
work=$(mktemp -d)
trap 'kill "${app:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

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
    info=$(xwininfo -name Ostrevan 2>/dev/null) || info=""
    if grep -q 'Map State: IsViewable' <<<"$info"; then
        window=$(sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\) .*/\1/p' <<<"$info")
        break
    fi
    sleep 0.1
done
[ -n "$window" ] || { echo "the program showed no window" >&2; exit 1; }
sleep 1 # let the first frames settle
"$grab" "$window" "$out"
kill "$app"
wait "$app" 2>/dev/null || true
echo "Screenshot of the window: $out"
