#!/usr/bin/env bash
# Proves the Windows installer under Wine, as a user would meet it: installs it silently into a
# fresh Wine prefix on a private virtual X display, reads the desktop shortcut, starts the
# installed program with the shortcut's target in the shortcut's start-in folder, waits for the
# window titled "Ostrevan", takes a picture of it, presses 施肥技术 with the keyboard, compares the
# backup file with the one the Linux build writes for the same keys, closes the window with the
# close message and checks that the program ends with status 0. Then uninstalls.
#
# Usage: wine_test.sh OUT-DIR SOURCE-DIR    (OUT-DIR holds ostrevan-*-win64-setup.exe)
# The Linux build in SOURCE-DIR/build provides the reference program and the close-message helper.
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

out=$(realpath "${1:?out dir}")
root=$(realpath "${2:?source dir}")
setup=$(find "$out" -maxdepth 1 -name 'ostrevan-*-win64-setup.exe' | head -n1)
[ -n "$setup" ] || { echo "no installer in $out" >&2; exit 1; }
readonly title_pattern='^Ostrevan$' backup_name=Ostrevanbackdata.txt

fail() { echo "FAIL: $*" >&2; exit 1; }
seconds_since() { awk -v start="$1" -v now="$(date +%s%N)" 'BEGIN { printf "%.2f", (now - start) / 1e9 }'; }

# The reference: the Linux program and the helper that sends a window manager's close message.
linux_build=$root/build
if [ ! -x "$linux_build/ostrevan" ] || [ ! -x "$linux_build/tests/e2e/e2e_wmdelete" ]; then
    [ -f "$linux_build/CMakeCache.txt" ] || cmake -S "$root" -B "$linux_build" -G Ninja >/dev/null
    cmake --build "$linux_build" --target ostrevan e2e_wmdelete >/dev/null
fi
wmdelete=$linux_build/tests/e2e/e2e_wmdelete

scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
    WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# A home of its own: Wine links the user's Desktop and Documents to these folders.
export HOME=$scratch/home WINEPREFIX=$scratch/home/.wine WINEARCH=win64
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8 LC_ALL=C.UTF-8
mkdir -p "$HOME/Desktop" "$HOME/Documents"

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$scratch/display")

started=$(date +%s%N)
wineboot -i >/dev/null 2>&1
wineserver -w
echo "new Wine prefix: $(seconds_since "$started") s"

started=$(date +%s%N)
wine "$setup" /S /CurrentUser
wineserver -w
echo "silent install: $(seconds_since "$started") s"

registry_value() { # KEY NAME
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
install_dir=$(registry_value 'HKCU\Software\Ostrevan' InstallDir)
[ -n "$install_dir" ] || fail "the installer recorded no folder"
[ -n "$(registry_value 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ostrevan' \
        UninstallString)" ] || fail "no entry in Apps & features"
install_unix=$(winepath -u "$install_dir")
for file in ostrevan.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
            styles/qwindowsvistastyle.dll translations/qtbase_zh_CN.qm qt.conf \
            licenses/LGPL-3.0-only.txt uninstall.exe; do
    [ -f "$install_unix/$file" ] || fail "not installed: $file"
done

desktop_link="$HOME/Desktop/花生轮作高产栽培.lnk"
menu_link="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/花生轮作高产栽培.lnk"
[ -f "$desktop_link" ] || fail "no desktop shortcut"
[ -f "$menu_link" ] || fail "no Start-menu shortcut"
mapfile -t link < <(python3 "$root/tests/windows/lnkinfo.py" "$desktop_link")
target=${link[0]} work_folder=${link[1]}
echo "shortcut: $target, started in $work_folder, icon ${link[2]}"
[ "$target" = "$install_dir\\ostrevan.exe" ] || fail "the shortcut starts $target"
[[ "${link[2]}" == "$install_dir\\ostrevan.exe"* ]] || fail "the shortcut's icon is ${link[2]}"
work_unix=$(winepath -u "$work_folder")
[ -d "$work_unix" ] || fail "the start-in folder $work_folder does not exist"
[ -w "$work_unix" ] || fail "the start-in folder is not writable"
[ ! -e "$work_unix/$backup_name" ] || fail "a backup file exists before the first start"

# Waits for the window with the program's title; prints its id.
find_window() { # SECONDS
    local deadline=$(($(date +%s) + $1)) id
    while [ "$(date +%s)" -lt "$deadline" ]; do
        id=$(xdotool search --onlyvisible --name "$title_pattern" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}

# Focus is in the growth-days entry at start; ten Tabs reach 施肥技术 (the rotation-variety caption
# and entry, then the first seven buttons), and the space bar presses it.
press_fertilising() { # WINDOW
    timeout 10 xdotool windowfocus --sync "$1" || fail "the window takes no focus"
    sleep 0.5
    xdotool key --delay 80 Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
}

wait_for_file() { # PATH SECONDS
    local deadline=$(($(date +%s) + $2))
    while [ "$(date +%s)" -lt "$deadline" ]; do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# The program as installed: the shortcut's target in the shortcut's folder.
started=$(date +%s%N)
(cd "$work_unix" && wine start /wait /d "$work_folder" "$target"; echo $? >"$scratch/exit") &
window=$(find_window 60) || fail "no window titled Ostrevan within 60 s"
echo "window mapped after $(seconds_since "$started") s (Wine, cold)"
sleep 3 # the first frame and the fonts settle
import -window root "$out/wine-window.png"
echo "screenshot: $out/wine-window.png"

press_fertilising "$window"
wait_for_file "$work_unix/$backup_name" 20 || fail "施肥技术 wrote no backup file"
sleep 1
import -window root "$out/wine-fertilising.png"

"$wmdelete" "$window"
for _ in $(seq 150); do [ -s "$scratch/exit" ] && break; sleep 0.1; done
[ -s "$scratch/exit" ] || fail "the program did not end after the close message"
[ "$(cat "$scratch/exit")" = 0 ] || fail "the program ended with status $(cat "$scratch/exit")"
wineserver -w

# The same keys against the Linux build, on the same display.
linux_dir=$scratch/linux
mkdir "$linux_dir" "$scratch/runtime"
chmod 700 "$scratch/runtime"
(cd "$linux_dir" && XDG_RUNTIME_DIR=$scratch/runtime exec "$linux_build/ostrevan") &
linux_pid=$!
linux_window=$(find_window 30) || fail "the Linux build opened no window"
sleep 1
press_fertilising "$linux_window"
wait_for_file "$linux_dir/$backup_name" 20 || fail "the Linux build wrote no backup file"
"$wmdelete" "$linux_window"
wait "$linux_pid" || fail "the Linux build ended with status $?"
cmp "$work_unix/$backup_name" "$linux_dir/$backup_name" \
    || fail "the backup files differ: $(cat "$work_unix/$backup_name") / $(cat "$linux_dir/$backup_name")"
echo "backup file: the same $(stat -c %s "$linux_dir/$backup_name") bytes as the Linux build's"

# A second start, warm: the window and the restored file.
started=$(date +%s%N)
(cd "$work_unix" && wine start /wait /d "$work_folder" "$target"; echo $? >"$scratch/exit2") &
window=$(find_window 60) || fail "no window on the second start"
echo "window mapped after $(seconds_since "$started") s (Wine, second start)"
"$wmdelete" "$window"
for _ in $(seq 150); do [ -s "$scratch/exit2" ] && break; sleep 0.1; done
[ "$(cat "$scratch/exit2" 2>/dev/null)" = 0 ] || fail "the second run did not end cleanly"
wineserver -w

wine "$install_dir\\uninstall.exe" /CurrentUser /S
wineserver -w
sleep 2 # the uninstaller finishes from a copy of itself
[ ! -e "$install_unix/ostrevan.exe" ] || fail "the uninstaller left the program"
[ ! -e "$desktop_link" ] || fail "the uninstaller left the desktop shortcut"
[ -f "$work_unix/$backup_name" ] || fail "the uninstaller removed the user's inputs"
echo "PASS: installed, started from its shortcut, saved like the Linux build, closed, uninstalled"
