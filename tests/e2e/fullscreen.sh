#!/usr/bin/env bash
# F11 switches to full screen at the desktop's own mode: the window covers the screen, and the
# scene shows in it square and centred, the same scene scaled up, with black bars at the sides.
# Alt+Enter switches back to the window's old size, still with the focus: the keys walk the
# hero, at its old place. Paused first, so that the scene stands still between the grabs; then
# switched while playing, the game plays on, and Escape ends it from full screen.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
number() { [[ "$1" =~ ^[0-9.e-]+$ ]] || fail "cannot read the screenshot: $1"; }

# window_geometry: the game's window as x,y,width,height; empty while there is none (the old
# window may go between the search and the question while the window is made anew).
window_geometry() {
    local id
    id="$(xdotool search --onlyvisible --name '^Trudgemoor$' 2>/dev/null | head -n 1 || true)"
    [[ -n "$id" ]] || return 0
    xwininfo -id "$id" 2>/dev/null | awk -F: '/Absolute upper-left X/ { x = $2 }
        /Absolute upper-left Y/ { y = $2 } /Width/ { w = $2 } /Height/ { h = $2 }
        END { if (w != "") print x + 0 "," y + 0 "," w + 0 "," h + 0 }' || true
}
# wait_geometry GEOMETRY: until the game's window is there and that size, for at most 10 s.
wait_geometry() {
    local i
    for ((i = 0; i < 50; i++)); do
        got="$(window_geometry)"
        [[ "$got" == $1 ]] && return
        sleep 0.2
    done
    fail "the window is ${got:-not there}, not $1"
}

read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
side=$((screen_w < screen_h ? screen_w : screen_h))
bar=$(((screen_w - side) / 2))

start_game "$PWD"
id="$(wait_window)"
sleep 1.5 # landed
# Wholly on the screen, so that the grab holds all of it; the way back must find it there.
xdotool windowmove --sync "$id" 0 0 2>/dev/null || xdotool windowmove "$id" 0 0
wait_geometry "0,0,$window_width,$window_height"
windowed="$got"
xdotool windowfocus --sync "$id" 2>/dev/null || true
xdotool mousemove --window "$id" 400 400
grab_until "$id" "$work/playing.png" "l > 0.3" # drawn again where it was moved to
playing="$(lightness "$work/playing.png" "$scene_region")"
xdotool key p
grab_until "$id" "$work/window.png" "l < 0.7 * $playing" # paused, dimmed
dimmed="$(lightness "$work/window.png" "$scene_region")"
wait_steady "$id" "$work/window.png" # the fade over

xdotool key F11
wait_geometry "0,0,$screen_w,$screen_h"
grab_until root "$work/full.png" "l > 0.8 * $dimmed" "${side}x$side+$bar+0" # drawn
wait_steady root "$work/full.png"
for region in "${bar}x$screen_h+0+0" "${bar}x$screen_h+$((bar + side))+0"; do
    value="$(/usr/bin/convert "$work/full.png" -crop "$region" +repage -format '%[fx:maxima]' info:)"
    number "$value"
    awk -v v="$value" 'BEGIN { exit !(v == 0) }' || fail "full screen: the bar $region is not black"
done
/usr/bin/convert "$work/full.png" -crop "${side}x$side+$bar+0" +repage "$work/full-scene.png"
/usr/bin/convert "$work/window.png" -resize "${side}x$side" "$work/window-$side.png"
error="$( (/usr/bin/compare -metric RMSE "$work/window-$side.png" "$work/full-scene.png" null: \
    2>&1 || true) | sed -n 's/.*(\(.*\))/\1/p')" && number "$error"
awk -v e="$error" 'BEGIN { exit !(e < 0.05) }' ||
    fail "full screen: the scene is not the window's scaled to $side x $side (RMSE $error)"

xdotool key alt+Return
wait_geometry "$windowed"
back_geometry="$got"
id="$(wait_window)"
# Paused, the scene comes back as it was once the window is drawn at its old size again.
for ((i = 0; i < 300; i++)); do
    shot "$id" "$work/back.png"
    back="$(pixels_changed "$work/window.png" "$work/back.png")"
    [[ "$back" =~ ^[0-9]+$ ]] || fail "cannot compare the screenshots: $back"
    ((back == 0)) && break
    sleep 0.2
done
((back == 0)) || fail "back in the window, the scene is not as it was ($back px changed)"

walks_after_p "$id" "$playing" # the keys reach the game after the switch

# Switched while playing, it plays on: the new window's focus events pause nothing. Escape ends
# the run from full screen too.
xdotool key F11
wait_geometry "0,0,$screen_w,$screen_h"
sleep 1
# Not dimmed: playing on.
grab_until root "$work/full-playing.png" "l > 0.9 * $playing" "${side}x$side+$bar+0"
[[ -z "${TRUDGEMOOR_E2E_KEEP:-}" ]] || cp "$work"/*.png "$TRUDGEMOOR_E2E_KEEP/"

xdotool key Escape
wait_exit 10
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
echo "window $windowed; full screen ${screen_w}x$screen_h, scene ${side}x$side at $bar with" \
    "RMSE $error; back $back_geometry, $back px changed; walked $walked px; status 0"
