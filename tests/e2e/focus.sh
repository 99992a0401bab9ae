#!/usr/bin/env bash
# Losing the focus pauses the game, and keys count only while it has the focus: with another
# window focused, the scene is dimmed and holding Right walks nothing; with the focus back it
# stays paused, the same held key still walking nothing; focus back and P, it walks again.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
ground=800x100+0+700
count() {
    [[ "$1" =~ ^[0-9]+$ ]] || { xdotool keyup Right; fail "cannot compare the screenshots: $1"; }
}

start_game "$PWD"
id="$(wait_window)"
open_other_window 200x80+1060+20
[[ -n "$other" ]] || fail "no second window"
sleep 1 # landed
xdotool windowfocus --sync "$id" || fail "cannot focus the game"
sleep 0.3
shot "$id" "$work/playing.png"

xdotool windowfocus --sync "$other" || fail "cannot focus the second window"
sleep 0.3
shot "$id" "$work/before.png"
xdotool keydown Right
sleep 1.5
shot "$id" "$work/unfocused.png"
unfocused="$(pixels_changed "$work/before.png" "$work/unfocused.png" $ground)" && count "$unfocused"
((unfocused == 0)) || { xdotool keyup Right; fail "walked without focus ($unfocused px changed)"; }
playing="$(lightness "$work/playing.png" 800x800+0+0)"
dimmed="$(lightness "$work/unfocused.png" 800x800+0+0)"
awk -v d="$dimmed" -v p="$playing" 'BEGIN { exit !(d < 0.7 * p) }' ||
    { xdotool keyup Right; fail "not paused without focus ($dimmed against $playing)"; }

xdotool windowfocus --sync "$id" || { xdotool keyup Right; fail "cannot focus the game"; }
sleep 1.5
shot "$id" "$work/focused.png"
focused="$(pixels_changed "$work/unfocused.png" "$work/focused.png")" && count "$focused"
((focused == 0)) || { xdotool keyup Right; fail "went on with the focus back ($focused px changed)"; }

xdotool key p
sleep 0.3
shot "$id" "$work/going.png"
sleep 1.5
shot "$id" "$work/walked.png"
xdotool keyup Right
walked="$(pixels_changed "$work/going.png" "$work/walked.png" $ground)" && count "$walked"
((walked > 1000)) || fail "did not walk with the focus back and P ($walked px changed)"

press_escape "$id"
wait_exit 10
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
echo "unfocused: $unfocused ground px changed, lightness $dimmed against $playing;" \
    "focused again: $focused px changed; after P: $walked; status 0"
