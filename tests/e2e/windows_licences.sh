#!/usr/bin/env bash
# Every component linked into a PE file of the Windows zip has its notice in the zip: the symbols
# of each file (read from its unstripped build, since the zip's are stripped) name the
# components in it, and each component's notice file must be there and be its own. Every folder
# of licences\ says the version and source it was built from. The same check on a copy that
# lacks one notice must fail, naming it. Run by tools/windows/run-tests.sh; needs no Wine.
#
#   windows_licences.sh ZIP BUILD DEPS    BUILD holds trudgemoor.exe, DEPS/bin the DLLs
set -euo pipefail
zip="$(realpath "$1")" build="$2" deps="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: windows_licences: $*" >&2
    exit 1
}

# symbol (demangled, at its start) | notice file in the zip | words that notice holds
notices='
pthread_|licences/mingw-w64/debian-copyright|winpthreads
__mingw_|licences/mingw-w64/debian-copyright|mingw-w64
__gxx_personality_|licences/gcc/debian-copyright|GCC RUNTIME LIBRARY EXCEPTION
_Unwind_|licences/gcc/debian-copyright|GCC RUNTIME LIBRARY EXCEPTION
alcOpenDevice|licences/openal-soft/COPYING|GNU LIBRARY GENERAL PUBLIC LICENSE
pffft_|licences/openal-soft/LICENSE-pffft|PFFFT
fmt::|licences/openal-soft/LICENSE-fmt|{fmt}
sf_open|licences/libsndfile/COPYING|GNU LESSER GENERAL PUBLIC LICENSE
alac_|licences/libsndfile/ALAC-LICENSE|Apache License
gsm_|licences/libsndfile/GSM610-COPYRIGHT|Jutta Degener
g72x_|licences/libsndfile/G72x-README|Sun Microsystems
exif_|licences/libexif/COPYING|GNU LESSER GENERAL PUBLIC LICENSE
sf::|licences/libsfml/license.md|SFML
stbi_|licences/libsfml/debian-copyright|stb_image
FT_|licences/freetype/FTL.TXT|The FreeType Project LICENSE
inflate|licences/zlib/LICENSE|Jean-loup Gailly
jpeg_|licences/libjpeg-turbo/README.ijg|Independent JPEG Group
ogg_|licences/libogg/COPYING|Xiph.org
vorbis_|licences/libvorbis/COPYING|Xiph.org
FLAC__|licences/flac/COPYING.Xiph|Xiph.Org
opus_|licences/opus/COPYING|Opus
WebP|licences/libwebp/COPYING|Google
'

# check DIR: the unzipped game in DIR. Prints what is wrong, one line each; true when nothing is.
check() {
    local dir="$1" file original symbols row prefix notice words found=0 wrong=0
    for file in "$dir"/*.exe "$dir"/*.dll; do
        original="$deps/bin/$(basename "$file")"
        [[ "$(basename "$file")" == trudgemoor.exe ]] && original="$build/trudgemoor.exe"
        [[ -f "$original" ]] || { echo "no unstripped build of $(basename "$file")"; wrong=1; continue; }
        # The symbols the file defines, not those it imports.
        symbols="$(x86_64-w64-mingw32-nm -C --defined-only "$original" | cut -d' ' -f3- |
            grep -v '^__imp_')"
        while IFS='|' read -r prefix notice words; do
            [[ -n "$prefix" ]] || continue
            awk -v p="$prefix" 'index($0, p) == 1 { found = 1; exit } END { exit !found }' \
                <<<"$symbols" || continue
            found=$((found + 1))
            if [[ ! -f "$dir/$notice" ]]; then
                echo "$(basename "$file") holds ${prefix}… but the zip has no $notice"
                wrong=1
            elif ! grep -qF -- "$words" "$dir/$notice"; then
                echo "$notice does not say \"$words\": not the notice of ${prefix}…"
                wrong=1
            fi
        done <<<"$notices"
    done
    ((found > 0)) || { echo "no known component found in any PE file"; wrong=1; }
    for folder in "$dir"/licences/*/; do
        grep -qs '[0-9]' "$folder/SOURCE.txt" ||
            { echo "licences/$(basename "$folder") says no version and source"; wrong=1; }
    done
    return "$wrong"
}

unzip -q "$zip" -d "$work/game"
game="$(echo "$work"/game/trudgemoor-*-windows-x64)"
check "$game" >"$work/problems" || fail "$(paste -sd ';' "$work/problems")"

# A notice taken out is caught.
cp -r "$game" "$work/spoiled"
rm "$work/spoiled/licences/libsndfile/ALAC-LICENSE"
if check "$work/spoiled" >"$work/problems"; then
    fail "a zip without libsndfile's ALAC notice passed the check"
fi
grep -q 'libsndfile.dll holds alac_… but the zip has no licences/libsndfile/ALAC-LICENSE' \
    "$work/problems" || fail "the check of a zip without ALAC's notice said: $(cat "$work/problems")"
echo "every component's notice in the zip ($(ls -d "$game"/licences/*/ | wc -l) folders, each with its source)"
