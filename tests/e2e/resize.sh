#!/usr/bin/env bash
# A resized window shows the whole 800 x 800 scene square and centred, scaled to fit, with black
# bars on the long sides: a 1000 x 600 window shows it 600 x 600 in its middle, a 500 x 700 one
# 500 x 500 with bars above and below.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

start_game "$PWD"
id="$(wait_window)"
xdotool windowfocus --sync "$id" 2>/dev/null || true
# Drawn and come to rest: the keys' hint waits for play, so it stands still between the grabs
# compared.
wait_still "$id" "$work/full.png"

# brightest FILE GEOMETRY: the brightest channel value in that region, from 0 to 1.
brightest() { /usr/bin/convert "$1" -crop "$2" +repage -format '%[fx:maxima]' info:; }
# darkest_column FILE GEOMETRY: the mean brightness of the darkest one-pixel column there.
darkest_column() {
    /usr/bin/convert "$1" -crop "$2" +repage -colorspace Gray -scale "x1!" -format '%[fx:minima]' info:
}

# size WxH, bars as two regions, the scene's square in the window
cases=(
    "1000x600 200x600+0+0 200x600+800+0 600x600+200+0"
    "500x700 500x100+0+0 500x100+0+600 500x500+0+100"
)
report=()
for c in "${cases[@]}"; do
    read -r size bar1 bar2 square <<<"$c"
    xdotool windowsize --sync "$id" "${size%x*}" "${size#*x}" 2>/dev/null ||
        xdotool windowsize "$id" "${size%x*}" "${size#*x}"
    # The first frames after a resize may still be on their way (the first switch of filtering
    # takes a while in the sanitizer build): grab until the bars show, for at most 20 s.
    for ((i = 0; i < 40; i++)); do
        sleep 0.5
        shot "$id" "$work/$size.png"
        got="$(identify -format '%wx%h' "$work/$size.png")"
        black=0
        for bar in "$bar1" "$bar2"; do
            value="$(brightest "$work/$size.png" "$bar")"
            awk -v v="$value" 'BEGIN { exit !(v == 0) }' && ((black += 1))
        done
        [[ "$got" == "$size" ]] && ((black == 2)) && break
    done
    [[ "$got" == "$size" ]] || fail "the window is $got, not $size"
    ((black == 2)) || fail "$size: the bars are not black after 20 s (the last: $value)"
    # The scene fills its square to the edges, and is the whole scene's picture scaled down.
    edge="$(darkest_column "$work/$size.png" "$square")"
    awk -v v="$edge" 'BEGIN { exit !(v > 0.1) }' || fail "$size: a black column in the scene ($edge)"
    /usr/bin/convert "$work/$size.png" -crop "$square" +repage "$work/$size-scene.png"
    side="${square%%x*}"
    /usr/bin/convert "$work/full.png" -resize "${side}x$side" "$work/full-$side.png"
    error="$( (/usr/bin/compare -metric RMSE "$work/full-$side.png" "$work/$size-scene.png" null: \
        2>&1 || true) | sed -n 's/.*(\(.*\))/\1/p')"
    [[ "$error" =~ ^[0-9.e-]+$ ]] || fail "cannot compare the screenshots: $error"
    awk -v e="$error" 'BEGIN { exit !(e < 0.05) }' ||
        fail "$size: the scene is not the $scene_side x $scene_side one scaled to $side x $side (RMSE $error)"
    report+=("$size: bars black, scene RMSE $error")
done

press_escape "$id"
wait_exit 10
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
echo "${report[*]}; status 0"
