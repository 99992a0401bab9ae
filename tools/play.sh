#!/usr/bin/env bash
# Sets up what is missing, builds the game (only the game: no tests, benchmarks or tools), and
# starts it from its own folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh" trudgemoor
cd "$root"
exec "${TRUDGEMOOR_BUILD:-$root/build}/trudgemoor"
