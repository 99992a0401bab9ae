#!/usr/bin/env bash
# A long, random play of the real binary: a seeded sequence of presses and holds of Left, Right,
# Z and X, with the window resized and unfocused now and then. It passes when the game never
# stops by itself, prints no sanitizer report, ends with status 0 on Escape, and its resident
# memory, read at the window's opening size, grows by less than 4 MiB from 10 s in to the end: a
# leak is LeakSanitizer's to find at the end of the sanitizer build's run; this bound is for
# memory that keeps growing without leaking, and leaves room for the high-water marks a busy
# machine's bursts of late frames leave (1.1 to 2.6 MiB seen at loads of 70 to 160 on 15 cores,
# under 0.6 MiB on a quiet one).
# Memory takes one step at the first resize (the C library's heap settles at a larger size once,
# then stays flat), so the run first shows ten sizes, the largest and the smallest it may use among
# them, whatever its seed: the game at its opening size after them may be larger by less than
# 8 MiB than when it opened (without its heap policy, 23 MiB larger).
#   soak.sh GAME [--seconds N] [--seed S]     (60 s and seed 1 by default)
# By hand, for longer:  bash tests/e2e/soak.sh build-asan/trudgemoor --seconds 1800
set -euo pipefail
source "$(dirname "$0")/lib.sh"
game_file="$1"
shift
seconds=60
seed=1
while (($#)); do
    case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    *) echo "soak.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
e2e_begin "$game_file"

# With the sanitizer build, freed memory waits in AddressSanitizer's quarantine before it is
# reused; a small one fills in the first seconds, so the figure at the end is the game's own.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8"

# The game's own resident memory: its heap and files, not the X server's shared pictures of the
# window (shared memory), which Mesa replaces at a new size when it next needs them.
rss_kib() {
    awk '/^(RssAnon|RssFile):/ { kib += $2 } END { print kib + 0 }' "/proc/$game_pid/status" \
        2>/dev/null || echo 0
}
# show_size W H: the window at that size and drawn there (for at most a minute each), then held a
# second for the pictures of that size that come after the first frame.
show_size() {
    local i got=""
    xdotool windowsize "$id" "$1" "$2" 2>/dev/null || true
    for ((i = 0; i < 300; i++)); do
        got="$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: //p')"
        [[ "$got" == "${1}x$2" ]] && break
        sleep 0.2
    done
    [[ "$got" == "${1}x$2" ]] || fail "the window is ${got:-not there}, not ${1}x$2, after a minute"
    grab_until "$id" "$work/size.png" "l > 0.2" "$((${1} / 2))x$((${2} / 2))+$((${1} / 4))+$((${2} / 4))"
    sleep 1
}
# The strips' pictures are as large as the window shows them, so memory is compared at one size:
# the window's opening size.
rss_at_opening_size() {
    show_size "$window_width" "$window_height"
    rss_kib
}
alive() { kill -0 "$game_pid" 2>/dev/null; }
stopped() {
    wait_exit 1 || true
    fail "the game stopped by itself after $((SECONDS - start)) s, status $exit_status"
}

start_game "$PWD"
id="$(wait_window)"
open_other_window 200x80+900+50
xdotool windowfocus "$id" 2>/dev/null || true
xdotool mousemove --window "$id" 400 400
rss_opened=$(rss_at_opening_size)
for size in "1000 700" "600 900" "1150 1100" "300 400" "900 900" "700 500" "1199 1199" "200 200" \
    "850 1000" "500 600"; do
    show_size $size
done
rss_sized=$(rss_at_opening_size)
# AddressSanitizer's quarantine, empty at the first reading, holds up to its 8 MiB at the second.
sized_bound=8192
ldd "$game" 2>/dev/null | grep -q libasan && sized_bound=$((sized_bound + 8192))
((rss_sized - rss_opened < sized_bound)) ||
    fail "ten window sizes left the game $((rss_sized - rss_opened)) KiB larger (bound $sized_bound KiB)"

RANDOM=$seed
keys=(Left Right z x)
start=$SECONDS
end=$((start + seconds))
max_actions=$((seconds * 40)) # a bound on the loop whatever the clock does
rss_start=""
actions=0 resizes=0 unfocuses=0
while ((SECONDS < end && actions < max_actions)); do
    alive || stopped
    ((actions += 1))
    if [[ -z "$rss_start" ]] && ((SECONDS - start >= 10)); then rss_start=$(rss_at_opening_size); fi
    roll=$((RANDOM % 100))
    if ((roll < 3)); then
        # Resize to somewhere between 200 and 1200 pixels a side.
        xdotool windowsize "$id" $((200 + RANDOM % 1000)) $((200 + RANDOM % 1000)) 2>/dev/null || true
        ((resizes += 1))
    elif ((roll < 5)) && [[ -n "$other" ]]; then
        # Focus another window for a moment, then come back.
        xdotool windowfocus "$other" 2>/dev/null || true
        sleep 0.$((RANDOM % 5 + 1))
        xdotool windowfocus "$id" 2>/dev/null || true
        ((unfocuses += 1))
    elif ((roll < 60)); then
        # A tap.
        xdotool key --delay $((RANDOM % 80 + 10)) "${keys[RANDOM % 4]}"
    elif ((roll < 85)); then
        # Press and hold, maybe with other keys held too.
        key="${keys[RANDOM % 4]}"
        held_key "$key"
    else
        # Let go of everything held.
        let_go
    fi
    sleep 0.$((RANDOM % 3))$((RANDOM % 10))
done
let_go
alive || stopped
rss_end=$(rss_at_opening_size)
[[ -n "$rss_start" ]] || rss_start=$rss_end

press_escape "$id"
wait_exit 60
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape, not 0"
if grep -qE 'Sanitizer|runtime error:' "$work/stderr"; then fail "a sanitizer report"; fi
growth=$((rss_end - rss_start))
echo "soak: $((SECONDS - start)) s, seed $seed, $actions actions ($resizes resizes," \
    "$unfocuses unfocused), resident memory at the opening size $rss_opened KiB at first," \
    "$rss_sized KiB after ten sizes, $rss_start KiB at 10 s," \
    "$rss_end KiB at the end" \
    "($growth KiB growth), status 0"
((growth < 4096)) || fail "resident memory grew by $growth KiB after the first 10 s"
