#!/usr/bin/env bash
# Builds the portable Linux build here, from Debian's packages alone, and packs
# build-portable/trudgemoor-<version>-linux-x86_64.tar.gz: one folder that runs where it is
# unpacked on glibc 2.31 (Debian 11, Ubuntu 20.04) and later. The game and the libraries a
# desktop lacks are built inside a minimal Debian 11 root; the system gives only the C library,
# X11 and its extensions, OpenGL (libglvnd or Mesa) and, opened at run time, the sound server's
# client library. Safe to run again: the root with its libraries is built once per machine into
# a cache outside the clone, and the game incrementally.
#
#   bash tools/portable.sh          the tarball
#   bash tools/portable.sh --test   the tarball, then played in minimal roots of Debian 11, 12
#                                   and 13 (tests/e2e/portable.sh); tools/test.sh runs this
#
#   TRUDGEMOOR_PORTABLE_CACHE       where the cache lives (default /var/cache/trudgemoor, or
#                                   ~/.cache/trudgemoor where that cannot be written)
#   TRUDGEMOOR_PORTABLE_BUILD       the build folder (default build-portable)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
here="$root/tools/portable"
build="${TRUDGEMOOR_PORTABLE_BUILD:-$root/build-portable}"
testing=0
[[ "${1:-}" == --test ]] && testing=1
if ((EUID != 0)); then
    # Making a root, and entering it, takes root's rights.
    command -v sudo >/dev/null || {
        echo "portable: making and entering Debian roots needs root; as root, run" \
            "su -c 'bash $root/tools/portable.sh $*'" >&2
        exit 1
    }
    exec sudo --preserve-env=TRUDGEMOOR_BUILD,TRUDGEMOOR_PORTABLE_BUILD,TRUDGEMOOR_PORTABLE_CACHE \
        bash "$0" "$@"
fi

# What making the roots and packing needs; the test adds its virtual display and its tools.
packages=(mmdebstrap dpkg-dev curl ca-certificates patchelf binutils librsvg2-bin
    fonts-quicksand libstb-dev util-linux)
((testing)) && packages+=(xvfb xdotool x11-utils imagemagick sox desktop-file-utils)
missing=()
for package in "${packages[@]}"; do
    status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "portable: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # Others' set-up on a shared machine may hold dpkg's lock a while.
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

cache="${TRUDGEMOOR_PORTABLE_CACHE:-/var/cache/trudgemoor}"
if ! mkdir -p "$cache" 2>/dev/null || [[ ! -w "$cache" ]]; then
    cache="${XDG_CACHE_HOME:-$HOME/.cache}/trudgemoor"
    mkdir -p "$cache"
fi

# The archive the machine uses, for the roots of every release: its Debian mirror and its
# security mirror, from the lists of either form.
lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.sources)
# uri PATH: the first address of the lists that ends in PATH.
uri() {
    cat "${lists[@]}" 2>/dev/null | sed 's/^deb \[[^]]*\]/deb/' |
        grep -oE "^(URIs:|deb) +[a-z]+://[^ ]*/$1/?( |\$)" | awk 'NR == 1 { print $2 }' || true
}
mirror="$(uri debian)" security="$(uri debian-security)"
mirror="${mirror:-http://deb.debian.org/debian}" security="${security:-${mirror}-security}"

# make_root NAME SUITE VARIANT PACKAGES [RECIPE...]: a root of SUITE with PACKAGES (a comma-
# separated list) in $cache/portable-NAME-<hash of all that and the RECIPE files>, made once,
# marked done when whole, under a lock so that two runs side by side make it once. Sets made.
# The function named by $after_root, if set, finishes it inside the lock.
made=""
after_root=""
make_root() {
    local name="$1" suite="$2" variant="$3" list="$4" hash
    shift 4
    hash="$( (echo "$suite $variant $list $mirror"
        if (($#)); then grep -hv '^ *#' "$@"; fi) | sha256sum | cut -c1-16)"
    made="$cache/portable-$name-$hash"
    [[ -f "$made/done" ]] && return
    exec 9>"$cache/portable-$name.lock"
    flock 9
    if [[ ! -f "$made/done" ]]; then
        local started=$SECONDS
        rm -rf "$made"
        mkdir -p "$made"
        mmdebstrap --quiet --mode=root --variant="$variant" --include="$list" "$suite" \
            "$made/root" "deb $mirror $suite main" "deb $mirror $suite-updates main" \
            "deb $security $suite-security main" >"$made.log" 2>&1 ||
            { tail -20 "$made.log" >&2; echo "portable: the $name root failed ($made.log)" >&2; exit 1; }
        [[ -z "$after_root" ]] || "$after_root"
        touch "$made/done"
        rm -f "$made.log"
        echo "portable: the $name root made in $((SECONDS - started)) s in $made"
    fi
    flock -u 9
    exec 9>&-
}

# The build root: Debian 11 with a compiler and the headers of what the system gives.
build_packages=build-essential,cmake,pkg-config,autoconf,automake,libtool,autopoint,xz-utils
build_packages+=,bzip2,libx11-dev,libxrandr-dev,libgl1-mesa-dev,libudev-dev,libpulse-dev
build_packages+=,libasound2-dev

# Source packages come from the archive the machine already uses: where it has no deb-src
# entries, the same list tools/windows.sh would add, each enabled Debian stanza as a source one.
deb_src=/etc/apt/sources.list.d/trudgemoor-deb-src.sources
if [[ ! -f "$deb_src" ]] && ! apt-cache showsrc libsfml 2>/dev/null | grep -q '^Package:'; then
    echo "portable: adding deb-src entries for Debian's archive in $deb_src"
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
        /(^|\n)Types:[^\n]* deb( |\n|$)/ && /(^|\n)URIs:[^\n]*debian/ && !/(^|\n)Enabled: *no/ {
            sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print
        }' /etc/apt/sources.list.d/*.sources >"$deb_src.part" 2>/dev/null || true
    [[ -f /etc/apt/sources.list ]] &&
        sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list >"${deb_src%.sources}.list"
    mv "$deb_src.part" "$deb_src"
    apt-get -o DPkg::Lock::Timeout=600 update -qq
fi
bash "$here/deps.sh" --fetch "$cache/sources"
build_libraries() {
    # stb_image comes from this machine's libstb-dev, as for the other builds.
    mkdir -p "$made/root/opt/trudgemoor/include/stb"
    cp /usr/include/stb/stb_image.h "$made/root/opt/trudgemoor/include/stb/"
    bash "$here/in-root.sh" "$made/root" --read-only "$cache/sources:/sources" \
        --read-only "$here:/recipe" -- bash /recipe/deps.sh /opt/trudgemoor /sources /work ||
        { echo "portable: the libraries failed to build in $made/root/work" >&2; exit 1; }
    rm -rf "$made/root/work"
}
after_root=build_libraries
make_root build bullseye apt "$build_packages" "$here/deps.sh" /usr/include/stb/stb_image.h
after_root=""
build_root="$made/root"
deps="$build_root/opt/trudgemoor"

# The game, built in the root from this clone (read-only there) into build-portable/game. The
# fixed paths inside make its bytes the same from any clone.
mkdir -p "$build/game"
if [[ "$(cat "$build/game/root" 2>/dev/null)" != "$build_root" ]]; then
    rm -rf "$build/game"/{CMakeCache.txt,CMakeFiles}
    echo "$build_root" >"$build/game/root"
fi
bash "$here/in-root.sh" "$build_root" --read-only "$root:/src" --bind "$build/game:/build" \
    -- bash /src/tools/portable/build-game.sh

# The folder: the launcher, the binary and the libraries it needs (found through \$ORIGIN),
# stripped; res/ with the font itself; the menu entry and icon; the licences; a short README.
version="$(sed -n 's/^project(Trudgemoor VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
name="trudgemoor-$version-linux-x86_64"
stage="$build/stage/$name"
rm -rf "$build/stage"
mkdir -p "$stage/lib" "$stage/licences"
strip -o "$stage/trudgemoor.x86_64" "$build/game/trudgemoor"
patchelf --set-rpath '$ORIGIN/lib' "$stage/trudgemoor.x86_64"
# Every library the binary needs that the build root's prefix has (built, or copied), and every
# one those need.
queue=("$stage/trudgemoor.x86_64")
while ((${#queue[@]})); do
    for needed in $(objdump -p "${queue[0]}" | awk '$1 == "NEEDED" { print $2 }'); do
        for folder in "$deps/lib" "$deps/copied"; do
            [[ -e "$folder/$needed" && ! -e "$stage/lib/$needed" ]] || continue
            strip --strip-unneeded -o "$stage/lib/$needed" "$(readlink -f "$folder/$needed")"
            patchelf --set-rpath '$ORIGIN' "$stage/lib/$needed"
            queue+=("$stage/lib/$needed")
        done
    done
    queue=("${queue[@]:1}")
done
cp -rL "$root/res" "$stage/res"
rm -f "$stage/res/fonts/quicksand.ttf"
mkdir -p "$stage/res/fonts"
cp /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf "$stage/res/fonts/quicksand.ttf"
install -m755 "$here/launcher.sh" "$stage/trudgemoor"
grep -v '^Exec=' "$root/packaging/trudgemoor.desktop" | sed '/^Type=/a Exec=trudgemoor' \
    >"$stage/trudgemoor.desktop"
rsvg-convert -w 256 -h 256 -o "$stage/trudgemoor.png" "$root/art/icon.svg"
cp "$root/packaging/copyright" "$stage/LICENSE"
cp -r "$deps/licences/." "$stage/licences/"
mkdir -p "$stage/licences/quicksand"
cp /usr/share/doc/fonts-quicksand/copyright "$stage/licences/quicksand/copyright"
sed "s/@VERSION@/$version/" "$here/README.in" >"$stage/README"

# Packed with the files' modes, owners and order fixed and dated by the last commit, so that
# the same commit packs to the same bytes.
find "$stage" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
chmod 755 "$stage/trudgemoor" "$stage/trudgemoor.x86_64"
stamp="$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)"
tarball="$build/$name.tar.gz"
tar --format=gnu --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$stamp" \
    -C "$build/stage" -cf - "$name" | gzip -9n >"$tarball.part"
mv "$tarball.part" "$tarball"
echo "portable: $tarball"

if ((testing)); then
    # The players' systems: each release with only a desktop's base, and the tools the test
    # runs inside them.
    base=libx11-6,libxrandr2,libgl1,libgl1-mesa-dri
    roots=()
    for suite in bullseye bookworm trixie; do
        make_root "$suite" "$suite" essential "$base"
        roots+=("$made/root")
    done
    # The Debian 12 build, whose frame the others are held against: the test command's own, or
    # one made here.
    reference="${TRUDGEMOOR_BUILD:-$root/build}/trudgemoor"
    if [[ ! -x "$reference" ]]; then
        TRUDGEMOOR_BUILD="$build/reference" bash "$root/tools/setup.sh" trudgemoor
        reference="$build/reference/trudgemoor"
    fi
    bash "$root/tests/e2e/portable.sh" "$tarball" "$reference" "${roots[@]}"
fi
