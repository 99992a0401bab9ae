#!/usr/bin/env bash
# The Windows installer as a player runs it, silently (/S), in a Wine prefix of its own that no
# install has touched: the zip's files land in the player's programs folder, a Start-menu
# shortcut points at the installed exe, an uninstaller is listed among the player's Apps; the
# installed game plays (window, Right scrolls, recorded sound, Escape ends it with 0); the silent
# uninstall leaves no file and no registry key behind. Run by tools/windows/run-tests.sh.
#
#   windows_installer.sh SETUP ZIP PREFIX    PREFIX a fresh Wine prefix to copy
set -euo pipefail
here="$(dirname "$0")"
source "$here/lib.sh"
source "$here/windows_lib.sh"
setup="$(realpath "$1")" zip="$(realpath "$2")" fresh="$3"
e2e_begin
export WINEPREFIX="$work/prefix"
# Wine's server ended before the prefix goes.
trap 'wineserver --kill 2>/dev/null || true; wineserver --wait 2>/dev/null || true; cleanup' EXIT
cp -a --reflink=auto "$fresh" "$WINEPREFIX"
wineboot >/dev/null 2>&1 || true
wineserver --wait

user_dir="$WINEPREFIX/drive_c/users/$(id -un)"
installed="$user_dir/AppData/Local/Programs/Trudgemoor"
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Trudgemoor.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Trudgemoor'
# What the prefix holds: its files (Windows' temporary folders left out) and its registry keys.
# Folders are left out too: Wine makes a user's shell folders (the Start menu's) only when a
# program first asks for them, where Windows has them from the start; the installer's own
# folder and the shortcut are checked by name.
prefix_state() {
    wineserver --wait # the registry is written to its files when Wine's server ends
    (cd "$WINEPREFIX" && find drive_c \( -ipath '*/temp' -prune \) -o ! -type d -print |
        LC_ALL=C sort)
    grep -h '^\[' "$WINEPREFIX"/*.reg | sed 's/\] [0-9]*$/]/' | LC_ALL=C sort
}
prefix_state >"$work/before"

wine "$setup" /S
wineserver --wait
[[ -f "$installed/trudgemoor.exe" ]] || fail "nothing installed in the user's programs folder"
# The zip's files, byte for byte, and the uninstaller.
unzip -q "$zip" -d "$work/zip"
diff -r -x uninstall.exe "$work"/zip/trudgemoor-*-windows-x64 "$installed" >"$work/diff" ||
    fail "the installed files are not the zip's: $(head -n 5 "$work/diff")"
[[ -f "$installed/uninstall.exe" ]] || fail "no uninstaller installed"
[[ -f "$shortcut" ]] || fail "no Start-menu shortcut"
link="$(lnkinfo "$shortcut")"
target="$(winepath -w "$installed/trudgemoor.exe")"
field() { sed -n "s/^[[:space:]]*$1[[:space:]]*: //p" <<<"$link"; }
[[ "$(field 'Local path')" == "$target" ]] ||
    fail "the shortcut points at $(field 'Local path'), not the installed $target"
[[ "$(field 'Icon location')" == "$target" ]] ||
    fail "the shortcut's icon is $(field 'Icon location'), not the exe's"
entry="$(wine reg query "$key" 2>/dev/null | tr -d '\r')" || fail "no uninstaller among the user's Apps"
for value in 'DisplayName    REG_SZ    Trudgemoor' "UninstallString    REG_SZ    \"$(winepath -w "$installed")\\uninstall.exe\""; do
    grep -qiF -- "$value" <<<"$entry" || fail "the Apps entry lacks $value: $entry"
done

mkdir "$work/elsewhere"
play_windows_game "$installed/trudgemoor.exe" "$work/elsewhere"
wineserver --wait

# The uninstaller copies itself to the temporary folder and runs from there: Wine's server ends
# when it has.
wine "$installed/uninstall.exe" /S
wineserver --wait
[[ ! -e "$installed" ]] || fail "the uninstall left $(find "$installed" | head -n 3)"
[[ ! -e "$shortcut" ]] || fail "the uninstall left the shortcut"
if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstall left $key"; fi
prefix_state >"$work/after"
diff "$work/before" "$work/after" >"$work/left" ||
    fail "the uninstall left the prefix changed: $(grep '^[<>]' "$work/left" | head -n 5)"
echo "installed per user with a shortcut and an Apps entry; window 800x800, $changed ground \
pixels changed, sound peak $peak, status 0; uninstalled with nothing left behind"
