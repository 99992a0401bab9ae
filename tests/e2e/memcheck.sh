#!/usr/bin/env bash
# A short play of the real binary under valgrind's memcheck: it starts, walks, jumps and swings
# for a few hundred frames, and ends on Escape. It passes with status 0, no invalid read or
# write, and no leak but the two entities the game keeps on purpose (tools/sanitize/valgrind.supp,
# which also holds the GL driver's own noise, commented).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
# Frames with more than a few seconds of play are slow under valgrind and Mesa's software renderer.
play_seconds=12

valgrind --error-exitcode=99 --leak-check=full \
    --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
    --keep-debuginfo=yes --num-callers=30 --suppressions="$root/tools/sanitize/valgrind.supp" \
    --log-file="$work/memcheck.log" "$game" 2>"$work/stderr" &
game_pid=$!

# Valgrind's start is slow and slower still on a busy machine: the window is waited for while the
# game lives, up to a guard against a hang far above a quiet machine's minute.
id="$(timeout 480 xdotool search --sync --onlyvisible --name '^Trudgemoor$' | head -n 1)" ||
    fail "no window under valgrind within 480 s"
xdotool windowfocus --sync "$id" 2>/dev/null || true
held_key Right
for ((i = 0; i < play_seconds; i++)); do
    kill -0 "$game_pid" 2>/dev/null || break
    xdotool key z
    sleep 0.5
    xdotool key x
    sleep 0.5
done
let_go
press_escape "$id"
wait_exit 300
report() { sed 's/^/  memcheck: /' "$work/memcheck.log" | tail -n 80 >&2; }
[[ "$exit_status" == 0 ]] || { report; fail "exit status $exit_status under valgrind, not 0"; }
summary="$(grep -m 1 'ERROR SUMMARY' "$work/memcheck.log" | sed 's/^==[0-9]*== //')"
[[ "$summary" == "ERROR SUMMARY: 0 errors"* ]] || { report; fail "$summary"; }
echo "memcheck: $summary; $(grep -m 1 'definitely lost:' "$work/memcheck.log" | sed 's/^==[0-9]*== *//' || echo 'no leaks at all')"
