# Shared by the benchmark scripts (sourced): a virtual X server when there is no display, the
# build, and a folder to start the programs in that holds the game's res/.
#
#   TRUDGEMOOR_BUILD       the build folder, as for tools/setup.sh
set -euo pipefail
export LC_ALL=C # a point in $EPOCHREALTIME and in the figures
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# A screen that holds the 1920 x 1080 window.
export TRUDGEMOOR_SCREEN="${TRUDGEMOOR_SCREEN:-1920x1200x24}"
source "$root/tools/headless.sh" # no display or sound device needed
if [[ -z "${DISPLAY:-}" ]]; then
    status=0
    on_display bash "$0" "$@" || status=$?
    exit "$status"
fi

TRUDGEMOOR_FOR=test "$root/tools/setup.sh" >&2
build="${TRUDGEMOOR_BUILD:-$root/build}"
bench="$build/bench"

bench_tmp="$(mktemp -d)"
trap 'rm -rf "$bench_tmp"' EXIT
# The programs read res/ from where they start, as the game does.
run_dir="$root"
res_from="$root/res"

# machine_line: the cores and the CPU the figures come from.
machine_line() {
    local model
    model="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
    echo "machine: $(nproc) cores, ${model:-unknown CPU}, $(uname -sr)"
}
