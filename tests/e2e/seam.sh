#!/usr/bin/env bash
# The real game in a window of 900 x 900 (the scene scaled by 1.125 and drawn smooth): the rows
# where the ground strip's top edge falls (658 scene px, row 740) are no darker than the rows
# 3 px above and below. A repeated tile sampled round its edge drew a dark line there.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

# row_light FILE Y: the mean grey of that row across the scene's middle, 0 to 255.
row_light() {
    /usr/bin/convert "$1" -crop "700x1+100+$2" +repage -colorspace Gray -format '%[fx:mean*255]' info:
}

start_game "$PWD"
id="$(wait_window)"
sleep 1.5 # landed, standing still
xdotool windowmove --sync "$id" 0 0 2>/dev/null || xdotool windowmove "$id" 0 0
xdotool windowsize --sync "$id" 900 900 2>/dev/null || xdotool windowsize "$id" 900 900
# Grab until the resized, smooth frame shows (the first switch of filtering may take a while in
# the sanitizer build), for at most 20 s.
for ((i = 0; i < 40; i++)); do
    sleep 0.5
    shot "$id" "$work/scaled.png"
    [[ "$(identify -format '%wx%h' "$work/scaled.png")" == 900x900 ]] || continue
    above="$(row_light "$work/scaled.png" 737)"
    below="$(row_light "$work/scaled.png" 743)"
    # The backdrop's hills are there once the scene is drawn at its new scale.
    awk -v a="$above" 'BEGIN { exit !(a > 40 && a < 200) }' && break
done
[[ -n "${TRUDGEMOOR_E2E_KEEP:-}" ]] && cp "$work/scaled.png" "$TRUDGEMOOR_E2E_KEEP/"
report="above $above, below $below:"
for y in 739 740 741; do
    light="$(row_light "$work/scaled.png" "$y")"
    report="$report row $y $light"
    awk -v l="$light" -v a="$above" -v b="$below" 'BEGIN { m = a < b ? a : b; exit !(l >= m - 1) }' ||
        fail "row $y is darker than its neighbours ($report)"
done

press_escape "$id"
wait_exit 10
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
echo "no seam at 900 x 900: $report"
