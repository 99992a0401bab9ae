#!/usr/bin/env bash
# The game's frames against the bare library's, side by side in one run under one X server, at
# the four window sizes players use: 800 x 800 (the game's own window), and full screen at
# 1366 x 768, 1920 x 1080 and 2560 x 1440, the scene letterboxed. Every program rests after each
# frame to 60 frames a second, as the game's loop does where vertical sync holds nothing back (a
# thread that rests between frames runs colder than one that never stops, so paced is set only
# against paced), and is given its window size before its first frame, as a player's resize or
# full screen leaves it. At each size:
#   bare_unfiltered  the bare library drawing the same seven things with no picture filtered:
#                    the yardstick for the frame's cost;
#   bare_filtered    the same filtered as the game must be at that scale (bench/Baseline.cpp):
#                    the yardstick for start-up and memory;
#   game             the game's frame harness (bench/FrameHarness.cpp).
# Figures: the render thread's CPU time per frame (and of it, the part in the kernel), the whole
# process's, time from launch to the first displayed frame, peak resident memory. Besides, at
# 800 x 800 and 1920 x 1080, the bare unfiltered program and the game once more with Mesa's own
# threads (one a core, as on a player's machine): the whole process's CPU per frame, all its
# threads, the software renderer's included.
#
#   bash tools/bench-frames.sh [ROUNDS [FRAMES]]     (default 5 rounds of 600 frames, ~15 min)
#
#   TRUDGEMOOR_BENCH_REFERENCE=PATH   also runs an older build's trudgemoor_frames at each
#                                     size, as "reference", for a before and after in one run
#
# Each round runs every program once, the order turned every round so that drift in the
# machine's load falls on all alike; one round before them warms the file cache and is not
# counted. The figures are the medians over the rounds. Mesa renders in the program's own
# thread (LP_NUM_THREADS=0) unless LP_NUM_THREADS is set: the CPU time is then the drawing
# itself, not the hand-offs to a worker per core, and it means the same on 2 cores as on 16.
export TRUDGEMOOR_SCREEN="${TRUDGEMOOR_SCREEN:-2560x1440x24}" # holds the largest window
source "$(dirname "${BASH_SOURCE[0]}")/bench-lib.sh"
rounds="${1:-5}"
frames="${2:-600}"
export LP_NUM_THREADS="${LP_NUM_THREADS-0}"
((rounds >= 1 && rounds <= 50 && frames >= 2 && frames <= 100000)) || {
    echo "bench-frames: 1-50 rounds of 2-100000 frames" >&2
    exit 1
}

# label and command of each program; a label is SIZE.PROGRAM
sizes=(800x800 1366x768 1920x1080 2560x1440)
labels=()
commands=()
if [[ -n "${TRUDGEMOOR_BENCH_REFERENCE:-}" ]]; then
    reference="$(realpath "$TRUDGEMOOR_BENCH_REFERENCE")"
fi
for size in "${sizes[@]}"; do
    paced="--paced --window $size"
    labels+=("$size.bare_unfiltered" "$size.bare_filtered" "$size.game")
    commands+=("$bench/trudgemoor_baseline --filtering none $paced"
        "$bench/trudgemoor_baseline --filtering scaled $paced" "$bench/trudgemoor_frames $paced")
    if [[ -n "${reference:-}" ]]; then
        labels+=("$size.reference")
        commands+=("$reference $paced")
    fi
done
for size in 800x800 1920x1080; do
    paced="--paced --window $size"
    labels+=("$size.bare_threads" "$size.game_threads")
    commands+=("env -u LP_NUM_THREADS $bench/trudgemoor_baseline --filtering none $paced"
        "env -u LP_NUM_THREADS $bench/trudgemoor_frames $paced")
done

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
echo "resources: $res_from; $rounds rounds of $frames frames, paced; LP_NUM_THREADS=${LP_NUM_THREADS:-unset}"
echo "load average at the start: $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo "warm-up round (not counted)" >&2
count=${#labels[@]}
for ((i = 0; i < count; i++)); do run_one "$i" warmup; done
for ((round = 1; round <= rounds; round++)); do
    echo "round $round" >&2
    for ((i = 0; i < count; i++)); do run_one $(((i + round) % count)) counted; done
done
echo "load average at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)"

# Medians per program and figure, then at each size the game's against each of the others'.
awk -v sizes="${sizes[*]}" '
function median(list, n,    sorted, i, j, t) {
    for (i = 1; i <= n; i++) sorted[i] = list[i]
    for (i = 2; i <= n; i++)
        for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
            t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
        }
    return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
}
{
    delete field # a figure an older build does not print stays out, not taken from the line before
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
    split("render_cpu_us_per_frame render_system_us_per_frame cpu_us_per_frame startup_ms peak_rss_kib wall_us_per_frame main_to_first_frame_ms cpu_to_first_frame_ms", keys, " ")
    split("bare_unfiltered bare_filtered reference", others, " ")
    count = split(sizes, size, " ")
    for (s = 1; s <= count; s++) {
        # targets: the highest ratio of game / other
        limit[size[s], "bare_unfiltered", "render_cpu_us_per_frame"] = 0.60
        limit[size[s], "bare_filtered", "peak_rss_kib"] = 1.25
        limit[size[s], "bare_filtered", "startup_ms"] = 1.10
    }
    for (s = 1; s <= count; s++) {
        at = size[s]
        if (!((at ".game") in n)) continue
        printf "\n%s: %-22s", at, "figure (median)"
        for (o = 1; o <= 3; o++) if ((at "." others[o]) in n) printf " %16s", others[o]
        printf " %12s", "game"
        for (o = 1; o <= 3; o++) if ((at "." others[o]) in n) printf " %22s", "game/" others[o]
        printf "\n"
        for (k = 1; k <= 8; k++) {
            key = keys[k]
            for (p in n) {
                delete list
                for (i = 1; i <= n[p]; i++) list[i] = value[p, key, i]
                m[p] = median(list, n[p])
            }
            printf "%-33s", key
            for (o = 1; o <= 3; o++) if ((at "." others[o]) in n) printf " %16.1f", m[at "." others[o]]
            printf " %12.1f", m[at ".game"]
            for (o = 1; o <= 3; o++) {
                q = others[o]
                if (!((at "." q) in n)) continue
                ratio = m[at "." q] > 0 ? m[at ".game"] / m[at "." q] : 0
                verdict = ""
                if ((at, q, key) in limit)
                    verdict = ratio <= limit[at, q, key] ? " met" : " MISSED"
                printf " %15.3f%-7s", ratio, verdict
            }
            printf "\n"
        }
    }
    printf "\nwhole process, Mesa'"'"'s own threads: %-14s %16s %12s %15s\n", "", "bare_threads", "game_threads", "game/bare"
    for (s = 1; s <= count; s++) {
        at = size[s]
        if (!((at ".game_threads") in n)) continue
        for (p in n) {
            delete list
            for (i = 1; i <= n[p]; i++) list[i] = value[p, "cpu_us_per_frame", i]
            m[p] = median(list, n[p])
        }
        ratio = m[at ".bare_threads"] > 0 ? m[at ".game_threads"] / m[at ".bare_threads"] : 0
        printf "%-10s cpu_us_per_frame (all threads)      %16.1f %12.1f %15.3f\n", at,
            m[at ".bare_threads"], m[at ".game_threads"], ratio
    }
    print ""
    print "targets: the render thread'"'"'s CPU per frame <= 0.60 x bare_unfiltered and peak memory"
    print "<= 1.25 x bare_filtered at every size; the first frame at most 1.10 x bare_filtered'"'"'s at"
    print "every size"
}' "$lines"
