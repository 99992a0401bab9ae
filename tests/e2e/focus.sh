#!/usr/bin/env bash
# Losing the focus pauses the game, and keys count only while it has the focus: with another
# window focused, the scene is dimmed and holding Right walks nothing; with the focus back it
# stays paused, the same held key still walking nothing; focus back and P, Right walks again.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
count() {
    [[ "$1" =~ ^[0-9]+$ ]] || { let_go; fail "cannot compare the screenshots: $1"; }
}

start_game "$PWD"
id="$(wait_window)"
open_other_window 200x80+1060+20
[[ -n "$other" ]] || fail "no second window"
xdotool windowfocus --sync "$id" || fail "cannot focus the game"
wait_still "$id" "$work/playing.png"

playing="$(lightness "$work/playing.png" "$scene_region")"

xdotool windowfocus --sync "$other" || fail "cannot focus the second window"
grab_until "$id" "$work/before.png" "l < 0.7 * $playing" # paused, dimmed
dimmed="$(lightness "$work/before.png" "$scene_region")"
wait_steady "$id" "$work/before.png" # the fade over
held_key Right
sleep 1.5
shot "$id" "$work/unfocused.png"
unfocused="$(pixels_changed "$work/before.png" "$work/unfocused.png")" && count "$unfocused"
((unfocused == 0)) || { let_go; fail "walked without focus ($unfocused px changed)"; }

xdotool windowfocus --sync "$id" || { let_go; fail "cannot focus the game"; }
sleep 1.5
shot "$id" "$work/focused.png"
focused="$(pixels_changed "$work/unfocused.png" "$work/focused.png")" && count "$focused"
((focused == 0)) || { let_go; fail "went on with the focus back ($focused px changed)"; }

let_go

walks_after_p "$id" "$playing"

press_escape "$id"
wait_exit 10
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
echo "unfocused: $unfocused ground px changed, lightness $dimmed against $playing;" \
    "focused again: $focused px changed; after P: $walked; status 0"
