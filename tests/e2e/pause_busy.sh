#!/usr/bin/env bash
# A starved game is not a paused one: the game at nice 19 beside a busy loop on every core for
# 60 s (they end by themselves) plays on, Right held: no grab of it is dimmed by the pause, and
# by the end it has walked. (A stop is still a pause: ending.sh stop.)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
busy_seconds=60

loops=()
stop_loops() {
    local pid
    for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
    loops=()
}
trap 'stop_loops; cleanup' EXIT

(cd "$PWD" && exec nice -n 19 "$game") 2>"$work/stderr" &
game_pid=$!
id="$(wait_window)"
xdotool windowfocus --sync "$id" 2>/dev/null || true
xdotool mousemove --window "$id" 400 400
grab_until "$id" "$work/playing.png" "l > 0.1" # the scene drawn, not the black before it
sleep 1.5                                     # landed
shot "$id" "$work/playing.png"
playing="$(lightness "$work/playing.png" "$scene_region")"

for ((i = 0; i < $(nproc); i++)); do
    timeout "$busy_seconds" bash -c 'while :; do :; done' &
    loops+=($!)
done
xdotool keydown Right sleep "$busy_seconds" keyup Right &
walker=$!
grabs=0
while kill -0 "$walker" 2>/dev/null; do
    sleep 5
    shot "$id" "$work/busy.png"
    l="$(lightness "$work/busy.png" "$scene_region")"
    awk -v l="$l" -v p="$playing" 'BEGIN { exit !(l > 0.9 * p) }' ||
        fail "paused while only starved (lightness $l against $playing, after $((grabs * 5 + 5)) s)"
    grabs=$((grabs + 1))
done
wait "$walker" || true
stop_loops
shot "$id" "$work/after.png"
l="$(lightness "$work/after.png" "$scene_region")"
awk -v l="$l" -v p="$playing" 'BEGIN { exit !(l > 0.9 * p) }' ||
    fail "paused once the loops had ended (lightness $l against $playing)"
walked="$(pixels_changed "$work/playing.png" "$work/after.png" "$ground_band")"
[[ "$walked" =~ ^[0-9]+$ ]] || fail "cannot compare the screenshots: $walked"
((walked > 1000)) || fail "did not walk while starved ($walked ground px changed)"
[[ -z "${TRUDGEMOOR_E2E_KEEP:-}" ]] || cp "$work"/*.png "$TRUDGEMOOR_E2E_KEEP/"

press_escape "$id"
wait_exit 30
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
echo "starved for $busy_seconds s beside $(nproc) busy loops: never paused in $grabs grabs," \
    "walked $walked ground px; status 0"
