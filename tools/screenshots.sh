#!/usr/bin/env bash
# Remakes the screenshots in docs/ from the real game, played by a script under Xvfb.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/docs}"
TRUDGEMOOR_FOR=test "$root/tools/setup.sh"
mkdir -p "$out"
cd "$root"
source "$root/tools/headless.sh"
on_display "${TRUDGEMOOR_BUILD:-$root/build}/trudgemoor_screenshots" "$out"
