#!/usr/bin/env bash
# Cross-builds the libraries the Windows build links, from Debian's own source packages, into
# one prefix: everything static but OpenAL Soft, which is an LGPL library and so stays a DLL
# beside the exe, where a player may replace it. tools/windows.sh runs this once per machine and
# keeps the prefix in a cache named by a hash of this file and the toolchain file: change either
# and the next run builds afresh.
#
#   deps.sh PREFIX SOURCES WORK     downloads what SOURCES lacks (Debian's source packages of the
#                                   versions below, and the OpenAL Soft tarball), builds in WORK
#                                   and installs into PREFIX, with each library's licence in
#                                   PREFIX/licences/
set -euo pipefail
prefix="$1" sources="$2" work="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export TRUDGEMOOR_WINDOWS_DEPS="$prefix"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
jobs="${TRUDGEMOOR_JOBS:-$(nproc)}"
# The DLLs' headers name Windows Vista (6.0), what their imports need, not the linker's XP.
pe_version=-Wl,--major-subsystem-version,6,--minor-subsystem-version,0,--major-os-version,6,--minor-os-version,0
host=x86_64-w64-mingw32
mkdir -p "$prefix" "$work" "$sources"

# Debian 12's source packages, at the versions this was built and checked with (the archive's
# newest at the time; zlib's security update is not served as a source).
packages=(zlib=1:1.2.13.dfsg-1 libogg=1.3.5-3 libvorbis=1.3.7-1 flac=1.4.2+ds-2 opus=1.3.1-3
    libsndfile=1.2.0-1+deb12u1 freetype=2.12.1+dfsg-5+deb12u4 libjpeg-turbo=1:2.1.5-2
    libwebp=1.2.4-0.2+deb12u1 libexif=0.6.24-1+deb12u1 libsfml=2.5.1+dfsg-2
    googletest=1.12.1-0.2)
# OpenAL Soft: Debian 12's own source is not served here, the upstream tarball of Debian 13's
# source package is, from the pool of the Debian archive this machine's apt already uses (the
# first of its source lists that is not the security archive's).
openal_tarball=openal-soft_1.24.2.orig.tar.gz
openal_pool=pool/main/o/openal-soft/$openal_tarball
openal_sha256=7efd383d70508587fbc146e4c508771a2235a5fc8ae05bf6fe721c20a348bd7c
for package in "${packages[@]}"; do
    version="${package#*=}"
    ls "$sources/${package%%=*}_${version#*:}.dsc" >/dev/null 2>&1 ||
        (cd "$sources" && apt-get source -qq --download-only "$package" 2>&1 | grep -v '^W:' || true)
    ls "$sources/${package%%=*}_${version#*:}.dsc" >/dev/null ||
        { echo "windows deps: apt-get source $package failed" >&2; exit 1; }
done
if ! echo "$openal_sha256  $sources/$openal_tarball" | sha256sum -c --quiet >/dev/null 2>&1; then
    archive="$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Sources' |
        grep -v -- '-security' | head -n 1)"
    [[ -n "$archive" ]] ||
        { echo "windows deps: apt lists no Debian source archive to take OpenAL Soft from" >&2; exit 1; }
    curl -fsSL -o "$sources/$openal_tarball.part" "${archive%/}/$openal_pool"
    mv "$sources/$openal_tarball.part" "$sources/$openal_tarball"
    echo "$openal_sha256  $sources/$openal_tarball" | sha256sum -c --quiet
fi

# unpack PACKAGE: Debian's source package, its patches applied, in WORK/PACKAGE.
unpack() {
    local package
    for package in "${packages[@]}"; do
        [[ "${package%%=*}" == "$1" ]] && break
    done
    local version="${package#*=}"
    rm -rf "${work:?}/$1"
    # apt-get source checked the files against the archive's signed index; the maintainers' own
    # signatures would need debian-keyring, 60 MB, for nothing more.
    dpkg-source --no-check -x "$sources/$1_${version#*:}.dsc" "$work/$1" >/dev/null
}

# licence NAME FILE...: the licence files of a library that goes into the game, from its source,
# with Debian's copyright file (every notice of the source, the bundled code's too) and
# SOURCE.txt naming the source package and version it was built from.
licence() {
    local name="$1"
    shift
    mkdir -p "$prefix/licences/$name"
    (cd "$work/${name%%/*}" && install -m644 -t "$prefix/licences/$name" "$@")
    local package
    for package in "${packages[@]}"; do
        [[ "${package%%=*}" == "$name" ]] || continue
        install -m644 "$work/$name/debian/copyright" "$prefix/licences/$name/debian-copyright"
        printf '%s\n' "$name ${package#*=}: Debian 12's source package, with Debian's patches," \
            "built by the game's tools/windows/deps.sh. Its source: apt-get source $package" \
            >"$prefix/licences/$name/SOURCE.txt"
    done
}

# cmake_build PACKAGE [ARGS...]: configure, build and install one CMake project, statically.
cmake_build() {
    local name="$1"
    shift
    cmake -S "$work/$name" -B "$work/$name/_build" -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_TESTING=OFF -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >"$work/$name.log" 2>&1 &&
        cmake --build "$work/$name/_build" --parallel "$jobs" >>"$work/$name.log" 2>&1 &&
        cmake --install "$work/$name/_build" >>"$work/$name.log" 2>&1 || failed "$name"
    echo "windows deps: $name built"
}

# configure_build PACKAGE [ARGS...]: the same for an Autotools project, from its own configure.
configure_build() {
    local name="$1"
    shift
    (
        cd "$work/$name" &&
            ./configure --host="$host" CC="$host-gcc-posix" --prefix="$prefix" --disable-shared \
                --enable-static "$@" &&
            make -j"$jobs" && make install
    ) >"$work/$name.log" 2>&1 || failed "$name"
    echo "windows deps: $name built"
}

failed() {
    tail -40 "$work/$1.log" >&2
    echo "windows deps: $1 failed; the whole log is $work/$1.log" >&2
    exit 1
}

# zlib, for FreeType and the game's PNG checks alike. Debian's source drops the Windows makefile,
# and zlib's CMake build would make a DLL too: its sources compiled as they are.
unpack zlib
(
    cd "$work/zlib"
    for source in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
        inflate inftrees trees uncompr zutil; do
        "$host-gcc-posix" -O2 -c "$source.c" -o "$source.o"
    done
    "$host-ar" rcs libz.a ./*.o
) >"$work/zlib.log" 2>&1
install -D -m644 "$work/zlib/libz.a" "$prefix/lib/libz.a"
install -D -m644 -t "$prefix/include" "$work/zlib/zlib.h" "$work/zlib/zconf.h"
mkdir -p "$prefix/lib/pkgconfig"
printf '%s\n' "prefix=$prefix" 'Name: zlib' 'Description: zlib compression library' \
    'Version: 1.2.13' 'Libs: -L${prefix}/lib -lz' 'Cflags: -I${prefix}/include' \
    >"$prefix/lib/pkgconfig/zlib.pc"
licence zlib LICENSE
echo "windows deps: zlib built"

unpack libogg
cmake_build libogg -DINSTALL_DOCS=OFF
licence libogg COPYING
unpack libvorbis
cmake_build libvorbis
licence libvorbis COPYING
unpack flac
cmake_build flac -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF -DBUILD_CXXLIBS=OFF \
    -DINSTALL_MANPAGES=OFF -DWITH_STACK_PROTECTOR=OFF
licence flac COPYING.Xiph
# Opus's release tarball ships an incomplete CMake build; its configure is whole. It fortifies
# its calls whatever it is told, so what links it needs libssp (-fstack-protector-strong).
unpack opus
configure_build opus --disable-doc --disable-extra-programs --disable-stack-protector
licence opus COPYING
# libsndfile is LGPL: a DLL, as OpenAL Soft, with its codecs inside. No MPEG (mpg123 and LAME
# would be two more libraries for a format the game does not ship).
unpack libsndfile
cmake_build libsndfile -DBUILD_SHARED_LIBS=ON -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_REGTEST=OFF -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF \
    -DINSTALL_MANPAGES=OFF -DENABLE_PACKAGE_CONFIG=ON -DCMAKE_C_FLAGS="-DFLAC__NO_DLL" \
    -DCMAKE_SHARED_LINKER_FLAGS="-static -fstack-protector-strong $pe_version"
# Its codecs carry notices of their own: ALAC under the Apache License 2.0, GSM 6.10 and the
# G.72x coders their authors' own.
licence libsndfile COPYING
install -m644 "$work/libsndfile/src/ALAC/LICENSE" "$prefix/licences/libsndfile/ALAC-LICENSE"
install -m644 "$work/libsndfile/src/GSM610/COPYRIGHT" "$prefix/licences/libsndfile/GSM610-COPYRIGHT"
install -m644 "$work/libsndfile/src/G72x/README.original" "$prefix/licences/libsndfile/G72x-README"
unpack freetype
cmake_build freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
licence freetype LICENSE.TXT docs/FTL.TXT
# No NASM: the decoder's plain C paths are fast enough for a start-up check of a few pictures.
unpack libjpeg-turbo
cmake_build libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
licence libjpeg-turbo LICENSE.md README.ijg
unpack libwebp
cmake_build libwebp -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
    -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
    -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF
licence libwebp COPYING
# libexif is LGPL: a DLL too. Its source has only Autotools' inputs.
unpack libexif
(cd "$work/libexif" && autoreconf -fi) >"$work/libexif.log" 2>&1 || failed libexif
configure_build libexif --enable-shared --disable-static --disable-nls --disable-docs \
    LDFLAGS="-static-libgcc $pe_version"
licence libexif COPYING

# OpenAL Soft, a DLL with the C and C++ runtimes inside it, so that only OpenAL32.dll sits
# beside the exe.
rm -rf "$work/openal-soft"
mkdir -p "$work/openal-soft"
tar -xzf "$sources/$openal_tarball" -C "$work/openal-soft" --strip-components=1
cmake_build openal-soft -DBUILD_SHARED_LIBS=ON -DLIBTYPE=SHARED -DALSOFT_UTILS=OFF \
    -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF -DALSOFT_INSTALL_CONFIG=OFF \
    -DALSOFT_INSTALL_HRTF_DATA=OFF -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF -DALSOFT_NO_CONFIG_UTIL=ON \
    -DCMAKE_SHARED_LINKER_FLAGS="-static $pe_version"
# Its PFFFT asks for its notice in binary copies; fmt and the BSD-licensed parts have theirs too.
licence openal-soft COPYING LICENSE-pffft BSD-3Clause
install -m644 "$work/openal-soft/fmt-11.1.1/LICENSE" "$prefix/licences/openal-soft/LICENSE-fmt"
printf '%s\n' "OpenAL Soft 1.24.2, built unchanged from Debian's $openal_pool" \
    "(sha256 $openal_sha256), the upstream tarball of Debian 13's source package" \
    "openal-soft; its source is also at https://github.com/kcat/openal-soft/ (tag 1.24.2)." \
    >"$prefix/licences/openal-soft/SOURCE.txt"

# SFML 2.5.1 on the libraries above. Debian's source drops the bundled binaries under extlibs/
# but keeps stb_image's headers there, which is all SFML then needs of it. The OpenAL import
# library is named as OpenAL Soft names it; SFML's search would ask for another case.
unpack libsfml
cmake_build libsfml -DSFML_USE_SYSTEM_DEPS=ON -DSFML_BUILD_NETWORK=OFF -DSFML_BUILD_EXAMPLES=OFF \
    -DSFML_BUILD_DOC=OFF -DSFML_INSTALL_PKGCONFIG_FILES=OFF -DSFML_GENERATE_PDB=OFF \
    -DOPENAL_LIBRARY="$prefix/lib/libOpenAL32.dll.a" -DOPENAL_INCLUDE_DIR="$prefix/include/AL" \
    -DFLAC_LIBRARY="$prefix/lib/libFLAC.a" -DFLAC_INCLUDE_DIR="$prefix/include" \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
licence libsfml license.md

# The name SFML's package file asks for, on this case-sensitive host.
ln -sfn libOpenAL32.dll.a "$prefix/lib/libopenal32.dll.a"

# GoogleTest, for the unit tests that run under Wine.
unpack googletest
cmake_build googletest -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF

# stb_image is one header, Debian's own (libstb-dev), for the game's look at a picture's size.
mkdir -p "$prefix/lib/pkgconfig"
printf '%s\n' 'Name: stb' 'Description: stb_image from libstb-dev' 'Version: 0' \
    'Cflags: -I/usr/include/stb' >"$prefix/lib/pkgconfig/stb.pc"
