#!/usr/bin/env bash
# Remakes the screenshots in docs/ from the real game, played by a script under Xvfb.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/docs}"
"$root/tools/setup.sh"
mkdir -p "$out"
cd "$root"
export ALSOFT_DRIVERS=null
run=("${TRUDGEMOOR_BUILD:-$root/build}/trudgemoor_screenshots" "$out")
[[ -n "${DISPLAY:-}" ]] || run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
"${run[@]}"
