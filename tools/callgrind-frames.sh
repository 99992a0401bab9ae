#!/usr/bin/env bash
# Instructions per frame of the game against the bare-library baseline, counted by callgrind:
# the CPU-time comparison of tools/bench-frames.sh without the machine's load in it. Mesa
# renders in the program's own thread (LP_NUM_THREADS=0), so the drawing is counted too; only
# the frame function of each program is counted, in that thread, so the music's threads (whose
# work grows with the wall time a slow frame takes) stay out.
# Each program runs UNCOUNTED frames first (start-up, the shader compiles, the hero landing)
# and then FRAMES counted ones; 120 frames are one lap of the benchmarks' key script.
#
#   bash tools/callgrind-frames.sh [FRAMES [UNCOUNTED]]     (default 120 after 120; ~5 min)
source "$(dirname "${BASH_SOURCE[0]}")/bench-lib.sh"
frames="${1:-120}"
uncounted="${2:-120}"
((frames >= 1 && frames <= 10000 && uncounted >= 1 && uncounted <= 10000)) || {
    echo "callgrind-frames: 1-10000 frames after 1-10000" >&2
    exit 1
}
export LP_NUM_THREADS=0

count() { # count PROGRAM: instructions per counted frame
    local out="$bench_tmp/$1.callgrind"
    (cd "$run_dir" && timeout 1800 valgrind --tool=callgrind --instr-atstart=no \
        --toggle-collect='*countedFrame*' --callgrind-out-file="$out" "$bench/trudgemoor_$1" \
        --frames $((frames + uncounted)) --uncounted-frames "$uncounted") \
        >"$bench_tmp/$1.log" 2>&1 || {
        cat "$bench_tmp/$1.log" >&2
        exit 1
    }
    # totals, not summary: the summary restarts at the zeroing when counting begins
    sed -n 's/^totals: *//p' "$out" | awk -v n="$frames" '{ printf "%.0f\n", $1 / n }'
}

machine_line
echo "resources: $res_from; $frames frames counted after $uncounted"
baseline="$(count baseline)"
game="$(count frames)"
awk -v b="$baseline" -v g="$game" 'BEGIN {
    printf "instructions per frame: baseline %.0f, game %.0f, game/baseline %.4f\n", b, g, g / b
}'
