#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the game from its own folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh"
cd "$root"
exec "${TRUDGEMOOR_BUILD:-$root/build}/trudgemoor"
