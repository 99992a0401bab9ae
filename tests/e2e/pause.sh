#!/usr/bin/env bash
# P pauses: the scene is dimmed under a banner, two grabs two seconds apart are the same to the
# pixel (the status line's time stands too), and holding Right walks nothing. P again goes on,
# and Right walks.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
count() { [[ "$1" =~ ^[0-9]+$ ]] || fail "cannot compare the screenshots: $1"; }

start_game "$PWD"
id="$(wait_window)"
xdotool windowfocus --sync "$id" 2>/dev/null || true
xdotool mousemove --window "$id" 400 400
wait_still "$id" "$work/playing.png"

playing="$(lightness "$work/playing.png" "$scene_region")"

xdotool key p
grab_until "$id" "$work/paused.png" "l < 0.7 * $playing" # dimmed
paused="$(lightness "$work/paused.png" "$scene_region")"
wait_steady "$id" "$work/paused.png" # the fade over
hold_key Right 2
shot "$id" "$work/paused-later.png"
still="$(pixels_changed "$work/paused.png" "$work/paused-later.png")" && count "$still"
((still == 0)) || fail "$still px changed in two seconds of pause"
# The banner's light text and border in the middle of the dimmed scene.
banner="$(/usr/bin/convert "$work/paused.png" -crop 560x80+120+350 +repage -colorspace Gray \
    -threshold 80% -format '%[fx:round(mean * w * h)]' info:)" && count "$banner"
((banner > 500)) || fail "no banner over the paused scene ($banner light px)"

walks_after_p "$id" "$playing"
[[ -z "${TRUDGEMOOR_E2E_KEEP:-}" ]] || cp "$work"/*.png "$TRUDGEMOOR_E2E_KEEP/"

press_escape "$id"
wait_exit 10
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
echo "paused: 0 px changed in 2 s, lightness $paused against $playing, banner $banner px;" \
    "after P: $walked ground px changed; status 0"
