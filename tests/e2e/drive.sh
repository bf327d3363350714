#!/usr/bin/env bash
# Drives the real program on a private virtual X display with real X input only (xdotool keys and
# clicks), as a user would, and judges it only by what can be seen from outside: the backup file
# byte for byte, whether the process lives, its exit status. Pictures of the window are kept only
# when a test fails: the window at the failing step and the pictures the run had read its targets
# from, in the screenshot folder, named by test and step.
#
# Usage: drive.sh close|session|hidpi|small|cropbox PROGRAM WMDELETE SCREENSHOT-DIR
#   close    start with no backup file and close with the window's close control
#   session  edit, save, close, restart, restore, pick crops by keyboard and mouse, quit by menu
#   hidpi    at scale factor 2: the layout stays whole (all fourteen buttons seen and working)
#   small    at 640 x 480: the wheel scrolls the panels until the last button is in sight, and a
#            click on it works; Ctrl+Shift+Tab and Ctrl+Tab leave the result area
#   cropbox  the crop box under the wheel, the right button, a failed check, a long press on its
#            arrow and a double-click on its name
# Exits 0 on success, 1 on a failure, 77 when a tool it needs is missing (ctest counts it skipped).
#
# Every wait is for a condition (a window, a picture that changed and settled, a file's bytes, an
# ended process) with a deadline long enough for a machine busy with other builds; a run that
# meets the conditions early goes on at once.
set -Eeuo pipefail
trap 'echo "FAIL [$test_name/${step:-setup}]: line $LINENO: $BASH_COMMAND" >&2; keep_pictures' ERR

test_name=${1:?test name}
program=$(realpath -m "${2:?program}")
wmdelete=${3:-}
shot_dir=${4:?screenshot folder}

source "$(dirname "$0")/../../scripts/xvfb.sh"

readonly backup_name=Ostrevanbackdata.txt
readonly start_seconds=120 # a cold start on a busy machine builds the font cache
readonly step_seconds=60
readonly exit_seconds=60

fail()
{
    local message="$*"
    keep_pictures
    echo "FAIL [$test_name/${step:-setup}]: ${message//$scratch\/pictures/$shot_dir}" >&2
    if [ -s "${scratch:-}/program.log" ]; then
        echo "program output:" >&2
        tail -n 20 "$scratch/program.log" >&2
    fi
    describe_private_xvfb
    exit 1
}

skip()
{
    echo "SKIPPED: $*" >&2
    exit 77
}

check_tools()
{
    local missing=() tool
    for tool in Xvfb xdotool import convert identify cmp md5sum; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    for tool in xdpyinfo; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    [ ${#missing[@]} -eq 0 ] || skip "missing ${missing[*]} (scripts/setup.sh installs them)"
    if [ -z "$wmdelete" ] || [ ! -x "$wmdelete" ]; then
        skip "the close-message helper was not built (X11 development files missing at configure)"
    fi
    [ -x "$program" ] || fail "no program at $program"
}

# ---------------------------------------------------------------- display and process control

scratch=$(mktemp -d)
work=$scratch/work # the program's working directory: starts empty
mkdir -m 700 "$scratch/runtime"
mkdir "$work" "$scratch/pictures"
app=""
window=""
window_size=""

cleanup()
{
    trap - ERR
    if [ -n "$app" ]; then
        kill "$app" 2>/dev/null || true
    fi
    stop_private_xvfb
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

start_display()
{
    start_private_xvfb 2560x1440x24 "$scratch" || fail "no virtual X display"
}

expect_running()
{
    if ! process_is_running "$app"; then
        local status=0
        wait "$app" || status=$?
        app=""
        fail "the program ended unexpectedly with status $status"
    fi
}

start_program()
{
    (cd "$work" && exec "$program") >"$scratch/program.log" 2>&1 &
    app=$!
    if ! wait_for_window "$app" "$start_seconds"; then
        expect_running
        fail "no window titled Ostrevan within $start_seconds s"
    fi
    # No window manager places or focuses the window: it must stand at the origin, and the
    # keyboard focus is given to it directly.
    local geometry
    geometry=$(xdotool getwindowgeometry "$window")
    [[ $geometry == *"Position: 0,0"* ]] || fail "window not at the screen origin: $geometry"
    window_size=$(awk '/Geometry:/ { print $2 }' <<<"$geometry")
    timeout "$step_seconds" xdotool windowfocus --sync "$window" || fail "window takes no focus"
}

# Waits for the program to end by itself and checks its exit status.
expect_exit_status()
{
    local wanted=$1 tries status=0
    for ((tries = 0; tries < exit_seconds * 10; ++tries)); do
        process_is_running "$app" || break
        sleep 0.1
    done
    process_is_running "$app" && fail "the program still runs $exit_seconds s after being closed"
    wait "$app" || status=$?
    app=""
    [ "$status" -eq "$wanted" ] || fail "exit status $status, expected $wanted"
}

# ---------------------------------------------------------------- pictures of the window

shot_index=0
last_picture=""

# The screen where the window stands, so that its pop-ups (the crop list) are in the picture too.
capture() { import -window root -crop "$window_size+0+0" +repage "$1" 2>/dev/null; }

digest() { convert "$1" "${@:2}" rgb:- | md5sum; }

# Takes a picture that the next steps read their targets from, once the window has settled: two
# captures in a row alike. A blinking text cursor can keep it from settling; the last capture
# then stands. It is kept in the scratch folder, and in the screenshot folder only on a failure.
picture()
{
    local name=$1 previous="" current tries
    expect_running
    for ((tries = 0; tries < 20; ++tries)); do
        capture "$scratch/capture.png"
        current=$(digest "$scratch/capture.png")
        [ "$current" = "$previous" ] && break
        previous=$current
        sleep 0.1
    done
    shot_index=$((shot_index + 1))
    last_picture=$(printf '%s/%s-%02d-%s.png' "$scratch/pictures" "$test_name" "$shot_index" \
        "$name")
    cp "$scratch/capture.png" "$last_picture"
}

# Names a point of the run that a picture only served the eye at: a failure after it shows the
# window as it then stands instead.
checkpoint()
{
    expect_running
    shot_index=$((shot_index + 1))
}

# On a failure: the window as it stands, and the pictures read on the way, into the screenshot
# folder.
keep_pictures()
{
    [ -n "${shot_dir:-}" ] && [ -d "${scratch:-}/pictures" ] || return 0
    mkdir -p "$shot_dir"
    cp "$scratch"/pictures/*.png "$shot_dir"/ 2>/dev/null || true
    if [ -n "${window_size:-}" ] && [ -n "${DISPLAY:-}" ]; then
        capture "$(printf '%s/%s-%02d-failed-%s.png' "$shot_dir" "$test_name" \
            "$((shot_index + 1))" "${step:-setup}")" || true
    fi
}

# The result area lies below the buttons; its content changes with every topic and notice, and
# no text cursor blinks there while the focus is in the panels.
result_digest()
{
    capture "$scratch/result.png"
    digest "$scratch/result.png" -crop "$result_region"
}

window_digest()
{
    capture "$scratch/window.png"
    digest "$scratch/window.png"
}

# Waits until what the digest function shows is new and has settled.
wait_change()
{
    local of=$1 before=$2 what=$3 previous="" current
    local deadline=$((SECONDS + step_seconds))
    while [ "$SECONDS" -lt "$deadline" ]; do
        expect_running
        current=$("$of")
        if [ "$current" != "$before" ] && [ "$current" = "$previous" ]; then
            return 0
        fi
        previous=$current
        sleep 0.1
    done
    fail "$what did not change"
}

wait_result_change() { wait_change result_digest "$1" "the result area"; }

# Waits until the result area shows what it showed once before, by its digest then.
wait_result()
{
    local wanted=$1 what=$2
    local deadline=$((SECONDS + step_seconds))
    while [ "$SECONDS" -lt "$deadline" ]; do
        expect_running
        [ "$(result_digest)" = "$wanted" ] && return 0
        sleep 0.1
    done
    fail "the result area does not show $what"
}

# ---------------------------------------------------------------- finding the targets

# The connected blobs of white in a black-and-white picture, after widening every blob so that
# the characters of one caption join: lines "row width height x y", rows counted from 0 at the
# top (blobs whose centres lie within 10 pixels of the one above share a row), left to right.
blobs()
{
    convert "$1" -morphology Dilate Rectangle:11x5 \
        -define connected-components:verbose=true -define connected-components:area-threshold=30 \
        -connected-components 8 null: |
        awk '$NF ~ /255\)$/ { split($2, box, /[x+]/); print box[4] + box[2] / 2, $2 }' |
        tr x+ '  ' |
        sort -g -k1,1 |
        awk 'NR > 1 && $1 - last > 10 { ++row } { last = $1; print row + 0, $2, $3, $4, $5 }' |
        sort -n -k1,1 -k4,4
}

# The button captions of a picture: the only dark-green text.
find_buttons()
{
    convert "$1" -fuzz 12% -fill white +opaque '#006400' -fill black -opaque '#006400' \
        -negate "$scratch/buttons.png"
    mapfile -t button_boxes < <(blobs "$scratch/buttons.png")
}

# Locates the targets on the first picture of a run. The layout follows the fonts; reading it
# from the picture keeps the clicks right where the fonts differ. Buttons are the only dark-green
# text; the menu entries are the topmost black text, the last of them "退出".
locate_targets()
{
    local picture=$1
    find_buttons "$picture"
    [ ${#button_boxes[@]} -eq 14 ] ||
        fail "found ${#button_boxes[@]} button captions instead of 14 (see $picture)"

    convert "$picture" -channel RGB -threshold 35% -separate +channel -evaluate-sequence max \
        -negate "$scratch/dark.png"
    quit_box=$(blobs "$scratch/dark.png" | awk '$1 == 0' | tail -n 1)
    [ -n "$quit_box" ] || fail "found no menu entries (see $picture)"

    local bottom width height
    bottom=$(printf '%s\n' "${button_boxes[@]}" |
        awk '{ b = $5 + $3; if (b > m) m = b } END { print m }')
    read -r width height <<<"$(identify -format '%w %h' "$picture")"
    result_region="$((width - 40))x$((height - bottom - 30))+10+$((bottom + 20))"
}

# Takes the first picture once the window shows all its buttons: on a busy machine a window may
# be painted in several goes, each of which can look settled for a moment.
snapshot_painted()
{
    local deadline=$((SECONDS + step_seconds))
    picture "$1"
    find_buttons "$last_picture"
    while [ ${#button_boxes[@]} -ne 14 ] && [ "$SECONDS" -lt "$deadline" ]; do
        shot_index=$((shot_index - 1))
        sleep 0.2
        picture "$1"
        find_buttons "$last_picture"
    done
}

centre_of() { awk '{ print int($4 + $2 / 2), int($5 + $3 / 2) }' <<<"$1"; }

# Locates the crop's name: the black text nearest below the caption "轮作作物", the third red
# caption of the lowest row of red captions (the planting panel's).
locate_crop_name()
{
    local picture=$1 caption
    convert "$picture" -fuzz 12% -fill white +opaque red -fill black -opaque red -negate \
        "$scratch/red.png"
    caption=$(blobs "$scratch/red.png" |
        awk '{ if ($1 != row) { row = $1; n = 0 } if (++n == 3) third[row] = $0 }
             END { print third[row] }')
    [ -n "$caption" ] || fail "found no caption above the drop-down (see $picture)"
    convert "$picture" -channel RGB -threshold 35% -separate +channel -evaluate-sequence max \
        -negate "$scratch/dark.png"
    crop_name_box=$(blobs "$scratch/dark.png" |
        awk -v caption="$caption" 'BEGIN { split(caption, c, " ") }
            { x = $4 + $2 / 2 }
            x >= c[4] && x <= c[4] + c[2] && $5 > c[5] + c[3] { print; exit }')
    [ -n "$crop_name_box" ] || fail "found no crop name under its caption (see $picture)"
}

# Locates the crop box's arrow: the small grey mark right of the crop's name, in the same row,
# lighter than the text.
locate_crop_arrow()
{
    convert "$1" -channel RGB -threshold 45% -separate +channel -evaluate-sequence max \
        -negate "$scratch/grey.png"
    crop_arrow_box=$(blobs "$scratch/grey.png" |
        awk -v name="$crop_name_box" 'BEGIN { split(name, n, " ") }
            $4 > n[4] + n[2] && $5 < n[5] + n[3] && $5 + $3 > n[5] && $2 < 25 { print; exit }')
    [ -n "$crop_arrow_box" ] || fail "found no arrow beside the crop's name (see $1)"
}

# Locates the items of the open crop list: the black text on the white of the list, which is what
# appeared below the crop's name between the two pictures, as wide as the box. The pointer stands
# on the box in both, so that little else changes; what does (a selection or text cursor that
# went with the focus) has another width. The current crop stands highlighted, its white band
# parting the list's white, and is not among the items.
locate_crop_items()
{
    local before=$1 after=$2 changed left top name_bottom width height list
    name_bottom=$(awk '{ print $5 + $3 }' <<<"$crop_name_box")
    read -r width height <<<"$(identify -format '%w %h' "$after")"
    changed=$(convert "$before" "$after" -crop "${width}x$((height - name_bottom))+0+$name_bottom" \
        +repage -compose difference -composite -threshold 0 -format '%@' info:)
    [ -n "$changed" ] && [ "$changed" != 0x0+0+0 ] || fail "the crop list did not open"
    read -r left top <<<"$(tr x+ '  ' <<<"$changed" | awk '{ print $3, $4 }')"
    top=$((top + name_bottom))
    convert "$after" -crop "${changed%%+*}+$left+$top" +repage "$scratch/changed.png"
    # The white parts of the list: those as wide as the widest white part, and in line with it.
    list=$(convert "$scratch/changed.png" -fuzz 3% -fill black +opaque white -fill white \
        -opaque white -define connected-components:verbose=true -connected-components 4 null: |
        awk '$NF ~ /255\)$/ { split($2, b, /[x+]/); print $4, b[1], b[2], b[3], b[4] }' |
        sort -n -r -k1,1 |
        awk 'NR == 1 { w = $2; x = $4; top = $5; bottom = $5 + $3 }
             NR > 1 && $2 == w && $4 == x {
                 if ($5 < top) top = $5; if ($5 + $3 > bottom) bottom = $5 + $3 }
             END { if (w) print w "x" bottom - top "+" x "+" top }')
    [ -n "$list" ] || fail "the crop list did not open"
    convert "$scratch/changed.png" -crop "$list" +repage -channel RGB -threshold 35% \
        -separate +channel -evaluate-sequence max -negate "$scratch/list.png"
    read -r left top <<<"$(tr x+ '  ' <<<"$list" | awk -v l="$left" -v t="$top" '{ print $3 + l, $4 + t }')"
    mapfile -t crop_items < <(blobs "$scratch/list.png" |
        awk -v left="$left" -v top="$top" '{ $4 += left; $5 += top; print }')
}

# Opens the crop list with the action (a function given the target) and checks that the list
# stands open once the action is over: the five crops besides the current one below its name.
open_crop_list()
{
    local action=$1 target=$2 closed
    point_at "$target"
    picture pointed
    closed=$last_picture
    "$action" "$target"
    picture crop-list-open
    locate_crop_items "$closed" "$last_picture"
    [ ${#crop_items[@]} -eq 5 ] || fail "the crop list is not open: ${#crop_items[@]} items" \
        "where the five crops besides the current one should stand (see $last_picture)"
}

# The place of a crop among the items of the open list, which leaves out the current crop;
# crops count from 0 in the list's order.
item_of() { echo $(($1 < $2 ? $1 : $1 - 1)); }

# A press held on the target well past a double-click (Qt's interval: 400 ms) once it has shown
# its effect, then the release.
long_press()
{
    local before
    before=$(window_digest)
    timeout "$step_seconds" xdotool mousedown 1 || fail "cannot press at $(centre_of "$1")"
    wait_change window_digest "$before" "the window"
    sleep 0.6 # the hold itself, not a wait for the program
    timeout "$step_seconds" xdotool mouseup 1 || fail "cannot release at $(centre_of "$1")"
}

# Two clicks 80 ms apart; the program tells a double-click by the X server's time stamps, however
# late it reads them.
double_click()
{
    timeout "$step_seconds" xdotool click --repeat 2 --delay 80 1 ||
        fail "cannot double-click at $(centre_of "$1")"
}

# A move with --sync waits for the pointer to move, so it is left out where the pointer stands.
point_at()
{
    local x y
    read -r x y <<<"$(centre_of "$1")"
    [[ $(xdotool getmouselocation) == "x:$x y:$y "* ]] && return 0 # the window is at 0,0
    timeout "$step_seconds" xdotool mousemove --window "$window" --sync "$x" "$y" ||
        fail "cannot move the pointer to $x,$y"
}

click_box()
{
    point_at "$1"
    timeout "$step_seconds" xdotool click 1 || fail "cannot click at $(centre_of "$1")"
}

# Buttons count row by row from 0, as they stand in the panel.
click_button() { click_box "${button_boxes[$1]}"; }

keys() { xdotool key --delay 40 "$@"; }

type_text() { xdotool type --delay 40 "$1"; }

# ---------------------------------------------------------------- the backup file

backup=$work/$backup_name

# Waits until the backup file holds exactly the wanted bytes.
expect_backup()
{
    local wanted=$1 tries
    printf '%s' "$wanted" >"$scratch/wanted"
    for ((tries = 0; tries < step_seconds * 10; ++tries)); do
        expect_running
        cmp -s "$scratch/wanted" "$backup" && return 0
        sleep 0.1
    done
    echo "expected: $wanted" >&2
    if [ -e "$backup" ]; then
        echo "found:    $(cat -v "$backup")" >&2
    fi
    fail "the backup file does not hold the expected line"
}

expect_backup_now()
{
    printf '%s' "$1" >"$scratch/wanted"
    cmp "$scratch/wanted" "$backup" >&2 || fail "the backup file changed"
}

expect_empty_work_dir()
{
    local content
    content=$(ls -A "$work")
    [ -z "$content" ] || fail "the working directory is not empty: $content"
}

# The line every save writes, as it stands in the file; only the area, the calcium, the year of
# the sowing date and the crop change in this session.
readonly backup_template='{"\u9762\u79ef": "@AREA@", "\u6709\u6548\u6c2e": "93", '\
'"\u6709\u6548\u78f7": "23", "\u6709\u6548\u94be": "132", "\u4ea4\u6362\u6027\u9499": "@CA@", '\
'"\u6709\u673a\u8d28": "30.42", "pH": "6.0", "\u64ad\u79cd\u65e5\u671f": "@YEAR@-03-01", '\
'"\u82b1\u751f\u54c1\u79cd": "Dunmar 12", "\u8f6e\u4f5c\u4f5c\u7269": "@CROP@", '\
'"\u8f6e\u4f5c\u54c1\u79cd": "Selvane"}'
readonly rice='\u6c34\u7a3b'
readonly sugarcane='\u7518\u8517'
readonly soybean='\u5927\u8c46'
readonly maize='\u7389\u7c73'
readonly sesame='\u829d\u9ebb'

# backup_line AREA CALCIUM CROP: the year is the local calendar's, as the program's.
backup_line()
{
    local line=$backup_template
    line=${line/@AREA@/$1}
    line=${line/@CA@/$2}
    line=${line/@YEAR@/$(date +%Y)}
    line=${line/@CROP@/$3}
    printf '%s' "$line"
}

# ---------------------------------------------------------------- the tests

first_start()
{
    step="start"
    start_program
    snapshot_painted start
    locate_targets "$last_picture"
    expect_empty_work_dir # reading a missing file creates none
}

test_close()
{
    first_start
    step="close-control"
    "$wmdelete" "$window" || fail "the close message could not be sent"
    expect_exit_status 0
    expect_empty_work_dir # nothing is written at exit
}

test_session()
{
    first_start

    # The focus starts in the growth days; backwards lie the drop-down, the variety, the sowing
    # date, pH, organic matter, then calcium; every check passed on the way passes.
    step="edit-calcium-and-area"
    keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab ctrl+a
    type_text 3.5
    keys shift+Tab shift+Tab shift+Tab shift+Tab ctrl+a
    type_text abc
    checkpoint edited

    # A click on a button leaves the focus in the area, so abc is saved unchecked.
    step="fertiliser-button"
    local before
    before=$(result_digest)
    click_button 7
    expect_backup "$(backup_line abc 3.5 "$rice")"
    wait_result_change "$before"
    checkpoint fertiliser-saved

    # Leaving the area runs its check, which empties it and takes the focus back.
    step="leave-area"
    keys Tab
    checkpoint area-left
    before=$(result_digest)
    click_button 1
    expect_backup "$(backup_line "" 3.5 "$rice")"
    wait_result_change "$before"
    checkpoint variety-saved
    local saved
    saved=$(backup_line "" 3.5 "$rice")

    step="close-control"
    "$wmdelete" "$window" || fail "the close message could not be sent"
    expect_exit_status 0
    expect_backup_now "$saved"

    # The restore reads the file at start; a save afterwards writes back what stands in the
    # entries. The file is set aside first, so that only that save can bring it back.
    step="restart"
    start_program
    snapshot_painted restarted
    locate_targets "$last_picture"
    mv "$backup" "$scratch/saved-before"
    before=$(result_digest)
    click_button 7
    expect_backup "$saved"
    wait_result_change "$before"
    checkpoint restored-saved

    # Down five times from 水稻 reaches the sixth crop; each pick shows the notice, none saves.
    step="pick-sugarcane"
    before=$(result_digest)
    keys shift+Tab Down Down Down Down Down
    wait_result_change "$before"
    checkpoint sugarcane-picked
    expect_backup_now "$saved"

    # A save now proves that the pick reached the crop.
    step="sugarcane-saved"
    before=$(result_digest)
    click_button 1
    expect_backup "$(backup_line "" 3.5 "$sugarcane")"
    wait_result_change "$before"
    picture sugarcane-saved

    # A click on the crop's name opens the list, which stays open when the button comes up; a
    # click on 大豆 then picks it as the keyboard does: the notice shows, nothing is saved.
    step="open-crop-list"
    locate_crop_name "$last_picture"
    before=$(result_digest)
    open_crop_list click_box "$crop_name_box"

    step="pick-soybean"
    click_box "${crop_items[3]}"
    wait_result_change "$before"
    checkpoint soybean-picked
    expect_backup_now "$(backup_line "" 3.5 "$sugarcane")"

    step="soybean-saved"
    before=$(result_digest)
    click_button 1
    expect_backup "$(backup_line "" 3.5 "$soybean")"
    wait_result_change "$before"
    checkpoint soybean-saved

    step="quit-menu"
    click_box "$quit_box"
    expect_exit_status 0
    expect_backup_now "$(backup_line "" 3.5 "$soybean")"
}

# Fonts in points and widths in characters scale with the screen: at factor 2 the window is
# twice as large and every button is still there, readable, and acts on a click.
test_hidpi()
{
    export QT_SCALE_FACTOR=2
    first_start
    step="size"
    local geometry
    geometry=$(xdotool getwindowgeometry "$window")
    [[ $geometry == *"Geometry: 2400x1200"* ]] || fail "window not 2400 x 1200: $geometry"
    step="last-button"
    before=$(result_digest)
    click_button 13
    expect_backup "$(backup_line 50 2.0 "$rice")"
    wait_result_change "$before"
    checkpoint stems-and-leaves
    "$wmdelete" "$window" || fail "the close message could not be sent"
    expect_exit_status 0
}

# A window snapped to half of a small screen: 640 x 480. The panels do not fit; the wheel over
# them, turned sideways and down, brings the last button, 茎叶利用, wholly into sight, as large as
# in the full window, and a click on it shows its topic and saves. In the result area, Ctrl+Shift+Tab
# then goes back to that button and Ctrl+Tab on to the first entry, as X sends those keys.
test_small()
{
    first_start
    local full_width full_height
    read -r full_width full_height <<<"$(awk '{ print $2, $3 }' <<<"${button_boxes[13]}")"
    # The menu entries stay in sight at the top; the second is "营养特点", which saves.
    local nutrition_box
    nutrition_box=$(blobs "$scratch/dark.png" | awk '$1 == 0' | sed -n 2p)
    [ -n "$nutrition_box" ] || fail "found no second menu entry (see $last_picture)"

    step="resize"
    timeout "$step_seconds" xdotool windowsize --sync "$window" 640 480 ||
        fail "cannot make the window 640 x 480"
    window_size=640x480
    checkpoint small

    # Over the right end of the panels, where the parts of the last column stand; the drop-down,
    # which the wheel would turn, lies further left.
    step="scroll"
    timeout "$step_seconds" xdotool mousemove --window "$window" --sync 600 60 ||
        fail "cannot move the pointer over the panels"
    local before
    before=$(window_digest)
    timeout "$step_seconds" xdotool click --repeat 12 --delay 40 7 || fail "cannot turn the wheel"
    timeout "$step_seconds" xdotool click --repeat 12 --delay 40 5 || fail "cannot turn the wheel"
    wait_change window_digest "$before" "the window"
    picture scrolled
    find_buttons "$last_picture"
    local last=${button_boxes[${#button_boxes[@]} - 1]}
    local width height
    read -r width height <<<"$(awk '{ print $2, $3 }' <<<"$last")"
    [ "$width" -eq "$full_width" ] && [ "$height" -eq "$full_height" ] ||
        fail "the last button's caption is ${width}x$height, in the full window" \
            "${full_width}x$full_height (see $last_picture)"
    local bottom
    bottom=$(awk '{ print $5 + $3 }' <<<"$last")
    result_region="600x$((480 - bottom - 30))+10+$((bottom + 20))"
    local in_result="0 1 1 300 $((bottom + 40))"

    step="last-button"
    before=$(result_digest)
    click_box "$last"
    expect_backup "$(backup_line 50 2.0 "$rice")"
    wait_result_change "$before"
    checkpoint stems-and-leaves
    local stems
    stems=$(result_digest)

    # From the result area, Ctrl+Shift+Tab goes back to 茎叶利用, which Space presses: its topic
    # replaces the nutrition text. A space typed into the area would show as well, but not as
    # the topic stood before.
    step="ctrl-shift-tab"
    before=$(result_digest)
    click_box "$nutrition_box"
    wait_result_change "$before"
    click_box "$in_result"
    keys ctrl+shift+Tab space
    wait_result "$stems" "the stems and leaves topic"
    checkpoint back-to-last-button

    # Ctrl+Tab goes on to the first entry, which takes what is typed next; the nutrition text
    # saves it.
    step="ctrl-tab"
    click_box "$in_result"
    keys ctrl+Tab
    type_text 12
    before=$(result_digest)
    click_box "$nutrition_box"
    expect_backup "$(backup_line 12 2.0 "$rice")"
    wait_result_change "$before"
    checkpoint on-to-first-entry

    "$wmdelete" "$window" || fail "the close message could not be sent"
    expect_exit_status 0
}

# The crop box as a new user meets it with a real mouse. The crops count from 0 in the list's
# order: 水稻, 玉米, 甘薯, 大豆, 芝麻, 甘蔗.
test_cropbox()
{
    first_start

    # A notch of the wheel over the box, the pointer moved there without a click, picks the next
    # crop; the calcium entry keeps the focus and zz, which its check would empty.
    step="wheel-over-crop"
    keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab ctrl+a
    type_text zz
    locate_crop_name "$last_picture"
    point_at "$crop_name_box"
    local before
    before=$(result_digest)
    timeout "$step_seconds" xdotool click 5 || fail "cannot turn the wheel"
    wait_result_change "$before"
    checkpoint wheel-turned
    expect_empty_work_dir # a pick saves nothing
    type_text 9
    before=$(result_digest)
    click_button 1
    expect_backup "$(backup_line 50 zz9 "$maize")"
    wait_result_change "$before"
    picture wheel-saved

    # A press on the name leaves the calcium entry, whose check fails: the focus goes back there,
    # the list stays closed and the keys go on to the entry.
    step="failed-check"
    locate_crop_name "$last_picture"
    click_box "$crop_name_box"
    type_text 4
    before=$(result_digest)
    click_button 5
    expect_backup "$(backup_line 50 4 "$maize")"
    wait_result_change "$before"
    picture check-failed-saved

    # A right click does nothing; the next left click opens the list and a pick works.
    step="right-click"
    locate_crop_name "$last_picture"
    point_at "$crop_name_box"
    timeout "$step_seconds" xdotool click 3 || fail "cannot right-click"
    open_crop_list click_box "$crop_name_box"
    before=$(result_digest)
    click_box "${crop_items[$(item_of 3 1)]}"
    wait_result_change "$before"
    before=$(result_digest)
    click_button 1
    expect_backup "$(backup_line 50 4 "$soybean")"
    wait_result_change "$before"
    picture soybean-saved

    # A press on the arrow held long leaves the list open when the button comes up.
    step="long-press-on-arrow"
    locate_crop_name "$last_picture"
    locate_crop_arrow "$last_picture"
    open_crop_list long_press "$crop_arrow_box"
    before=$(result_digest)
    click_box "${crop_items[$(item_of 4 3)]}"
    wait_result_change "$before"
    before=$(result_digest)
    click_button 1
    expect_backup "$(backup_line 50 4 "$sesame")"
    wait_result_change "$before"
    picture sesame-saved

    # A double-click on the name opens the list and leaves it open.
    step="double-click-on-name"
    locate_crop_name "$last_picture"
    open_crop_list double_click "$crop_name_box"
    before=$(result_digest)
    click_box "${crop_items[$(item_of 5 4)]}"
    wait_result_change "$before"
    before=$(result_digest)
    click_button 1
    expect_backup "$(backup_line 50 4 "$sugarcane")"
    wait_result_change "$before"
    checkpoint sugarcane-saved

    step="close-control"
    "$wmdelete" "$window" || fail "the close message could not be sent"
    expect_exit_status 0
}

check_tools
mkdir -p "$shot_dir"
rm -f "$shot_dir/$test_name"-*.png
export LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$scratch/runtime
unset WAYLAND_DISPLAY
start_display
case $test_name in
close) test_close ;;
session) test_session ;;
hidpi) test_hidpi ;;
small) test_small ;;
cropbox) test_cropbox ;;
*) fail "unknown test $test_name" ;;
esac
echo "PASS [$test_name]; screenshots: $shot_dir/$test_name-*.png"
