#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: first in the normal build, then again in
# the sanitizer build (AddressSanitizer and UndefinedBehaviorSanitizer) in build-asan/. Textures
# need an OpenGL context, so without a display the tests run under a virtual X server with Mesa's
# software renderer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tools/headless.sh" # no display or sound device needed
run=(ctest --output-on-failure --parallel "$(nproc)" --timeout 300)

# suite BUILD_DIR [CMAKE_ARGS]: build into that folder and run the whole suite there.
suite() {
    TRUDGEMOOR_FOR=test TRUDGEMOOR_BUILD="$1" TRUDGEMOOR_CMAKE_ARGS="${2:-}" "$root/tools/setup.sh"
    (cd "$1" && on_display "${run[@]}")
}
suite "${TRUDGEMOOR_BUILD:-$root/build}" "${TRUDGEMOOR_CMAKE_ARGS:-}"
suite "${TRUDGEMOOR_ASAN_BUILD:-$root/build-asan}" "-DTRUDGEMOOR_SANITIZE=ON"
