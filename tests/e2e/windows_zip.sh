#!/usr/bin/env bash
# The Windows zip as a player has it: unzipped, and started under Wine from another folder. The
# window opens, Right scrolls the ground, the sound is heard (recorded by OpenAL Soft's wave
# backend), Escape ends it with status 0; without a picture the game refuses in one line and a
# message box, and exits 1. Run by tools/windows/run-tests.sh, which sets up Wine.
#
#   windows_zip.sh ZIP
set -euo pipefail
source "$(dirname "$0")/lib.sh"
zip="$(realpath "$1")"
e2e_begin

# What the zip must hold, and that the exe is a program of the desktop with its icon and version.
unzip -q "$zip" -d "$work/downloads"
game_dir="$(echo "$work"/downloads/trudgemoor-*-windows-x64)"
[[ -d "$game_dir" ]] || fail "the zip holds no trudgemoor-<version>-windows-x64 folder"
for file in trudgemoor.exe OpenAL32.dll README.txt LICENSE.txt res/textures/monster.png \
    res/fonts/quicksand.ttf licences/openal-soft/COPYING licences/openal-soft/SOURCE.txt \
    licences/libsfml/license.md licences/freetype/FTL.TXT licences/quicksand/copyright; do
    [[ -f "$game_dir/$file" && ! -L "$game_dir/$file" ]] || fail "the zip has no file $file"
done
headers="$(x86_64-w64-mingw32-objdump -p "$game_dir/trudgemoor.exe")"
grep -q 'Subsystem.*Windows GUI' <<<"$headers" || fail "trudgemoor.exe would open a console window"
resources="$(wrestool -l "$game_dir/trudgemoor.exe")"
grep -q -- '--type=14' <<<"$resources" || fail "trudgemoor.exe has no icon"
grep -q -- '--type=16' <<<"$resources" || fail "trudgemoor.exe has no version resource"

# start_windows_game DIR FOLDER: the game of DIR started with FOLDER as its working directory.
start_windows_game() {
    (cd "$2" && exec wine "$1/trudgemoor.exe") 2>"$work/stderr" &
    game_pid=$!
}

# wait_windows_window: the id of the game's window (or its message box), once it is mapped. A
# minute: a Wine program's first window waits for Wine's own start on a busy machine.
wait_windows_window() {
    local id
    id="$(timeout 60 xdotool search --sync --onlyvisible --name '^Trudgemoor$' | head -n 1)" ||
        fail "no window titled Trudgemoor within a minute"
    echo "$id"
}

# Wine's services and desktop started on this display before the game's clock runs.
wineboot >/dev/null 2>&1 || true

# Played, with everything OpenAL Soft plays written to a file.
mkdir "$work/elsewhere"
printf '%s\n' '[general]' 'drivers=wave' '[wave]' "file=$(winepath -w "$work/out.wav")" \
    >"$work/alsoft.conf"
ALSOFT_CONF="$(winepath -w "$work/alsoft.conf")" ALSOFT_DRIVERS=wave \
    start_windows_game "$game_dir" "$work/elsewhere"
id="$(wait_windows_window)"
# The window is made at a size of its own and then set to the scene's: wait for that.
for ((i = 0; i < 50; i++)); do
    geometry="$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')"
    [[ "$geometry" == "800x800" ]] && break
    sleep 0.2
done
[[ "$geometry" == "800x800" ]] || fail "window is $geometry, not 800x800, after 10 s"
wait_still "$id" "$work/still.png"
xdotool windowfocus --sync "$id" 2>/dev/null || true
walk_until "$id" "$work/still.png"
changed="$walked"
((changed > 1000)) || fail "the ground did not scroll in a minute of Right ($changed px changed)"
press_escape "$id"
wait_exit 60
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
[[ -s "$work/out.wav" ]] || fail "OpenAL Soft recorded nothing"
peak="$(sox "$work/out.wav" -n stat 2>&1 | sed -n 's/^Maximum amplitude: *//p')"
awk -v p="$peak" 'BEGIN { exit !(p > 0.01) }' || fail "the recording is silent (peak ${peak:-?})"
[[ -n "${TRUDGEMOOR_KEEP_GRABS:-}" ]] && cp "$work/walked.png" "$TRUDGEMOOR_KEEP_GRABS"

# Without a picture: the one line on stderr and in a message box, no game window, status 1. The
# game's own res/ is whole, the one in the folder it is started from lacks the picture: that
# one comes first.
cp -r "$game_dir" "$work/spoiled"
rm "$work/spoiled/res/textures/bag_7.png"
ALSOFT_DRIVERS=null start_windows_game "$game_dir" "$work/spoiled"
box="$(wait_windows_window)"
geometry="$(xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: //p')"
[[ "$geometry" != "800x800" ]] || fail "the game's window opened without its picture"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
wait_exit 60
[[ "$exit_status" == 1 ]] || fail "exit status $exit_status without a picture, not 1"
# Windows writes text with CR LF.
lines="$(tr -d '\r' <"$work/stderr" | grep '^trudgemoor:' || true)"
[[ "$lines" == "trudgemoor: cannot start without res/textures/bag_7.png (missing); restore it \
from the game's own files" ]] || fail "not the one line naming the picture: $lines"
echo "window 800x800, $changed ground pixels changed, sound peak $peak, status 0; without a \
picture one line, a message box and status 1"
