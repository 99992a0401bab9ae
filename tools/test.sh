#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: first in the normal build, then again in
# the sanitizer build (AddressSanitizer and UndefinedBehaviorSanitizer) in build-asan/. Textures
# need an OpenGL context, so without a display the tests run under a virtual X server with Mesa's
# software renderer. Then the Windows build, with its unit tests and its zip under Wine. Each part
# runs whatever the one before gives; the end repeats each one's summary, and the command fails if
# any failed.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tools/headless.sh" # no display or sound device needed
run=(ctest --output-on-failure --parallel "$(nproc)" --timeout 300)
summaries="$(mktemp)"
trap 'rm -f "$summaries"' EXIT

# suite NAME BUILD_DIR [CMAKE_ARGS]: build into that folder and run the whole suite there; its
# summary (ctest's closing lines, or the step that failed) is kept for the end.
failed=0
suite() {
    local log status
    log="$(mktemp)"
    (
        set -e
        TRUDGEMOOR_FOR=test TRUDGEMOOR_BUILD="$2" TRUDGEMOOR_CMAKE_ARGS="${3:-}" "$root/tools/setup.sh" ||
            { echo "the $1 build failed"; exit 1; }
        cd "$2" && on_display "${run[@]}"
    ) 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    {
        echo "== $1 ($2): $( ((status == 0)) && echo passed || echo FAILED)"
        grep -E '^(100% tests passed|[0-9]+% tests passed|The following tests FAILED|[[:space:]]+[0-9]+ - .*\(|the .* build failed)' "$log"
    } >>"$summaries"
    rm -f "$log"
    ((status == 0)) || failed=1
}
suite normal "${TRUDGEMOOR_BUILD:-$root/build}" "${TRUDGEMOOR_CMAKE_ARGS:-}"
suite sanitizer "${TRUDGEMOOR_ASAN_BUILD:-$root/build-asan}" "-DTRUDGEMOOR_SANITIZE=ON"

# Third, the Windows build: its unit tests and its zip played under Wine (tools/windows.sh).
windows_log="$(mktemp)"
"$root/tools/windows.sh" --test 2>&1 | tee "$windows_log"
windows_status=${PIPESTATUS[0]}
{
    echo "== windows (${TRUDGEMOOR_WINDOWS_BUILD:-$root/build-windows}): $( ((windows_status == 0)) && echo passed || echo FAILED)"
    grep -E '^([0-9]+% tests passed|The following tests FAILED|[[:space:]]+[0-9]+ - .*\(|FAIL: |window 800x800)' "$windows_log"
} >>"$summaries"
rm -f "$windows_log"
((windows_status == 0)) || failed=1

echo
cat "$summaries"
exit "$failed"
