#!/usr/bin/env bash
# The real binary against a copy of res/ with one thing spoiled at a time. Every case either
# plays for a couple of seconds and ends with status 0 on Escape, or stops at once with a clear
# trudgemoor: message and status 1; never a crash, a sanitizer report or a hang. Its window opens
# within three times, plus a second, what a start from the game's own files took just before on
# the same machine (so a busy machine slows both alike), and its peak memory, measured by
# /usr/bin/time, stays under 400 MB.
#   bad_resources.sh --list          the case names, one a line
#   bad_resources.sh GAME CASE       runs one case
# Each case is one function below, case_NAME: it spoils the copy of res/ and ends by saying its
# outcome, `plays`, or `stops` with the first trudgemoor: line it expects (an extended regex).
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# The files the cases write: pictures (ImageMagick's, or a PNG written here), binary numbers, WAVs.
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

# write_grey_png FILE SIDE [HEIGHT]: a real mid-grey PNG of SIDE × SIDE (or × HEIGHT); 431 KB for
# 20000.
write_grey_png() {
    python3 - "$1" "$2" "${3:-$2}" <<'EOF'
import struct, sys, zlib
side, height = int(sys.argv[2]), int(sys.argv[3])
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
z = zlib.compressobj(9)
row = b'\0' + b'\x80' * side  # no filter, then the grey
idat = b''.join([z.compress(row) for _ in range(height)] + [z.flush()])
header = struct.pack('>IIBBBBB', side, height, 8, 0, 0, 0, 0)
with open(sys.argv[1], 'wb') as out:
    out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', idat) +
              chunk(b'IEND', b''))
EOF
}

# quicksand_changed PYTHON: the game's font copied in and rewritten with fontTools (Debian's, so
# Debian's Python); PYTHON changes `font`.
quicksand_changed() {
    rm "$res/fonts/quicksand.ttf"
    /usr/bin/python3 - "$PWD/res/fonts/quicksand.ttf" "$res/fonts/quicksand.ttf" "$1" <<'EOF'
import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1])
exec(sys.argv[3])
font.save(sys.argv[2])
EOF
}
# jpeg_with_scans FILE SCANS: a small progressive JPEG whose last scan is repeated to SCANS in all.
jpeg_with_scans() {
    /usr/bin/convert -size 64x48 plasma:fractal -interlace JPEG "JPEG:$work/progressive.jpg"
    python3 - "$work/progressive.jpg" "$1" "$2" <<'EOF'
import sys
data = open(sys.argv[1], 'rb').read()
end = data.rindex(b'\xff\xd9')
scans = [i for i in range(len(data) - 1) if data[i] == 0xFF and data[i + 1] == 0xDA]
last = data[scans[-1]:end]
open(sys.argv[2], 'wb').write(data[:end] + last * (int(sys.argv[3]) - len(scans)) + b'\xff\xd9')
EOF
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

# What the game says of a file that is no picture it reads: the kinds it does read.
picture_kinds="PNG, JPEG, WebP, BMP, TGA, PGM and PPM"
not_a_picture="not a picture the game can load; it takes $picture_kinds"
cut_short="cut short or damaged: it holds less than its header declares"

outcome="" expected=""
plays() { outcome=plays; }
# music_refused TRACK REASON: the game plays without its music and says so in one line, the only
# one besides the X server's.
sound_kinds="WAV, Ogg Vorbis, Ogg Opus, FLAC, AIFF and MP3"
music_line=""
music_pattern="" # where set, an extended regex the music's line must match whole
music_refused() {
    music_line="trudgemoor: the music $1 cannot be played ($2); playing without it"
    bad_files=1
}
stops() { outcome=stops expected="$1"; }

# regex TEXT: TEXT as an extended regular expression that matches only itself.
regex() { sed 's/[][\\.^$*+?(){}|]/\\&/g' <<<"$1"; }

# refuses FILE REASON [FILE REASON | ...]...: stops with the start-up message naming each needed
# file that gave nothing, with its reason, joined as the game joins them; `...` stands for any
# files between, and a REASON that starts with ~ is the rest as a regex.
refuses() {
    local parts=() i
    while (($#)); do
        if [[ "$1" == "..." ]]; then parts+=(".*"); shift; continue; fi # any files between
        if [[ "$2" == "~"* ]]; then # a reason given as a regex
            parts+=("$(regex "$1") \\(${2#"~"}\\)")
        else
            parts+=("$(regex "$1 ($2)")")
        fi
        shift 2
    done
    local list="${parts[0]}"
    for ((i = 1; i < ${#parts[@]}; i++)); do
        ((i + 1 == ${#parts[@]})) && list+=" and ${parts[i]}" || list+=", ${parts[i]}"
    done
    local whom=it
    ((${#parts[@]} > 1)) && whom=them
    stops "cannot start without $list; restore $whom from the game's own files"
}

case_missing_picture() {
    rm "$textures/ground_tile.png"
    refuses res/textures/ground_tile.png missing
}
case_missing_attack_picture() {
    rm "$textures/wendlock_attack.png"
    refuses res/textures/wendlock_attack.png missing
}
case_missing_bag_picture() { # asked for once the bag has leaked 70 %
    rm "$textures/bag_7.png"
    refuses res/textures/bag_7.png missing
}
case_several_missing_or_empty() {
    rm "$textures/bag_3.png"
    : >"$textures/monster.png"
    echo "this is not a font" >"$res/fonts/quicksand.ttf"
    refuses res/textures/bag_3.png missing res/textures/monster.png empty res/fonts/quicksand.ttf 'not a font the game can load'
}
case_packed_picture() {
    tar -C "$textures" -czf "$textures/background.tar.gz" background.png && rm "$textures/background.png"
    refuses res/textures/background.png "missing; background.tar.gz is not it: a picture's file is its name and one extension"
}
case_every_file_empty() {
    for file in "$textures"/* "$res/fonts/quicksand.ttf"; do : >"$file"; done
    refuses res/textures/wendlock.png empty res/textures/wendlock_jump.png empty ... res/fonts/quicksand.ttf empty
}
case_zero_byte_picture() {
    : >"$textures/monster.png"
    refuses res/textures/monster.png empty
}
case_truncated_picture() {
    size=$(stat -c %s "$textures/background.png")
    truncate -s $((size / 2)) "$textures/background.png"
    refuses res/textures/background.png "$cut_short"
}
case_text_as_picture() {
    echo "this is not a picture" >"$textures/wendlock.png"
    refuses res/textures/wendlock.png "$not_a_picture"
}
case_picture_too_wide() {
    # Wider than any GPU's largest texture, and than ImageMagick may make: a TGA written here.
    rm "$textures/finish.png"
    {
        printf '\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x20\x4e\x08\x00\x18\x00'
        head -c $((20000 * 8 * 3)) < <(yes $'\x40\x90\xc0' | tr -d '\n')
    } >"$textures/finish.tga"
    refuses res/textures/finish.tga "~20000 × 8 pixels, a side longer than the [0-9]+ this machine's graphics take"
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
    refuses res/textures/monster.png "$cut_short"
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
    refuses res/fonts/quicksand.ttf missing
}
case_corrupt_font() {
    echo "this is not a font" >"$res/fonts/quicksand.ttf"
    refuses res/fonts/quicksand.ttf 'not a font the game can load'
}
case_stray_font_after_good() {
    stray_after_good "$res/fonts" quicksand woff
    plays
}
case_missing_music() { # no music is no fault: nothing said
    rm "$res/audio/music/level1.wav"
    bad_files=0
    plays
}
case_corrupt_music() {
    echo "this is not a sound" >"$res/audio/music/level1.wav"
    music_refused res/audio/music/level1.wav "not a kind of sound the game plays; it takes $sound_kinds"
    plays
}
case_music_by_its_next_name() { # no level1.wav: level1.ogg is the track, and that one is damaged
    rm "$res/audio/music/level1.wav"
    { printf 'OggS'; head -c 200 /dev/zero; } >"$res/audio/music/level1.ogg"
    echo "nor this" >"$res/audio/music/level1.mp3" # later in the order: not tried
    music_refused res/audio/music/level1.ogg "damaged: no Ogg stream begins in it"
    plays
}
# mp3 FILE: a second of a tone as lame encodes it, from a WAV sox makes.
mp3() {
    sox -n -r 44100 -c 1 -b 16 "$work/tone.wav" synth 1 sine 440 vol 0.5
    lame --quiet "$work/tone.wav" "$1"
}
case_mp3_music_cut_short() { # libmpg123 printed its own notes and warnings on stderr
    rm "$res/audio/music/level1.wav"
    mp3 "$work/whole.mp3"
    head -c $(($(stat -c %s "$work/whole.mp3") * 3 / 5)) "$work/whole.mp3" >"$res/audio/music/level1.mp3"
    music_pattern="trudgemoor: the music res/audio/music/level1\.mp3 cannot be played \(cut short: its last frame lacks [0-9]+ of its [0-9]+ bytes\); playing without it"
    bad_files=1
    plays
}
case_mp3_cue_with_junk_inside() { # a kilobyte of noise in the middle: silent, and nothing said
    rm "$res/audio/sounds/punch.wav"
    mp3 "$work/whole.mp3"
    { head -c 4000 "$work/whole.mp3"; head -c 1000 /dev/urandom; tail -c +5001 "$work/whole.mp3"; } \
        >"$res/audio/sounds/punch.mp3"
    bad_files=0
    plays
}
case_music_claiming_too_many_channels() { # 3 channels: no OpenAL format for them
    write_wav "$res/audio/music/level1.wav" 6000 6000 3
    music_refused res/audio/music/level1.wav "3 channels at 8000 Hz, which the game cannot play (it plays 1, 2, 4, 6, 7 or 8 channels at 8 to 192 kHz)"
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

# --- Hostile media and surroundings, second round ---------------------------------------------

case_font_with_huge_glyphs() {
    bad_files=1
    # Quicksand on an em of 16 units instead of 1000: at 30 px its glyphs are some 1,900 px tall.
    # SFML's glyph page outgrew the largest texture, took gigabytes and crashed.
    quicksand_changed "font['head'].unitsPerEm = 16"
    refuses res/fonts/quicksand.ttf '~its glyphs are too large to draw \(".*" at [0-9]+ px is [0-9]+ × [0-9]+ px\)'
}
case_font_with_only_a_symbol_map() { # SFML said "failed to set the Unicode character set"
    quicksand_changed "
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable
old = font.getBestCmap()
table = CmapSubtable.newSubtable(4)
table.platformID, table.platEncID, table.language = 3, 0, 0
table.cmap = {0xF000 + code: name for code, name in old.items() if code < 256}
font['cmap'].tables = [table]"
    bad_files=1
    refuses res/fonts/quicksand.ttf 'no Unicode characters'
}
case_bitmap_font() { # a BDF of one size: SFML printed "Failed to set bitmap font size" again and again
    rm "$res/fonts/quicksand.ttf"
    {
        printf 'STARTFONT 2.1\nFONT -trudge-bitmap-medium-r-normal--30-300-75-75-c-160-iso10646-1\n'
        printf 'SIZE 30 75 75\nFONTBOUNDINGBOX 16 30 0 -6\n'
        printf 'STARTPROPERTIES 2\nCHARSET_REGISTRY "ISO10646"\nCHARSET_ENCODING "1"\nENDPROPERTIES\n'
        printf 'CHARS 95\n'
        for ((c = 32; c < 127; c++)); do
            printf 'STARTCHAR c%d\nENCODING %d\nSWIDTH 533 0\nDWIDTH 16 0\nBBX 16 30 0 -6\nBITMAP\n' $c $c
            for ((row = 0; row < 30; row++)); do echo FFFF; done
            printf 'ENDCHAR\n'
        done
        printf 'ENDFONT\n'
    } >"$res/fonts/quicksand.bdf"
    bad_files=1
    refuses res/fonts/quicksand.bdf 'a bitmap font, which the game cannot scale'
}
case_jpeg_of_100000_scans() { # held the start for 34 s
    jpeg_with_scans "$textures/scans.jpg" 100000
    bad_files=1
    plays
}
case_monster_jpeg_of_100000_scans() {
    bad_files=1
    rm "$textures/monster.png" && jpeg_with_scans "$textures/monster.jpg" 100000
    refuses res/textures/monster.jpg 'a JPEG of more scans than the game decodes'
}
case_progressive_jpeg_monster() { # a JPEG of the usual ten scans or so plays
    rm "$textures/monster.png"
    /usr/bin/convert "$PWD/res/textures/monster.png" -interlace JPEG "JPEG:$textures/monster.jpg"
    plays
}
case_flac_with_16_gigabytes_of_padding() { # sparse; held the start for 86 s
    python3 - "$res/audio/music/level1.wav" <<'EOF'
import struct, sys
with open(sys.argv[1], 'wb') as out:
    out.write(b'fLaC')
    # STREAMINFO: blocks of 4096, 44.1 kHz stereo 16-bit, length unknown.
    info = struct.pack('>HH', 4096, 4096) + b'\0' * 6
    info += (44100 << 44 | 1 << 41 | 15 << 36).to_bytes(8, 'big') + b'\0' * 16
    out.write(bytes([0]) + len(info).to_bytes(3, 'big') + info)
    for block in range(1000):
        out.write(bytes([(0x80 if block == 999 else 0) | 1]) + (0xFFFFFF).to_bytes(3, 'big'))
        out.seek(0xFFFFFF, 1)
    out.truncate()
EOF
    bad_files=1
    plays
}
case_pictures_over_the_budget() { # fourteen of 4096 × 4096 took 1.6 GB and 9 to 14 s before
    bad_files=1
    write_grey_png "$work/big.png" 3000
    for ((i = 0; i < 4; i++)); do cp "$work/big.png" "$textures/extra_$i.png"; done
    local big='res/textures/extra_[0-9]+\.png \(3000 × 3000\)'
    stops "the pictures in res/textures hold 39 million pixels, more than the 24 million the game loads; the largest are $big, $big and $big; remove the pictures that are not the game's own"
}
case_sixteen_bit_pgm() { # SFML said "PPM image not 8-bit" beside ours
    { printf 'P5\n4 4\n65535\n'; head -c 32 /dev/zero; } >"$textures/deep.pgm"
    bad_files=1
    plays
}
case_float_wavs() { # SFML said "Failed to open WAV sound file" twice for each
    write_wav "$res/audio/sounds/punch.wav" 4000
    cp "$res/audio/sounds/punch.wav" "$res/audio/music/level1.wav"
    # Format 3 (IEEE float) for the sound, WAVE_FORMAT_EXTENSIBLE for the music.
    printf '\x03' | dd of="$res/audio/sounds/punch.wav" bs=1 seek=20 conv=notrunc status=none
    printf '\xfe\xff' | dd of="$res/audio/music/level1.wav" bs=1 seek=20 conv=notrunc status=none
    bad_files=2
    plays
}
case_webp_monster() { # a WebP, as browsers save pictures now, was refused
    rm "$textures/monster.png"
    /usr/bin/convert "$PWD/res/textures/monster.png" -define webp:lossless=true "WEBP:$textures/monster.webp"
    plays
}
case_webp_monster_cut_in_half() {
    bad_files=1
    /usr/bin/convert "$textures/monster.png" "WEBP:$textures/monster.webp"
    rm "$textures/monster.png"
    truncate -s $(($(stat -c %s "$textures/monster.webp") / 2)) "$textures/monster.webp"
    refuses res/textures/monster.webp 'cut short or damaged: it holds less than its header declares'
}
case_names_that_write_to_the_terminal() { # one cleared it and set its title, one forged a line
    rm "$textures/bag_7.png" "$textures/monster.png"
    echo junk >"$textures/bag_7."$'\e[2J\e]0;pwned\a'
    echo junk >"$textures/monster."$'\ntrudgemoor: all is well'
    plain_stderr=1
    refuses 'res/textures/bag_7.\e[2J\e]0;pwned\x07' "$not_a_picture" \
        'res/textures/monster.\ntrudgemoor: all is well' "$not_a_picture"
}
case_closed_standard_streams() { # `>&- 2>&-`, as some launchers do; with no sound device it hung on Escape
    game_env=(-u ALSOFT_DRIVERS) closed_streams=1
    plays
}
# display_without_opengl REASON XVFB_ARGS...: the game on an X server of its own, started with
# those arguments, which it must refuse for REASON.
display_without_opengl() {
    local reason=$1 n="" i
    shift
    Xvfb -displayfd 1 -nolisten tcp -noreset "$@" >"$work/xvfb-other.number" 2>"$work/xvfb-other.log" &
    other_pid=$!
    # The file is made by the server's shell, which a busy machine may not have run yet.
    for ((i = 0; i < 300 && ${#n} == 0; i++)); do
        sleep 0.1
        n="$(head -n 1 "$work/xvfb-other.number" 2>/dev/null || true)"
    done
    [[ -n "$n" ]] || fail "no second X server"
    game_env=(DISPLAY=":$n") bad_files=1
    stops "the X display \":$n\" offers no usable OpenGL \\($(regex "$reason")\\); the game needs a desktop with OpenGL"
}
case_display_without_glx() { display_without_opengl "no GLX" -extension GLX; } # SIGSEGV
case_display_of_8_bits() { display_without_opengl "no GLX" -screen 0 800x600x8; } # SIGSEGV
case_display_of_16_bits() { display_without_opengl "16-bit colour, not 24" -screen 0 800x600x16; } # BadMatch
case_indirect_opengl() { # it blamed every picture
    bad_files=1
    game_env=(LIBGL_ALWAYS_INDIRECT=1)
    stops "the X display \"$(regex "$DISPLAY")\" offers no usable OpenGL \\(no OpenGL context can be made\\); the game needs a desktop with OpenGL"
}
case_bmp_backdrop_cut_to_a_third() { # played with its top two-thirds black
    bad_files=1
    /usr/bin/convert "$textures/background.png" "BMP3:$textures/background.bmp"
    rm "$textures/background.png"
    truncate -s $(($(stat -c %s "$textures/background.bmp") / 3)) "$textures/background.bmp"
    refuses res/textures/background.bmp 'cut short or damaged: it holds less than its header declares'
}
case_tga_monster_cut_in_half() { # played without a monster
    bad_files=1
    /usr/bin/convert "$textures/monster.png" "$textures/monster.tga"
    rm "$textures/monster.png"
    truncate -s $(($(stat -c %s "$textures/monster.tga") / 2)) "$textures/monster.tga"
    refuses res/textures/monster.tga 'cut short or damaged: it holds less than its header declares'
}
case_hdr_header_as_backdrop() { # 51 bytes of 4096 × 4096 taken for a black backdrop of 410 MB
    bad_files=1
    rm "$textures/background.png"
    printf '#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 3000 +X 3000\n' >"$textures/background.hdr"
    refuses res/textures/background.hdr "a kind of picture the game cannot check; it takes $picture_kinds"
}
# --- Sound, fourth round -----------------------------------------------------------------------

# says LINE: the game must say LINE, whole, on stderr.
lines_expected=()
says() { lines_expected+=("$1"); }
case_music_chained_of_two_shapes() { # its second part came out at 2,873 Hz for half a second
    rm "$res/audio/music/level1.wav"
    sox -n -r 44100 -c 2 "$work/first.ogg" synth 0.5 sine 440
    sox -n -r 22050 -c 1 "$work/second.ogg" synth 0.5 sine 440
    cat "$work/first.ogg" "$work/second.ogg" >"$res/audio/music/level1.ogg"
    music_refused res/audio/music/level1.ogg "a chained Ogg whose part 2 is 22050 Hz mono, unlike its first (44100 Hz stereo), which the game does not play"
    plays
}
case_music_upper_case_and_damaged() { # level1.WAV was passed over in silence
    rm "$res/audio/music/level1.wav"
    echo "this is not a sound" >"$res/audio/music/level1.WAV"
    music_refused res/audio/music/level1.WAV "not a kind of sound the game plays; it takes $sound_kinds"
    plays
}
case_music_dangling_link() { # a link to nothing is the track, not passed over
    ln -sf "$work/nowhere.wav" "$res/audio/music/level1.wav"
    music_refused res/audio/music/level1.wav "not a file"
    plays
}
# overwrite_music: the MP3 track overwritten in place, as cp does, once it plays; waits until
# the game has said so (its streaming thread reads ahead a tenth of a second at a time).
overwrite_music() {
    cp "$work/other.mp3" "$res/audio/music/level1.mp3"
    local i
    for ((i = 0; i < 600; i++)); do
        grep -q 'changed while it played' "$work/stderr" && return 0
        sleep 0.1
    done
}
case_music_overwritten_while_playing() { # libmpg123 printed seven lines of its own
    rm "$res/audio/music/level1.wav"
    sox -n -r 44100 -c 1 -b 16 "$work/long.wav" synth 20 sine 440 vol 0.5
    lame --quiet "$work/long.wav" "$res/audio/music/level1.mp3"
    sox -n -r 44100 -c 1 -b 16 "$work/other.wav" synth 3 sine 660 vol 0.5
    lame --quiet "$work/other.wav" "$work/other.mp3"
    while_playing=overwrite_music bad_files=1
    says "trudgemoor: the music res/audio/music/level1.mp3 changed while it played; playing on without it"
    plays
}
# The sound library's settings file, named by ALSOFT_CONF or as ~/.alsoftrc, that is no regular
# file of a sane size: /dev/zero took 16.4 GB in 44 s and no window came.
case_alsoft_conf_dev_zero() {
    game_env=(ALSOFT_CONF=/dev/zero) bad_files=1
    says "trudgemoor: the sound library's settings ALSOFT_CONF=/dev/zero are not read (not a regular file)"
    plays
}
case_alsoft_conf_named_pipe() { # OpenAL Soft would wait for a writer for ever
    mkfifo "$work/alsoft.conf"
    game_env=(ALSOFT_CONF="$work/alsoft.conf") bad_files=1
    says "trudgemoor: the sound library's settings ALSOFT_CONF=$work/alsoft.conf are not read (not a regular file)"
    plays
}
case_alsoft_conf_of_two_gigabytes() { # sparse: no disk
    truncate -s 2G "$work/alsoft.conf"
    game_env=(ALSOFT_CONF="$work/alsoft.conf") bad_files=1
    says "trudgemoor: the sound library's settings ALSOFT_CONF=$work/alsoft.conf are not read (2147483648 bytes, more than the 1 MB such a file may be)"
    plays
}
case_alsoftrc_dev_zero() {
    mkdir -p "$work/home" && ln -s /dev/zero "$work/home/.alsoftrc"
    game_env=(HOME="$work/home") bad_files=1
    says "trudgemoor: the sound library's settings ~/.alsoftrc are not read (not a regular file)"
    plays
}

case_out_of_memory() { # it blamed six good pictures and said to restore them
    # The sanitizer build reserves terabytes of address space for its shadow memory.
    if [[ "$(ldd "$game")" == *libasan* ]]; then skipped="no address-space limit under the sanitizer"; fi
    game_limit=(prlimit --as=2147483648)
    no_blame=1
}

# --- Pictures the decoders take, and those they do not ------------------------------------------

# rows_reversed BMP: the BMP, stored bottom row first as ImageMagick writes it, rewritten top row
# first (a negative height), as Pillow and ImageMagick read it upright.
rows_reversed() {
    python3 - "$1" <<'EOF'
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
offset, = struct.unpack_from('<I', data, 10)
width, height = struct.unpack_from('<ii', data, 18)
bits, = struct.unpack_from('<H', data, 28)
row = (width * bits + 31) // 32 * 4
rows = [data[offset + i * row:offset + (i + 1) * row] for i in range(height)]
struct.pack_into('<i', data, 22, -height)
data[offset:offset + row * height] = b''.join(reversed(rows))
open(sys.argv[1], 'wb').write(data)
EOF
}
case_top_down_bmp_backdrop() {
    /usr/bin/convert "$textures/background.png" "BMP3:$textures/background.bmp"
    rm "$textures/background.png" && rows_reversed "$textures/background.bmp"
    bad_files=0
    plays
}
case_animated_webp_monster() { # its first frame is the monster; it was "cut short or damaged"
    rm "$textures/monster.png"
    /usr/bin/convert "$PWD/res/textures/monster.png" \( +clone -flop \) -loop 0 -delay 20 \
        -define webp:lossless=true "WEBP:$textures/monster.webp"
    bad_files=0
    plays
}
case_png_with_exif_orientation() { # a quarter turn: the monster stored on its side
    /usr/bin/convert "$PWD/res/textures/monster.png" -rotate 90 "PNG32:$work/turned.png"
    python3 - "$work/turned.png" "$textures/monster.png" <<'EOF'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
tiff = b'II*\0\x08\0\0\0\x01\0' + b'\x12\x01\x03\0\x01\0\0\0' + b'\x08\0\0\0' + b'\0' * 4
chunk = struct.pack('>I', len(tiff)) + b'eXIf' + tiff + struct.pack('>I', zlib.crc32(b'eXIf' + tiff))
open(sys.argv[2], 'wb').write(data[:33] + chunk + data[33:])
EOF
    bad_files=0
    plays
}
# jpeg_coded_as FILE MARKER PRECISION: the monster as a baseline JPEG whose frame header then
# says another coding (a marker, in hex) or precision; the game refuses it from the header alone.
jpeg_coded_as() {
    /usr/bin/convert "$PWD/res/textures/monster.png" -background white -flatten "JPEG:$work/plain.jpg"
    python3 - "$work/plain.jpg" "$1" "$2" "$3" <<'EOF'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
frame = data.index(b'\xff\xc0')
data[frame + 1], data[frame + 4] = int(sys.argv[3], 16), int(sys.argv[4])
open(sys.argv[2], 'wb').write(data)
EOF
    rm "$textures/monster.png"
    bad_files=1
}
case_arithmetic_coded_jpeg_monster() {
    jpeg_coded_as "$textures/monster.jpg" c9 8
    refuses res/textures/monster.jpg "an arithmetic-coded JPEG, which the game does not decode"
}
case_twelve_bit_jpeg_monster() {
    jpeg_coded_as "$textures/monster.jpg" c1 12
    refuses res/textures/monster.jpg "a 12-bit JPEG, which the game does not decode"
}
case_lossless_jpeg_monster() {
    jpeg_coded_as "$textures/monster.jpg" c3 8
    refuses res/textures/monster.jpg "a lossless JPEG, which the game does not decode"
}
case_png_of_30000_square_monster() { # 937 KB of grey
    write_grey_png "$textures/monster.png" 30000
    bad_files=1
    refuses res/textures/monster.png "30000 × 30000 pixels, more than the 12 million the game takes"
}
case_jpeg_of_16000_square_monster() { # a small JPEG whose header says 16,000 × 16,000
    jpeg_coded_as "$textures/monster.jpg" c0 8
    python3 - "$textures/monster.jpg" <<'EOF'
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
struct.pack_into('>HH', data, data.index(b'\xff\xc0') + 5, 16000, 16000)
open(sys.argv[1], 'wb').write(data)
EOF
    refuses res/textures/monster.jpg "16000 × 16000 pixels, more than the 12 million the game takes"
}
case_png_of_1_by_100000_finish() {
    python3 - "$textures/finish.png" <<'EOF'
import struct, sys, zlib
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
header = struct.pack('>IIBBBBB', 1, 100000, 8, 0, 0, 0, 0)
pixels = zlib.compress(b'\0\x80' * 100000, 9)
open(sys.argv[1], 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                              chunk(b'IDAT', pixels) + chunk(b'IEND', b''))
EOF
    bad_files=1
    refuses res/textures/finish.png "~1 × 100000 pixels, a side longer than the [0-9]+ this machine's graphics take"
}
case_backdrop_strip_16384_by_732() { # SFML said it could not make a texture of 32768 × 800
    write_grey_png "$textures/background.png" 16384 732
    bad_files=0
    plays
}
case_backdrop_of_12_million_pixels() { # the most a picture may have: 4000 × 3000
    write_grey_png "$textures/background.png" 4000 3000
    bad_files=0
    plays
}
case_backdrop_4096_square() { # took the game to 380 MB (431 MB in the sanitizer build)
    write_grey_png "$textures/background.png" 4096
    bad_files=1
    refuses res/textures/background.png "4096 × 4096 pixels, more than the 12 million the game takes"
}

# --- Short of memory or of threads ---------------------------------------------------------------

# address_space MB OUTCOME: the game under an address-space limit of MB (`ulimit -v`, which a
# launcher or container may set), where it `plays` or `stops` saying memory ran out.
address_space() {
    # The sanitizer build reserves terabytes of address space for its shadow memory.
    if [[ "$(ldd "$game")" == *libasan* ]]; then skipped="no address-space limit under the sanitizer"; fi
    game_limit=(prlimit --as=$(($1 << 20)))
    if [[ "$2" == plays ]]; then
        bad_files=0
        plays
    else
        stops "ran out of memory: the game needs [0-9]+ MB of address space and its limit is $1 MB \\(ulimit -v\\); close other programs or give the game more memory"
    fi
}
case_address_space_100_mb() { address_space 100 stops; } # the display was blamed
case_address_space_200_mb() { address_space 200 stops; } #
case_address_space_300_mb() { address_space 300 stops; } # its 18 good pictures were blamed
case_address_space_400_mb() { address_space 400 plays; } # a segmentation fault in the GL driver
case_address_space_500_mb() { address_space 500 plays; } #
case_address_space_1_gb() { address_space 1024 plays; }  # ran out in its GL driver's threads
case_address_space_4_gb() { address_space 4096 plays; }  #
# large_pictures: a backdrop of 4000 × 3000 and an extra picture of 3000 × 3000, within the budget
# of pixels but some 230 MB more of address space than the game's own.
large_pictures() {
    write_grey_png "$textures/background.png" 4000 3000
    write_grey_png "$textures/extra.png" 3000
}
case_address_space_500_mb_with_large_pictures() { # it said only "no room left to start"
    address_space 500 stops
    large_pictures
    stops "ran out of memory: the game needs [0-9]+ MB of address space \\([0-9]+ MB of it for its pictures\\) and its limit is 500 MB \\(ulimit -v\\); close other programs or give the game more memory"
}
case_address_space_1_gb_with_large_pictures() { # eight lines of failed GL calls at 350 MB
    address_space 1024 plays
    large_pictures
}
# tasks_limited N: the game as an ordinary user (a user id of this test's own, which no other
# process has) who may run N tasks (`ulimit -u`); it plays, and its music is heard.
tasks_limited() {
    as_user=$((200000 + $$)) user_tasks=$1 music_heard=1 bad_files=0
    ((EUID == 0)) || skipped="only root may run the game as another user"
    plays
}
case_tasks_limited_to_4() { tasks_limited 4; }   # hung before its window: the renderer waited
case_tasks_limited_to_12() { tasks_limited 12; } # for threads it could not have
case_tasks_limited_to_20() { tasks_limited 20; } # played silent: "Failed to create thread"
case_tasks_limited_to_3() { # the game's own threads do not fit
    as_user=$((200000 + $$)) user_tasks=3
    ((EUID == 0)) || skipped="only root may run the game as another user"
    stops "too few tasks left to start: this user may run 3 \\(ulimit -u\\) and runs 1, and the game needs 3 more; close other programs or raise the limit"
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
game_limit=() # a command the game runs under, such as a memory limit
no_sound=0 # set where the game must say once, and only that, that it plays without sound
bad_files="" # where set: at most one line on stderr for each bad file
closed_streams=0 # set where the game starts with its standard streams closed
no_blame=0 # set where the game may play or stop, but must not blame its files
while_playing="" # a function run once the window shows
plain_stderr=0 # set where stderr must hold one line, without a control character
skipped="" # set, with the reason, where a case cannot run in this build
as_user="" user_tasks="" # where set: the game runs as that user id, who may run that many tasks
music_heard=0 # set where the game's music must be heard (recorded through OpenAL Soft's wave file)
case_"$name"
if [[ -n "$skipped" ]]; then echo "$name: skipped: $skipped"; exit 0; fi

# own_files_start: a start from the game's own files, in the case's environment; sets own_ms to
# the time its window took.
own_ms=""
own_files_start() {
    mkdir -p "$work/own-files"
    ln -sfn "$PWD/res" "$work/own-files/res"
    local started id
    started=$(date +%s%N)
    (cd "$work/own-files" && exec env "${game_env[@]}" "$game") 2>"$work/own-files.stderr" &
    game_pid=$!
    id="$(wait_window)"
    own_ms=$((($(date +%s%N) - started) / 1000000))
    press_escape "$id"
    wait_exit 20
    release_keys
}
# One just before the case's own: what its window may take is bounded against this one's.
good_window_ms=""
if [[ "$outcome" == plays ]] && ((!no_blame)); then
    own_files_start
    good_window_ms=$own_ms
fi

if ((music_heard)); then
    printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$work/case/out.wav" >"$work/alsoft.conf"
    : >"$work/case/out.wav"
    game_env+=(ALSOFT_CONF="$work/alsoft.conf" ALSOFT_DRIVERS=wave)
fi
if [[ -n "$as_user" ]]; then
    # What the user reads and writes is theirs: the case's folder, the game, the recording.
    mkdir -p "$work/bin" && cp "$game" "$work/bin/" && game="$work/bin/$(basename "$game")"
    chmod 755 "$work" && chmod -R a+rX "$work" && chmod a+w "$work/case" && chmod -f a+w "$work/case/out.wav" || true
    game_env+=(HOME="$work/case")
    game_limit=(setpriv --reuid="$as_user" --regid="$as_user" --clear-groups prlimit --nproc="$user_tasks" --)
fi

# In the sanitizer build freed memory waits in AddressSanitizer's quarantine, 256 MB by default;
# a small one keeps the peak the game's own.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8"
started=$(date +%s%N)
run=("$game")
# Closed in the game only, behind a shell, so that /usr/bin/time's own file keeps its number.
((closed_streams)) && run=(sh -c 'exec "$0" >&- 2>&-' "$game")
(cd "$work/case" && exec env "${game_env[@]}" /usr/bin/time -v -o "$work/time" "${game_limit[@]}" "${run[@]}") \
    2>"$work/stderr" &
game_pid=$! # /usr/bin/time's, which ends with the game's status; the game is its only child
trap 'pkill -9 -P "$game_pid" 2>/dev/null || true; cleanup' EXIT

if ((no_blame)); then
    # Under a memory limit the game may still fit on a machine of few cores; if it stops, it
    # says that memory ran out, not that files need restoring.
    for ((i = 0; i < 50; i++)); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$game_pid" 2>/dev/null; then
        outcome=plays
    else
        outcome=stops
        expected="ran out of memory(:| loading) .*; close other programs or give the game more memory"
    fi
fi

if [[ "$outcome" == plays ]]; then
    id="$(wait_window)"
    window_ms=$((($(date +%s%N) - started) / 1000000))
    # Short of memory the game may be slow, and its GL driver says so; it must only not blame
    # its files.
    slow=0
    if ((no_blame)); then
        bad_files=""
    elif ((window_ms > 3 * good_window_ms + 1000)); then
        slow=1 # measured again below: a busy machine may have slowed this start alone
    fi
    [[ -z "$while_playing" ]] || "$while_playing"
    sleep 2
    if ((music_heard)); then
        # Sound: a byte past the recording's header that is not zero (silence is all zeros).
        for ((i = 0; i < 600; i++)); do
            [[ -n "$(tail -c +101 "$work/case/out.wav" | tr -d '\0' | head -c 1)" ]] && break
            sleep 0.1
        done
        ((i < 600)) || fail "no music heard in a minute"
    fi
    kill -0 "$game_pid" 2>/dev/null || { wait_exit 1; fail "stopped by itself, status $exit_status"; }
    press_escape "$id"
    wait_exit 20
    release_keys
    [[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape, not 0"
    if ((slow)); then
        # A second start from the game's own files, after the case's: the larger of the two
        # bounds it, so that a burst of load during the case alone does not fail it.
        own_files_start
        ((own_ms > good_window_ms)) && good_window_ms=$own_ms
        ((window_ms <= 3 * good_window_ms + 1000)) ||
            fail "the window took $window_ms ms, against $good_window_ms ms from the game's own files"
    fi
    said="played, status 0 on Escape, window after $window_ms ms${good_window_ms:+ (own files: $good_window_ms ms)}"
else
    wait_exit 20
    [[ "$exit_status" == 1 ]] || fail "exit status $exit_status, not 1"
    first="$(grep -m 1 '^trudgemoor: ' "$work/stderr" || true)"
    [[ "$first" =~ ^trudgemoor:\ $expected$ ]] || fail "no clear message (first: '$first')"
    said="stopped, status 1: $first"
fi
if grep -qE 'Sanitizer|runtime error:' "$work/stderr"; then fail "a sanitizer report"; fi
if ((closed_streams)) && [[ -s "$work/stderr" ]]; then fail "wrote on a closed stderr's behalf"; fi
if ((plain_stderr)); then
    [[ "$(grep -c '' "$work/stderr")" == 1 ]] || fail "not one line on stderr"
    if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$work/stderr"; then fail "control characters on stderr"; fi
fi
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
if [[ -n "$music_line" ]] && ! grep -qxF "$music_line" "$work/stderr"; then
    fail "the line '$music_line' not said"
fi
if [[ -n "$music_pattern" ]] && ! grep -qxE "$music_pattern" "$work/stderr"; then
    fail "no line like '$music_pattern'"
fi
for line in "${lines_expected[@]}"; do
    grep -qxF "$line" "$work/stderr" || fail "the line '$line' not said"
done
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
