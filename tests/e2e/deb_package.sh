#!/usr/bin/env bash
# The DEB package, as a player gets it: built by CPack, installed by dpkg into a root of its own
# (Debian's Quicksand standing in there for fonts-quicksand), started from another folder by the
# menu entry's command, straight and through a link, and removed again without a trace. It names
# the runtime packages the game needs, carries the desktop files, the manual page and the
# copyright, opens the window with the game's icon and the menu entry's window class, and Escape
# ends it with status 0.
# Argument: the build folder.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build="$1"
e2e_begin

build_package "$build" "$work/package"

depends="$(dpkg-deb -f "$deb" Depends)"
# The package names alone, one a line, without their version bounds.
names="$(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g')"
for package in libsfml-graphics2.5 libsfml-window2.5 libsfml-audio2.5 libsfml-system2.5 \
    fonts-quicksand libc6 libstdc++6; do
    grep -qFx "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done

root="$work/root"
usr="$root/usr"
quicksand=/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$(dirname "$root$quicksand")"
touch "$root/var/lib/dpkg/status"
ln -s "$quicksand" "$root$quicksand"
# Its other dependencies are this machine's own, so dpkg is told not to look for them there. dpkg
# looks for ldconfig and start-stop-daemon on PATH, which for a user lacks the sbin folders.
export PATH="$PATH:/usr/sbin:/sbin"
dpkg --root="$root" --force-depends --force-not-root -i "$deb" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; fail "dpkg did not install the package"; }
for file in games/trudgemoor lib/games/trudgemoor/trudgemoor; do
    [[ -x "$usr/$file" ]] || fail "no executable $file"
done
for file in share/applications/trudgemoor.desktop share/metainfo/org.example.trudgemoor.metainfo.xml \
    share/icons/hicolor/scalable/apps/trudgemoor.svg share/games/trudgemoor/res/icon.png \
    share/games/trudgemoor/res/textures/background.png share/man/man6/trudgemoor.6.gz \
    share/doc/trudgemoor/copyright share/doc/trudgemoor/changelog.gz; do
    [[ -f "$usr/$file" ]] || fail "no $file"
done
for size in 16 22 24 32 48 64 128 256; do
    png="$usr/share/icons/hicolor/${size}x${size}/apps/trudgemoor.png"
    [[ "$(/usr/bin/identify -format '%wx%h' "$png" 2>/dev/null)" == "${size}x${size}" ]] ||
        fail "no ${size} px icon"
done
# A relative link, so it leads to fonts-quicksand's file in whichever root the package is in.
fonts="$usr/share/games/trudgemoor/res/fonts"
font="$(readlink "$fonts/quicksand.ttf")" || fail "the font is no link"
[[ "$font" != /* && "$(realpath -ms "$fonts/$font")" == "$root$quicksand" ]] ||
    fail "font -> $font"
# The menu entry, the metainfo and the icons agree with one another as installed.
appstreamcli validate-tree --no-net "$root" >"$work/tree.log" 2>&1 ||
    { cat "$work/tree.log" >&2; fail "the installed desktop files do not validate"; }

# The menu entry starts the game by the launcher's full path, which works for root too.
command="$(sed -n 's/^Exec=//p' "$usr/share/applications/trudgemoor.desktop")"
[[ "$command" == /usr/games/trudgemoor ]] || fail "the menu entry runs $command"
mkdir -p "$work/elsewhere" "$work/bin"
ln -s "$root$command" "$work/bin/trudgemoor"
for launcher in "$root$command" "$work/bin/trudgemoor"; do
    start_game "$work/elsewhere" "$launcher"
    id="$(wait_window)"
    xprop -id "$id" -notype _NET_WM_ICON >"$work/icon.txt" 2>&1 || true
    grep -q 'Icon (128 x 128)' "$work/icon.txt" ||
        fail "$launcher: no 128 px window icon: $(head -c 200 "$work/icon.txt")"
    # Docks match the window to the menu entry by its class.
    wm_class="$(sed -n 's/^StartupWMClass=//p' "$usr/share/applications/trudgemoor.desktop")"
    xprop -id "$id" WM_CLASS | grep -q "\"$wm_class\"" ||
        fail "$launcher: window class is not \"$wm_class\": $(xprop -id "$id" WM_CLASS)"
    sleep 1
    kill -0 "$game_pid" 2>/dev/null || fail "$launcher: the game stopped by itself"
    press_escape "$id"
    wait_exit 10
    [[ "$exit_status" == 0 ]] || fail "$launcher: exit status $exit_status after Escape"
done

dpkg --root="$root" --force-depends --force-not-root --purge trudgemoor >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; fail "dpkg did not remove the package"; }
# Nothing of the package is left but the folders that hold the stand-in font.
left=()
while read -r entry; do
    entry="${entry#./}"
    entry="${entry%/}"
    [[ -n "$entry" && "${quicksand#/}" != "$entry/"* ]] || continue
    if [[ -e "$root/$entry" || -L "$root/$entry" ]]; then left+=("$entry"); fi
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t)
((${#left[@]} == 0)) || fail "left after removing the package: ${left[*]}"
echo "$(basename "$deb"): Depends $depends; installed, started by $command from another folder directly and through a link, icon set, Escape gave status 0; removed without a trace"
