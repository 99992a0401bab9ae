#!/usr/bin/env bash
# CPU the real game takes in each state a player leaves it in: CPU seconds per second of wall
# time of the whole process (every thread: Mesa's software renderer's, the music's), over
# SECONDS after the state has settled, under a virtual X server (Mesa's llvmpipe, vertical sync
# not honoured) with openbox as the window manager. Mesa keeps its default threads (one a core)
# unless LP_NUM_THREADS is set. The hero stands still throughout.
#
#   window 800x800 and full screen (F11) on a 1920 x 1080 screen, each:
#     playing     the game going on
#     paused      after P
#     unfocused   another window given the focus (which pauses the game)
#     minimised   the window iconified by the window manager
#
#   bash tools/bench-idle.sh [ROUNDS [SECONDS]]     (default 3 rounds of 5 s; ~4 min)
#
#   TRUDGEMOOR_BENCH_GAME=PATH   measures that binary instead (an older build, for a before and
#                                after); it still starts from this project's folder
#
# Each round runs every case once; the figure is the median over the rounds. Target: paused,
# unfocused and minimised each at most 0.05 of a core and at most a tenth of playing.
export TRUDGEMOOR_SCREEN=1920x1080x24
source "$(dirname "${BASH_SOURCE[0]}")/bench-lib.sh"
rounds="${1:-3}"
seconds="${2:-5}"
settle=3 # the window open, the first frames drawn, the hero landed
((rounds >= 1 && rounds <= 20 && seconds >= 1 && seconds <= 600)) || {
    echo "bench-idle: 1-20 rounds of 1-600 s" >&2
    exit 1
}
game="$(realpath "${TRUDGEMOOR_BENCH_GAME:-$build/trudgemoor}")"
ticks="$(getconf CLK_TCK)"

game_pid=""
wm_pid=""
other_pid=""
stop_pid() { # stop_pid PID
    if [[ -n "$1" ]]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}
stop_all() {
    stop_pid "$game_pid"
    stop_pid "$other_pid"
    stop_pid "$wm_pid"
    game_pid="" other_pid="" wm_pid=""
}
trap 'stop_all; rm -rf "$bench_tmp"' EXIT

# cpu_ticks PID: user and system time of every thread of the process so far.
cpu_ticks() {
    # The command name in field 2 may hold spaces; the fields after its ")" are fixed.
    sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

fail() {
    echo "bench-idle: $*" >&2
    cat "$bench_tmp/stderr" >&2 2>/dev/null || true
    exit 1
}

# wait_for WHAT CONDITION...: up to 30 s for CONDITION to hold.
wait_for() {
    local what="$1" i
    shift
    for ((i = 0; i < 300; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    fail "$what did not happen in 30 s"
}
window_width() { xwininfo -id "$id" 2>/dev/null | awk '/Width:/ { print $2 }'; }
is_full() { [[ "$(window_width)" == 1920 ]]; }
is_unmapped() { xwininfo -id "$id" 2>/dev/null | grep -q 'IsUnMapped'; }
other_focused() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$other" ]]; }
other_shown() {
    other="$(xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -n 1 || true)"
    [[ -n "$other" ]]
}

# measure SIZE STATE: one run of the game left in STATE at SIZE; prints CPU s per s.
measure() {
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    wait_for "openbox's start" bash -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
        grep -q 'window id'"
    (cd "$run_dir" && exec "$game") 2>"$bench_tmp/stderr" &
    game_pid=$!
    id="$(timeout 30 xdotool search --sync --onlyvisible --name '^Trudgemoor$' | head -n 1)" ||
        fail "no game window"
    xdotool windowactivate --sync "$id" 2>/dev/null || true
    xdotool mousemove --window "$id" 400 400
    if [[ "$1" == full ]]; then
        xdotool key F11
        wait_for "full screen" is_full
    fi
    sleep "$settle"
    case "$2" in
    playing) ;;
    paused) xdotool key p ;;
    unfocused)
        xmessage -geometry 200x100+0+0 elsewhere 2>/dev/null &
        other_pid=$!
        wait_for "the other window" other_shown
        xdotool windowactivate --sync "$other" 2>/dev/null || true
        wait_for "the other window's focus" other_focused
        ;;
    minimised)
        xdotool windowminimize --sync "$id" 2>/dev/null || true
        wait_for "the minimising" is_unmapped
        ;;
    esac
    sleep 1 # the state's own first frames
    local before after start end
    before="$(cpu_ticks "$game_pid")"
    start=$EPOCHREALTIME
    sleep "$seconds"
    after="$(cpu_ticks "$game_pid")"
    end=$EPOCHREALTIME
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
    stop_all
    awk -v a="$before" -v b="$after" -v s="$start" -v e="$end" -v hz="$ticks" \
        'BEGIN { printf "%.3f", (b - a) / hz / (e - s) }'
}

machine_line
echo "game: $game"
echo "LP_NUM_THREADS=${LP_NUM_THREADS:-unset (as many as cores)}; $rounds rounds of $seconds s;" \
    "load average at the start: $(cut -d ' ' -f 1-3 /proc/loadavg)"
lines="$bench_tmp/lines"
: >"$lines"
for ((round = 1; round <= rounds; round++)); do
    for size in 800x800 full; do
        for state in playing paused unfocused minimised; do
            share="$(measure "$size" "$state")"
            echo "  round $round: $size $state $share CPU s per s" >&2
            echo "$size $state $share" >>"$lines"
        done
    done
done
echo "load average at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)"
awk '
function median(list, n,    sorted, i, j, t) {
    for (i = 1; i <= n; i++) sorted[i] = list[i]
    for (i = 2; i <= n; i++)
        for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
            t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
        }
    return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
}
{ n[$1, $2]++; value[$1, $2, n[$1, $2]] = $3 }
END {
    split("800x800 full", sizes, " ")
    split("playing paused unfocused minimised", states, " ")
    printf "%-10s %-10s %10s %12s\n", "window", "state", "CPU s/s", "of playing"
    for (s = 1; s <= 2; s++) {
        for (t = 1; t <= 4; t++) {
            delete list
            for (i = 1; i <= n[sizes[s], states[t]]; i++) list[i] = value[sizes[s], states[t], i]
            m[t] = median(list, n[sizes[s], states[t]])
            verdict = ""
            if (t > 1)
                verdict = m[t] <= 0.05 && m[t] <= m[1] / 10 ? " met" : " MISSED"
            name = sizes[s] == "full" ? "1920x1080" : sizes[s]
            ratio = m[1] > 0 ? m[t] / m[1] : 0
            printf "%-10s %-10s %10.3f %12.3f%s\n", name, states[t], m[t], ratio, verdict
        }
    }
    print "target: paused, unfocused and minimised <= 0.05 CPU s per s and <= 1/10 of playing"
}' "$lines"
