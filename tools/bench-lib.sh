# Shared by the benchmark scripts (sourced): a virtual X server when there is no display, the
# build, and a folder to start the programs in that holds the game's res/.
#
#   TRUDGEMOOR_BENCH_RES   the res/ to use while the repository has no pictures of its own
#                          (default /tmp/fake/res); copied, never changed
#   TRUDGEMOOR_BUILD       the build folder, as for tools/setup.sh
set -euo pipefail
export LC_ALL=C # a point in $EPOCHREALTIME and in the figures
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [[ -z "${DISPLAY:-}" && -z "${TRUDGEMOOR_BENCH_DISPLAY:-}" ]]; then
    export TRUDGEMOOR_BENCH_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" # no sound device needed

"$root/tools/setup.sh" >&2
build="${TRUDGEMOOR_BUILD:-$root/build}"
bench="$build/bench"

bench_tmp="$(mktemp -d)"
trap 'rm -rf "$bench_tmp"' EXIT
if compgen -G "$root/res/textures/*.png" >/dev/null; then
    run_dir="$root"
    res_from="$root/res"
else
    res_from="${TRUDGEMOOR_BENCH_RES:-/tmp/fake/res}"
    [[ -d "$res_from/textures" ]] || {
        echo "bench: no pictures in $root/res/textures nor in $res_from/textures" >&2
        exit 1
    }
    run_dir="$bench_tmp/run"
    mkdir -p "$run_dir"
    cp -a "$res_from" "$run_dir/res"
    if [[ ! -e "$run_dir/res/fonts/quicksand.ttf" ]]; then
        mkdir -p "$run_dir/res/fonts"
        ln -sfn /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf \
            "$run_dir/res/fonts/quicksand.ttf"
    fi
fi

# machine_line: the cores and the CPU the figures come from.
machine_line() {
    local model
    model="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
    echo "machine: $(nproc) cores, ${model:-unknown CPU}, $(uname -sr)"
}
