#!/usr/bin/env bash
# The game's frames against the bare library's, side by side in one run under one X server:
# CPU time per frame, time from launch to the first displayed frame, peak resident memory.
# The bare library runs twice: with no picture filtered, and with the game's own filtering (the
# pictures drawn scaled smooth with mipmaps, the backdrop, ground tile and finish plain).
#
#   bash tools/bench-frames.sh [ROUNDS [FRAMES]]     (default 7 rounds of 600 frames)
#
#   TRUDGEMOOR_BENCH_REFERENCE=PATH   also runs an older build's trudgemoor_frames in every
#                                     round, as "reference", for a before-and-after in one run
#
# Each round runs every program once, the order turned every round so that drift in the
# machine's load falls on all alike; one round before them warms the file cache and is not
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

# label and command of each program
labels=(bare_unfiltered bare_filtered game)
commands=("$bench/trudgemoor_baseline --filtering none" "$bench/trudgemoor_baseline --filtering scaled"
    "$bench/trudgemoor_frames")
if [[ -n "${TRUDGEMOOR_BENCH_REFERENCE:-}" ]]; then
    labels+=(reference)
    commands+=("$(realpath "$TRUDGEMOOR_BENCH_REFERENCE")")
fi

lines="$bench_tmp/lines"
: >"$lines"
run_one() { # run_one INDEX COUNTED
    local out command
    read -r -a command <<<"${commands[$1]}"
    out="$(cd "$run_dir" && TRUDGEMOOR_LAUNCH_TIME=$EPOCHREALTIME \
        timeout 600 "${command[@]}" --frames "$frames" 2>"$bench_tmp/stderr")" || {
        echo "bench-frames: ${commands[$1]} failed:" >&2
        cat "$bench_tmp/stderr" >&2
        exit 1
    }
    out="program=${labels[$1]} ${out#program=* }"
    echo "  $out" >&2
    [[ "$2" == counted ]] && echo "$out" >>"$lines"
    return 0
}

machine_line
echo "resources: $res_from; $rounds rounds of $frames frames; LP_NUM_THREADS=${LP_NUM_THREADS:-unset}"
echo "warm-up round (not counted)" >&2
count=${#labels[@]}
for ((i = 0; i < count; i++)); do run_one "$i" warmup; done
for ((round = 1; round <= rounds; round++)); do
    echo "round $round" >&2
    for ((i = 0; i < count; i++)); do run_one $(((i + round) % count)) counted; done
done

# Medians per program and figure, then the game's against each of the others'.
awk -v others="bare_unfiltered bare_filtered reference" '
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
    # targets in per cent over the other program, "-" for none
    limit["bare_unfiltered", "cpu_us_per_frame"] = 15
    limit["bare_filtered", "cpu_us_per_frame"] = 5
    limit["bare_filtered", "peak_rss_kib"] = 10
    limit["reference", "startup_ms"] = 5
    count = split(others, other, " ")
    printf "%-24s", "figure (median)"
    for (o = 1; o <= count; o++) if (other[o] in n) printf " %16s", other[o]
    printf " %12s", "game"
    for (o = 1; o <= count; o++) if (other[o] in n) printf " %18s", "game/" other[o]
    printf "\n"
    for (k = 1; k <= 5; k++) {
        key = keys[k]
        for (p in n) {
            delete list
            for (i = 1; i <= n[p]; i++) list[i] = value[p, key, i]
            m[p] = median(list, n[p])
        }
        printf "%-24s", key
        for (o = 1; o <= count; o++) if (other[o] in n) printf " %16.1f", m[other[o]]
        printf " %12.1f", m["game"]
        for (o = 1; o <= count; o++) {
            q = other[o]
            if (!(q in n)) continue
            ratio = m["game"] / m[q]
            verdict = ""
            if ((q, key) in limit)
                verdict = ratio <= 1 + limit[q, key] / 100 ? " met" : " MISSED"
            printf " %11.3f%-7s", ratio, verdict
        }
        printf "\n"
    }
    print "targets: CPU per frame <= 1.15 x bare_unfiltered and <= 1.05 x bare_filtered; memory"
    print "<= 1.10 x bare_filtered; start-up no later than the reference (5 % for noise), when one ran"
}' "$lines"
