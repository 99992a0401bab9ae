#!/usr/bin/env bash
# The micro-benchmarks (Google Benchmark): the update step and its parts with the heap
# allocations each makes, the status line, the lookups for 5 to 5,000 entities, the catalogue.
#
#   bash tools/bench-micro.sh [Google Benchmark options, e.g. --benchmark_filter=Find]
source "$(dirname "${BASH_SOURCE[0]}")/bench-lib.sh"
machine_line
echo "resources: $res_from"
cd "$run_dir"
"$bench/trudgemoor_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_min_time=0.2 "$@" 2> >(grep -v -e 'Failed to open sound file' \
    -e 'Failed to play audio stream' -e 'vertical sync not supported' >&2)
