#!/usr/bin/env bash
# The keys' hint waits for play: F11 at the start (as many players press first) switches to full
# screen and leaves the hint; 3 s later it is still there, and the first Right sends it away.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
number() { [[ "$1" =~ ^[0-9.e-]+$ ]] || fail "cannot read the screenshot: $1"; }

# hint_dark FILE: the share of dark pixels in the hint's band under the status line, in a grab
# of the scene at 800 x 800.
hint_dark() { dark_share "$1" 780x30+10+128; }

read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
side=$((screen_w < screen_h ? screen_w : screen_h))
bar=$(((screen_w - side) / 2))
# full_screen_grab FILE: the scene in full screen, scaled back to 800 x 800.
full_screen_grab() {
    import -window root "$work/root.png"
    /usr/bin/convert "$work/root.png" -crop "${side}x$side+$bar+0" +repage -resize "${scene_side}x$scene_side!" "$1"
}

start_game "$PWD"
id="$(wait_window)"
xdotool windowfocus --sync "$id" 2>/dev/null || true
wait_still "$id" "$work/start.png"
start="$(hint_dark "$work/start.png")" && number "$start"
awk -v d="$start" 'BEGIN { exit !(d > 0.02) }' || fail "no hint at the start (dark share $start)"

xdotool key F11
for ((i = 0; i < 50; i++)); do
    geometry="$(xwininfo -root -children | grep -c "${screen_w}x$screen_h+0+0" || true)"
    ((geometry > 0)) && break
    sleep 0.2
done
# Drawn in full screen, and then 3 s more.
for ((i = 0; i < 300; i++)); do
    full_screen_grab "$work/later.png"
    awk -v l="$(lightness "$work/later.png" "$scene_region")" 'BEGIN { exit !(l > 0.3) }' && break
    sleep 0.2
done
sleep 3
full_screen_grab "$work/later.png"
later="$(hint_dark "$work/later.png")" && number "$later"
awk -v d="$later" -v s="$start" 'BEGIN { exit !(d > 0.7 * s) }' ||
    fail "3 s after F11 the hint is gone (dark share $later, $start at the start)"

id="$(wait_window)"
xdotool windowfocus --sync "$id" 2>/dev/null || true
hold_key Right 0.3
# Its fade is 1 s: grabbed until it has gone, for at most a minute.
for ((i = 0; i < 300; i++)); do
    full_screen_grab "$work/walked.png"
    walked="$(hint_dark "$work/walked.png")" && number "$walked"
    awk -v d="$walked" -v s="$start" 'BEGIN { exit !(d < 0.1 * s) }' && break
    sleep 0.2
done
awk -v d="$walked" -v s="$start" 'BEGIN { exit !(d < 0.1 * s) }' ||
    fail "the hint stays a minute after Right (dark share $walked, $start at the start)"
[[ -z "${TRUDGEMOOR_E2E_KEEP:-}" ]] || cp "$work"/*.png "$TRUDGEMOOR_E2E_KEEP/"

press_escape "$id"
wait_exit 10
release_keys
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
echo "hint's dark share: $start at the start, $later 3 s after F11, $walked after Right; status 0"
