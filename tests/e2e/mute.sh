#!/usr/bin/env bash
# M silences the music and every sound, and M again brings them back: recorded through OpenAL
# Soft's wave backend, the game's output is sound, then silence after M, then sound again after
# the second M. A note "Sound off" shows in the top-right corner while muted.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$work/out.wav" >"$work/alsoft.conf"
export ALSOFT_CONF="$work/alsoft.conf" ALSOFT_DRIVERS=wave

# loudness FROM TO: the root mean square of what the game played between those two byte offsets
# of the recording (32-bit float or 16-bit samples, as its header says), from 0 to 1.
loudness() {
    python3 - "$work/out.wav" "$1" "$2" <<'PY'
import math, struct, sys
path, start, end = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(path, "rb") as f:
    data = f.read()
at, fmt, first = 12, None, None
while at + 8 <= len(data):
    cid, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
    if cid == b"fmt ":
        fmt = data[at + 8:at + 8 + size]
    if cid == b"data":
        first = at + 8
        break
    at += 8 + size
tag, channels, rate, _, block, bits = struct.unpack("<HHIIHH", fmt[:16])
if tag == 0xFFFE:
    tag = struct.unpack("<H", fmt[24:26])[0]
start = first + (max(start, first) - first) // block * block
end = first + (min(end, len(data)) - first) // block * block
samples = data[start:end]
if tag == 3 and bits == 32:
    values = struct.unpack("<%df" % (len(samples) // 4), samples)
elif tag == 1 and bits == 16:
    values = [v / 32768 for v in struct.unpack("<%dh" % (len(samples) // 2), samples)]
else:
    sys.exit("a recording in a format this script does not read: tag %d, %d bits" % (tag, bits))
print("%.6f" % math.sqrt(sum(v * v for v in values) / max(1, len(values))))
PY
}
recorded() { stat -c %s "$work/out.wav"; }
# listen SECONDS: the loudness of what the game plays over the next SECONDS.
listen() {
    local from
    from="$(recorded)"
    sleep "$1"
    loudness "$from" "$(recorded)"
}
number() { [[ "$1" =~ ^[0-9.e-]+$ ]] || fail "cannot read: $1"; }
# note_dark FILE: the share of dark pixels where the note goes, in the top-right corner.
note_dark() { dark_share "$1" 140x40+650+5; }

start_game "$PWD"
id="$(wait_window)"
sleep 1.5
[[ -s "$work/out.wav" ]] || fail "nothing recorded: OpenAL Soft's wave backend is not in use"
xdotool windowfocus --sync "$id" 2>/dev/null || true
shot "$id" "$work/sound.png"
before="$(listen 1.5)" && number "$before"

# note_until FILE TEST: grabs into FILE until the note's dark share `d` passes the awk TEST, for
# at most 10 s: by then the game has read the key.
note_until() {
    local i d
    for ((i = 0; i < 50; i++)); do
        shot "$id" "$1"
        d="$(note_dark "$1")" && number "$d"
        awk -v d="$d" "BEGIN { exit !($2) }" && return
        sleep 0.2
    done
    fail "the note's dark share is $d, not $2, after 10 s"
}

xdotool key m
note_until "$work/muted.png" "d > 0.05"
sleep 0.3 # what was mixed before the key has been written out
muted="$(listen 1.5)" && number "$muted"

xdotool key m
note_until "$work/again.png" "d < 0.01"
sleep 0.3
again="$(listen 1.5)" && number "$again"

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
