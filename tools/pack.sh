#!/usr/bin/env bash
# Packs the game built in build/ (or BUILD) as a Debian package: build/trudgemoor_1.0.0_amd64.deb.
#
#   bash tools/pack.sh [BUILD]
#
# The package's own check runs first, on its own: where a tool it needs is missing, or no time
# can be found for the package, it stops in its one line, without CMake's and make's around it.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
check="$build/packaging/cpack-project.cmake"
[[ -f "$check" ]] || { echo "trudgemoor: no build in $build; run bash tools/setup.sh first" >&2; exit 1; }
if ! said="$(cmake -P "$check" 2>&1)"; then
    grep -m 1 -o 'trudgemoor: .*' <<<"$said" >&2 || echo "$said" >&2
    exit 1
fi
exec cmake --build "$build" --target package
