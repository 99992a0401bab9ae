# What the Windows scripts (windows_zip.sh, windows_installer.sh) share, on top of lib.sh: the
# game started under Wine, its window or box waited for, and one round of play.

# start_windows_game EXE FOLDER [ARGS...]: the exe started under Wine with FOLDER as its working
# directory, its stderr kept.
start_windows_game() {
    local exe="$1" folder="$2"
    shift 2
    (cd "$folder" && exec wine "$exe" "$@") 2>"$work/stderr" &
    game_pid=$!
}

# wait_windows_window: the id of the game's window (or its message box), once it is mapped. A
# minute: a Wine program's first window waits for Wine's own start on a busy machine. Searched
# again and again rather than by xdotool's --sync, which dies when a window it looks at goes
# (Wine's short-lived windows do).
wait_windows_window() {
    local id="" i
    for ((i = 0; i < 300; i++)); do
        id="$(xdotool search --onlyvisible --name '^Trudgemoor$' 2>/dev/null | head -n 1 || true)"
        [[ -n "$id" ]] && break
        sleep 0.2
    done
    [[ -n "$id" ]] || fail "no window titled Trudgemoor within a minute"
    echo "$id"
}

# window_size ID: its width x height.
window_size() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'; }

# play_windows_game EXE FOLDER: the game played as a player would, from FOLDER: the window
# opens at the scene's size, Right scrolls the ground, the sound is recorded (OpenAL Soft's wave
# backend) and is not silent, Escape ends it with status 0. Sets `changed` (ground pixels that
# Right changed) and `peak` (the recording's). Keeps the walked grab in $work/walked.png. Under
# load Wine now and then kills a program as it exits (SIGKILL, status 137), as with the unit
# tests: that round is played once more, and the second decides.
play_windows_game() {
    play_round "$@"
    if [[ "$exit_status" == 137 ]]; then
        echo "windows: Wine killed the game as it exited after Escape; played once more" >&2
        play_round "$@"
    fi
    [[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
    [[ -s "$work/out.wav" ]] || fail "OpenAL Soft recorded nothing"
    peak="$(sox "$work/out.wav" -n stat 2>&1 | sed -n 's/^Maximum amplitude: *//p')"
    awk -v p="$peak" 'BEGIN { exit !(p > 0.01) }' || fail "the recording is silent (peak ${peak:-?})"
}

play_round() {
    local exe="$1" folder="$2" id geometry i
    rm -f "$work/out.wav"
    printf '%s\n' '[general]' 'drivers=wave' '[wave]' "file=$(winepath -w "$work/out.wav")" \
        >"$work/alsoft.conf"
    ALSOFT_CONF="$(winepath -w "$work/alsoft.conf")" ALSOFT_DRIVERS=wave \
        start_windows_game "$exe" "$folder"
    id="$(wait_windows_window)"
    # The window is made at a size of its own and then set to the scene's: wait for that.
    for ((i = 0; i < 300; i++)); do
        geometry="$(window_size "$id")"
        [[ "$geometry" == "800x800" ]] && break
        sleep 0.2
    done
    [[ "$geometry" == "800x800" ]] || fail "window is $geometry, not 800x800, after a minute"
    wait_still "$id" "$work/still.png"
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    walk_until "$id" "$work/still.png"
    changed="$walked"
    ((changed > 1000)) || fail "the ground did not scroll in a minute of Right ($changed px changed)"
    press_escape "$id"
    wait_exit 60
}

# close_box: waits for the game's message box (a window titled Trudgemoor that is not
# the scene's), keeps a grab of it in $work/box.png, and closes it with Return.
close_box() {
    local box
    box="$(wait_windows_window)"
    [[ "$(window_size "$box")" != "800x800" ]] || fail "the game's window opened, not a box"
    # The box drawn: not one colour.
    for ((i = 0; i < 300; i++)); do
        shot "$box" "$work/box.png"
        [[ "$(/usr/bin/convert "$work/box.png" -format '%k' info:)" -gt 2 ]] && break
        sleep 0.2
    done
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key Return
}
