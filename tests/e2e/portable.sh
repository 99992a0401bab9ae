#!/usr/bin/env bash
# The portable Linux build as players on other systems have it. First what the tarball holds:
# the launcher, the binary, the menu entry (valid) and icon, the licences, a notice beside every
# library. Then, unpacked by an ordinary user in minimal roots of several Debian releases (the C
# library, X11, OpenGL with Mesa, and nothing of the game's libraries) and played there on this
# machine's virtual display, in each: every library the game resolves is its own or one of the
# few the system gives; started from another folder it opens its window and draws the scene the
# Debian 12 build draws, Right scrolls the ground, the sound is recorded by the bundled OpenAL
# Soft's wave backend and is not silent, and Escape ends it with status 0; without a picture it
# names it in one line and exits 1. Then the menu entry, and a second pack from another build
# folder, byte for byte the first. Run by tools/portable.sh --test, which makes the roots.
#
#   portable.sh TARBALL REFERENCE_GAME ROOT...
set -euo pipefail
source "$(dirname "$0")/lib.sh"
tarball="$(realpath "$1")" reference="$(realpath "$2")"
shift 2
repo="$(cd "$(dirname "$0")/../.." && pwd)"
in_root="$repo/tools/portable/in-root.sh"
name="$(basename "$tarball" .tar.gz)"
e2e_begin
chmod 755 "$work"
# As a player has it: downloaded, then unpacked in each root.
mkdir "$work/downloads"
cp "$tarball" "$work/downloads/"
download="$work/downloads/$name.tar.gz"

# What the folder must hold besides what playing it shows, and a notice beside every library in
# lib/ (the table names the notice's folder by the library's name).
listing="$(tar -tvzf "$download")"
for file in trudgemoor trudgemoor.x86_64 README LICENSE trudgemoor.desktop trudgemoor.png \
    res/fonts/quicksand.ttf licences/SOURCES.txt licences/libsfml/license.md \
    licences/quicksand/copyright licences/openal-soft/SOURCE.txt; do
    grep -qE "^-[^ ]+ .* $name/$file\$" <<<"$listing" || fail "the tarball has no file $file"
done
while read -r library; do
    case "${library#lib}" in
    FLAC*) notice=flac ;; jpeg*) notice=libjpeg-turbo ;; openal*) notice=openal-soft ;;
    opus* | freetype*) notice="${library#lib}" notice="${notice%%.so*}" ;;
    vorbis*) notice=libvorbis ;; webp*) notice=libwebp ;; z.*) notice=zlib ;;
    *) notice="${library%%.so*}" ;;
    esac
    grep -q " $name/licences/$notice/." <<<"$listing" || fail "lib/$library comes without a notice"
done < <(sed -n "s|.* $name/lib/\(.\+\)\$|\1|p" <<<"$listing")
mkdir "$work/unpacked"
tar -xzf "$download" -C "$work/unpacked" "$name/trudgemoor.desktop"
desktop-file-validate "$work/unpacked/$name/trudgemoor.desktop" ||
    fail "the folder's trudgemoor.desktop is not a valid desktop entry"

# What the system may give the game: the C library, X11 and what it brings, and OpenGL through
# libglvnd. Anything else must come from the folder's own lib/.
system='^(linux-vdso|ld-linux-x86-64|libc|libm|libmvec|libdl|libpthread|librt|libX11|libX11-xcb|libxcb|'
system+='libXau|libXdmcp|libbsd|libmd|libXext|libXrandr|libXrender|libXcursor|libXfixes|libGL|'
system+='libGLX|libOpenGL|libGLdispatch)\.so'

# as_player ROOT HOME COMMAND...: COMMAND as the user nobody inside ROOT, on this display.
# start_player ROOT HOME COMMAND... starts it as the game, its pid the game's own (every step
# into the root replaces the one before), its stderr kept.
as_player() {
    local root="$1" home="$2"
    shift 2
    local environment=(--env "DISPLAY=$DISPLAY" --env "HOME=$home"
        --env "ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}")
    [[ -z "${ALSOFT_CONF:-}" ]] || environment+=(--env "ALSOFT_CONF=$ALSOFT_CONF")
    [[ -z "${LP_NUM_THREADS:-}" ]] || environment+=(--env "LP_NUM_THREADS=$LP_NUM_THREADS")
    local run=(bash "$in_root" "$root" --user --bind "$work:$work" "${environment[@]}" -- "$@")
    if [[ -n "${replacing:-}" ]]; then exec "${run[@]}"; else "${run[@]}"; fi
}
start_player() {
    replacing=1 as_player "$@" 2>"$work/stderr" &
    game_pid=$!
}

# wait_drawn ID FILE: the window at the scene's size, grabbed into FILE once the scene is drawn.
wait_drawn() {
    local geometry i
    for ((i = 0; i < 300; i++)); do
        geometry="$(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p')"
        [[ "$geometry" == "${window_width}x$window_height" ]] && break
        sleep 0.2
    done
    [[ "$geometry" == "${window_width}x$window_height" ]] ||
        fail "window is $geometry, not ${window_width}x$window_height, after a minute"
    grab_until "$1" "$2" "l > 0.3"
}

# The Debian 12 build's opening frame, to hold the others against beside the player, who drops
# into the scene as it opens; the wisp may have moved a little.
beside_player="$((scene_side - 200))x$((scene_side - 16))+200+0"
# It reads the tarball's own res/.
mkdir "$work/reference"
tar -xzf "$download" -C "$work/reference"
start_game "$work/reference/$name" "$reference"
id="$(wait_window)"
wait_drawn "$id" "$work/reference/opening.png"
press_escape "$id"
wait_exit 60

results=()
for root in "$@"; do
    release="$(cut -d. -f1 "$root/etc/debian_version")"
    [[ "$release" =~ ^[0-9]+$ ]] || release="$(sed -n 's/^VERSION_CODENAME=//p' "$root/etc/os-release")"
    home="$work/home-$release"
    mkdir -p "$home/elsewhere"
    chown -R 65534:65534 "$home"
    as_player "$root" "$home" tar -xzf "$download" -C "$home" ||
        fail "Debian $release: the tarball did not unpack as an ordinary user"
    game_dir="$home/$name"

    # Every library the binary and its own libraries resolve there, and which of them the
    # system gave.
    given=()
    listing="$(as_player "$root" "$home" sh -c "ldd '$game_dir/trudgemoor.x86_64' '$game_dir'/lib/*")" ||
        fail "Debian $release: ldd failed: $listing"
    while read -r library arrow path _; do
        [[ "$library" == */* || "$library" == *: ]] && continue # a file's own heading
        [[ "$arrow" == "=>" ]] || path="$library"
        [[ "$path" != "not" ]] || fail "Debian $release: $library is not found"
        [[ "$path" == "$game_dir/lib/"* ]] && continue
        [[ "$(basename "$path")" =~ $system ]] ||
            fail "Debian $release: $library comes from the system ($path), not from the folder"
        given+=("${library%%.so*}")
    done <<<"$listing"
    given="$(printf '%s\n' "${given[@]}" | sort -u | paste -sd ' ')"

    # Played from another folder, with everything OpenAL Soft plays written to a file.
    printf '%s\n' '[general]' 'drivers=wave' '[wave]' "file=$home/out.wav" >"$home/alsoft.conf"
    ALSOFT_DRIVERS=wave ALSOFT_CONF="$home/alsoft.conf" \
        start_player "$root" "$home" sh -c "cd '$home/elsewhere' && exec '$game_dir/trudgemoor'"
    id="$(wait_window)"
    wait_drawn "$id" "$home/opening.png"
    differs="$(pixels_changed "$work/reference/opening.png" "$home/opening.png" "$beside_player")"
    [[ "$differs" =~ ^[0-9]+$ ]] || fail "Debian $release: cannot compare the grabs: $differs"
    ((differs < scene_side * scene_side / 100)) ||
        fail "Debian $release: the opening frame differs from the Debian 12 build's in $differs px"
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    held_key Right
    for ((i = 0; i < 300; i++)); do
        shot "$id" "$home/walked.png"
        walked="$(pixels_changed "$home/opening.png" "$home/walked.png" "$ground_band")"
        [[ "$walked" =~ ^[0-9]+$ ]] && ((walked > 1000)) && break
        sleep 0.2
    done
    let_go
    [[ "$walked" =~ ^[0-9]+$ ]] && ((walked > 1000)) ||
        fail "Debian $release: the ground did not scroll in a minute ($walked px changed)"
    press_escape "$id"
    wait_exit 60
    [[ "$exit_status" == 0 ]] || fail "Debian $release: exit status $exit_status after Escape"
    [[ -s "$home/out.wav" ]] || fail "Debian $release: OpenAL Soft recorded nothing"
    peak="$(sox "$home/out.wav" -n stat 2>&1 | sed -n 's/^Maximum amplitude: *//p')"
    awk -v p="$peak" 'BEGIN { exit !(p > 0.01) }' ||
        fail "Debian $release: the recording is silent (peak ${peak:-?})"

    # Without a picture: one line naming it, status 1.
    as_player "$root" "$home" sh -c "cp -r '$game_dir' '$home/spoiled' &&
        rm '$home/spoiled/res/textures/bag_7.png'"
    start_player "$root" "$home" sh -c "cd '$home/elsewhere' && exec '$home/spoiled/trudgemoor'"
    wait_exit 60
    [[ "$exit_status" == 1 ]] || fail "Debian $release: exit status $exit_status without a picture"
    lines="$(grep '^trudgemoor:' "$work/stderr" || true)"
    [[ "$lines" == "trudgemoor: cannot start without res/textures/bag_7.png (missing); restore \
it from the game's own files" ]] || fail "Debian $release: not the one line naming the picture: $lines"
    results+=("Debian $release: $differs px off the Debian 12 frame, $walked ground px scrolled, \
peak $peak; from the system: $given")
done

# The menu entry, for the player who unpacked it, naming the folder where it lies.
as_player "$root" "$home" "$game_dir/trudgemoor" --install-menu-entry >/dev/null
entry="$home/.local/share/applications/trudgemoor.desktop"
grep -qx "Exec=\"$game_dir/trudgemoor\"" "$entry" || fail "the menu entry runs $(grep Exec= "$entry")"
grep -qx "Icon=$game_dir/trudgemoor.png" "$entry" || fail "the menu entry shows $(grep Icon= "$entry")"
desktop-file-validate "$entry" || fail "the menu entry is not a valid desktop entry"

# The same commit packs to the same bytes, from another build folder.
TRUDGEMOOR_PORTABLE_BUILD="$work/again" bash "$repo/tools/portable.sh" >"$work/again.log" 2>&1 ||
    { tail -20 "$work/again.log" >&2; fail "the second pack failed"; }
cmp "$tarball" "$work/again/$name.tar.gz" || fail "two packs of the same commit differ"
printf '%s\n' "${results[@]}" "the menu entry, and two packs byte-identical"
