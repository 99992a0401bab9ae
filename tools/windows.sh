#!/usr/bin/env bash
# Builds the game for 64-bit Windows here, from Debian's packages alone, and packs
# build-windows/trudgemoor-<version>-windows-x64.zip. Safe to run again: the libraries it links
# are built once per machine into a cache outside the clone, and the game incrementally.
#
#   bash tools/windows.sh           the zip
#   bash tools/windows.sh --test    the zip, then under Wine on a virtual display the unit tests
#                                   that make sense on Windows and the zip played as a player
#                                   would (tests/e2e/windows_zip.sh); tools/test.sh runs this
#
#   TRUDGEMOOR_WINDOWS_CACHE        where the cache lives (default /var/cache/trudgemoor, or
#                                   ~/.cache/trudgemoor where that cannot be written)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TRUDGEMOOR_WINDOWS_BUILD:-$root/build-windows}"
testing=OFF
[[ "${1:-}" == --test ]] && testing=ON

# What cross-building and running under Wine needs (tools/setup.sh's test list has them too).
packages=(
    g++-mingw-w64-x86-64-posix cmake make pkg-config dpkg-dev curl ca-certificates
    autoconf automake libtool autopoint # libexif's source has only Autotools' inputs
    libstb-dev librsvg2-bin icoutils fonts-quicksand zip
)
[[ "$testing" == ON ]] &&
    packages+=(wine wine64 xvfb xdotool x11-utils imagemagick sox unzip procps)
missing=()
for package in "${packages[@]}"; do
    status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
sudo=()
((EUID == 0)) || sudo=(sudo)
if ((${#missing[@]})); then
    echo "windows: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The cache: one folder per recipe (the dependency script, the toolchain file and the compiler),
# so a changed recipe builds afresh beside the old one and a clean clone finds the built one.
cache="${TRUDGEMOOR_WINDOWS_CACHE:-/var/cache/trudgemoor}"
if ! mkdir -p "$cache" 2>/dev/null || [[ ! -w "$cache" ]]; then
    cache="${XDG_CACHE_HOME:-$HOME/.cache}/trudgemoor"
    mkdir -p "$cache"
fi
# Comments left out: rewording one builds nothing.
recipe="$( (grep -hv '^ *#' "$root/tools/windows/deps.sh" "$root/tools/windows/mingw-w64.cmake"
    x86_64-w64-mingw32-g++-posix --version | head -n 1) | sha256sum | cut -c1-16)"
deps="$cache/windows-$recipe"

# Source packages come from the archive the machine already uses: a deb-src entry beside its own.
add_source_entries() {
    local list=/etc/apt/sources.list.d/trudgemoor-deb-src.sources
    [[ -f "$list" ]] && return
    apt-cache showsrc libsfml 2>/dev/null | grep -q '^Package:' && return
    echo "windows: adding deb-src entries for Debian's archive in $list"
    # Each enabled Debian stanza of the machine's own lists, as a source one.
    local sources=(/etc/apt/sources.list.d/*.sources)
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         {
             n = split($0, lines, "\n"); binary = debian = off = 0
             for (i = 1; i <= n; i++) {
                 if (lines[i] ~ /^Types:/ && (" " substr(lines[i], 7) " ") ~ / deb /) binary = 1
                 if (lines[i] ~ /^URIs:.*debian/) debian = 1
                 if (lines[i] ~ /^Enabled: *no/) off = 1
             }
             if (binary && debian && !off) {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print
             }
         }' \
        "${sources[@]}" 2>/dev/null | "${sudo[@]}" tee "$list.part" >/dev/null
    # The one-line form of older machines.
    [[ -f /etc/apt/sources.list ]] &&
        sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list |
        "${sudo[@]}" tee "${list%.sources}.list" >/dev/null
    "${sudo[@]}" mv "$list.part" "$list"
    "${sudo[@]}" apt-get update -qq
}

# The libraries, built once, in place (their pkg-config files name the folder), marked done when
# whole, under a lock so that two runs side by side build them once.
if [[ ! -f "$deps/done" ]]; then
    exec 9>"$cache/windows.lock"
    flock 9
    if [[ ! -f "$deps/done" ]]; then
        add_source_entries
        started=$SECONDS
        rm -rf "$deps" "$cache/windows-work"
        bash "$root/tools/windows/deps.sh" "$deps" "$cache/sources" "$cache/windows-work"
        touch "$deps/done"
        rm -rf "$cache/windows-work"
        echo "windows: libraries built in $((SECONDS - started)) s into $deps"
    fi
    flock -u 9
fi
export TRUDGEMOOR_WINDOWS_DEPS="$deps"
export PKG_CONFIG_LIBDIR="$deps/lib/pkgconfig" PKG_CONFIG_PATH=""

# The font is Debian's Quicksand, as for the Linux build.
mkdir -p "$root/res/fonts"
ln -sfn /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf "$root/res/fonts/quicksand.ttf"

# The game; its build folder points at the libraries it was built with, and is configured afresh
# when they change (CMake's cache holds their paths).
mkdir -p "$build"
if [[ "$(readlink "$build/libraries" 2>/dev/null)" != "$deps" ]]; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles" "$build/libraries"
fi
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/tools/windows/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING="$testing" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v wine || echo wine)" >/dev/null
ln -sfn "$deps" "$build/libraries"
cmake --build "$build" --parallel "$(nproc)"

# The zip: the exe and the DLLs it needs, stripped; res/ with the font itself (Windows has no
# links); the licences; a short README. The files dated by the last commit, so the same commit
# packs to the same bytes.
version="$(sed -n 's/^project(Trudgemoor VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
name="trudgemoor-$version-windows-x64"
stage="$build/zip/$name"
rm -rf "$build/zip"
mkdir -p "$stage/licences"
x86_64-w64-mingw32-strip -o "$stage/trudgemoor.exe" "$build/trudgemoor.exe"
for dll in $(x86_64-w64-mingw32-objdump -p "$build/trudgemoor.exe" | sed -n 's/.*DLL Name: //p'); do
    [[ -f "$deps/bin/$dll" ]] && x86_64-w64-mingw32-strip -o "$stage/$dll" "$deps/bin/$dll"
done
cp -rL "$root/res" "$stage/res"
cp "$root/packaging/copyright" "$stage/LICENSE.txt"
cp -r "$deps/licences/." "$stage/licences/"
mkdir -p "$stage/licences/quicksand"
cp /usr/share/doc/fonts-quicksand/copyright "$stage/licences/quicksand/copyright"
sed "s/@VERSION@/$version/" "$root/packaging/windows/README.txt.in" >"$stage/README.txt"
# Windows' own editors and viewers want CRLF in text files.
find "$stage" -name '*.txt' -o -name '*.md' -o -name copyright -o -name COPYING |
    while read -r text; do sed -i 's/\r*$/\r/' "$text"; done
stamp="$(git -C "$root" log -1 --format=%cd --date=format:%Y%m%d%H%M.%S 2>/dev/null || true)"
[[ -n "$stamp" ]] && find "$stage" -exec touch -h -t "$stamp" {} +
rm -f "$build/$name.zip"
(cd "$build/zip" && find "$name" | LC_ALL=C sort | zip -X -q "$build/$name.zip" -@)
echo "windows: $build/$name.zip"

if [[ "$testing" == ON ]]; then
    bash "$root/tools/windows/run-tests.sh" "$build" "$build/$name.zip" "$cache"
fi
