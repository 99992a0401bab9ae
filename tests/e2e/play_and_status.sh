#!/usr/bin/env bash
# Played for real: the status line shows, holding Right scrolls the ground, Escape ends it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

start_game "$PWD"
id="$(wait_window)"
wait_still "$id" "$work/still.png"
share="$(dark_share "$work/still.png" 250x100+10+10)"
[[ "$share" =~ ^[0-9.e-]+$ ]] || fail "cannot read the screenshot: $share"
awk -v s="$share" 'BEGIN { exit !(s > 0.01) }' || fail "no status text in the corner ($share dark)"

xdotool windowfocus --sync "$id" 2>/dev/null || true
xdotool mousemove --window "$id" 400 400
walk_until "$id" "$work/still.png"
changed="$walked"
((changed > 1000)) || fail "the ground did not scroll in a minute of Right ($changed px changed)"

press_escape "$id"
wait_exit 10
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
echo "status text $share dark, $changed ground pixels changed, status 0"
