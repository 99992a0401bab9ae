#!/usr/bin/env bash
# The Windows zip as a player has it: unzipped, and started under Wine from another folder. The
# window opens, Right scrolls the ground, the sound is heard (recorded by OpenAL Soft's wave
# backend), Escape ends it with status 0. The exe's manifest and header hold what Windows 10 and
# 11 read; --help from a console prints the usage there; a working folder whose res\ is not
# whole does not hide the exe's own; a spoilt res\, no res\ at all beside the exe, and a file
# dropped on the exe each get one line and a message box in Windows' words. Run by
# tools/windows/run-tests.sh, which sets up Wine.
#
#   windows_zip.sh ZIP
set -euo pipefail
here="$(dirname "$0")"
source "$here/lib.sh"
source "$here/windows_lib.sh"
zip="$(realpath "$1")"
e2e_begin

# What the zip must hold, and that the exe is a program of the desktop with its icon and version.
unzip -q "$zip" -d "$work/downloads"
game_dir="$(echo "$work"/downloads/trudgemoor-*-windows-x64)"
[[ -d "$game_dir" ]] || fail "the zip holds no trudgemoor-<version>-windows-x64 folder"
for file in trudgemoor.exe OpenAL32.dll README.txt LICENSE.txt res/textures/monster.png \
    res/fonts/quicksand.ttf licences/openal-soft/COPYING licences/openal-soft/SOURCE.txt \
    licences/libsfml/license.md licences/freetype/FTL.TXT licences/quicksand/debian-copyright; do
    [[ -f "$game_dir/$file" && ! -L "$game_dir/$file" ]] || fail "the zip has no file $file"
done
exe="$game_dir/trudgemoor.exe"
headers="$(x86_64-w64-mingw32-objdump -p "$exe")"
grep -q 'Subsystem.*Windows GUI' <<<"$headers" || fail "trudgemoor.exe would open a console window"
subsystem="$(sed -n 's/^MajorSubsystemVersion[[:space:]]*//p' <<<"$headers")"
((subsystem >= 6)) || fail "trudgemoor.exe's header claims Windows before Vista (subsystem $subsystem)"
resources="$(wrestool -l "$exe")"
grep -q -- '--type=14' <<<"$resources" || fail "trudgemoor.exe has no icon"
grep -q -- '--type=16' <<<"$resources" || fail "trudgemoor.exe has no version resource"
# The manifest as Windows reads it from the exe.
manifest="$(wrestool -x --raw --type=24 --name=1 "$exe" | tr -s ' \r\n' ' ')"
for entry in '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>' \
    '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
    '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
    'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
    '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>' \
    '<requestedExecutionLevel level="asInvoker"'; do
    grep -qF -- "$entry" <<<"$manifest" || fail "the exe's manifest lacks $entry"
done
grep -q 'Windows 10 or later, 64-bit' "$game_dir/README.txt" || fail "README.txt names no minimum Windows"

# Wine's services and desktop started on this display before the game's clock runs.
wineboot >/dev/null 2>&1 || true

# Played from another folder.
mkdir "$work/elsewhere"
play_windows_game "$exe" "$work/elsewhere"
[[ -n "${TRUDGEMOOR_KEEP_GRABS:-}" ]] && cp "$work/walked.png" "$TRUDGEMOOR_KEEP_GRABS"

# --help typed in a console (cmd on a terminal): the usage is printed there, in Windows' words.
# `script` gives Wine's console a terminal, as a player's cmd window has.
program="$(winepath -w "$exe")"
(cd "$work/elsewhere" && timeout 120 script -qec "wine cmd /c ${program//\\/\\\\} --help" \
    "$work/console.log" </dev/null >/dev/null 2>&1) || true
grep -q 'Usage: trudgemoor \[--help | --version\]' "$work/console.log" ||
    fail "--help in a console printed no usage: $(head -c 300 "$work/console.log")"
grep -qF 'res\ beside trudgemoor.exe' "$work/console.log" ||
    fail "--help in a console does not say where the game's res\\ is"

# A working folder whose res\ lacks a picture: the whole one beside the exe is played.
cp -r "$game_dir/res" "$work/elsewhere/res"
rm "$work/elsewhere/res/textures/bag_7.png"
play_windows_game "$exe" "$work/elsewhere"

# refused NAME STATUS LINE FOLDER [ARGS...]: started from FOLDER, the game writes LINE alone on
# stderr, shows a box (kept as $work/NAME.png) instead of its window, and exits with STATUS.
refused() {
    local name="$1" status="$2" line="$3" folder="$4" lines
    shift 4
    ALSOFT_DRIVERS=null start_windows_game "$exe" "$folder" "$@"
    close_box
    cp "$work/box.png" "$work/$name.png"
    [[ -n "${TRUDGEMOOR_KEEP_GRABS:-}" ]] && cp "$work/box.png" "${TRUDGEMOOR_KEEP_GRABS%.png}-$name.png"
    wait_exit 60
    [[ "$exit_status" == "$status" ]] || fail "$name: exit status $exit_status, not $status"
    # Windows writes text with CR LF.
    lines="$(tr -d '\r' <"$work/stderr" | grep '^trudgemoor:' || true)"
    [[ "$lines" == "$line" ]] || fail "$name: not the one line \"$line\": $lines"
}

# The game's own res\ spoilt: the picture named with Windows' separators.
cp -r "$game_dir" "$work/spoiled"
rm "$work/spoiled/res/textures/bag_7.png"
rm -r "$work/elsewhere/res"
exe="$work/spoiled/trudgemoor.exe"
refused spoiled 1 "trudgemoor: cannot start without res\\textures\\bag_7.png (missing); restore it \
from the game's own files" "$work/elsewhere"

# No res\ beside the exe, started from its own folder as a double-click does.
mkdir "$work/bare"
cp "$game_dir"/*.exe "$game_dir"/*.dll "$work/bare/"
exe="$work/bare/trudgemoor.exe"
refused no_res 1 "trudgemoor: res\\ is missing beside trudgemoor.exe — unzip the game again" \
    "$work/bare"

# A file dropped on the exe: Explorer starts it with the file's path and no standard streams
# (here Wine's for /dev/null): a box, and status 2. Given a stream, the same words go there.
exe="$game_dir/trudgemoor.exe"
dropped="$(winepath -w "$game_dir/README.txt")"
(cd "$work/elsewhere" && exec wine "$exe" "$dropped" </dev/null >/dev/null 2>&1) &
game_pid=$!
close_box
cp "$work/box.png" "$work/dropped.png"
[[ -n "${TRUDGEMOOR_KEEP_GRABS:-}" ]] && cp "$work/box.png" "${TRUDGEMOOR_KEEP_GRABS%.png}-dropped.png"
wait_exit 60
[[ "$exit_status" == 2 ]] || fail "a dropped file: exit status $exit_status, not 2"
start_windows_game "$exe" "$work/elsewhere" "$dropped"
wait_exit 60
lines="$(tr -d '\r' <"$work/stderr")"
[[ "$exit_status" == 2 && "$lines" == "trudgemoor: the game opens no files (\"README.txt\" was \
given); start it without one" ]] || fail "a dropped file, stderr kept: status $exit_status, $lines"
echo "window 800x800, $changed ground pixels changed, sound peak $peak, status 0; manifest and \
header read back; --help in a console; a partial res\\ passed over; spoilt, missing res\\ and a \
dropped file each one line, a box and their status"
