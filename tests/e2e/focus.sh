#!/usr/bin/env bash
# Keys count only while the game's window has focus: with another window focused, holding Right
# walks nothing; with the focus back, the same held key walks again.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

start_game "$PWD"
id="$(wait_window)"
open_other_window 200x80+1060+20
[[ -n "$other" ]] || fail "no second window"
sleep 1 # landed

# ground_changed A B: how many pixels of the ground strip differ between two grabs.
ground_changed() {
    local name
    for name in "$1" "$2"; do
        /usr/bin/convert "$work/$name.png" -crop 800x100+0+700 +repage "$work/$name-ground.png"
    done
    /usr/bin/compare -metric AE "$work/$1-ground.png" "$work/$2-ground.png" null: 2>&1 || true
}

xdotool windowfocus --sync "$other" || fail "cannot focus the second window"
sleep 0.3
shot "$id" "$work/before.png"
xdotool keydown Right
sleep 1.5
shot "$id" "$work/unfocused.png"
unfocused="$(ground_changed before unfocused)"
[[ "$unfocused" =~ ^[0-9]+$ ]] || fail "cannot compare the screenshots: $unfocused"
((unfocused == 0)) || { xdotool keyup Right; fail "walked without focus ($unfocused px changed)"; }

xdotool windowfocus --sync "$id" || fail "cannot focus the game"
sleep 1.5
shot "$id" "$work/focused.png"
xdotool keyup Right
focused="$(ground_changed unfocused focused)"
[[ "$focused" =~ ^[0-9]+$ ]] || fail "cannot compare the screenshots: $focused"
((focused > 1000)) || fail "did not walk with the focus back ($focused px changed)"

press_escape "$id"
wait_exit 10
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
echo "unfocused: $unfocused ground pixels changed; focused again: $focused; status 0"
