#!/usr/bin/env bash
# The DEB package, as a player gets it: built by CPack, unpacked with dpkg -x into a root of its
# own, and started by its launcher from another folder, straight and through a link. It names
# the runtime packages the game needs, carries the desktop files, opens the window with the
# game's icon and the menu entry's window class, and Escape ends it with status 0.
# Argument: the build folder.
source "$(dirname "$0")/lib.sh"

build="$game"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack did not build the package"; }
debs=("$work/package"/*.deb)
((${#debs[@]} == 1)) && [[ -f "${debs[0]}" ]] || fail "not one package: ${debs[*]}"
deb="${debs[0]}"

depends="$(dpkg-deb -f "$deb" Depends)"
# The package names alone, one a line, without their version bounds.
names="$(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g')"
for package in libsfml-graphics2.5 libsfml-window2.5 libsfml-audio2.5 libsfml-system2.5 \
    fonts-quicksand libc6 libstdc++6; do
    grep -qFx "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root"
usr="$root/usr"
for file in bin/trudgemoor lib/trudgemoor/trudgemoor; do
    [[ -x "$usr/$file" ]] || fail "no executable $file"
done
for file in share/applications/trudgemoor.desktop share/metainfo/org.example.trudgemoor.metainfo.xml \
    share/icons/hicolor/scalable/apps/trudgemoor.svg share/trudgemoor/res/icon.png \
    share/trudgemoor/res/textures/background.png; do
    [[ -f "$usr/$file" ]] || fail "no $file"
done
for size in 16 22 24 32 48 64 128 256; do
    png="$usr/share/icons/hicolor/${size}x${size}/apps/trudgemoor.png"
    [[ "$(/usr/bin/identify -format '%wx%h' "$png" 2>/dev/null)" == "${size}x${size}" ]] ||
        fail "no ${size} px icon"
done
font="$(readlink "$usr/share/trudgemoor/res/fonts/quicksand.ttf")" || fail "the font is no link"
[[ "$font" == /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf ]] || fail "font -> $font"
# The menu entry, the metainfo and the icons agree with one another as installed.
appstreamcli validate-tree --no-net "$root" >"$work/tree.log" 2>&1 ||
    { cat "$work/tree.log" >&2; fail "the installed desktop files do not validate"; }

mkdir -p "$work/elsewhere" "$work/bin"
ln -s "$usr/bin/trudgemoor" "$work/bin/trudgemoor"
for launcher in "$usr/bin/trudgemoor" "$work/bin/trudgemoor"; do
    game="$launcher"
    start_game "$work/elsewhere"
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
echo "$(basename "$deb"): Depends $depends; started from another folder directly and through a link, icon set, Escape gave status 0"
