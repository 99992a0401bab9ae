#!/usr/bin/env bash
# M silences the music and every sound, and M again brings them back: recorded through OpenAL
# Soft's wave backend, the game's output is sound, then silence after M, then sound again after
# the second M. A note "Sound off" shows in the top-right corner while muted.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$work/out.wav" >"$work/alsoft.conf"
export ALSOFT_CONF="$work/alsoft.conf" ALSOFT_DRIVERS=wave

number() { [[ "$1" =~ ^[0-9.e-]+$ ]] || fail "cannot read: $1"; }
# note_dark FILE: the share of dark pixels where the note goes, in the top-right corner.
note_dark() { dark_share "$1" 140x40+650+5; }

start_game "$PWD"
id="$(wait_window)"
for ((i = 0; i < 600 && $(recorded "$work/out.wav") < 65536; i++)); do sleep 0.1; done
(($(recorded "$work/out.wav") >= 65536)) ||
    fail "nothing recorded in a minute: OpenAL Soft's wave backend is not in use"
xdotool windowfocus --sync "$id" 2>/dev/null || true
wait_drawn "$id" "$work/sound.png"
listen_until "$work/out.wav" 1.5 "l > 0.01" && before="$heard"

# note_until FILE TEST: grabs into FILE until the note's dark share `d` passes the awk TEST, for
# at most a minute: by then the game has read the key.
note_until() {
    local i d
    for ((i = 0; i < 300; i++)); do
        shot "$id" "$1"
        d="$(note_dark "$1")" && number "$d"
        awk -v d="$d" "BEGIN { exit !($2) }" && return
        sleep 0.2
    done
    fail "the note's dark share is $d, not $2, after a minute"
}

# Once the note shows, the game has read M; what was mixed before it may still be on its way to
# the file, so the recording is read until it falls silent, and then must stay silent.
xdotool key m
note_until "$work/muted.png" "d > 0.05"
listen_until "$work/out.wav" 0.5 "l == 0"
listen_until "$work/out.wav" 1.5 "1" && muted="$heard"

xdotool key m
note_until "$work/again.png" "d < 0.01"
listen_until "$work/out.wav" 1.5 "l > 0.01" && again="$heard"

awk -v l="$before" 'BEGIN { exit !(l > 0.01) }' || fail "no sound before M (loudness $before)"
awk -v l="$muted" 'BEGIN { exit !(l == 0) }' || fail "still sound after M (loudness $muted)"
awk -v l="$again" 'BEGIN { exit !(l > 0.01) }' || fail "no sound after M again ($again)"
for name in sound muted again; do
    dark="$(note_dark "$work/$name.png")" && number "$dark"
    eval "${name}_note=\$dark"
done
awk -v m="$muted_note" -v s="$sound_note" -v a="$again_note" \
    'BEGIN { exit !(m > 0.05 && s < 0.01 && a < 0.01) }' ||
    fail "the note does not show only while muted (dark share $sound_note, $muted_note, $again_note)"
[[ -z "${TRUDGEMOOR_E2E_KEEP:-}" ]] || cp "$work"/*.png "$TRUDGEMOOR_E2E_KEEP/"

press_escape "$id"
wait_exit 10
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
echo "loudness $before, after M $muted, after M again $again; note's dark share" \
    "$sound_note, $muted_note, $again_note; status 0"
