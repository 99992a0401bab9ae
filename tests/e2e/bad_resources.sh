#!/usr/bin/env bash
# The real binary against a copy of res/ with one thing spoiled at a time. Every case either
# plays for a couple of seconds and ends with status 0 on Escape, or stops at once with a clear
# trudgemoor: message and status 1; never a crash, a sanitizer report or a hang. Its window opens
# within 3 s and its peak memory, measured by /usr/bin/time, stays under 400 MB.
#   bad_resources.sh --list          the case names, one a line
#   bad_resources.sh GAME CASE       runs one case
# Each case is one function below, case_NAME: it spoils the copy of res/ and ends by saying its
# outcome, `plays`, or `stops` with the first trudgemoor: line it expects (an extended regex).
set -euo pipefail
source "$(dirname "$0")/lib.sh"

picture() { /usr/bin/convert -size "$2" xc:"${3:-gray}" "PNG32:$1"; }

# Binary numbers for printf: little- and big-endian, 16 and 32 bits.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
be16() { printf '\\x%02x\\x%02x' $(($1 >> 8 & 255)) $(($1 & 255)); }
be32() { be16 $(($1 >> 16 & 65535)); be16 $(($1 & 65535)); }

# write_wav FILE DECLARED_BYTES [WRITTEN_BYTES [CHANNELS RATE]]: an 8-bit WAV of a low hum, mono
# at 8 kHz unless said otherwise. A header that declares more than is written makes a truncated
# file.
write_wav() {
    local declared=$2 written=${3:-$2} channels=${4:-1} rate=${5:-8000}
    mkdir -p "$(dirname "$1")"
    {
        printf 'RIFF'; printf "$(le32 $((36 + declared)))"; printf 'WAVEfmt '
        printf "$(le32 16)"; printf '\x01\x00'; printf "$(le16 "$channels")"
        printf "$(le32 "$rate")"; printf "$(le32 $((rate * channels)))"
        printf "$(le16 "$channels")"; printf '\x08\x00'; printf 'data'; printf "$(le32 "$declared")"
        head -c "$written" < <(yes $'\x60\x60\x60\x60\xa0\xa0\xa0\xa0' | tr -d '\n')
    } >"$1"
}

# stray_after_good FOLDER KEY EXTENSION: a junk file of KEY beside its good one, the two named so
# that the folder's listing, which is the order the game reads it in, yields the junk last.
stray_after_good() {
    local folder=$1 key=$2 good
    good="$(ls "$folder" | grep -m 1 "^$key\.")"
    cp "$folder/$good" "$work/good"
    : >"$folder/$key.$3"
    local names=($(ls -f "$folder" | grep -xF -e "$good" -e "$key.$3"))
    cp "$work/good" "$folder/${names[0]}"
    echo "not a $key" >"$folder/${names[1]}"
}

# write_grey_png FILE SIDE: a real mid-grey PNG of SIDE × SIDE; 431 KB for 20000.
write_grey_png() {
    python3 - "$1" "$2" <<'EOF'
import struct, sys, zlib
side = int(sys.argv[2])
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
z = zlib.compressobj(9)
row = b'\0' + b'\x80' * side  # no filter, then the grey
idat = b''.join([z.compress(row) for _ in range(side)] + [z.flush()])
header = struct.pack('>IIBBBBB', side, side, 8, 0, 0, 0, 0)
with open(sys.argv[1], 'wb') as out:
    out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', idat) +
              chunk(b'IEND', b''))
EOF
}

outcome="" expected=""
plays() { outcome=plays; }
stops() { outcome=stops expected="$1"; }

case_missing_picture() {
    rm "$textures/ground_tile.png"
    stops "cannot start without res/textures/ground_tile\\.png \\(missing\\); restore it from the game's own files"
}
case_missing_attack_picture() {
    rm "$textures/wendlock_attack.png"
    stops "cannot start without res/textures/wendlock_attack\\.png \\(missing\\); restore it from the game's own files"
}
case_missing_bag_picture() { # asked for once the bag has leaked 70 %
    rm "$textures/bag_7.png"
    stops "cannot start without res/textures/bag_7\\.png \\(missing\\); restore it from the game's own files"
}
case_several_missing_or_empty() {
    rm "$textures/bag_3.png"
    : >"$textures/monster.png"
    echo "this is not a font" >"$res/fonts/quicksand.ttf"
    stops "cannot start without res/textures/bag_3\\.png \\(missing\\), res/textures/monster\\.png \\(empty\\) and res/fonts/quicksand\\.ttf \\(not a font the game can load\\); restore them from the game's own files"
}
case_packed_picture() {
    tar -C "$textures" -czf "$textures/background.tar.gz" background.png && rm "$textures/background.png"
    stops "cannot start without res/textures/background\\.png \\(missing; background\\.tar\\.gz is not it: a picture's file is its name and one extension\\); restore it from the game's own files"
}
case_every_file_empty() {
    for file in "$textures"/* "$res/fonts/quicksand.ttf"; do : >"$file"; done
    stops "cannot start without res/textures/wendlock\\.png \\(empty\\), res/textures/wendlock_jump\\.png \\(empty\\), .* and res/fonts/quicksand\\.ttf \\(empty\\); restore them from the game's own files"
}
case_zero_byte_picture() {
    : >"$textures/monster.png"
    stops "cannot start without res/textures/monster\\.png \\(empty\\); restore it from the game's own files"
}
case_truncated_picture() {
    size=$(stat -c %s "$textures/background.png")
    truncate -s $((size / 2)) "$textures/background.png"
    stops "cannot start without res/textures/background\\.png \\(not a picture the game can load\\); restore it from the game's own files"
}
case_text_as_picture() {
    echo "this is not a picture" >"$textures/wendlock.png"
    stops "cannot start without res/textures/wendlock\\.png \\(not a picture the game can load\\); restore it from the game's own files"
}
case_picture_too_wide() {
    # Wider than any GPU's largest texture, and than ImageMagick may make: a TGA written here.
    rm "$textures/finish.png"
    {
        printf '\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x20\x4e\x08\x00\x18\x00'
        head -c $((20000 * 8 * 3)) < <(yes $'\x40\x90\xc0' | tr -d '\n')
    } >"$textures/finish.tga"
    stops "cannot start without res/textures/finish\\.tga \\(not a picture the game can load\\); restore it from the game's own files"
}
case_one_pixel_ground_and_background() {
    picture "$textures/ground_tile.png" 1x1 green
    picture "$textures/background.png" 1x1 skyblue
    plays
}
case_hero_pictures_resized() {
    picture "$textures/wendlock.png" 37x900 blue
    picture "$textures/wendlock_jump.png" 1300x70 blue
    picture "$textures/wendlock_attack.png" 2x2 blue
    plays
}
case_png_stalling_the_decoder() {
    cp "$(dirname "$0")/../fixtures/png-stalling-the-decoder.png" "$textures/monster.png"
    stops "cannot start without res/textures/monster\\.png \\(not a picture the game can load\\); restore it from the game's own files"
}
case_stray_picture_after_good() {
    stray_after_good "$textures" monster bmp
    plays
}
case_sub_folder() {
    mkdir -p "$textures/old" && cp "$textures/monster.png" "$textures/old/"
    plays
}
case_dangling_link() {
    ln -s "$work/nowhere.png" "$textures/ghost.png"
    plays
}
case_named_pipe() {
    mkfifo "$textures/pipe.png"
    plays
}
case_non_utf8_name() {
    cp "$textures/monster.png" "$textures/"$'\xff\xfe-moor.png'
    plays
}
case_missing_font() {
    rm "$res/fonts/quicksand.ttf"
    stops "cannot start without res/fonts/quicksand\\.ttf \\(missing\\); restore it from the game's own files"
}
case_corrupt_font() {
    echo "this is not a font" >"$res/fonts/quicksand.ttf"
    stops "cannot start without res/fonts/quicksand\\.ttf \\(not a font the game can load\\); restore it from the game's own files"
}
case_stray_font_after_good() {
    stray_after_good "$res/fonts" quicksand woff
    plays
}
case_missing_music() {
    rm "$res/audio/music/level1.wav"
    plays
}
case_corrupt_music() {
    echo "this is not a sound" >"$res/audio/music/level1.wav"
    plays
}
case_truncated_music() {
    write_wav "$res/audio/music/level1.wav" 400000 3000
    plays
}
case_music_as_named_pipe() {
    rm "$res/audio/music/level1.wav" && mkfifo "$res/audio/music/level1.wav"
    plays
}
case_empty_res() {
    rm -rf "$res" && mkdir "$res"
    stops "cannot start without res/textures \\(missing: it holds the game's pictures\\) and res/fonts \\(missing: it holds the game's font\\); restore them from the game's own files"
}
case_no_res() {
    rm -rf "$res"
    stops "there is no res/ folder in /.*: the game reads its pictures and font from res/ in the folder it is started from; start it from its own folder"
}
case_sound_claiming_hours() { # 37 hours
    write_wav "$res/audio/sounds/punch.wav" $((0xFFFFFF00)) 64
    plays
}
case_wav_without_format() {
    # Its "fmt " chunk misnamed: SFML's reader then divides by a sample size of zero.
    write_wav "$res/audio/sounds/punch.wav" 64
    sed -i '1s/fmt /fmj /' "$res/audio/sounds/punch.wav"
    cp "$res/audio/sounds/punch.wav" "$res/audio/music/level1.wav"
    plays
}
case_unreadable_sounds_folder() { # a loop, unreadable even by root
    rm -rf "$res/audio/sounds" && ln -s sounds "$res/audio/sounds"
    plays
}
case_no_sound_device() { # this machine has no sound card
    game_env=(-u ALSOFT_DRIVERS) no_sound=1
    plays
}
case_unknown_audio_driver() {
    game_env=(ALSOFT_DRIVERS=no-such-driver) no_sound=1
    plays
}
case_music_lying_rate() { # 4 KB claiming 0x80000001 Hz: OpenAL refused every buffer, from two threads
    write_wav "$res/audio/music/level1.wav" 4000 4000 1 $((0x80000001))
    bad_files=1
    plays
}
case_music_claiming_top_rate() { # 108 bytes claiming 0xFFFFFFFF Hz: SFML sized its buffer by the rate
    write_wav "$res/audio/music/level1.wav" 64 64 1 $((0xFFFFFFFF))
    bad_files=1
    plays
}
case_music_claiming_65535_channels() { # at 65535 Hz, in 108 bytes
    write_wav "$res/audio/music/level1.wav" 64 64 65535 65535
    bad_files=1
    plays
}
case_sound_lying_rate() {
    write_wav "$res/audio/sounds/punch.wav" 4000 4000 1 $((0x80000001))
    bad_files=1
    plays
}
case_headers_claiming_16000_square() {
    # Headers alone, of 19 to 54 bytes: SFML sized the pixels by them before decoding anything.
    printf 'P6\n16000 16000\n255\n' >"$textures/huge_ppm.ppm"
    { printf 'BM'; printf "$(le32 54)$(le32 0)$(le32 54)$(le32 40)$(le32 16000)$(le32 16000)"
      printf "$(le16 1)$(le16 24)"; head -c 24 /dev/zero; } >"$textures/huge_bmp.bmp"
    { printf '\x00\x00\x02'; head -c 9 /dev/zero; printf "$(le16 16000)$(le16 16000)\x18\x00"; } \
        >"$textures/huge_tga.tga"
    { printf '8BPS'; printf "$(be16 1)"; head -c 6 /dev/zero
      printf "$(be16 3)$(be32 16000)$(be32 16000)$(be16 8)$(be16 3)"; } >"$textures/huge_psd.psd"
    bad_files=4
    plays
}
case_png_claiming_20000_square() {
    write_grey_png "$textures/huge_grey.png" 20000 && bad_files=1
    plays
}
case_two_gigabyte_picture() { # sparse: no disk
    truncate -s 2G "$textures/huge_file.png" && bad_files=1
    plays
}
case_links_to_six_gigabytes() {
    truncate -s 6G "$work/six_gigabytes"
    ln -s "$work/six_gigabytes" "$textures/linked.png"
    ln -s "$work/six_gigabytes" "$res/fonts/linked.ttf"
    ln -s "$work/six_gigabytes" "$res/audio/sounds/linked.wav"
    ln -sf "$work/six_gigabytes" "$res/audio/music/level1.wav" # no size bound, but no sound either
    bad_files=4
    plays
}
case_icon_2048_square() { # X said BadLength
    picture "$res/icon.png" 2048x2048 orange && bad_files=1
    plays
}
case_no_display() {
    game_env=(-u DISPLAY)
    stops "no X display: DISPLAY is not set; the game needs a graphical desktop"
}

if [[ "${1:-}" == "--list" ]]; then
    declare -F | sed -n 's/^declare -f case_//p'
    exit 0
fi
name="$2"
declare -F "case_$name" >/dev/null || { echo "no case named $name" >&2; exit 2; }
e2e_begin "$1"
res="$work/case/res"
textures="$res/textures"

# The game's own files, links followed, and a short track if there is none yet.
mkdir -p "$work/case"
cp -rL "$PWD/res" "$res"
[[ -f "$res/audio/music/level1.wav" ]] || write_wav "$res/audio/music/level1.wav" 16000
game_env=()
no_sound=0 # set where the game must say once, and only that, that it plays without sound
bad_files="" # where set: at most one line on stderr for each bad file
case_"$name"

# In the sanitizer build freed memory waits in AddressSanitizer's quarantine, 256 MB by default;
# a small one keeps the peak the game's own.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8"
started=$(date +%s%N)
(cd "$work/case" && exec env "${game_env[@]}" /usr/bin/time -v -o "$work/time" "$game") \
    2>"$work/stderr" &
game_pid=$! # /usr/bin/time's, which ends with the game's status; the game is its only child
trap 'pkill -9 -P "$game_pid" 2>/dev/null || true; cleanup' EXIT

if [[ "$outcome" == plays ]]; then
    id="$(wait_window)"
    window_ms=$((($(date +%s%N) - started) / 1000000))
    ((window_ms < 3000)) || fail "the window took $window_ms ms"
    sleep 2
    kill -0 "$game_pid" 2>/dev/null || { wait_exit 1; fail "stopped by itself, status $exit_status"; }
    press_escape "$id"
    wait_exit 20
    [[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape, not 0"
    said="played, status 0 on Escape, window after $window_ms ms"
else
    wait_exit 20
    [[ "$exit_status" == 1 ]] || fail "exit status $exit_status, not 1"
    first="$(grep -m 1 '^trudgemoor: ' "$work/stderr" || true)"
    [[ "$first" =~ ^trudgemoor:\ $expected$ ]] || fail "no clear message (first: '$first')"
    said="stopped, status 1: $first"
fi
if grep -qE 'Sanitizer|runtime error:' "$work/stderr"; then fail "a sanitizer report"; fi
# Without a sound device OpenAL Soft, ALSA and SFML printed over a hundred lines at start and two
# reports at exit; now one line says it, and with a device nothing does. Xvfb's lack of vertical
# sync is no business of sound's.
no_sound_line='trudgemoor: no audio device; playing without sound'
said_no_sound=$(grep -cxF "$no_sound_line" "$work/stderr" || true)
if ((no_sound)); then
    ((said_no_sound == 1)) || fail "'$no_sound_line' said $said_no_sound times, not once"
    if grep -qvxF -e "$no_sound_line" -e 'Setting vertical sync not supported' "$work/stderr"; then
        fail "more on stderr than that there is no sound"
    fi
elif ((said_no_sound)); then
    fail "'$no_sound_line' said, though there is a device"
fi
# A broken file must not take the machine's memory either (the game needs about 120 MB).
peak=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time")
((peak < 400 * 1000)) || fail "peak memory $((peak / 1000)) MB"
said="$said, peak $((peak / 1000)) MB"
if [[ -n "$bad_files" ]]; then
    # Besides the X server's note that it has no vertical sync.
    notes=$(grep -vc '^Setting vertical sync not supported$' "$work/stderr" || true)
    ((notes <= bad_files)) || fail "$notes lines on stderr for $bad_files bad files"
fi
# A few lines per spoiled file are expected; a flood is a loop retrying for ever (as SFML's
# music stream did with no sound device), and filling a log file corrupts the player's disk.
lines=$(wc -l <"$work/stderr")
((lines < 500)) || { head -c 20000 "$work/stderr" >"$work/stderr.head"; mv "$work/stderr.head" "$work/stderr"; fail "$lines lines of messages"; }
echo "$name: $said ($lines lines on stderr)"
