# A virtual X server of the caller's own, for the scripts and tests that start the program
# without a display. Sourced, not run:
# (Not xvfb-run: its -a races other servers for a display number, and it runs one command only.)
#
#   source scripts/xvfb.sh
#   start_private_xvfb 2560x1440x24 "$scratch" || exit 1
#   ...                  # DISPLAY names the display; xvfb_pid is the server's process
#   stop_private_xvfb
#
#   wait_for_window "$app_pid" 120 || exit 1   # the program's window on $DISPLAY: $window
#
# start_private_xvfb SCREEN DIR [SECONDS]: SCREEN as Xvfb's -screen takes it, DIR a folder of the
# caller's own where the display number and the server's log are kept (DIR/xvfb.log), SECONDS how
# long to wait for the server (default 120: a cold start on a busy machine). On failure it says
# why on stderr, with the server's log, and returns 1. Needs Xvfb and xdpyinfo (x11-utils).
#
# Each closes a way in which a test can lose its display on a machine where tests and other
# developers' runs start and end X servers at the same time:
# - the server picks a free display number itself (-displayfd) and is reached only through a
#   socket in the abstract namespace (-nolisten unix), a name the kernel gives to one server at a
#   time and that goes only with it. The socket files in /tmp/.X11-unix are shared ground: a server
#   starting on a number deletes the file it finds there, and a server ending deletes the file of
#   its number, by then perhaps another server's; no lock file guards them, since a server that
#   picks its own number writes none;
# - the server never resets (-noreset). Without it, whenever its last client leaves (and each
#   xdotool, import or xdpyinfo call is a client of its own while the program is not connected:
#   before its window appears, between two runs) the server tears itself down and builds itself
#   again, its keymap compiled anew by xkbcomp into /var/lib/xkb: 30 short clients in a row took
#   7.3 s instead of 1.6 s here, far longer on a loaded machine, and a server that
#   cannot build its keyboard again ends;
# - it counts as started once it has answered a client, not when it has named its number, and a
#   server that ends on the way is reported with its log.

# The process runs and is not a zombie (kill -0 finds zombies too).
process_is_running()
{
    local pid=$1 state=""
    [ -r "/proc/$pid/stat" ] || return 1
    read -r _ _ state _ <"/proc/$pid/stat" || return 1
    [ "$state" != Z ] && [ "$state" != X ]
}

xvfb_failed()
{
    echo "Xvfb: $*" >&2
    if [ -s "$xvfb_dir/xvfb.log" ]; then
        echo "Xvfb's log ($xvfb_dir/xvfb.log):" >&2
        tail -n 20 "$xvfb_dir/xvfb.log" >&2
    fi
    stop_private_xvfb
    return 1
}

start_private_xvfb()
{
    local screen=${1:?screen} seconds=${3:-120} number=""
    xvfb_dir=${2:?folder}
    command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb: not installed" >&2; return 1; }
    command -v xdpyinfo >/dev/null 2>&1 || { echo "xdpyinfo: not installed" >&2; return 1; }
    : >"$xvfb_dir/xvfb-display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -nolisten unix -noreset \
        3>"$xvfb_dir/xvfb-display" >"$xvfb_dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local deadline=$((SECONDS + seconds))
    # The number ends with a newline once written whole.
    while [ -z "$number" ]; do
        process_is_running "$xvfb_pid" || { xvfb_failed "ended before it named its display"; return 1; }
        [ "$SECONDS" -lt "$deadline" ] ||
            { xvfb_failed "named no display within $seconds s"; return 1; }
        if [ "$(tail -c 1 "$xvfb_dir/xvfb-display")" = "" ] && [ -s "$xvfb_dir/xvfb-display" ]; then
            number=$(head -n 1 "$xvfb_dir/xvfb-display")
        else
            sleep 0.1
        fi
    done
    DISPLAY=":$number"
    export DISPLAY
    until xdpyinfo >/dev/null 2>&1; do
        process_is_running "$xvfb_pid" || { xvfb_failed "ended on display $DISPLAY"; return 1; }
        [ "$SECONDS" -lt "$deadline" ] ||
            { xvfb_failed "display $DISPLAY answered no client within $seconds s"; return 1; }
        sleep 0.1
    done
}

# wait_for_window PID SECONDS: waits until a window titled "Ostrevan" is mapped on $DISPLAY and
# sets window to its id (decimal, as xdotool and the window grabber take it). PID is the process
# that runs the program, or - where none can be watched (a program that Wine starts through
# another process): the wait then ends early only when the process ends. Returns 1, saying why on
# stderr, when the process ends first or the time runs out. Needs xwininfo (x11-utils), which
# ./run installs too.
wait_for_window()
{
    local pid=${1:?process or -} seconds=${2:?seconds} id=""
    local deadline=$((SECONDS + seconds))
    window=""
    while [ "$SECONDS" -lt "$deadline" ]; do
        [ "$pid" = - ] || process_is_running "$pid" ||
            { echo "the program ended before it showed its window" >&2; return 1; }
        # Every window of that title, mapped or not; the first one shown is the program's.
        for id in $(xwininfo -root -tree 2>/dev/null |
            sed -n 's/^ *\(0x[0-9a-f]*\) "Ostrevan": .*/\1/p'); do
            if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
                window=$((id))
                return 0
            fi
        done
        sleep 0.1
    done
    echo "no window titled Ostrevan within $seconds s" >&2
    return 1
}

# Says on stderr whether the server still runs, with its log: for a test that lost its display.
describe_private_xvfb()
{
    if [ -z "${xvfb_pid:-}" ]; then
        return 0
    fi
    if process_is_running "$xvfb_pid"; then
        echo "Xvfb $xvfb_pid on $DISPLAY still runs" >&2
    else
        echo "Xvfb $xvfb_pid on $DISPLAY has ended" >&2
    fi
    if [ -s "$xvfb_dir/xvfb.log" ]; then
        tail -n 20 "$xvfb_dir/xvfb.log" >&2
    fi
}

stop_private_xvfb()
{
    if [ -n "${xvfb_pid:-}" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
}
