#!/usr/bin/env bash
# Pause and going on are heard without a click: the game played through OpenAL Soft's wave
# backend, which records what it mixes, paused with P for a second and gone on with P. At both
# edges of the silence the largest step between two samples is under -50 dBFS, where the music
# itself steps by far more (wave_edges.py).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
limit=-50

printf '[wave]\nfile=%s\n' "$work/played.wav" >"$work/alsoft.conf"
ALSOFT_DRIVERS=wave ALSOFT_CONF="$work/alsoft.conf" start_game "$PWD"
id="$(wait_window)"
xdotool windowfocus --sync "$id" 2>/dev/null || true
xdotool mousemove --window "$id" 400 400
wait_drawn "$id" "$work/playing.png"
playing="$(lightness "$work/playing.png" "$scene_region")"
listen_until "$work/played.wav" 1 "l > 0.01" # the music under way
xdotool key p
grab_until "$id" "$work/paused.png" "l < 0.7 * $playing" # dimmed: the game read P
listen_until "$work/played.wav" 0.5 "l == 0"
listen_until "$work/played.wav" 0.5 "1" # a stretch of the pause's silence
xdotool key p
grab_until "$id" "$work/going.png" "l > 0.9 * $playing"
listen_until "$work/played.wav" 1 "l > 0.01" # the music back
press_escape "$id"
wait_exit 10
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"

python3 "$(dirname "$0")/wave_edges.py" "$work/played.wav" >"$work/edges" ||
    fail "cannot read the recording"
read -r _ music < <(grep '^music' "$work/edges")
awk -v m="$music" -v l="$limit" 'BEGIN { exit !(m > l) }' ||
    fail "the music steps only by $music dBFS: nothing to hear a click against"
silences=0
while read -r from to into out_of; do
    [[ "$from" == music ]] && continue
    silences=$((silences + 1))
    awk -v a="$into" -v b="$out_of" -v l="$limit" 'BEGIN { exit !(a < l && b < l) }' ||
        fail "a click at the pause from $from s to $to s: $into dBFS in, $out_of dBFS out"
done <"$work/edges"
((silences == 1)) || fail "$silences silences in the recording, not the one pause"
echo "pause and going on: $(grep -v '^music' "$work/edges" | awk '{ print $3 " and " $4 }')" \
    "dBFS at the edges; the music steps by $music dBFS"
