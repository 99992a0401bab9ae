#!/usr/bin/env bash
# Played for real: the status line shows, holding Right scrolls the ground, Escape ends it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

start_game "$PWD"
id="$(wait_window)"
sleep 1.5
shot "$id" "$work/still.png"
share="$(dark_share "$work/still.png" 250x100+10+10)"
[[ "$share" =~ ^[0-9.e-]+$ ]] || fail "cannot read the screenshot: $share"
awk -v s="$share" 'BEGIN { exit !(s > 0.01) }' || fail "no status text in the corner ($share dark)"

xdotool windowfocus --sync "$id" 2>/dev/null || true
xdotool mousemove --window "$id" 400 400
hold_key_down Right
sleep 2
shot "$id" "$work/walked.png"
let_go_key
for name in still walked; do
    /usr/bin/convert "$work/$name.png" -crop "$ground_band" +repage "$work/$name-ground.png"
done
changed="$(/usr/bin/compare -metric AE "$work/still-ground.png" "$work/walked-ground.png" null: 2>&1 ||
    true)"
[[ "$changed" =~ ^[0-9]+$ ]] || fail "cannot compare the screenshots: $changed"
((changed > 1000)) || fail "the ground did not scroll ($changed px changed)"

press_escape "$id"
wait_exit 10
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
echo "status text $share dark, $changed ground pixels changed, status 0"
