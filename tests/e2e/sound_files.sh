#!/usr/bin/env bash
# Sound files as people make them with common tools, and as tools and damage leave them, each
# made here from nothing (sox, Python, opusenc, lame), played by the real game as a cue (the
# jump's whoop) and as the music, and recorded through OpenAL Soft's wave backend. The tone must
# come out at its pitch within 1 % and its length within 10 ms, as the only thing sounding (the
# first time it sounds: a key let go late on a busy machine may jump twice); the 5.1 Vorbis
# file's six tones each from its own place, on stereo and on 5.1 output. The music must loop:
# three passes heard, one pass apart (the track's second of tone and silence, or what a cut or
# untagged file really holds). Nothing may be said on stderr.
#   sound_files.sh --list              the runs, CASE.ROLE one a line
#   sound_files.sh GAME CASE.ROLE      one run; ROLE is cue or music (for the 5.1 file also
#                                      cue_on_51 and music_on_51, recorded on 5.1 output)
# Each case is one function, case_NAME FILE: it writes the sound as FILE plus the extension it
# prints, and may set `pass_s` to the bounds of one pass of it as music ("LOW HIGH", seconds).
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

# --- Files that end before their header says, or whose decoder cannot seek back --------------
# one_pass: the default bounds of one pass of the music: the tone and its silence, within 10 ms.
pass_s="0.99 1.01"
# MP3 without an Xing or Info frame, as `lame -t` and many encoders write constant bit rate:
# nothing says its encoder's delay or padding; the delay is left out, under a frame of padding
# stays (1152 samples).
case_mp3_without_xing() {
    tone "$1.44k.wav" 44100 -b 16 && lame --quiet -t "$1.44k.wav" "$1.mp3" && echo mp3
    pass_s="0.99 1.037"
}
# id3v24 IN OUT HOW: IN's frames behind an ID3v2.4 tag of a title ("plain"), behind one with its
# footer ("footer"), or with one appended after them, footer and all ("appended").
id3v24() {
    /usr/bin/python3 - "$@" <<'PY'
import sys
src, dst, how = sys.argv[1:4]
frames = open(src, 'rb').read()
def syncsafe(n): return bytes([n >> 21 & 127, n >> 14 & 127, n >> 7 & 127, n & 127])
body = b'\x03' + 'Across the moor'.encode()
frame = b'TIT2' + syncsafe(len(body)) + b'\0\0' + body
flags = 0 if how == 'plain' else 0x10
tag = b'ID3\x04\x00' + bytes([flags]) + syncsafe(len(frame)) + frame
footer = b'3DI\x04\x00' + bytes([flags]) + syncsafe(len(frame))
out = frames + tag + footer if how == 'appended' else tag + (footer if how == 'footer' else b'') + frames
open(dst, 'wb').write(out)
PY
}
case_mp3_id3v24() { case_mp3 "$1.plain" >/dev/null && id3v24 "$1.plain.mp3" "$1.mp3" plain && echo mp3; }
case_mp3_id3v24_footer() {
    case_mp3 "$1.plain" >/dev/null && id3v24 "$1.plain.mp3" "$1.mp3" footer && echo mp3
}
case_mp3_id3v24_appended() {
    case_mp3 "$1.plain" >/dev/null && id3v24 "$1.plain.mp3" "$1.mp3" appended && echo mp3
}
case_mp3_free_format() { # no bit rate in the frames' headers
    tone "$1.44k.wav" 44100 -b 16 && lame --quiet --freeformat -b 320 "$1.44k.wav" "$1.mp3" && echo mp3
}
# MPEG-2.5 at 8 kHz: lame's frames of 72 bytes have no room for its Info frame; each loop came
# 0.165 s late. Under a frame of padding stays (576 samples).
case_mp3_mpeg25_8k() {
    tone "$1.8k.wav" 8000 -b 16 && lame --quiet "$1.8k.wav" "$1.mp3" && echo mp3
    pass_s="0.99 1.073"
}
# ogg_pages_changed IN OUT HOW: IN's last page cut in the middle ("cut") or its checksum spoiled
# ("crc"); that page holds only the end of the silence.
ogg_pages_changed() {
    /usr/bin/python3 - "$@" <<'PY'
import sys
src, dst, how = sys.argv[1:4]
data = bytearray(open(src, 'rb').read())
at, pages = 0, []
while at < len(data):
    length = 27 + data[at + 26] + sum(data[at + 27:at + 27 + data[at + 26]])
    pages.append((at, length))
    at += length
last, length = pages[-1]
if how == 'cut':
    data = data[:last + length // 2]
else:
    data[last + 22] ^= 0xFF
open(dst, 'wb').write(bytes(data))
PY
}
case_opus_cut_mid_page() {
    case_opus "$1.whole" >/dev/null && ogg_pages_changed "$1.whole.opus" "$1.opus" cut && echo opus
    pass_s="0.97 1.01"
}
case_opus_bad_page_crc() {
    case_opus "$1.whole" >/dev/null && ogg_pages_changed "$1.whole.opus" "$1.opus" crc && echo opus
    pass_s="0.97 1.01"
}
case_flac() { tone "$1.flac" 44100 -b 16 && echo flac; }
case_flac_cut_short() { # its last frame, of silence, cut short
    case_flac "$1.whole" >/dev/null && head -c $(($(stat -c %s "$1.whole.flac") - 30)) "$1.whole.flac" >"$1.flac"
    echo flac
    pass_s="0.9 1.01"
}
# wav_made FILE KIND: a WAV of the tone, 44.1 kHz mono, written here: 16-bit PCM declaring twice
# the data it holds ("past_end"), WAVE_FORMAT_EXTENSIBLE PCM of 24 valid bits in 32 ("ext24"),
# RF64 with its sizes in a ds64 chunk ("rf64").
wav_made() {
    /usr/bin/python3 - "$1" "$2" "$tone_hz" "$tone_s" <<'PY'
import math, struct, sys
path, kind, hz, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
rate = 44100
n = round(rate * seconds)
tone = [0.5 * math.sin(2 * math.pi * hz * i / rate) for i in range(n)] + [0.0] * n
chunk = lambda cid, body: cid + struct.pack('<I', len(body)) + body
pcm = struct.pack('<%dh' % len(tone), *[round(v * 32767) for v in tone])
fmt = struct.pack('<HHIIHH', 1, 1, rate, rate * 2, 2, 16)
if kind == 'past_end':
    body = b'WAVE' + chunk(b'fmt ', fmt) + b'data' + struct.pack('<I', 2 * len(pcm)) + pcm
    out = b'RIFF' + struct.pack('<I', len(body) + len(pcm)) + body
elif kind == 'ext24':
    ints = struct.pack('<%di' % len(tone), *[round(v * 8388607) << 8 for v in tone])
    pcm_guid = struct.pack('<IHH', 1, 0, 0x10) + bytes([0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])
    ext = struct.pack('<HHIIHHHHI', 0xFFFE, 1, rate, rate * 4, 4, 32, 22, 24, 4) + pcm_guid
    body = b'WAVE' + chunk(b'fmt ', ext) + chunk(b'data', ints)
    out = b'RIFF' + struct.pack('<I', len(body)) + body
else:
    ds64 = struct.pack('<QQQI', 4 + 36 + 24 + 8 + len(pcm), len(pcm), len(tone), 0)
    body = b'WAVE' + chunk(b'ds64', ds64) + chunk(b'fmt ', fmt) + b'data' + b'\xff' * 4 + pcm
    out = b'RF64' + b'\xff' * 4 + body
open(path, 'wb').write(out)
PY
}
case_wav_data_past_end() { wav_made "$1.wav" past_end && echo wav; }
case_wav_extensible_24_in_32() { wav_made "$1.wav" ext24 && echo wav; }
case_rf64() { wav_made "$1.wav" rf64 && echo wav; }
# Two links of one shape, chained as a player's playlist tool would: both play, one after the
# other, each pass two of the tone.
case_vorbis_chained() {
    tone "$1.a.ogg" 44100 -b 16 && tone "$1.b.ogg" 44100 -b 16 && cat "$1.a.ogg" "$1.b.ogg" >"$1.ogg"
    echo ogg
}
case_upper_case_extension() { tone "$1.WAV" 44100 -b 16 && echo WAV; }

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
case_"$name" "$work/made" >"$work/made.ext"
ext="$(cat "$work/made.ext")"
if [[ "$role" == cue* ]]; then
    cp "$work/made.$ext" "$sounds/jump.$ext"
else
    cp "$work/made.$ext" "$music/level1.$ext"
fi

# bursts_done: how many bursts of sound the recording holds so far, each followed by 50 ms of
# quiet (the wave backend writes as it plays; its header's sizes are placeholders until the end).
bursts_done() {
    /usr/bin/python3 - "$work/out.wav" <<'EOF'
import struct, sys
import numpy as np
try:
    data = open(sys.argv[1], 'rb').read()
except OSError:
    data = b''
at, fmt, body = 12, None, b''
while at + 8 <= len(data):
    cid, size = data[at:at + 4], struct.unpack('<I', data[at + 4:at + 8])[0]
    if cid == b'fmt ':
        fmt = data[at + 8:at + 8 + size]
    if cid == b'data':
        body = data[at + 8:]
        break
    at += 8 + size + size % 2
if fmt is None or len(body) == 0:
    print(0)
    sys.exit()
_, channels, rate, _, block, bits = struct.unpack('<HHIIHH', fmt[:16])
body = body[:len(body) // block * block]
kind, scale = ('<f4', 1.0) if bits == 32 else ('<i2', 32768.0)
level = np.abs(np.frombuffer(body, kind).reshape(-1, channels) / scale).max(axis=1)
# As the measure below takes them: above a tenth of the loudest, gaps under 20 ms bridged,
# 50 ms long at least.
loud = np.flatnonzero(level > 0.1 * level.max()) if level.max() > 0.01 else []
if len(loud) == 0:
    print(0)
    sys.exit()
breaks = np.flatnonzero(np.diff(loud) > 0.02 * rate)
starts = np.concatenate(([loud[0]], loud[breaks + 1]))
ends = np.concatenate((loud[breaks], [loud[-1]]))
print(sum(1 for s, e in zip(starts, ends) if e - s > 0.05 * rate and len(level) - e > 0.05 * rate))
EOF
}
# wait_bursts COUNT: until the recording holds COUNT bursts done, for a minute at most (a busy
# machine is slow, and the analysis itself takes a moment each time); whether they came.
wait_bursts() {
    local i
    local until=$((SECONDS + 60))
    while ((SECONDS < until)); do
        (($(bursts_done) >= $1)) && return 0
        kill -0 "$game_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

start_game "$work/case"
id="$(wait_window)"
if [[ "$role" == cue* ]]; then
    # A jump pressed while the hero still falls (a busy machine runs fewer steps a second) does
    # nothing: pressed again until its sound is heard. A second jump comes only after landing,
    # so the first burst is still one whole sound.
    # For a minute at most, so that a silent cue fails in words rather than by the test's timeout.
    pressing_until=$((SECONDS + 60))
    while ((SECONDS < pressing_until)); do
        xdotool windowfocus --sync "$id" 2>/dev/null || true
        hold_key z 0.3 # long enough for a slow step to see it, shorter than the jump
        for ((j = 0; j < 30; j++)); do
            (($(bursts_done) >= 1)) && break 2
            sleep 0.1
        done
    done
else
    wait_bursts 3 || fail "the music did not sound three times (bursts: $(bursts_done))"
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
    "$name" "$pass_s" <<'EOF'
import struct, sys
import numpy as np
path, role, hz, seconds, surround, name, pass_s = sys.argv[1:8]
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
if music:
    # One pass of the track from one burst to the next: it loops, and on time.
    low, high = (float(b) for b in pass_s.split())
    passes = [(b[0] - a[0]) / rate for a, b in zip(bursts[:3], bursts[1:3])]
    lines.append('passes of %s s' % ' and '.join('%.4f' % p for p in passes))
    if any(not low <= p <= high for p in passes):
        lines.append('FAIL: a pass not within %g to %g s' % (low, high))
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
