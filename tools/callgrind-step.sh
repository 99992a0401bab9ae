#!/usr/bin/env bash
# Instructions per update step, counted by callgrind: a figure that does not drift with the
# machine's load. The frame harness builds the real world, runs WARMUP steps uncounted, then
# STEPS steps inside the one function callgrind collects; the total divided by STEPS is the
# figure, and the top of the profile shows where those instructions go.
#
#   bash tools/callgrind-step.sh [STEPS [WARMUP]]     (default 2000 steps after 200)
source "$(dirname "${BASH_SOURCE[0]}")/bench-lib.sh"
steps="${1:-2000}"
warmup="${2:-200}"
((steps >= 1 && steps <= 1000000 && warmup >= 0 && warmup <= 1000000)) || {
    echo "callgrind-step: 1-1000000 steps after 0-1000000" >&2
    exit 1
}
export LP_NUM_THREADS="${LP_NUM_THREADS-0}" # start-up under valgrind is slow enough
out="$bench_tmp/callgrind.out"
(cd "$run_dir" && LD_BIND_NOW=1 timeout 900 valgrind --tool=callgrind --callgrind-out-file="$out" \
    --toggle-collect='*measuredSteps*' "$bench/trudgemoor_frames" --steps "$steps" \
    --warmup "$warmup") >"$bench_tmp/log" 2>&1 || {
    cat "$bench_tmp/log" >&2
    exit 1
}
total="$(sed -n 's/^summary: *//p' "$out" | awk '{print $1}')"
machine_line
echo "resources: $res_from; $steps steps counted after $warmup"
awk -v total="$total" -v steps="$steps" \
    'BEGIN { printf "instructions per update step: %.0f (%s in %d steps)\n", total / steps, total, steps }'
# top TITLE [ANNOTATE OPTIONS]: the first entries of the profile as shares of the total, with
# the frames around the counted function left out and one line per function.
top() {
    local title="$1"
    shift
    echo
    echo "where they go, $title (share of all counted instructions):"
    callgrind_annotate "$@" "$out" 2>/dev/null | awk -v total="$total" '
        /^ *[0-9,]+ +\( *[0-9.]+%\) +/ {
            ir = $1; gsub(",", "", ir)
            name = $0
            sub(/^ *[0-9,]+ +\( *[0-9.]+%\) +/, "", name)
            object = ""
            if (match(name, / \[[^]]*\]$/)) {
                object = substr(name, RSTART + 2, RLENGTH - 3)
                sub(/.*\//, "", object)
                name = substr(name, 1, RSTART - 1)
            }
            sub(/^[^:]*:/, "", name) # the source file
            if (name ~ /PROGRAM TOTALS|below main|__libc_start|^main$|runSteps|measuredSteps|^0x/) next
            key = name # inlined copies are listed apart, without their parameters
            sub(/[^)]\(.*$/, "", key)
            if (seen[key]++) next
            if (length(name) > 100) name = substr(name, 1, 97) "..."
            # Read to the end: leaving early would stop callgrind_annotate with a broken pipe.
            if (shown++ < 20)
                printf "%6.1f%%  %s%s\n", 100 * ir / total, name, object == "" ? "" : "  [" object "]"
        }'
}
top inclusive --inclusive=yes
top self
