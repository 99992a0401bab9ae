#!/usr/bin/env bash
# Runs a command on a busy machine, as shared machines are: busy loops are added or taken away
# every two seconds so that about PER_CORE processes a core are ready to run (the command's own
# count among them), and, with --memory, the command and everything it starts are held to SIZE
# of memory (a memory cgroup). At the end it prints the command's wall time, the 1-minute load
# average's least, mean and greatest while it ran, and the most memory the command held: its
# processes' own (sampled every two seconds) and with the page cache.
#
#   bash tools/busy-machine.sh [--per-core N] [--memory SIZE] -- COMMAND...
#       e.g. bash tools/busy-machine.sh --per-core 3 --memory 8G -- bash tools/test.sh
#
# The loops are ended with the command, whatever becomes of it. Root is needed for --memory.
set -uo pipefail
per_core=3 memory=""
while (($#)); do
    case "$1" in
    --per-core) per_core="$2"; shift 2 ;;
    --memory) memory="$2"; shift 2 ;;
    --) shift; break ;;
    *) echo "busy-machine.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
(($#)) || { echo "busy-machine.sh: no command" >&2; exit 2; }
target=$((per_core * $(nproc)))
samples="$(mktemp)"
loops=()
group=""
stop_loops() { ((${#loops[@]})) && kill "${loops[@]}" 2>/dev/null; loops=(); }
cleanup() {
    stop_loops
    [[ -n "${command_pid:-}" ]] && kill "$command_pid" 2>/dev/null
    [[ -n "$group" ]] && rmdir "$group" 2>/dev/null
    rm -f "$samples"
}
trap cleanup EXIT

if [[ -n "$memory" ]]; then
    group="/sys/fs/cgroup/memory/busy-machine-$$"
    if [[ -d /sys/fs/cgroup/memory ]] && mkdir "$group" 2>/dev/null; then
        echo "$memory" >"$group/memory.limit_in_bytes"
    elif [[ -w /sys/fs/cgroup/cgroup.subtree_control ]]; then
        group="/sys/fs/cgroup/busy-machine-$$"
        mkdir "$group" && echo "$memory" >"$group/memory.max"
    else
        echo "busy-machine.sh: no memory cgroup can be made here" >&2
        exit 2
    fi
fi

started=$SECONDS
most_held=0
(
    [[ -n "$group" ]] && echo "$BASHPID" >"$group/cgroup.procs"
    exec "$@"
) &
command_pid=$!
while kill -0 "$command_pid" 2>/dev/null; do
    read -r load1 _ _ running _ </proc/loadavg
    echo "$load1" >>"$samples"
    if [[ -n "$group" ]]; then
        # The processes' own memory, sampled: the group's peak counts the page cache too.
        held="$(awk '$1 == "total_rss" || $1 == "anon" { print $2; exit }' "$group/memory.stat")"
        ((${held:-0} > most_held)) && most_held=$held
    fi
    ready=${running%/*}
    if ((ready < target - 2)); then
        for ((i = 0; i < (target - ready) / 2 + 1; i++)); do
            (while :; do :; done) &
            loops+=($!)
        done
    elif ((ready > target + 2 && ${#loops[@]} > 0)); then
        for ((i = 0; i < (ready - target) / 2 + 1 && ${#loops[@]} > 0; i++)); do
            kill "${loops[-1]}" 2>/dev/null
            unset 'loops[-1]'
        done
    fi
    sleep 2
done
wait "$command_pid"
status=$?
command_pid=""
stop_loops
peak=""
if [[ -n "$group" ]]; then
    peak="$(cat "$group/memory.max_usage_in_bytes" 2>/dev/null || cat "$group/memory.peak" 2>/dev/null)"
fi
awk -v wall=$((SECONDS - started)) -v peak="$peak" -v held="$most_held" -v status="$status" '
    { n++; s += $1; if (n == 1 || $1 < lo) lo = $1; if ($1 > hi) hi = $1 }
    END {
        printf "busy-machine: status %d after %d min %d s; load %.1f least, %.1f mean, %.1f most",
            status, wall / 60, wall % 60, lo, s / (n ? n : 1), hi
        if (peak != "")
            printf "; memory at most %.1f GB of its own (sampled), %.1f GB with the page cache",
                held / 1e9, peak / 1e9
        printf "\n"
    }' "$samples"
exit "$status"
