#!/usr/bin/env bash
# Started where there is no res/, the game says where it looked and what to do, and exits 1.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

mkdir "$work/empty"
start_game "$work/empty"
wait_exit 15
[[ "$exit_status" == 1 ]] || fail "exit status $exit_status, not 1"
grep -qxF "trudgemoor: there is no res/ folder in $work/empty: the game reads its pictures and \
font from res/ in the folder it is started from; start it from its own folder" "$work/stderr" ||
    fail "no clear message"
if xdotool search --name '^Trudgemoor$' >/dev/null 2>&1; then fail "a window was left behind"; fi
echo "exit 1 with: $(grep '^trudgemoor:' "$work/stderr" | head -n 1)"
