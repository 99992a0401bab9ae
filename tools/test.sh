#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: first in the normal build, then again in
# the sanitizer build (AddressSanitizer and UndefinedBehaviorSanitizer) in build-asan/. Textures
# need an OpenGL context, so without a display the tests run under a virtual X server with Mesa's
# software renderer. Then the Windows build, with its unit tests and its zip under Wine, and the
# portable Linux build, played in minimal roots of three Debian releases. Each part
# runs whatever the one before gives; the end repeats each one's summary, and the command fails if
# any failed.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tools/headless.sh" # no display or sound device needed
run=(ctest --output-on-failure --parallel "$(nproc)" --timeout 300)
summaries="$(mktemp)"
trap 'rm -f "$summaries"' EXIT

# part NAME FOLDER COMMAND...: runs COMMAND, its output shown as it comes; its summary (ctest's
# closing lines and the failed tests, or the step that failed) is kept for the end.
summary_lines='^([0-9]+% tests passed|The following tests FAILED|[[:space:]]+[0-9]+ - .*\(|the .* build failed|FAIL: |window 800x800|Debian [0-9]+: |windows: (failed|missing) )'
failed=0
part() {
    local name="$1" folder="$2" log status
    shift 2
    log="$(mktemp)"
    "$@" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    {
        echo "== $name ($folder): $( ((status == 0)) && echo passed || echo FAILED)"
        # A part that stopped before its tests says why in its last lines.
        grep -E "$summary_lines" "$log" ||
            { ((status == 0)) || grep -v '^[[:space:]]*$' "$log" | tail -n 3 | sed 's/^/   /'; }
    } >>"$summaries"
    rm -f "$log"
    ((status == 0)) || failed=1
}
# suite NAME BUILD_DIR [CMAKE_ARGS]: build into that folder and run the whole suite there.
suite() (
    set -e
    TRUDGEMOOR_FOR=test TRUDGEMOOR_BUILD="$2" TRUDGEMOOR_CMAKE_ARGS="${3:-}" "$root/tools/setup.sh" ||
        { echo "the $1 build failed"; exit 1; }
    cd "$2" && on_display "${run[@]}"
)
normal="${TRUDGEMOOR_BUILD:-$root/build}"
sanitizer="${TRUDGEMOOR_ASAN_BUILD:-$root/build-asan}"
part normal "$normal" suite normal "$normal" "${TRUDGEMOOR_CMAKE_ARGS:-}"
part sanitizer "$sanitizer" suite sanitizer "$sanitizer" "-DTRUDGEMOOR_SANITIZE=ON"
# Third, the Windows build: its unit tests and its zip played under Wine (tools/windows.sh).
part windows "${TRUDGEMOOR_WINDOWS_BUILD:-$root/build-windows}" "$root/tools/windows.sh" --test
# Fourth, the portable Linux build, its frame held against the normal build's (tools/portable.sh).
# Making and entering its roots needs root: a user without sudo is told the command, and the
# part is left out of the verdict.
portable="${TRUDGEMOOR_PORTABLE_BUILD:-$root/build-portable}"
if ((EUID != 0)) && ! command -v sudo >/dev/null; then
    echo "== portable ($portable): skipped: making and entering Debian roots needs root; as root," \
        "run su -c 'TRUDGEMOOR_BUILD=$normal bash $root/tools/portable.sh --test'" >>"$summaries"
else
    part portable "$portable" env TRUDGEMOOR_BUILD="$normal" "$root/tools/portable.sh" --test
fi

echo
cat "$summaries"
exit "$failed"
