#!/usr/bin/env bash
# The game's frames against the bare library's, side by side in one run under one X server:
# CPU time per frame, time from launch to the first displayed frame, peak resident memory.
#
#   bash tools/bench-frames.sh [ROUNDS [FRAMES]]     (default 7 rounds of 600 frames)
#
# Each round runs both programs once, the order swapped every round so that drift in the
# machine's load falls on both alike; one round before them warms the file cache and is not
# counted. The figures are the medians over the rounds. Mesa renders in the program's own
# thread (LP_NUM_THREADS=0) unless LP_NUM_THREADS is set: the CPU time is then the drawing
# itself, not the hand-offs to a worker per core, and it means the same on 2 cores as on 16.
source "$(dirname "${BASH_SOURCE[0]}")/bench-lib.sh"
rounds="${1:-7}"
frames="${2:-600}"
export LP_NUM_THREADS="${LP_NUM_THREADS-0}"
((rounds >= 1 && rounds <= 50 && frames >= 2 && frames <= 100000)) || {
    echo "bench-frames: 1-50 rounds of 2-100000 frames" >&2
    exit 1
}

lines="$bench_tmp/lines"
: >"$lines"
run_one() { # run_one PROGRAM COUNTED
    local out
    out="$(cd "$run_dir" && TRUDGEMOOR_LAUNCH_TIME=$EPOCHREALTIME \
        timeout 600 "$bench/trudgemoor_$1" --frames "$frames" 2>"$bench_tmp/stderr")" || {
        echo "bench-frames: trudgemoor_$1 failed:" >&2
        cat "$bench_tmp/stderr" >&2
        exit 1
    }
    echo "  $out" >&2
    [[ "$2" == counted ]] && echo "$out" >>"$lines"
    return 0
}

machine_line
echo "resources: $res_from; $rounds rounds of $frames frames; LP_NUM_THREADS=${LP_NUM_THREADS:-unset}"
echo "warm-up round (not counted)" >&2
run_one baseline warmup
run_one frames warmup
for ((round = 1; round <= rounds; round++)); do
    echo "round $round" >&2
    if ((round % 2)); then
        run_one baseline counted
        run_one frames counted
    else
        run_one frames counted
        run_one baseline counted
    fi
done

# Medians per program and figure, then the game's against the baseline's.
awk '
function median(list, n,    sorted, i, j, t) {
    for (i = 1; i <= n; i++) sorted[i] = list[i]
    for (i = 2; i <= n; i++)
        for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
            t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
        }
    return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
}
{
    for (i = 1; i <= NF; i++) {
        split($i, kv, "=")
        field[kv[1]] = kv[2]
    }
    p = field["program"]
    n[p]++
    for (k in field)
        if (k != "program") value[p, k, n[p]] = field[k]
}
END {
    split("cpu_us_per_frame startup_ms peak_rss_kib wall_us_per_frame main_to_first_frame_ms", keys, " ")
    split("5 10 10 - -", limit, " ")
    printf "%-24s %14s %14s %9s %8s\n", "figure (median)", "baseline", "game", "game/base", "target"
    for (k = 1; k <= 5; k++) {
        key = keys[k]
        for (p in n) {
            delete list
            for (i = 1; i <= n[p]; i++) list[i] = value[p, key, i]
            m[p] = median(list, n[p])
        }
        ratio = m["game"] / m["baseline"]
        verdict = limit[k] == "-" ? "" : (ratio <= 1 + limit[k] / 100 ? "met" : "MISSED")
        target = limit[k] == "-" ? "-" : "+" limit[k] "%"
        printf "%-24s %14.1f %14.1f %9.3f %8s %s\n", key, m["baseline"], m["game"], ratio, target, verdict
    }
}' "$lines"
