#!/usr/bin/env bash
# tools/play.sh builds only the game, not the tests, benchmarks or tools, then starts it: here
# into a fresh build folder and without a display, so the game stops at once with its message.
#   play_builds_the_game.sh PROJECT_DIR
set -euo pipefail
root="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    sed 's/^/  play: /' "$work/out" >&2
    exit 1
}

status=0
env -u DISPLAY -u WAYLAND_DISPLAY TRUDGEMOOR_BUILD="$work/build" \
    timeout 600 bash "$root/tools/play.sh" >"$work/out" 2>&1 || status=$?
[[ "$status" == 1 ]] || fail "status $status, not 1 (the game without a display)"
grep -q "^trudgemoor: no X display" "$work/out" || fail "the game did not start"
[[ -x "$work/build/trudgemoor" ]] || fail "no game built"
built=()
for other in tests/trudgemoor_tests bench/trudgemoor_frames bench/trudgemoor_baseline \
    trudgemoor_screenshots; do
    [[ -e "$work/build/$other" ]] && built+=("$other")
done
((${#built[@]} == 0)) || fail "built besides the game: ${built[*]}"
echo "play.sh built the game alone and started it"
