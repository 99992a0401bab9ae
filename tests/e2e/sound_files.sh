#!/usr/bin/env bash
# Sound files as people make them with common tools, each made here from nothing (sox, Python,
# opusenc, lame), played by the real game as a cue (the jump's whoop) and as the music, and
# recorded through OpenAL Soft's wave backend. The tone must come out at its pitch within 1 % and
# its length within 10 ms, as the only thing sounding (the first time it sounds: a key let go
# late on a busy machine may jump twice); the 5.1 Vorbis file's six tones each from its own
# place, on stereo and on 5.1 output. Nothing may be said on stderr.
#   sound_files.sh --list              the runs, CASE.ROLE one a line
#   sound_files.sh GAME CASE.ROLE      one run; ROLE is cue or music (for the 5.1 file also
#                                      cue_on_51 and music_on_51, recorded on 5.1 output)
# Each case is one function, case_NAME FILE: it writes the sound as FILE plus the extension it
# prints.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

tone_hz=440 tone_s=0.5 # then as long a silence, so that the music's loops can be told apart
# tone FILE RATE SOX_OPTIONS...: the tone, mono, then its silence, at RATE, as sox writes it.
tone() {
    local file=$1 rate=$2
    shift 2
    sox -n -r "$rate" -c 1 "$@" "$file" synth "$tone_s" sine "$tone_hz" vol 0.5 pad 0 "$tone_s"
}

case_float_wav() { tone "$1.wav" 44100 -e floating-point -b 32 && echo wav; }
case_ima_adpcm_wav() { tone "$1.wav" 22050 -e ima-adpcm && echo wav; }
case_ms_adpcm_wav() { tone "$1.wav" 22050 -e ms-adpcm && echo wav; }
case_mu_law_wav() { tone "$1.wav" 8000 -e mu-law && echo wav; }
case_a_law_wav() { tone "$1.wav" 8000 -e a-law && echo wav; }
case_aiff() { tone "$1.aiff" 44100 -b 16 && echo aiff; }
case_opus() { tone "$1.48k.wav" 48000 -b 16 && opusenc --quiet "$1.48k.wav" "$1.opus" && echo opus; }
case_mp3() { tone "$1.44k.wav" 44100 -b 16 && lame --quiet "$1.44k.wav" "$1.mp3" && echo mp3; }
case_padded_odd_chunk() { # a LIST chunk of odd length, padded as RIFF requires, before "data"
    /usr/bin/python3 - "$1.wav" "$tone_hz" "$tone_s" <<'EOF'
import math, struct, sys
path, hz, seconds = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
rate = 22050
count = round(rate * seconds)
samples = [round(16383 * math.sin(2 * math.pi * hz * i / rate)) for i in range(count)]
data = struct.pack('<%dh' % count, *samples) + b'\0\0' * count
fmt = struct.pack('<HHIIHH', 1, 1, rate, rate * 2, 2, 16)
info = b'INFOISFT' + struct.pack('<I', 7) + b'trudge\0'  # 19 bytes
body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt
body += b'LIST' + struct.pack('<I', len(info)) + info + b'\0'  # the pad byte
body += b'data' + struct.pack('<I', len(data)) + data
open(path, 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
EOF
    echo wav
}
# The six channels in Vorbis's order, each its own tone: front left, centre, front right, rear
# left, rear right, LFE.
surround_tones=(300 400 500 600 700 60)
case_vorbis_5_1() {
    local i inputs=()
    for i in 0 1 2 3 4 5; do
        sox -n -r 48000 -c 1 -b 16 "$1.$i.wav" synth "$tone_s" sine "${surround_tones[i]}" vol 0.5 \
            pad 0 "$tone_s"
        inputs+=("$1.$i.wav")
    done
    sox -M "${inputs[@]}" -C 6 "$1.ogg" && echo ogg
}

if [[ "${1:-}" == "--list" ]]; then
    for name in $(declare -F | sed -n 's/^declare -f case_//p'); do
        echo "$name.cue" && echo "$name.music"
        [[ "$name" != vorbis_5_1 ]] || { echo "$name.cue_on_51" && echo "$name.music_on_51"; }
    done
    exit 0
fi
name="${2%.*}" role="${2##*.}"
declare -F "case_$name" >/dev/null || { echo "no case named $name" >&2; exit 2; }
e2e_begin "$1"

printf '[general]\ndrivers=wave\n' >"$work/alsoft.conf"
[[ "$role" != *_on_51 ]] || printf 'channels=surround51\n' >>"$work/alsoft.conf"
printf '[wave]\nfile=%s\n' "$work/out.wav" >>"$work/alsoft.conf"
export ALSOFT_CONF="$work/alsoft.conf" ALSOFT_DRIVERS=wave

# The game's own files, but no sound besides the one tried: no other cue, no other music.
mkdir -p "$work/case"
cp -rL "$PWD/res" "$work/case/res"
sounds="$work/case/res/audio/sounds" music="$work/case/res/audio/music"
rm -rf "$sounds" "$music" && mkdir -p "$sounds" "$music"
ext="$(case_"$name" "$work/made")"
if [[ "$role" == cue* ]]; then
    cp "$work/made.$ext" "$sounds/jump.$ext"
else
    cp "$work/made.$ext" "$music/level1.$ext"
fi

# heard: whether the recording so far holds any sound (the wave backend writes as it plays,
# 16-bit or float).
heard() {
    /usr/bin/python3 -c '
import sys
import numpy as np
data = open(sys.argv[1], "rb").read()
at = data.find(b"data")
body = data[at + 8:] if at >= 0 else b""
body = body[:len(body) // 4 * 4]
loud = np.abs(np.frombuffer(body, "<i2")).max() > 300 if body else False
sys.exit(0 if loud else 1)' "$work/out.wav"
}

start_game "$work/case"
id="$(wait_window)"
sleep 2.5 # landed, even in the sanitizer build on a busy machine
if [[ "$role" == cue* ]]; then
    # A jump pressed while the hero still falls (a busy machine runs fewer steps a second) does
    # nothing: pressed again until its sound is heard. A second jump comes only after landing,
    # so the first burst is still one whole sound.
    for ((i = 0; i < 6; i++)); do
        xdotool windowfocus --sync "$id" 2>/dev/null || true
        hold_key z 0.3 # long enough for a slow step to see it, shorter than the jump
        sleep 2
        ! heard || break
    done
else
    sleep 2.5 # three loops of the music, at least
fi
press_escape "$id"
wait_exit 10
release_keys
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
if grep -qv '^Setting vertical sync not supported$' "$work/stderr"; then fail "lines on stderr"; fi
[[ -s "$work/out.wav" ]] || fail "nothing recorded: OpenAL Soft's wave backend is not in use"

# The bursts of sound in the recording, and in the burst measured (the cue's one, or the
# music's second loop, clear of any start) the tone's pitch, its share of the burst's energy
# and where each tone of the 5.1 file came out.
said="$(/usr/bin/python3 - "$work/out.wav" "$role" "$tone_hz" "$tone_s" "${surround_tones[*]}" \
    "$name" <<'EOF'
import struct, sys
import numpy as np
path, role, hz, seconds, surround, name = sys.argv[1:7]
hz, seconds = float(hz), float(seconds)
data = open(path, 'rb').read()
at, fmt = 12, None
while at + 8 <= len(data):
    cid, size = data[at:at + 4], struct.unpack('<I', data[at + 4:at + 8])[0]
    if cid == b'fmt ':
        fmt = data[at + 8:at + 8 + size]
    if cid == b'data':
        body = data[at + 8:]
        break
    at += 8 + size + size % 2
tag, channels, rate, _, block, bits = struct.unpack('<HHIIHH', fmt[:16])
if tag == 0xFFFE:
    tag = struct.unpack('<H', fmt[24:26])[0]
body = body[:len(body) // block * block]
if tag == 3 and bits == 32:
    out = np.frombuffer(body, '<f4').astype(float)
elif tag == 1 and bits == 16:
    out = np.frombuffer(body, '<i2') / 32768.0
else:
    sys.exit('a recording of tag %d, %d bits' % (tag, bits))
out = out.reshape(-1, channels)
level = np.abs(out).max(axis=1)
loud = np.flatnonzero(level > 0.1 * level.max()) if level.max() > 0 else []
if len(loud) == 0:
    sys.exit('silence')
# Bursts: loud samples with gaps of less than 20 ms between them.
breaks = np.flatnonzero(np.diff(loud) > 0.02 * rate)
starts = np.concatenate(([loud[0]], loud[breaks + 1]))
ends = np.concatenate((loud[breaks], [loud[-1]]))
bursts = [(s, e) for s, e in zip(starts, ends) if e - s > 0.05 * rate]
music = role.startswith('music')
if music and len(bursts) < 3:
    sys.exit('%d bursts of the looping music, not 3 or more' % len(bursts))
if not music and len(bursts) < 1:
    sys.exit('no burst for the cue')
start, end = bursts[1] if music else bursts[0]
length = (end - start + 1) / rate
lines = ['%d channels at %d Hz; burst of %.4f s' % (channels, rate, length)]
if abs(length - seconds) > 0.010:
    lines.append('FAIL: lasted %.4f s, not %.3f' % (length, seconds))
piece = out[start + int(0.05 * rate):end - int(0.05 * rate)]
spectrum = np.abs(np.fft.rfft(piece * np.hanning(len(piece))[:, None], axis=0)) ** 2
freqs = np.fft.rfftfreq(len(piece), 1 / rate)
def band(f, ch):  # the energy within 3 % of f, in that output channel
    return spectrum[(freqs > f * 0.97) & (freqs < f * 1.03), ch].sum()
if name == 'vorbis_5_1':
    tones = [float(t) for t in surround.split()]
    named = ['front left', 'centre', 'front right', 'rear left', 'rear right', 'LFE']
    db = lambda a, b: 10 * np.log10((a + 1e-12) / (b + 1e-12))
    for tone, what in zip(tones, named):
        levels = [band(tone, ch) for ch in range(channels)]
        lines.append('%s (%g Hz): %s' % (what, tone, ' '.join('%.1f' % (10 * np.log10(l + 1e-12))
                                                           for l in levels)))
        if channels == 2:
            left, right = levels
            wanted = {'front left': db(left, right) > 20, 'front right': db(right, left) > 20,
                      'centre': abs(db(left, right)) < 1.5, 'rear left': db(left, right) > 3,
                      'rear right': db(right, left) > 3, 'LFE': True}[what]
        elif what == 'centre':
            # OpenAL Soft's 5.1 output leaves its centre speaker to the front pair: it comes
            # from the centre speaker, or from both front ones alike, and not from behind.
            fl, fr, c, _, rl, rr = levels
            wanted = abs(db(fl, fr)) < 1.5 and db(max(fl, c), max(rl, rr)) > 10
        else:
            # The recording's channels in WAV's order: FL FR C LFE and the two behind or beside;
            # OpenAL Soft spreads each a little onto its neighbours.
            home = {'front left': 0, 'front right': 1, 'LFE': 3, 'rear left': 4,
                    'rear right': 5}[what]
            wanted = all(db(levels[home], l) > 6 for ch, l in enumerate(levels) if ch != home)
        if not wanted:
            lines.append('FAIL: the %s tone is not where it belongs' % what)
else:
    mono = piece.sum(axis=1)
    # The pitch from the rising zero crossings, placed between samples.
    signs = np.signbit(mono)
    rising = np.flatnonzero(signs[:-1] & ~signs[1:])
    cross = rising + mono[rising] / (mono[rising] - mono[rising + 1])
    pitch = (len(cross) - 1) / ((cross[-1] - cross[0]) / rate)
    whole = spectrum.sum()
    share = band(hz, slice(None)) / whole if whole > 0 else 0
    lines.append('pitch %.2f Hz, %.1f %% of its energy at the tone' % (pitch, 100 * share))
    if abs(pitch / hz - 1) > 0.01:
        lines.append('FAIL: pitch %.2f Hz, not %g within 1 %%' % (pitch, hz))
    if share < 0.9:
        lines.append('FAIL: not the tone: only %.1f %% of the energy at %g Hz' % (100 * share, hz))
print('; '.join(lines))
EOF
)" || fail "the recording: $said"
[[ "$said" != *FAIL* ]] || fail "$said"
echo "$name as the $role: $said"
