#!/usr/bin/env bash
# Builds the game for 64-bit Windows here, from Debian's packages alone, and packs
# build-windows/trudgemoor-<version>-windows-x64.zip and its installer,
# build-windows/trudgemoor-<version>-windows-x64-setup.exe. Safe to run again: the libraries it
# links are built once per machine into a cache outside the clone, and the game incrementally.
#
#   bash tools/windows.sh           the zip and the installer
#   bash tools/windows.sh --test    the same, then the licence check, a second pack of the same
#                                   commit from another folder compared byte for byte, and under
#                                   Wine on a virtual display the unit tests that make sense on
#                                   Windows, the zip played as a player would
#                                   (tests/e2e/windows_zip.sh) and the installer installed, played
#                                   and uninstalled (tests/e2e/windows_installer.sh); tools/test.sh
#                                   runs this
#   bash tools/windows.sh --system [--test]
#                                   as root, only what needs root: the packages and the deb-src
#                                   entries; what a user without sudo is told to run
#
#   TRUDGEMOOR_WINDOWS_CACHE        where the cache lives (default /var/cache/trudgemoor, or
#                                   ~/.cache/trudgemoor where that cannot be written)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TRUDGEMOOR_WINDOWS_BUILD:-$root/build-windows}"
testing=OFF system=0
for argument in "$@"; do
    case "$argument" in
    --test) testing=ON ;;
    --system) system=1 ;;
    *) echo "windows: unexpected argument $argument; see the head of tools/windows.sh" >&2; exit 2 ;;
    esac
done
# What went wrong, for tools/test.sh's summary: the step that failed.
step="checking what the build needs"
trap 'status=$?; ((status == 0)) || echo "windows: failed while $step (status $status)" >&2' EXIT

# What cross-building and running under Wine needs (tools/setup.sh's test list has them too).
packages=(
    g++-mingw-w64-x86-64-posix cmake make pkg-config dpkg-dev curl ca-certificates
    autoconf automake libtool autopoint # libexif's source has only Autotools' inputs
    libstb-dev librsvg2-bin icoutils fonts-quicksand zip nsis
)
[[ "$testing" == ON ]] &&
    packages+=(wine wine64 xvfb xdotool x11-utils imagemagick sox unzip procps liblnk-utils git)
missing=()
for package in "${packages[@]}"; do
    status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

# The cache: one folder per recipe (the dependency script, the toolchain file and the compiler),
# so a changed recipe builds afresh beside the old one and a clean clone finds the built one. A
# cache that cannot be written serves still where it holds the built libraries.
recipe_hash() {
    (grep -hv '^ *#' "$root/tools/windows/deps.sh" "$root/tools/windows/mingw-w64.cmake"
        x86_64-w64-mingw32-g++-posix --version 2>/dev/null | head -n 1) | sha256sum | cut -c1-16
}
cache="${TRUDGEMOOR_WINDOWS_CACHE:-/var/cache/trudgemoor}"
if ! mkdir -p "$cache" 2>/dev/null || [[ ! -w "$cache" ]]; then
    if [[ ! -f "$cache/windows-$(recipe_hash)/done" ]] || ((system)); then
        cache="${XDG_CACHE_HOME:-$HOME/.cache}/trudgemoor"
        ((system)) || mkdir -p "$cache"
    fi
fi

# Source packages come from the archive the machine already uses: a deb-src entry beside its own.
# Needed only while the libraries are still to be built.
source_list=/etc/apt/sources.list.d/trudgemoor-deb-src.sources
sources_missing() {
    [[ ! -f "$cache/windows-$(recipe_hash)/done" && ! -f "$source_list" ]] &&
        ! apt-cache showsrc libsfml 2>/dev/null | grep -q '^Package:'
}

sudo=()
if ((EUID != 0)) && { ((${#missing[@]})) || sources_missing; }; then
    # A minimal Debian has no sudo: then root does its part, and this runs again.
    if ! command -v sudo >/dev/null; then
        needs="${missing[*]}"
        sources_missing && needs="${needs:+$needs and }Debian's source lists (deb-src)"
        again=--system
        [[ "$testing" == ON ]] && again+=" --test"
        echo "windows: missing $needs; as root, run su -c 'bash $root/tools/windows.sh $again'," \
            "then run this again" >&2
        trap - EXIT
        exit 1
    fi
    sudo=(sudo)
fi
if ((${#missing[@]})); then
    step="installing ${missing[*]}"
    echo "windows: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

add_source_entries() {
    local list="$source_list"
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

if ((system)); then
    sources_missing && add_source_entries
    trap - EXIT
    exit 0
fi
recipe="$(recipe_hash)"
deps="$cache/windows-$recipe"

# The libraries, built once, in place (their pkg-config files name the folder), marked done when
# whole, under a lock so that two runs side by side build them once.
if [[ ! -f "$deps/done" ]]; then
    exec 9>"$cache/windows.lock"
    flock 9
    if [[ ! -f "$deps/done" ]]; then
        step="adding Debian's source lists"
        add_source_entries
        step="building the libraries (their logs in $cache/windows-work)"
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
step="building the game in $build"
mkdir -p "$build"
if [[ "$(readlink "$build/libraries" 2>/dev/null)" != "$deps" ]]; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles" "$build/libraries"
fi
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/tools/windows/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING="$testing" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v wine || echo wine)" >/dev/null
ln -sfn "$deps" "$build/libraries"
cmake --build "$build" --parallel "$(nproc)"

# The zip: the exe and the DLLs it needs, stripped; res\ with the font itself (Windows has no
# links); every notice in licences\; a short README. Reproducible: the PE headers' time stamps
# and every entry's date are the last commit's, the entries in one order with fixed modes.
step="packing the zip"
version="$(sed -n 's/^project(Trudgemoor VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
name="trudgemoor-$version-windows-x64"
stage="$build/zip/$name"
export SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)"
export TZ=UTC
rm -rf "$build/zip"
mkdir -p "$stage/licences"
x86_64-w64-mingw32-strip -o "$stage/trudgemoor.exe" "$build/trudgemoor.exe"
for dll in $(x86_64-w64-mingw32-objdump -p "$build/trudgemoor.exe" | sed -n 's/.*DLL Name: //p'); do
    [[ -f "$deps/bin/$dll" ]] && x86_64-w64-mingw32-strip -o "$stage/$dll" "$deps/bin/$dll"
done
cp -rL "$root/res" "$stage/res"
cp "$root/packaging/copyright" "$stage/LICENSE.txt"
cp -r "$deps/licences/." "$stage/licences/"
# What the compiler links into every PE file: MinGW-w64's start-up code and winpthreads (Debian's
# copyright file of mingw-w64 holds both notices), and GCC's runtime (libgcc, libstdc++) in the
# exe and OpenAL32.dll. And the font.
toolchain_licence() {
    mkdir -p "$stage/licences/$1"
    cp "/usr/share/doc/$2/copyright" "$stage/licences/$1/debian-copyright"
    printf '%s\n' "$3, from Debian 12's package $2 $(dpkg-query -W -f='${Version}' "$2")" \
        "(source package $(dpkg-query -W -f='${source:Package} ${source:Version}' "$2")): its source:" \
        "apt-get source $(dpkg-query -W -f='${source:Package}=${source:Version}' "$2")" \
        >"$stage/licences/$1/SOURCE.txt"
}
toolchain_licence mingw-w64 mingw-w64-x86-64-dev "MinGW-w64's runtime and winpthreads"
toolchain_licence gcc gcc-mingw-w64-x86-64-posix-runtime "GCC's runtime libraries"
toolchain_licence quicksand fonts-quicksand "The font Quicksand"
sed "s/@VERSION@/$version/" "$root/packaging/windows/README.txt.in" >"$stage/README.txt"
# Windows' own editors and viewers want CRLF in text files.
find "$stage" -name '*.txt' -o -name '*.md' -o -name '*copyright' -o -name COPYING -o \
    -name '*LICENSE*' -o -name '*-README' -o -name '*COPYRIGHT' -o -name '*.TXT' |
    while read -r text; do sed -i 's/\r*$/\r/' "$text"; done
find "$stage" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f "$build/$name.zip"
(cd "$build/zip" && find "$name" | LC_ALL=C sort | zip -X -q "$build/$name.zip" -@)
echo "windows: $build/$name.zip"

# The installer: the same files, per user, with NSIS's 64-bit target.
step="making the installer"
files="$build/zip/installer"
mkdir -p "$files"
(
    cd "$stage"
    # Each folder's files, folders before their contents; removed in the opposite order.
    find . -type d | LC_ALL=C sort | while read -r folder; do
        windows="${folder#.}"
        echo "SetOutPath \"\$INSTDIR${windows//\//\\}\""
        find "$folder" -maxdepth 1 -type f | LC_ALL=C sort | while read -r file; do
            echo "File \"$stage/${file#./}\""
        done
    done >"$files/install.nsh"
    {
        find . -type f | LC_ALL=C sort -r | while read -r file; do
            windows="${file#.}"
            echo "Delete \"\$INSTDIR${windows//\//\\}\""
        done
        find . -mindepth 1 -type d | LC_ALL=C sort -r | while read -r folder; do
            windows="${folder#.}"
            echo "RMDir \"\$INSTDIR${windows//\//\\}\""
        done
    } >"$files/uninstall.nsh"
)
size_kb="$(du -sk --apparent-size "$stage" | cut -f1)"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DFILES="$files" -DSIZE_KB="$size_kb" \
    -DICON="$build/packaging/windows/trudgemoor.ico" -DOUTFILE="$build/$name-setup.exe" \
    "$root/packaging/windows/trudgemoor.nsi"
touch -d "@$SOURCE_DATE_EPOCH" "$build/$name-setup.exe"
echo "windows: $build/$name-setup.exe"

if [[ "$testing" == ON ]]; then
    step="testing (the lines above say which test)"
    bash "$root/tools/windows/run-tests.sh" "$build" "$build/$name.zip" "$cache" "$deps" \
        "$build/$name-setup.exe"
fi
