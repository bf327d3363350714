#!/usr/bin/env bash
# Builds the Debian package of a build tree, checks what it holds and what it depends on, unpacks
# it into a temporary root with dpkg -x and starts the installed program there on a private
# virtual X display: its window must appear, and the program must end cleanly when the window is
# closed, having written nothing.
#
# Usage: install_test.sh BUILD-DIR [CLOSE-HELPER]
#   CLOSE-HELPER sends a window the close message of a window manager's close button (WINDOW-ID
#   as its argument); without it the program is ended with SIGTERM.
# Exits 0 on success, 1 on a failure, 77 when a tool it needs is missing (ctest counts it skipped).
set -Eeuo pipefail
source "$(dirname "$0")/../../scripts/xvfb.sh"

build=$(realpath "${1:?build directory}")
close_helper=${2:-}
readonly app_id=org.example.ostrevan
readonly window_seconds=120 # a cold start on a busy machine builds the font cache first

fail() {
    echo "FAIL: $*" >&2
    for log in cpack program xvfb; do
        if [ -s "${scratch:-}/$log.log" ]; then
            echo "--- $log output:" >&2
            tail -n 30 "$scratch/$log.log" >&2
        fi
    done
    exit 1
}

skip() {
    echo "SKIPPED: $*" >&2
    exit 77
}

for tool in cpack dpkg-deb dpkg-shlibdeps Xvfb xdpyinfo xdotool appstreamcli; do
    command -v "$tool" >/dev/null 2>&1 || skip "missing $tool (scripts/setup.sh installs it)"
done
[ -f "$build/CPackConfig.cmake" ] || fail "no CPackConfig.cmake in $build"

scratch=$(mktemp -d)
app=""
cleanup() {
    [ -z "$app" ] || kill -KILL "$app" 2>/dev/null || true
    stop_private_xvfb
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

build_package() {
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
        fail "cpack failed"
    local debs=("$scratch"/out/*.deb)
    if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
        fail "expected one .deb, found: ${debs[*]}"
    fi
    deb=${debs[0]}
    echo "built $(basename "$deb") ($(stat -c %s "$deb") bytes)"
}

# The shared libraries come from shlibdeps; the fonts are named by hand.
check_dependencies() {
    local depends names
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    names=$(tr ',|' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
    for package in fonts-noto-cjk libqt6widgets6 libqt6core6 libc6 libstdc++6; do
        grep -qxF "$package" <<<"$names" || fail "$package missing from Depends"
    done
}

check_files() {
    root=$scratch/root
    dpkg -x "$deb" "$root"
    local files=(usr/bin/ostrevan "usr/share/applications/$app_id.desktop"
                 "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
                 "usr/share/metainfo/$app_id.metainfo.xml"
                 usr/share/ostrevan/fonts/ostrevan-{song,hei}-{regular,bold}.otf
                 usr/share/ostrevan/fonts/LICENSE-OFL.txt)
    for file in "${files[@]}"; do
        [ -f "$root/$file" ] || fail "$file not in the package"
    done
    [ -x "$root/usr/bin/ostrevan" ] || fail "usr/bin/ostrevan is not executable"
    local desktop=$root/usr/share/applications/$app_id.desktop
    grep -qx "Exec=ostrevan" "$desktop" || fail "the desktop entry does not start ostrevan"
    grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry does not name the icon"
    grep -qx "Name\[zh_CN\]=.*" "$desktop" || fail "the desktop entry has no Chinese name"
    appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
        fail "appstreamcli rejects the metainfo"
    if command -v desktop-file-validate >/dev/null 2>&1; then
        desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
    fi
}

start_display() {
    start_private_xvfb 1280x800x24 "$scratch" || fail "no virtual X display"
}

start_program() {
    mkdir -p "$scratch/work" && mkdir -m 700 "$scratch/runtime"
    (cd "$scratch/work" && exec env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
        XDG_RUNTIME_DIR="$scratch/runtime" "$root/usr/bin/ostrevan") >"$scratch/program.log" 2>&1 &
    app=$!
    wait_for_window "$app" "$window_seconds" || fail "the installed program showed no window"
    echo "window $window appeared"
    # The window's texts are drawn in the program's own faces, found beside the installed binary.
    grep -q "$root/usr/share/ostrevan/fonts/ostrevan-song-bold.otf" "/proc/$app/maps" ||
        fail "the installed program does not draw with its own faces"
}

close_program() {
    local status=0
    if [ -n "$close_helper" ] && [ -x "$close_helper" ]; then
        "$close_helper" "$window" || fail "the close message could not be sent"
        local deadline=$((SECONDS + 60))
        while process_is_running "$app" && [ "$SECONDS" -lt "$deadline" ]; do
            sleep 0.2
        done
        process_is_running "$app" && fail "the program did not end when its window was closed"
        wait "$app" || status=$?
        [ "$status" -eq 0 ] || fail "the program ended with status $status after the close"
    else
        kill -TERM "$app"
        wait "$app" || true
    fi
    app=""
    [ -z "$(ls -A "$scratch/work")" ] || fail "the program wrote at exit: $(ls -A "$scratch/work")"
}

build_package
check_dependencies
check_files
start_display
start_program
close_program
echo "package_install: passed"
