#!/usr/bin/env bash
# The game's frames against the bare library's, side by side in one run under one X server:
# CPU time per frame (the whole process's, and the render thread's alone, and of that the part in
# the kernel: handing the frame to the X server, page faults), time from launch to
# the first displayed frame, peak resident memory. Three comparisons:
#   fast   both running flat out in an 800 x 800 window: the bare library with no picture
#          filtered, and with the game's own filtering (the pictures drawn scaled smooth with
#          mipmaps, the backdrop, ground tile and finish plain);
#   paced  both resting after each frame to 60 frames a second, as the game's loop does where
#          vertical sync holds nothing back, in an 800 x 800 window: a thread that rests between
#          frames runs colder than one that never stops, so a paced program is set only against a
#          paced one; the bare library unfiltered;
#   large  the same, paced, in a 1920 x 1080 window: the scene letterboxed, the game filtering
#          for that scale, the bare library unfiltered.
#
#   bash tools/bench-frames.sh [ROUNDS [FRAMES]]     (default 7 rounds of 600 frames)
#
#   TRUDGEMOOR_BENCH_REFERENCE=PATH   also runs an older build's trudgemoor_frames in every
#                                     round and comparison, as "reference", for a before and
#                                     after in one run (an older harness without --paced and
#                                     --window takes part in the fast comparison only)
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

# label and command of each program; a label is COMPARISON.PROGRAM
paced="--paced"
large="--paced --window 1920x1080"
labels=(fast.bare_unfiltered fast.bare_filtered fast.game
    paced.bare_unfiltered paced.game
    large.bare_unfiltered large.game)
commands=("$bench/trudgemoor_baseline --filtering none" "$bench/trudgemoor_baseline --filtering scaled"
    "$bench/trudgemoor_frames"
    "$bench/trudgemoor_baseline --filtering none $paced" "$bench/trudgemoor_frames $paced"
    "$bench/trudgemoor_baseline --filtering none $large" "$bench/trudgemoor_frames $large")
if [[ -n "${TRUDGEMOOR_BENCH_REFERENCE:-}" ]]; then
    reference="$(realpath "$TRUDGEMOOR_BENCH_REFERENCE")"
    labels+=(fast.reference)
    commands+=("$reference")
    if grep -qa -- '--paced' "$reference"; then # an older harness may lack the options
        labels+=(paced.reference large.reference)
        commands+=("$reference $paced" "$reference $large")
    fi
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

# Medians per program and figure, then in each comparison the game's against each of the others'.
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
    split("render_cpu_us_per_frame render_system_us_per_frame cpu_us_per_frame startup_ms peak_rss_kib wall_us_per_frame main_to_first_frame_ms", keys, " ")
    # targets: the highest ratio of game / other, "-" for none
    limit["fast", "bare_unfiltered", "cpu_us_per_frame"] = 1.15
    limit["fast", "bare_filtered", "cpu_us_per_frame"] = 1.05
    limit["fast", "bare_filtered", "peak_rss_kib"] = 1.10
    limit["fast", "reference", "startup_ms"] = 1.05
    limit["paced", "bare_unfiltered", "render_cpu_us_per_frame"] = 0.90
    limit["large", "bare_unfiltered", "render_cpu_us_per_frame"] = 0.90
    split("fast paced large", comparisons, " ")
    split("bare_unfiltered bare_filtered reference", others, " ")
    for (c = 1; c <= 3; c++) {
        cmp = comparisons[c]
        if (!((cmp ".game") in n)) continue
        printf "\n%s: %-24s", cmp, "figure (median)"
        for (o = 1; o <= 3; o++) if ((cmp "." others[o]) in n) printf " %16s", others[o]
        printf " %12s", "game"
        for (o = 1; o <= 3; o++) if ((cmp "." others[o]) in n) printf " %18s", "game/" others[o]
        printf "\n"
        for (k = 1; k <= 7; k++) {
            key = keys[k]
            for (p in n) {
                delete list
                for (i = 1; i <= n[p]; i++) list[i] = value[p, key, i]
                m[p] = median(list, n[p])
            }
            printf "%-31s", key
            for (o = 1; o <= 3; o++) if ((cmp "." others[o]) in n) printf " %16.1f", m[cmp "." others[o]]
            printf " %12.1f", m[cmp ".game"]
            for (o = 1; o <= 3; o++) {
                q = others[o]
                if (!((cmp "." q) in n)) continue
                ratio = m[cmp "." q] > 0 ? m[cmp ".game"] / m[cmp "." q] : 0
                verdict = ""
                if ((cmp, q, key) in limit)
                    verdict = ratio <= limit[cmp, q, key] ? " met" : " MISSED"
                printf " %11.3f%-7s", ratio, verdict
            }
            printf "\n"
        }
    }
    print ""
    print "targets: fast: CPU per frame <= 1.15 x bare_unfiltered and <= 1.05 x bare_filtered, memory"
    print "<= 1.10 x bare_filtered, start-up no later than the reference (5 % for noise), when one ran;"
    print "paced and large: the render thread'"'"'s CPU per frame <= 0.90 x bare_unfiltered"
}' "$lines"
