#!/usr/bin/env bash
# CPU the real game takes while the hero stands still: CPU seconds per second of the whole
# process (every thread: Mesa's, the music's), over SECONDS after a settling time, under a
# virtual X server where vertical sync is not honoured. Mesa keeps its default threads unless
# LP_NUM_THREADS is set.
#
#   bash tools/bench-idle.sh [ROUNDS [SECONDS]]     (default 3 rounds of 10 s; ~45 s)
#
#   TRUDGEMOOR_BENCH_GAME=PATH   measures that binary instead (an older build, for a before and
#                                after); it still starts from this project's folder
source "$(dirname "${BASH_SOURCE[0]}")/bench-lib.sh"
rounds="${1:-3}"
seconds="${2:-10}"
settle=3 # the window open, the first frames drawn, the hero landed
((rounds >= 1 && rounds <= 20 && seconds >= 1 && seconds <= 600)) || {
    echo "bench-idle: 1-20 rounds of 1-600 s" >&2
    exit 1
}
game="$(realpath "${TRUDGEMOOR_BENCH_GAME:-$build/trudgemoor}")"
ticks="$(getconf CLK_TCK)"

game_pid=""
stop_game() {
    if [[ -n "$game_pid" ]]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    game_pid=""
}
trap 'stop_game; rm -rf "$bench_tmp"' EXIT

# cpu_ticks PID: user and system time of every thread of the process so far.
cpu_ticks() {
    # The command name in field 2 may hold spaces; the fields after its ")" are fixed.
    sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

machine_line
echo "game: $game"
echo "LP_NUM_THREADS=${LP_NUM_THREADS:-unset (as many as cores)}; $rounds rounds of $seconds s after $settle s"
shares=()
for ((round = 1; round <= rounds; round++)); do
    (cd "$run_dir" && exec "$game") 2>"$bench_tmp/stderr" &
    game_pid=$!
    timeout 30 xdotool search --sync --onlyvisible --name '^Trudgemoor$' >/dev/null || {
        echo "bench-idle: no game window" >&2
        cat "$bench_tmp/stderr" >&2
        exit 1
    }
    sleep "$settle"
    before="$(cpu_ticks "$game_pid")"
    start=$EPOCHREALTIME
    sleep "$seconds"
    after="$(cpu_ticks "$game_pid")"
    end=$EPOCHREALTIME
    stop_game
    share="$(awk -v a="$before" -v b="$after" -v s="$start" -v e="$end" -v hz="$ticks" \
        'BEGIN { printf "%.3f", (b - a) / hz / (e - s) }')"
    echo "  round $round: $share CPU s per s" >&2
    shares+=("$share")
done
printf '%s\n' "${shares[@]}" | sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "idle CPU (median of %d): %.3f CPU s per s, range %.3f-%.3f\n", NR, m, v[1], v[NR] }'
