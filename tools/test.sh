#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test. Textures need an OpenGL context, so
# without a display the tests run under a virtual X server with Mesa's software renderer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh"
cd "${TRUDGEMOOR_BUILD:-$root/build}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" # no sound device needed
run=(ctest --output-on-failure --parallel "$(nproc)" --timeout 300)
if [[ -z "${DISPLAY:-}" ]]; then
    run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
fi
"${run[@]}"
