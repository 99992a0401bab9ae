#!/usr/bin/env bash
# The game opens its window titled Trudgemoor, and Escape ends it with status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

start_game "$PWD"
id="$(wait_window)"
geometry="$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')"
[[ "$geometry" == "${window_width}x$window_height" ]] ||
    fail "window is $geometry, not ${window_width}x$window_height"
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the game stopped by itself"
press_escape "$id"
wait_exit 10
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
echo "window ${window_width}x$window_height, Escape gave status 0"
