# Functions shared by the end-to-end scripts; sourcing this file only defines them. A script
# calls e2e_begin with the program it runs, which gives it a work folder and an X server
# of its own, both gone when it exits, so scripts can run side by side. Every wait is bounded.
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/headless.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/scene.sh" # the scene's and window's sizes
# Regions of a grab of the window as it opens: the scene but its last 16 rows, and the ground's
# band along its bottom.
scene_region="${scene_side}x$((scene_side - 16))+0+0"
ground_band="${scene_side}x100+0+$((scene_side - 100))"
game=""
work=""
game_pid=""

# e2e_begin [GAME]: the work folder $work and an X server on $DISPLAY, cleaned up at exit; GAME,
# if given, is the program start_game runs.
e2e_begin() {
    [[ -z "${1:-}" ]] || game="$(realpath "$1")"
    work="$(mktemp -d)"
    trap cleanup EXIT
    start_virtual_display 2>"$work/xvfb.log" || fail "no X server could be started"
}

cleanup() {
    if [[ -n "$other_pid" ]]; then kill "$other_pid" 2>/dev/null || true; fi
    let_go_key
    if [[ -n "$game_pid" ]] && kill -0 "$game_pid" 2>/dev/null; then
        kill -9 "$game_pid" 2>/dev/null || true
    fi
    stop_virtual_display
    rm -rf "$work"
}

fail() {
    echo "FAIL: $*" >&2
    [[ -f "$work/stderr" ]] && sed 's/^/  game: /' "$work/stderr" >&2
    if [[ -n "$virtual_display_pid" ]] && ! kill -0 "$virtual_display_pid" 2>/dev/null; then
        echo "  the X server on $DISPLAY has stopped" >&2
    fi
    [[ -s "$work/xvfb.log" ]] && sed 's/^/  Xvfb: /' "$work/xvfb.log" >&2
    exit 1
}

# build_package BUILD_DIR OUT_DIR: the DEB package CPack makes of that build, into OUT_DIR; sets
# deb to its path.
deb=""
build_package() {
    cpack -G DEB --config "$1/CPackConfig.cmake" -B "$2" >"$2.log" 2>&1 ||
        { cat "$2.log" >&2; fail "cpack did not build the package"; }
    local debs=("$2"/*.deb)
    ((${#debs[@]} == 1)) && [[ -f "${debs[0]}" ]] || fail "not one package: ${debs[*]}"
    deb="${debs[0]}"
}

# open_other_window GEOMETRY: a second window (an xmessage) to take the focus from the game's;
# sets `other` to its id, left empty if none shows within 10 s. It goes at exit.
other=""
other_pid=""
open_other_window() {
    xmessage -geometry "$1" "elsewhere" 2>/dev/null &
    other_pid=$!
    local i
    for ((i = 0; i < 100 && ${#other} == 0; i++)); do
        other="$(xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -n 1 || true)"
        sleep 0.1
    done
}

# start_game DIR [PROGRAM]: the game (or PROGRAM) with DIR as its working directory, its stderr
# kept.
start_game() {
    local program="${2:-$game}"
    (cd "$1" && exec "$program") 2>"$work/stderr" &
    game_pid=$!
}

# wait_window: the id of the game's window, once it is mapped.
wait_window() {
    local id
    id="$(timeout 20 xdotool search --sync --onlyvisible --name '^Trudgemoor$' | head -n 1)" ||
        fail "no window titled Trudgemoor"
    echo "$id"
}

# wait_exit SECONDS: sets exit_status to the game's, or fails if it still runs by then.
exit_status=""
wait_exit() {
    local limit=$(($1 * 10))
    for ((i = 0; i < limit; i++)); do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            exit_status=0
            wait "$game_pid" || exit_status=$?
            game_pid=""
            return
        fi
        sleep 0.1
    done
    fail "still running after $1 s"
}

# press_escape ID: Escape as a real key press in the focused window.
press_escape() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key Escape
}

# shot ID FILE: a screenshot of the game's window.
shot() { import -window "$1" "$2"; }

# dark_share FILE GEOMETRY: the share of pixels in that region darker than a fifth of white.
dark_share() {
    /usr/bin/convert "$1" -crop "$2" +repage -colorspace Gray -threshold 20% \
        -format '%[fx:1-mean]' info:
}

# The sanitizer options, as the tests get them, for a script run by hand too.
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/sanitize/options.sh"

# release_keys: lets go of every key the scripts press, in case one stayed down: a key left held
# in the X server was seen to end the next run at once.
release_keys() { xdotool keyup Left Right z x Escape 2>/dev/null || true; }

# pixels_changed A B [GEOMETRY]: how many pixels differ between two grabs, in that region if
# given (the whole grab otherwise).
pixels_changed() {
    local crop=()
    [[ -z "${3:-}" ]] || crop=(-crop "$3" +repage)
    /usr/bin/convert "$1" "${crop[@]}" "$work/changed-a.png"
    /usr/bin/convert "$2" "${crop[@]}" "$work/changed-b.png"
    /usr/bin/compare -metric AE "$work/changed-a.png" "$work/changed-b.png" null: 2>&1 || true
}

# lightness FILE GEOMETRY: the mean grey of that region, from 0 to 1.
lightness() {
    /usr/bin/convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:
}

# hold_key KEY SECONDS: KEY held down that long, and let go. Held by one xdotool command: a key
# that one xdotool presses and another lets go reads up once the first exits, while the server
# goes on repeating it.
hold_key() { xdotool keydown "$1" sleep "$2" keyup "$1"; }

# hold_key_down KEY: KEY held down, by one xdotool command in the background, until let_go_key,
# for a script that looks at the game meanwhile; more than one may be held. Let go at exit.
key_holders=()
held_keys=()
hold_key_down() {
    xdotool keydown "$1" sleep 600 keyup "$1" &
    key_holders+=($!)
    held_keys+=("$1")
}
# let_go_key: every key hold_key_down holds let go.
let_go_key() {
    ((${#key_holders[@]})) || return 0
    kill "${key_holders[@]}" 2>/dev/null || true
    wait "${key_holders[@]}" 2>/dev/null || true
    xdotool keyup "${held_keys[@]}" 2>/dev/null || true
    key_holders=() held_keys=()
}

# grab_until ID FILE TEST [GEOMETRY]: grabs the window ID (or "root") into FILE until the mean
# grey `l` of the grab (or of that region of it) passes the awk TEST (e.g. "l < 0.4"), for at
# most a minute: a busy machine (a sanitizer build beside three busy processes a core took over
# 10 s for its first frame) may take a while to show what a key did. Fails after that.
grab_until() {
    local i l
    for ((i = 0; i < 300; i++)); do
        shot "$1" "$2"
        l="$(lightness "$2" "${4:-$scene_region}")"
        [[ "$l" =~ ^[0-9.e-]+$ ]] && awk -v l="$l" "BEGIN { exit !($3) }" && return
        sleep 0.2
    done
    fail "the window's lightness is $l, not $3, after a minute"
}

# walks_after_p ID PLAYING: P goes on from a pause (the scene as light as PLAYING again) and
# holding Right then scrolls the ground; sets `walked` to the ground pixels that changed.
walks_after_p() {
    xdotool key p
    grab_until "$1" "$work/going.png" "l > 0.9 * $2"
    hold_key Right 1.5
    shot "$1" "$work/walked.png"
    walked="$(pixels_changed "$work/going.png" "$work/walked.png" "$ground_band")"
    [[ "$walked" =~ ^[0-9]+$ ]] || fail "cannot compare the screenshots: $walked"
    ((walked > 1000)) || fail "did not walk after P ($walked ground px changed)"
}
