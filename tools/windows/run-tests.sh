#!/usr/bin/env bash
# Runs the Windows build's tests: the licence check and a second pack in another folder (no
# Wine), then under Wine on a virtual display the unit tests (CTest, in the build folder),
# tests/e2e/windows_zip.sh on the zip and tests/e2e/windows_installer.sh on the installer.
# tools/windows.sh --test calls it.
#
#   run-tests.sh BUILD ZIP CACHE DEPS SETUP
#
# Wine's prefix is made once per machine under CACHE (its first start takes a while) and copied
# into BUILD, so that a run has a prefix and a wine server of its own and ends them as it likes.
set -euo pipefail
build="$1" zip="$2" cache="$3" deps="$4" setup="$5"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/headless.sh"

# No desktop integration, no Mono or Gecko installers, no ALSA (the sound goes to OpenAL Soft's
# null or wave backends), and Wine's own diagnostics off.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=;winealsa.drv=d"
export WINEARCH=win64
made="$cache/$(wine --version | tr -cs 'A-Za-z0-9.' - | sed 's/-$//')"
if [[ ! -f "$made/done" ]]; then
    exec 8>"$cache/wine.lock"
    flock 8
    if [[ ! -f "$made/done" ]]; then
        started=$SECONDS
        rm -rf "$made"
        WINEPREFIX="$made" on_display bash -c 'wineboot --init && wineserver --wait' \
            >/dev/null 2>&1
        touch "$made/done"
        echo "windows: Wine's prefix made in $((SECONDS - started)) s in $made"
    fi
    flock -u 8
fi
# Readable by every user (Wine leaves a file of its server's readable by its owner alone), so a
# user who cannot write the cache copies the prefix root made.
[[ -O "$made" ]] && chmod -R a+rX "$made"
export WINEPREFIX="$build/wine"
if [[ ! -f "$WINEPREFIX/done" || "$made/done" -nt "$WINEPREFIX/done" ]]; then
    rm -rf "$WINEPREFIX"
    cp -a --reflink=auto "$made" "$WINEPREFIX"
fi
# What the tests leave in Windows' temporary folder: Windows keeps a font the catalogue holds
# open, so a test's folder may stay behind.
rm -rf "$WINEPREFIX/drive_c/users/$(id -un)/Temp/trudgemoor-test-"*

run() {
    local status=0 packed
    bash "$root/tests/e2e/windows_licences.sh" "$zip" "$build" "$deps" || status=1
    # The second pack builds the game again elsewhere: beside the tests under Wine, which mostly
    # wait for Wine.
    bash "$root/tests/e2e/windows_reproducible.sh" "$root" "$zip" "$setup" &
    packed=$!
    # Wine's own services and desktop started first, on this display, for the whole run.
    wineserver --persistent=60
    wineboot >/dev/null 2>&1 || true
    # Under load Wine now and then kills a test's process as it exits, its test passed ("Subprocess
    # killed"): a second run of that test decides. A test that fails fails twice.
    (cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300 \
        --repeat until-pass:2) || status=1
    # The zip's script starts on an X server of its own, with a wine server of its own.
    wineserver --kill || true
    wineserver --wait || true
    bash "$root/tests/e2e/windows_zip.sh" "$zip" || status=1
    wineserver --kill || true
    wineserver --wait || true
    # The installer's script makes a prefix of its own from the one never used.
    bash "$root/tests/e2e/windows_installer.sh" "$setup" "$zip" "$made" || status=1
    wait "$packed" || status=1
    return "$status"
}
on_display run
