#!/usr/bin/env bash
# Played for real: walk up to the wisp and let it punch the bag until the sand is gone. Grabs of
# the window show the bag flashing red at the punches and, at the end, the banner "The bag is
# empty" where there was only sky.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

# red_pixels FILE: how many pixels around the standing hero's bag are the punched bag's red.
red_pixels() {
    /usr/bin/convert "$1" -crop 120x105+20+545 +repage \
        -fx '(r > 0.5 && r - g > 0.3 && b < 0.45) ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:
}
# banner_light FILE: how light the strip is where a banner's panel goes above its text.
banner_light() {
    /usr/bin/convert "$1" -crop 200x8+300+158 +repage -colorspace Gray -format '%[fx:mean]' info:
}
number() { [[ "$1" =~ ^[0-9.e-]+$ ]] || fail "cannot read the screenshot: $1"; }

start_game "$PWD"
id="$(wait_window)"
wait_still "$id" "$work/still.png"
still_red="$(red_pixels "$work/still.png")" && number "$still_red"
sky="$(banner_light "$work/still.png")" && number "$sky"
((still_red < 30)) || fail "the bag is red before any punch ($still_red px)"
awk -v l="$sky" 'BEGIN { exit !(l > 0.6) }' || fail "no sky where the banner goes ($sky)"

# The wisp at 1000 goes for the bag once the hero stands between 463 and 1461 px along, ahead of
# it or past it. 3.3 s of walking takes him there at anything from 29 steps a second (a busy
# machine) to the 83 the update gate allows.
xdotool windowfocus --sync "$id" 2>/dev/null || true
xdotool mousemove --window "$id" 400 400
hold_key Right 3.3

# A punch a second, each one a faster leak: the sand is gone in about 35 s at full speed, and
# in proportion longer at fewer steps a second.
flash_red=0 banner="" grabs=0
deadline=$((SECONDS + 240))
while ((SECONDS < deadline)); do
    shot "$id" "$work/grab.png"
    grabs=$((grabs + 1))
    red="$(red_pixels "$work/grab.png")" && number "$red"
    if ((red > flash_red)); then
        flash_red=$red
        cp "$work/grab.png" "$work/flash.png"
    fi
    light="$(banner_light "$work/grab.png")" && number "$light"
    if awk -v l="$light" 'BEGIN { exit !(l < 0.4) }'; then
        banner=$light
        cp "$work/grab.png" "$work/empty.png"
        ((flash_red > 150)) && break
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game stopped by itself"
done
keep() { [[ -n "${TRUDGEMOOR_E2E_KEEP:-}" ]] && cp "$work"/*.png "$TRUDGEMOOR_E2E_KEEP/"; true; }
keep
((flash_red > 150)) || fail "no red flash on the bag in $grabs grabs (at most $flash_red px)"
[[ -n "$banner" ]] || fail "no empty-bag banner within 240 s ($grabs grabs)"

press_escape "$id"
wait_exit 10
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
echo "bag flash $flash_red red px (none before: $still_red), banner at $banner light" \
    "(sky $sky), $grabs grabs in $SECONDS s, status 0"
