#!/usr/bin/env bash
# Builds the libraries the portable Linux build bundles, inside the Debian 11 build root that
# tools/portable.sh makes, from the same Debian 12 source packages as the Windows recipe
# (tools/windows/deps.sh). Every C library is a shared one in PREFIX/lib, found by the game
# through $ORIGIN, so a player may replace the LGPL ones; SFML, whose interface is C++, is static
# inside the game, so that one copy of libstdc++ (static too) serves both. tools/portable.sh runs
# this once per machine and keeps the root in a cache named by a hash of this file and the root's
# package list.
#
#   deps.sh --fetch SOURCES         on the machine: downloads what SOURCES lacks (Debian's source
#                                   packages of the versions below, and the OpenAL Soft tarball)
#   deps.sh PREFIX SOURCES WORK     in the root: builds them in WORK and installs into PREFIX,
#                                   with each library's notice in PREFIX/licences/
set -euo pipefail

# The versions of tools/windows/deps.sh.
packages=(zlib=1:1.2.13.dfsg-1 libogg=1.3.5-3 libvorbis=1.3.7-1 flac=1.4.2+ds-2 opus=1.3.1-3
    libsndfile=1.2.0-1+deb12u1 freetype=2.12.1+dfsg-5+deb12u4 libjpeg-turbo=1:2.1.5-2
    libwebp=1.2.4-0.2+deb12u1 libexif=0.6.24-1+deb12u1 libsfml=2.5.1+dfsg-2)
openal_tarball=openal-soft_1.24.2.orig.tar.gz
openal_pool=pool/main/o/openal-soft/$openal_tarball
openal_sha256=7efd383d70508587fbc146e4c508771a2235a5fc8ae05bf6fe721c20a348bd7c

if [[ "$1" == --fetch ]]; then
    sources="$2"
    mkdir -p "$sources"
    for package in "${packages[@]}"; do
        version="${package#*=}"
        ls "$sources/${package%%=*}_${version#*:}.dsc" >/dev/null 2>&1 ||
            (cd "$sources" && apt-get source -qq --download-only "$package" 2>&1 | grep -v '^W:' || true)
        ls "$sources/${package%%=*}_${version#*:}.dsc" >/dev/null ||
            { echo "portable deps: apt-get source $package failed" >&2; exit 1; }
    done
    if ! echo "$openal_sha256  $sources/$openal_tarball" | sha256sum -c --quiet >/dev/null 2>&1; then
        # From the pool of the Debian archive the machine's apt uses (not the security one's).
        archive="$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Sources' |
            grep -v -- '-security' | head -n 1)"
        [[ -n "$archive" ]] ||
            { echo "portable deps: apt lists no Debian source archive for OpenAL Soft" >&2; exit 1; }
        curl -fsSL -o "$sources/$openal_tarball.part" "${archive%/}/$openal_pool"
        mv "$sources/$openal_tarball.part" "$sources/$openal_tarball"
        echo "$openal_sha256  $sources/$openal_tarball" | sha256sum -c --quiet
    fi
    exit 0
fi

prefix="$1" sources="$2" work="$3"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
jobs="${TRUDGEMOOR_JOBS:-$(nproc)}"
mkdir -p "$prefix/lib/pkgconfig" "$work"
# Only what is built here goes into the game: no CMake search falls back on the root's own.
export CMAKE_PREFIX_PATH="$prefix"

# unpack PACKAGE: Debian's source package, its patches applied, in WORK/PACKAGE.
unpack() {
    local package
    for package in "${packages[@]}"; do
        [[ "${package%%=*}" == "$1" ]] && break
    done
    local version="${package#*=}"
    rm -rf "${work:?}/$1"
    dpkg-source --no-check -x "$sources/$1_${version#*:}.dsc" "$work/$1" >/dev/null
}

# licence NAME FILE...: the notice files of a library that goes into the game, from its source,
# with Debian's copyright file (every notice of the source, the bundled code's too).
licence() {
    local name="$1"
    shift
    mkdir -p "$prefix/licences/$name"
    (cd "$work/$name" && install -m644 -t "$prefix/licences/$name" "$@")
    [[ ! -f "$work/$name/debian/copyright" ]] ||
        install -m644 "$work/$name/debian/copyright" "$prefix/licences/$name/debian-copyright"
}

failed() {
    tail -40 "$work/$1.log" >&2
    echo "portable deps: $1 failed; the whole log is $work/$1.log" >&2
    exit 1
}

# cmake_build PACKAGE [ARGS...]: configure, build and install one CMake project, shared.
cmake_build() {
    local name="$1"
    shift
    cmake -S "$work/$name" -B "$work/$name/_build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=ON \
        -DBUILD_TESTING=OFF -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >"$work/$name.log" 2>&1 &&
        cmake --build "$work/$name/_build" --parallel "$jobs" >>"$work/$name.log" 2>&1 &&
        cmake --install "$work/$name/_build" >>"$work/$name.log" 2>&1 || failed "$name"
    echo "portable deps: $name built"
}

# configure_build PACKAGE [ARGS...]: the same for an Autotools project.
configure_build() {
    local name="$1"
    shift
    (
        cd "$work/$name" &&
            ./configure --prefix="$prefix" --libdir="$prefix/lib" --enable-shared \
                --disable-static "$@" &&
            make -j"$jobs" && make install
    ) >"$work/$name.log" 2>&1 || failed "$name"
    echo "portable deps: $name built"
}

# zlib with its own configure, which gives the shared library its symbol versions: a system
# library built against a newer zlib then finds every version it asks for in this one.
unpack zlib
(cd "$work/zlib" && ./configure --prefix="$prefix" --libdir="$prefix/lib" &&
    make -j"$jobs" && make install) >"$work/zlib.log" 2>&1 || failed zlib
rm -f "$prefix/lib/libz.a"
licence zlib LICENSE
echo "portable deps: zlib built"

unpack libogg
cmake_build libogg -DINSTALL_DOCS=OFF
licence libogg COPYING
# libvorbis' CMake build names its libraries by their full versions; its configure as Debian does.
unpack libvorbis
configure_build libvorbis
licence libvorbis COPYING
unpack flac
cmake_build flac -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF -DBUILD_CXXLIBS=OFF \
    -DINSTALL_MANPAGES=OFF
licence flac COPYING.Xiph
unpack opus
configure_build opus --disable-doc --disable-extra-programs
licence opus COPYING
# No MPEG, as on Windows: mpg123 and LAME would be two more libraries for a format the game
# does not ship.
unpack libsndfile
cmake_build libsndfile -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_REGTEST=OFF \
    -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF \
    -DENABLE_PACKAGE_CONFIG=ON
# Its codecs carry notices of their own: ALAC under the Apache License 2.0, GSM 6.10 and the
# G.72x coders their authors' own.
licence libsndfile COPYING
install -m644 "$work/libsndfile/src/ALAC/LICENSE" "$prefix/licences/libsndfile/ALAC-LICENSE"
install -m644 "$work/libsndfile/src/GSM610/COPYRIGHT" "$prefix/licences/libsndfile/GSM610-COPYRIGHT"
install -m644 "$work/libsndfile/src/G72x/README.original" "$prefix/licences/libsndfile/G72x-README"
unpack freetype
cmake_build freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
licence freetype LICENSE.TXT docs/FTL.TXT
# No NASM, as on Windows: the plain C paths are fast enough for the game's few pictures.
unpack libjpeg-turbo
cmake_build libjpeg-turbo -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DENABLE_STATIC=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
licence libjpeg-turbo LICENSE.md README.ijg
unpack libwebp
cmake_build libwebp -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
    -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
    -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF
licence libwebp COPYING
unpack libexif
(cd "$work/libexif" && autoreconf -fi) >"$work/libexif.log" 2>&1 || failed libexif
configure_build libexif --disable-nls --disable-docs
licence libexif COPYING

# OpenAL Soft with the C++ runtime inside it. It opens PipeWire's, PulseAudio's or ALSA's
# client library at run time, whichever the player's system has; Debian 11's PipeWire is older
# than its PipeWire backend needs, so a PipeWire desktop is reached through its PulseAudio
# server.
rm -rf "$work/openal-soft"
mkdir -p "$work/openal-soft"
tar -xzf "$sources/$openal_tarball" -C "$work/openal-soft" --strip-components=1
# Debian 11's CMake (3.18) does not know C17 as a standard to ask for; its GCC 10 compiles C17
# when asked for nothing.
sed -i 's/^    C_STANDARD 17)$/    )/' "$work/openal-soft/CMakeLists.txt"
cmake_build openal-soft -DLIBTYPE=SHARED -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF \
    -DALSOFT_TESTS=OFF -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF \
    -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF -DALSOFT_NO_CONFIG_UTIL=ON -DALSOFT_REQUIRE_PULSEAUDIO=ON \
    -DALSOFT_REQUIRE_ALSA=ON -DALSOFT_BACKEND_SNDIO=OFF -DALSOFT_BACKEND_JACK=OFF \
    -DCMAKE_SHARED_LINKER_FLAGS="-static-libstdc++ -static-libgcc"
# Its PFFFT asks for its notice in binary copies; fmt and the BSD-licensed parts have theirs too.
licence openal-soft COPYING LICENSE-pffft BSD-3Clause
install -m644 "$work/openal-soft/fmt-11.1.1/LICENSE" "$prefix/licences/openal-soft/LICENSE-fmt"
printf '%s\n' "OpenAL Soft 1.24.2, built from Debian's $openal_pool" \
    "(sha256 $openal_sha256), the upstream tarball of Debian 13's source package" \
    "openal-soft, its CMakeLists.txt changed only to ask for no C standard (Debian 11's CMake" \
    "knows no C17); its source is also at https://github.com/kcat/openal-soft/ (tag 1.24.2)." \
    >"$prefix/licences/openal-soft/SOURCE.txt"

# libudev, which SFML's joysticks need: Debian 11's own library, copied as it is (building it
# means building systemd); it needs only the C library. Kept apart from lib/, where the builds'
# searches would find it beside the root's own.
mkdir -p "$prefix/copied"
cp -L /usr/lib/x86_64-linux-gnu/libudev.so.1 "$prefix/copied/libudev.so.1"
mkdir -p "$prefix/licences/libudev"
cp /usr/share/doc/libudev1/copyright "$prefix/licences/libudev/copyright"
echo "portable deps: libudev copied"

# SFML 2.5.1, static, on the libraries above.
unpack libsfml
cmake_build libsfml -DBUILD_SHARED_LIBS=OFF -DSFML_USE_SYSTEM_DEPS=ON -DSFML_BUILD_NETWORK=OFF \
    -DSFML_BUILD_EXAMPLES=OFF -DSFML_BUILD_DOC=OFF -DSFML_INSTALL_PKGCONFIG_FILES=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON
licence libsfml license.md

# Where each library's source is, for the LGPL ones' players and for anyone.
{
    echo "The libraries in lib/, and SFML inside the binary, were built from these Debian source"
    echo "packages (apt-get source NAME=VERSION, or https://snapshot.debian.org/package/NAME/):"
    printf '  %s\n' "${packages[@]}"
    echo "OpenAL Soft as openal-soft/SOURCE.txt says. libudev.so.1 is Debian 11's libudev1 as it is"
    dpkg-query -W -f='(${Version}), from the source package ${source:Package}=${source:Version}.\n' \
        libudev1
} >"$prefix/licences/SOURCES.txt"

# stb_image is one header: Debian 12's (libstb-dev), which the Linux and Windows builds read,
# copied in by tools/portable.sh.
printf '%s\n' "prefix=$prefix" 'Name: stb' 'Description: stb_image from libstb-dev' 'Version: 0' \
    'Cflags: -I${prefix}/include/stb' >"$prefix/lib/pkgconfig/stb.pc"
