#!/usr/bin/env bash
# The Windows save and the move aside under Wine, where the system gets in the way: another
# process holding the backup file open without sharing its deletion (as a virus scanner, the search
# indexer or a cloud-sync client does) for a moment or for longer than the save waits, a folder
# that takes no new file, a read-only file and a link at the name. Each row runs the helper
# program win_save.exe once in a folder of its own and looks at the exit status and at what the
# folder holds afterwards.
#
# What Wine cannot show: it makes no reparse points (a link made with CreateSymbolicLinkW is not
# there afterwards, and a Unix symbolic link looks like a plain file to the program), so the link
# row only checks that the file a Unix link names is left alone; and it keeps no access control
# lists, so the folder that takes no new file is a Unix folder without write permission.
#
# Usage: save_test.sh BUILD-DIR QT-BIN-DIR   (BUILD-DIR holds win_save.exe)
# WINEPREFIX, when set, names a Wine prefix to use instead of a new one.
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

build=$(realpath "${1:?build dir}")
qt_bin=$(realpath "${2:?Qt bin dir}")
helper=$build/win_save.exe
[ -f "$helper" ] || { echo "no $helper" >&2; exit 1; }
readonly name=Ostrevanbackdata.txt

scratch=$(mktemp -d)
cleanup() {
    chmod -R u+w "$scratch" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$scratch" || true
}
trap cleanup EXIT

search=""
for dir in "$qt_bin" /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib; do
    search+="Z:${dir//\//\\};" # Wine's drive Z: is /
done
export WINEPREFIX=${WINEPREFIX:-$scratch/wine} WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH=$search

# Root passes every permission check; without CAP_DAC_OVERRIDE the folder and file modes count
# for it too. The Wine server starts under the same rule.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --bounding-set=-dac_override,-dac_read_search --inh-caps=-dac_override,-dac_read_search)
fi
"${as_user[@]}" wineboot -i >/dev/null 2>&1
"${as_user[@]}" wineserver -w

failures=0
# ROW-NAME SETUP EXPECTED-STATUS EXPECTED-LISTING HELPER-ARGUMENTS...
# SETUP prepares the row's folder (the current directory); the listing is `ls -AF` on one line,
# with each regular file's content after a colon.
row() {
    local title=$1 setup=$2 want_status=$3 want_listing=$4 status=0 listing
    shift 4
    local dir=$scratch/rows/$title
    mkdir -p "$dir"
    (cd "$dir" && eval "$setup")
    (cd "$dir" && "${as_user[@]}" wine "$helper" "$@" >"$scratch/output" 2>&1) || status=$?
    chmod u+w "$dir"
    listing=$(cd "$dir" && for entry in $(LC_ALL=C ls -A); do
                  if [ -L "$entry" ]; then printf '%s@ ' "$entry"
                  else printf '%s:%s ' "$entry" "$(cat "$entry")"; fi
              done)
    if [ "$status" -ne "$want_status" ] || [ "$listing" != "$want_listing" ]; then
        echo "FAIL: $title: status $status, folder: $listing" >&2
        echo "      expected status $want_status, folder: $want_listing" >&2
        sed 's/^/      /' "$scratch/output" >&2
        failures=$((failures + 1))
    else
        echo "ok: $title"
    fi
}

row "held open for 300 ms: saved once let go" \
    "printf old >$name" 0 "$name:new " save "$name" new 300
row "held open longer than the save waits: refused, old file whole, nothing left" \
    "printf old >$name" 1 "$name:old " save "$name" new 4000
row "folder that takes no new file: written in place" \
    "printf 'old and longer' >$name; chmod a-w ." 0 "$name:new " save "$name" new
row "folder that takes no new file, file with a second name: refused, both names unchanged" \
    "printf old >$name; ln $name copy; chmod a-w ." 1 "$name:old copy:old " \
    save "$name" new
row "read-only file: refused" \
    "printf old >$name; chmod a-w $name" 1 "$name:old " save "$name" new
row "link at the name: the file it names is left alone" \
    "printf old >elsewhere; ln -s elsewhere $name" 0 "$name:new elsewhere:old " save "$name" new
row "unreadable file held open for 300 ms: kept aside once let go" \
    "printf 'not a record' >$name" 0 "$name.unreadable-1:not a record " keep-aside . 300

[ "$failures" -eq 0 ] || { echo "FAIL: $failures of the save checks" >&2; exit 1; }
echo "PASS: the Windows save under Wine"
