#!/usr/bin/env bash
# Proves the Windows installer under Wine, as a user would meet it: installs it silently into a
# fresh Wine prefix on a private virtual X display, reads the desktop shortcut, starts the
# installed program with the shortcut's target in the shortcut's start-in folder, waits for the
# window titled "Ostrevan", takes a picture of it, presses 施肥技术 with the keyboard, compares the
# backup file with the one the Linux build writes for the same keys, closes the window with the
# close message and checks that the program ends with status 0. Starts the desktop shortcut itself
# with the inputs' folder deleted and with Documents moved, and at 120, 144 and 192 dpi. Then
# uninstalls.
#
# Usage: wine_test.sh OUT-DIR SOURCE-DIR    (OUT-DIR holds ostrevan-*-win64-setup.exe)
# The Linux build in SOURCE-DIR/build provides the reference program and the close-message helper.
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

out=$(realpath "${1:?out dir}")
root=$(realpath "${2:?source dir}")
setup=$(find "$out" -maxdepth 1 -name 'ostrevan-*-win64-setup.exe' | head -n1)
[ -n "$setup" ] || { echo "no installer in $out" >&2; exit 1; }
readonly backup_name=Ostrevanbackdata.txt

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

# shellcheck source=../../scripts/xvfb.sh
source "$root/scripts/xvfb.sh"
start_private_xvfb 1920x1080x24 "$scratch" || exit 1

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
# The shortcut starts the program in its installation folder, which is there as long as the
# shortcut works; the program then keeps the inputs in Documents\Ostrevan.
[ "$work_folder" = "$install_dir" ] || fail "the shortcut starts the program in $work_folder"
documents_folder() {
    winepath -u "$(registry_value 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' Personal)"
}
inputs_unix=$(documents_folder)/Ostrevan
[ ! -e "$inputs_unix/$backup_name" ] || fail "a backup file exists before the first start"

# Waits for the window with the program's title; prints its id.
find_window() { # SECONDS
    wait_for_window - "$1" 2>/dev/null && echo "$window"
}

# Waits until the window is drawn and has stopped changing: a picture of it, taken every 0.2 s,
# that was seen before and has more than a few colours (a window mapped but not yet painted is one
# colour; text drawn with its edges smoothed is many). The text cursor blinks, so its two
# pictures alternate: a picture seen before, not only the one just before, counts.
settle() { # WINDOW SECONDS
    local deadline=$((SECONDS + $2)) seen=" " current
    while [ "$SECONDS" -lt "$deadline" ]; do
        if ! import -window "$1" "$scratch/settle.ppm" 2>/dev/null; then
            sleep 0.2
            continue
        fi
        current=$(md5sum <"$scratch/settle.ppm" | cut -d' ' -f1)
        if [[ $seen == *" $current "* ]] &&
            [ "$(identify -format '%k' "$scratch/settle.ppm")" -gt 16 ]; then
            return 0
        fi
        seen+="$current "
        sleep 0.2
    done
    fail "the window's picture did not settle within $2 s"
}

# 施肥技术 is a button, on no menu: the keyboard reaches it by Tab from the growth-days entry,
# which has the focus at start, through the rotation variety's caption and entry and then the
# buttons in the order of the topic table (advice/topics.cpp), read here by name.
fertilising_tabs=$(sed -n 's/^ *{Topic::[^,]*, u"\([^"]*\)"_s, Button,.*/\1/p' \
    "$root/advice/topics.cpp" | grep -nx '施肥技术' | cut -d: -f1)
[ -n "$fertilising_tabs" ] || fail "no button 施肥技术 in the topic table"
fertilising_tabs=$((fertilising_tabs + 2))
press_fertilising() { # WINDOW
    timeout 10 xdotool windowfocus --sync "$1" || fail "the window takes no focus"
    # The window activated draws the text cursor in the focused entry.
    settle "$1" 30
    local keys=()
    for ((i = 0; i < fertilising_tabs; ++i)); do keys+=(Tab); done
    xdotool key --delay 80 "${keys[@]}" space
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
(cd "$install_unix" && wine start /wait /d "$work_folder" "$target"; echo $? >"$scratch/exit") &
window=$(find_window 60) || fail "no window titled Ostrevan within 60 s"
echo "window mapped after $(seconds_since "$started") s (Wine, cold)"
settle "$window" 60
import -window root "$out/wine-window.png"
echo "screenshot: $out/wine-window.png"

press_fertilising "$window"
wait_for_file "$inputs_unix/$backup_name" 20 || fail "施肥技术 wrote no backup file"
settle "$window" 30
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
settle "$linux_window" 30
press_fertilising "$linux_window"
wait_for_file "$linux_dir/$backup_name" 20 || fail "the Linux build wrote no backup file"
"$wmdelete" "$linux_window"
wait "$linux_pid" || fail "the Linux build ended with status $?"
cmp "$inputs_unix/$backup_name" "$linux_dir/$backup_name" \
    || fail "the backup files differ: $(cat "$inputs_unix/$backup_name") / $(cat "$linux_dir/$backup_name")"
echo "backup file: the same $(stat -c %s "$linux_dir/$backup_name") bytes as the Linux build's"

# A second start, warm: the window and the restored file.
started=$(date +%s%N)
(cd "$install_unix" && wine start /wait /d "$work_folder" "$target"; echo $? >"$scratch/exit2") &
window=$(find_window 60) || fail "no window on the second start"
echo "window mapped after $(seconds_since "$started") s (Wine, second start)"
"$wmdelete" "$window"
for _ in $(seq 150); do [ -s "$scratch/exit2" ] && break; sleep 0.1; done
[ "$(cat "$scratch/exit2" 2>/dev/null)" = 0 ] || fail "the second run did not end cleanly"
wineserver -w

# The shortcut itself, as the desktop opens it, when the folder of the inputs is gone and when
# Documents has moved (as OneDrive's folder backup moves it): the program starts, and its inputs
# are kept in Documents\Ostrevan, wherever that is now.
modified() { stat -c %y "$1" 2>/dev/null || echo none; }
start_from_shortcut() { # WHAT
    local before deadline
    before=$(modified "$inputs_unix/$backup_name")
    (wine start /unix "$desktop_link" >/dev/null 2>"$scratch/start-errors" || true) &
    window=$(find_window 60) || fail "$1: no window from the shortcut: $(cat "$scratch/start-errors")"
    press_fertilising "$window"
    deadline=$(($(date +%s) + 20))
    while [ "$(modified "$inputs_unix/$backup_name")" = "$before" ]; do
        [ "$(date +%s)" -lt "$deadline" ] || fail "$1: 施肥技术 saved nothing in $inputs_unix"
        sleep 0.1
    done
    "$wmdelete" "$window"
    wineserver -w
    echo "$1: started from the shortcut, inputs kept in $inputs_unix"
}

rm -rf "$inputs_unix"
start_from_shortcut "Documents\Ostrevan deleted"

# Documents moved into the OneDrive folder, with its content, and the known folder's path changed.
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer'
old_documents=$(documents_folder)
moved=$HOME/OneDrive/Documents
mkdir -p "$moved"
mv "$old_documents/Ostrevan" "$moved/"
moved_windows=$(winepath -w "$moved")
wine reg add "$shell_folders\User Shell Folders" /v Personal /t REG_EXPAND_SZ /d "$moved_windows" /f >/dev/null
wine reg add "$shell_folders\Shell Folders" /v Personal /t REG_SZ /d "$moved_windows" /f >/dev/null
wineserver -w
# A value only this file holds, so that the next save shows it was read from the new place.
sed -i 's/^{"\\u9762\\u79ef": "[^"]*"/{"\\u9762\\u79ef": "77"/' "$moved/Ostrevan/$backup_name"
grep -q '^{"\\u9762\\u79ef": "77"' "$moved/Ostrevan/$backup_name" || fail "the area was not changed"
inputs_unix=$moved/Ostrevan
[ "$(documents_folder)" = "$moved" ] || fail "Documents is not at its new place: $(documents_folder)"
start_from_shortcut "Documents moved"
grep -q '^{"\\u9762\\u79ef": "77"' "$inputs_unix/$backup_name" \
    || fail "Documents moved: the inputs were not read from the new place: $(cat "$inputs_unix/$backup_name")"
[ ! -e "$old_documents/Ostrevan" ] || fail "Documents moved: a folder was made at the old place"

# Display scaling as Windows laptops have it (125 %, 150 %, 200 %): Windows' dots per inch in the
# registry, a picture of the window each time in OUT-DIR/wine-dpi-<dpi>.png. The window keeps its
# 1200 x 600 in scaled pixels; at 150 % (1800 x 900) it fits a 1920 x 1080 screen.
for dpi in 120 144 192; do
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
    wineserver -k 2>/dev/null || true
    wineserver -w
    (wine start /unix "$desktop_link" >/dev/null 2>&1 || true) &
    window=$(find_window 60) || fail "$dpi dpi: no window"
    settle "$window" 60
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root "$out/wine-dpi-$dpi.png"
    want_width=$((1200 * dpi / 96)) want_height=$((600 * dpi / 96))
    echo "$dpi dpi: window ${WIDTH}x$HEIGHT at $X,$Y (1200x600 scaled: ${want_width}x$want_height), picture $out/wine-dpi-$dpi.png"
    # At 200 % 1200 x 600 (2400 x 1200) is larger than this screen, as on a real 1920 x 1080 one:
    # the window opens smaller, inside the screen (tests/gui/tst_opening.cpp holds it to that).
    # Its picture is taken, its size not held to here.
    if [ "$dpi" -le 144 ]; then
        [ "$WIDTH" -eq "$want_width" ] && [ "$HEIGHT" -eq "$want_height" ] \
            || fail "$dpi dpi: the window is ${WIDTH}x$HEIGHT, not ${want_width}x$want_height"
        [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1920 ] && [ $((Y + HEIGHT)) -le 1080 ] \
            || fail "$dpi dpi: the window does not fit the 1920 x 1080 screen"
    fi
    "$wmdelete" "$window"
    wineserver -w
done
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true

wine "$install_dir\\uninstall.exe" /CurrentUser /S
wineserver -w
# The uninstaller finishes from a copy of itself, which may outlive the Wine server's wait.
for _ in $(seq 300); do [ -e "$install_unix/ostrevan.exe" ] || break; sleep 0.1; done
[ ! -e "$install_unix/ostrevan.exe" ] || fail "the uninstaller left the program"
[ ! -e "$desktop_link" ] || fail "the uninstaller left the desktop shortcut"
[ -f "$inputs_unix/$backup_name" ] || fail "the uninstaller removed the user's inputs"
echo "PASS: installed, started from its shortcut, saved like the Linux build, closed, uninstalled"
