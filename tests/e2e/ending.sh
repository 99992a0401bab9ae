#!/usr/bin/env bash
# How a run ends besides Escape and the close button. One case a run:
#
#   ending.sh GAME TERM|INT|HUP   the signal while playing: the game closes as its close button
#                                 does, status 0, nothing on stderr (OpenAL Soft, asked to warn,
#                                 would name a device left open)
#   ending.sh GAME display        the X server goes away: one line of the game's, status 1
#   ending.sh GAME stop           SIGSTOP, 3 s, SIGCONT: the game is paused, the seconds shown
#                                 are those shown when it stopped (the frame in flight then
#                                 included), and P goes on
set -euo pipefail
source "$(dirname "$0")/lib.sh"
case_name="$2"
e2e_begin "$1"
export ALSOFT_LOGLEVEL=2

start_game "$PWD"
id="$(wait_window)"
xdotool windowfocus --sync "$id" 2>/dev/null || true
xdotool mousemove --window "$id" 400 400
wait_drawn "$id" "$work/playing.png" # playing

case "$case_name" in
TERM | INT | HUP)
    kill -s "$case_name" "$game_pid"
    wait_exit 10
    [[ "$exit_status" == 0 ]] || fail "exit status $exit_status after SIG$case_name"
    [[ ! -s "$work/stderr" ]] || fail "SIG$case_name: the game wrote to stderr"
    echo "SIG$case_name: status 0, nothing on stderr"
    ;;
display)
    stop_virtual_display
    wait_exit 10
    [[ "$exit_status" == 1 ]] || fail "exit status $exit_status once the display went, not 1"
    [[ "$(cat "$work/stderr")" == "trudgemoor: the X display went away" ]] ||
        fail "not the one line of ours once the display went"
    echo "display gone: status 1, one line"
    ;;
stop)
    # The seconds shown, as the mask of the status line's dark text: the same whether the scene
    # is dimmed or not.
    time_line() {
        shot "$id" "$work/grab.png"
        /usr/bin/convert "$work/grab.png" -crop 200x40+0+90 +repage -colorspace Gray -normalize \
            -threshold 50% "$1"
    }
    shot "$id" "$work/playing.png"
    playing="$(lightness "$work/playing.png" 800x784+0+0)"
    # The stop lands just after the seconds shown have changed: the frame in flight when it
    # lands, drawn before and shown only after SIGCONT, then shows the same second as the last
    # frame grabbed, unless a grab took a second.
    time_line "$work/time-a.png"
    for ((i = 0; i < 300; i++)); do
        time_line "$work/time-b.png"
        moved="$(pixels_changed "$work/time-a.png" "$work/time-b.png")"
        [[ "$moved" =~ ^[0-9]+$ ]] || fail "cannot compare the screenshots: $moved"
        ((moved < 20)) || break
        mv "$work/time-b.png" "$work/time-a.png"
    done
    ((moved >= 20)) || fail "the seconds shown did not move on while playing"
    kill -STOP "$game_pid"
    # Grabbed while stopped: the last frame it drew.
    time_line "$work/time-b.png"
    sleep 3
    kill -CONT "$game_pid"
    grab_until "$id" "$work/stopped.png" "l < 0.7 * $playing" # paused, dimmed
    time_line "$work/time-after.png"
    moved="$(pixels_changed "$work/time-b.png" "$work/time-after.png")"
    [[ "$moved" =~ ^[0-9]+$ ]] || fail "cannot compare the screenshots: $moved"
    ((moved < 20)) || fail "the seconds shown moved on through the stop ($moved px changed)"
    walks_after_p "$id" "$playing"
    [[ -z "${TRUDGEMOOR_E2E_KEEP:-}" ]] || cp "$work"/*.png "$TRUDGEMOOR_E2E_KEEP/"
    press_escape "$id"
    wait_exit 10
    [[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
    echo "stopped 3 s: paused, the seconds shown moved $moved px; after P walked $walked px"
    ;;
*) fail "no such case: $case_name" ;;
esac
