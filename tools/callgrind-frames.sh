#!/usr/bin/env bash
# Instructions per frame of the game against the bare-library baseline, without filtering and
# with the game's own, counted by callgrind: the CPU-time comparison of tools/bench-frames.sh
# without the machine's load in it. Mesa renders in the program's own thread (LP_NUM_THREADS=0),
# so the drawing is counted too; only the frame function of each program is counted, in that
# thread, so the music's threads (whose work grows with the wall time a slow frame takes) stay
# out.
# Then the same in a 1920 x 1080 window (the scene letterboxed, the game filtering for that
# scale) against the bare library unfiltered there.
# Each program runs UNCOUNTED frames first (start-up, the shader compiles, the hero landing)
# and then FRAMES counted ones; 120 frames are one lap of the benchmarks' key script.
#
#   bash tools/callgrind-frames.sh [FRAMES [UNCOUNTED]]     (default 120 after 120; ~8 min)
source "$(dirname "${BASH_SOURCE[0]}")/bench-lib.sh"
frames="${1:-120}"
uncounted="${2:-120}"
((frames >= 1 && frames <= 10000 && uncounted >= 1 && uncounted <= 10000)) || {
    echo "callgrind-frames: 1-10000 frames after 1-10000" >&2
    exit 1
}
export LP_NUM_THREADS=0

count() { # count NAME PROGRAM [ARGS...]: instructions per counted frame
    local name="$1" out="$bench_tmp/$1.callgrind"
    shift
    (cd "$run_dir" && timeout 1800 valgrind --tool=callgrind --instr-atstart=no \
        --toggle-collect='*countedFrame*' --callgrind-out-file="$out" "$bench/trudgemoor_$1" \
        "${@:2}" --frames $((frames + uncounted)) --uncounted-frames "$uncounted") \
        >"$bench_tmp/$name.log" 2>&1 || {
        cat "$bench_tmp/$name.log" >&2
        exit 1
    }
    # totals, not summary: the summary restarts at the zeroing when counting begins
    sed -n 's/^totals: *//p' "$out" | awk -v n="$frames" '{ printf "%.0f\n", $1 / n }'
}

machine_line
echo "resources: $res_from; $frames frames counted after $uncounted"
large="--window 1920x1080"
# The five run side by side: each is one thread of its own.
count unfiltered baseline --filtering none >"$bench_tmp/unfiltered.count" &
count baseline baseline --filtering scaled >"$bench_tmp/baseline.count" &
count game frames >"$bench_tmp/game.count" &
count large_unfiltered baseline --filtering none $large >"$bench_tmp/large_unfiltered.count" &
count large_game frames $large >"$bench_tmp/large_game.count" &
wait
for name in unfiltered baseline game large_unfiltered large_game; do
    [[ -s "$bench_tmp/$name.count" ]] || {
        echo "callgrind-frames: no count for $name" >&2
        exit 1
    }
done
awk -v u="$(<"$bench_tmp/unfiltered.count")" -v b="$(<"$bench_tmp/baseline.count")" \
    -v g="$(<"$bench_tmp/game.count")" -v lu="$(<"$bench_tmp/large_unfiltered.count")" \
    -v lg="$(<"$bench_tmp/large_game.count")" 'BEGIN {
    printf "800 x 800, instructions per frame: baseline unfiltered %.0f, baseline with the game'"'"'s filtering %.0f, game %.0f\n", u, b, g
    printf "  game/unfiltered %.4f, game/filtered %.4f\n", g / u, g / b
    printf "1920 x 1080, instructions per frame: baseline unfiltered %.0f, game %.0f\n", lu, lg
    printf "  game/unfiltered %.4f\n", lg / lu
}'
