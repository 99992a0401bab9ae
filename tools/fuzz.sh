#!/usr/bin/env bash
# Fuzzes the loaders the catalogue uses (textures, fonts, sounds, from memory) for a bounded
# time, seeded with the game's own files in res/. Builds with clang into build-fuzz/.
#   bash tools/fuzz.sh [SECONDS]        (300 by default)
# New inputs go to build-fuzz/corpus/, anything that crashes to build-fuzz/crashes/; the run
# goes on past a crash and exits non-zero at its end if it found any.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-300}"
build="$root/build-fuzz"

TRUDGEMOOR_FOR=test TRUDGEMOOR_EXTRA_PACKAGES="clang libclang-rt-14-dev" TRUDGEMOOR_BUILD="$build" \
    TRUDGEMOOR_CMAKE_ARGS="-DCMAKE_CXX_COMPILER=clang++ -DTRUDGEMOOR_FUZZ=ON -DBUILD_TESTING=OFF" \
    "$root/tools/setup.sh"

# Seeds: every file under res/, links followed, behind the byte that names its kind.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds" "$build/corpus" "$build/crashes"
seed() { { printf '%s' "$1"; cat "$2"; } >"$seeds/$1-$(basename "$2")"; }
shopt -s nullglob
for file in "$root"/res/textures/*; do [[ -f "$file" ]] && seed T "$file"; done
for file in "$root"/res/fonts/*; do [[ -f "$file" ]] && seed F "$file"; done
for file in "$root"/res/audio/sounds/* "$root"/res/audio/music/*; do [[ -f "$file" ]] && seed S "$file"; done
for file in "$root"/res/audio/music/*; do [[ -f "$file" ]] && seed M "$file"; done
# A short WAV as well, so the sound path has a seed before the art brings any.
printf 'SRIFF\x34\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00data\x10\x00\x00\x00\x00\x10\x00\x20\x00\x30\x00\x40\x00\x30\x00\x20\x00\x10' \
    >"$seeds/S-hum.wav"

# Textures need an OpenGL context, so without a display this runs under a virtual X server.
# Leak checks are off, per input and at the end: the GL driver's own allocations would drown
# everything else. Memory is still bounded by -rss_limit_mb. Forked runs (TRUDGEMOOR_FUZZ_JOBS,
# 2 by default) keep each crash in build-fuzz/crashes/ and go on, so a run lasts its whole time.
run=("$build/fuzz/fuzz_resources" "$build/corpus" "$seeds" -max_total_time="$seconds"
    -fork="${TRUDGEMOOR_FUZZ_JOBS:-2}" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
    -detect_leaks=0 -rss_limit_mb=4096 -timeout=20 -print_final_stats=1
    -artifact_prefix="$build/crashes/")
source "$root/tools/headless.sh"
# The forked runner's own status says how it wound its jobs up (70 when it cut one short at the
# end), not whether anything crashed: the crashes folder says that.
ASAN_OPTIONS="detect_leaks=0" on_display "${run[@]}" || true
found=("$build"/crashes/*)
if ((${#found[@]})); then
    echo "fuzz: ${#found[@]} input(s) in build-fuzz/crashes/ crash, time out or run out of memory" >&2
    exit 1
fi
