#!/usr/bin/env bash
# Installs the Debian packages that are missing, links the font in and builds the game.
# Safe to run again: nothing is reinstalled when nothing is missing, and the build is incremental.
#
#   bash tools/setup.sh [TARGET...]     builds only those targets (default: everything)
#
#   TRUDGEMOOR_FOR=test    also installs and configures what the tests, benchmarks and tools need
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TRUDGEMOOR_BUILD:-$root/build}"

# What building and playing the game needs.
packages=(
    g++ make cmake pkg-config
    libsfml-dev libx11-dev libxrandr-dev libopenal-dev zlib1g-dev libstb-dev
    libfreetype-dev libjpeg-dev libflac-dev libsndfile1-dev libwebp-dev libexif-dev
    fonts-quicksand
    librsvg2-bin python3 # the menu's icons and the package's archive, made by the build
    dpkg-dev file # what packing the game asks for: its libraries' packages, its files' kinds
    man-db # what reads the manual page the package installs
)
# What the tests, benchmarks and tools add: tools/test.sh asks for them (TRUDGEMOOR_FOR=test).
test_packages=(
    libgtest-dev libbenchmark-dev
    libgl1-mesa-dri xvfb xdotool x11-utils imagemagick time procps
    openbox i3-wm wmctrl x11-xserver-utils # window managers, their toggles and xrandr's monitors
    weston xwayland # Wayland's desktop, running X programs
    libxfixes-dev # whether the pointer shows, for the desktop script
    desktop-file-utils appstream lintian
    devscripts diffoscope-minimal git # the package's hardening and reproducibility checks
    python3-fonttools # the bad fonts the bad-resource cases make
    sox opus-tools lame # the sound files the sound-file cases make
    valgrind
    # the Windows build and its tests under Wine (tools/windows.sh, which installs them too)
    g++-mingw-w64-x86-64-posix wine wine64 icoutils zip unzip curl ca-certificates
    autoconf automake libtool autopoint
)
[[ "${TRUDGEMOOR_FOR:-play}" == test ]] && packages+=("${test_packages[@]}")
packages+=(${TRUDGEMOOR_EXTRA_PACKAGES:-}) # what one command needs besides, e.g. tools/fuzz.sh
missing=()
for package in "${packages[@]}"; do
    status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if ((${#missing[@]})); then
    sudo=()
    if ((EUID != 0)); then
        # A minimal Debian has no sudo: then root installs them, and this runs again.
        if ! command -v sudo >/dev/null; then
            echo "setup: missing ${missing[*]}; install them as root, with" \
                "su -c 'apt-get install --no-install-recommends ${missing[*]}', then run this again" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The font is Debian's Quicksand; the game finds it as res/fonts/quicksand.ttf.
mkdir -p "$root/res/fonts"
ln -sfn /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf "$root/res/fonts/quicksand.ttf"

# Without the test toolchain the tests are not configured (GoogleTest would be missing).
testing=OFF
[[ "${TRUDGEMOOR_FOR:-play}" == test ]] && testing=ON
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING="$testing" \
    ${TRUDGEMOOR_CMAKE_ARGS:-} >/dev/null
targets=()
(($#)) && targets=(--target "$@")
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
