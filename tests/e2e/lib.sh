# Functions shared by the end-to-end scripts; sourcing this file only defines them. A script
# calls e2e_begin with the program it runs, which gives it a work folder and an X server
# of its own, both gone when it exits, so scripts can run side by side. Every wait is bounded.
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/headless.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/scene.sh" # the scene's and window's sizes
# Regions of a grab of the window as it opens: the scene but its last 16 rows, and the ground's
# band along its bottom.
scene_region="${scene_side}x$((scene_side - 16))+0+0"
ground_band="${scene_side}x100+0+$((scene_side - 100))"
game=""
work=""
game_pid=""

# e2e_begin [GAME]: the work folder $work and an X server on $DISPLAY, cleaned up at exit; GAME,
# if given, is the program start_game runs.
e2e_begin() {
    [[ -z "${1:-}" ]] || game="$(realpath "$1")"
    work="$(mktemp -d)"
    trap cleanup EXIT
    start_virtual_display 2>"$work/xvfb.log" || fail "no X server could be started"
}

cleanup() {
    if own_child "$other_pid"; then kill "$other_pid" 2>/dev/null || true; fi
    let_go
    if own_child "$game_pid"; then kill -9 "$game_pid" 2>/dev/null || true; fi
    stop_virtual_display
    rm -rf "$work"
}

fail() {
    echo "FAIL: $*" >&2
    [[ -f "$work/stderr" ]] && sed 's/^/  game: /' "$work/stderr" >&2
    if [[ -n "$virtual_display_pid" ]] && ! kill -0 "$virtual_display_pid" 2>/dev/null; then
        echo "  the X server on $DISPLAY has stopped" >&2
    fi
    [[ -s "$work/xvfb.log" ]] && sed 's/^/  Xvfb: /' "$work/xvfb.log" >&2
    exit 1
}

# build_package BUILD_DIR OUT_DIR: the DEB package CPack makes of that build, into OUT_DIR; sets
# deb to its path.
deb=""
build_package() {
    cpack -G DEB --config "$1/CPackConfig.cmake" -B "$2" >"$2.log" 2>&1 ||
        { cat "$2.log" >&2; fail "cpack did not build the package"; }
    local debs=("$2"/*.deb)
    ((${#debs[@]} == 1)) && [[ -f "${debs[0]}" ]] || fail "not one package: ${debs[*]}"
    deb="${debs[0]}"
}

# open_other_window GEOMETRY: a second window (an xmessage) to take the focus from the game's;
# sets `other` to its id, left empty if none shows within 10 s. It goes at exit.
other=""
other_pid=""
open_other_window() {
    xmessage -geometry "$1" "elsewhere" 2>/dev/null &
    other_pid=$!
    local i
    for ((i = 0; i < 100 && ${#other} == 0; i++)); do
        other="$(xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -n 1 || true)"
        sleep 0.1
    done
}

# start_game DIR [PROGRAM]: the game (or PROGRAM) with DIR as its working directory, its stderr
# kept.
start_game() {
    local program="${2:-$game}"
    (cd "$1" && exec "$program") 2>"$work/stderr" &
    game_pid=$!
}

# wait_window: the id of the game's window, once it is mapped.
wait_window() {
    local id
    id="$(timeout 120 xdotool search --sync --onlyvisible --name '^Trudgemoor$' | head -n 1)" ||
        fail "no window titled Trudgemoor in two minutes"
    echo "$id"
}

# wait_exit SECONDS: sets exit_status to the game's, or fails if it still runs by then.
exit_status=""
wait_exit() {
    local limit=$(($1 * 10))
    for ((i = 0; i < limit; i++)); do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            exit_status=0
            wait "$game_pid" || exit_status=$?
            game_pid=""
            return
        fi
        sleep 0.1
    done
    fail "still running after $1 s"
}

# press_escape ID: Escape as a real key press in the focused window.
press_escape() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key Escape
}

# shot ID FILE: a screenshot of the game's window.
shot() { import -window "$1" "$2"; }

# dark_share FILE GEOMETRY: the share of pixels in that region darker than a fifth of white.
dark_share() {
    /usr/bin/convert "$1" -crop "$2" +repage -colorspace Gray -threshold 20% \
        -format '%[fx:1-mean]' info:
}

# The sanitizer options, as the tests get them, for a script run by hand too.
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/sanitize/options.sh"

# release_keys: lets go of every key the scripts press, in case one stayed down: a key left held
# in the X server was seen to end the next run at once.
release_keys() { xdotool keyup Left Right z x Escape 2>/dev/null || true; }

# pixels_changed A B [GEOMETRY]: how many pixels differ between two grabs, in that region if
# given (the whole grab otherwise).
pixels_changed() {
    local crop=()
    [[ -z "${3:-}" ]] || crop=(-crop "$3" +repage)
    /usr/bin/convert "$1" "${crop[@]}" "$work/changed-a.png"
    /usr/bin/convert "$2" "${crop[@]}" "$work/changed-b.png"
    /usr/bin/compare -metric AE "$work/changed-a.png" "$work/changed-b.png" null: 2>&1 || true
}

# lightness FILE GEOMETRY: the mean grey of that region, from 0 to 1.
lightness() {
    /usr/bin/convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:
}

# hold_key KEY SECONDS: KEY held down that long, and let go whatever happens. Down and up in one
# xdotool command: a key pressed by one xdotool reads as let go once that xdotool exits.
hold_key() { xdotool keydown "$1" sleep "$2" keyup "$1"; }

# held_key KEY: KEY held down from now until let_go, by one xdotool command in the background;
# for a wait of unknown length. Several may be held at once; all are let go at exit.
held_pids=()
held_names=()
held_key() {
    xdotool keydown "$1" sleep 300 keyup "$1" &
    held_pids+=($!)
    held_names+=("$1")
}
# let_go: every key held_key holds let go.
let_go() {
    ((${#held_pids[@]})) || return 0
    local pid
    for pid in "${held_pids[@]}"; do own_child "$pid" && kill "$pid" 2>/dev/null; done
    wait "${held_pids[@]}" 2>/dev/null || true
    xdotool keyup "${held_names[@]}" 2>/dev/null || true
    held_pids=() held_names=()
}

# grab_until ID FILE TEST [GEOMETRY]: grabs the window ID (or "root") into FILE until the mean
# grey `l` of the grab (or of that region of it) passes the awk TEST (e.g. "l < 0.4"), for at
# most a minute: a busy machine (a sanitizer build beside three busy processes a core took over
# 10 s for its first frame) may take a while to show what a key did. Fails after that.
grab_until() {
    local i l
    for ((i = 0; i < 300; i++)); do
        shot "$1" "$2"
        l="$(lightness "$2" "${4:-$scene_region}")"
        [[ "$l" =~ ^[0-9.e-]+$ ]] && awk -v l="$l" "BEGIN { exit !($3) }" && return
        sleep 0.2
    done
    fail "the window's lightness is $l, not $3, after a minute"
}

# wait_drawn ID FILE: grabs the window into FILE until it shows the scene, not the black of a
# window not yet drawn.
wait_drawn() { grab_until "$1" "$2" "l > 0.3"; }

# wait_steady ID FILE [GEOMETRY]: grabs the window ID (or "root") into FILE until two grabs in a
# row are the same (in that region, if given): a fade or a fall is over. At most a minute.
wait_steady() {
    local i changed
    shot "$1" "$2"
    for ((i = 0; i < 200; i++)); do
        sleep 0.3
        shot "$1" "$work/steady-next.png"
        changed="$(pixels_changed "$2" "$work/steady-next.png" "${3:-}")"
        [[ "$changed" == 0 ]] && return
        cp "$work/steady-next.png" "$2"
    done
    fail "the window did not come to rest within a minute ($changed px changed)"
}

# wait_still ID FILE: the window drawn, and grabbed into FILE once the scene below the status
# line (whose seconds tick) stands still: the hero has landed.
wait_still() {
    wait_drawn "$1" "$2"
    wait_steady "$1" "$2" "$below_status"
}
below_status="${scene_side}x$((scene_side - 150))+0+150"

# walk_until ID BEFORE: holds Right until the ground band has scrolled from the grab BEFORE
# (over 1000 px changed), for at most a minute, grabbing into $work/walked.png; sets `walked`.
walk_until() {
    local i
    walked=0
    held_key Right
    for ((i = 0; i < 300; i++)); do
        shot "$1" "$work/walked.png"
        walked="$(pixels_changed "$2" "$work/walked.png" "$ground_band")"
        [[ "$walked" =~ ^[0-9]+$ ]] || { let_go; fail "cannot compare the screenshots: $walked"; }
        ((walked > 1000)) && break
        sleep 0.2
    done
    let_go
}

# walks_after_p ID PLAYING: P goes on from a pause (the scene as light as PLAYING again) and
# holding Right then scrolls the ground; sets `walked` to the ground pixels that changed.
walks_after_p() {
    xdotool key p
    grab_until "$1" "$work/going.png" "l > 0.9 * $2"
    walk_until "$1" "$work/going.png"
    ((walked > 1000)) || fail "did not walk after P within a minute ($walked ground px changed)"
}

# loudness WAV FROM TO: the root mean square of what the game played between those two byte
# offsets of an OpenAL Soft recording (32-bit float or 16-bit samples, as its header says), 0 to
# 1. The writer's header holds a placeholder size until it closes: the file's length is read.
loudness() {
    python3 - "$1" "$2" "$3" <<'PY'
import math, struct, sys
path, start, end = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(path, "rb") as f:
    f.seek(0, 2)
    length = f.tell()
    f.seek(0)
    head = f.read(4096)
at, fmt, first = 12, None, None
while at + 8 <= len(head):
    cid, size = head[at:at + 4], struct.unpack("<I", head[at + 4:at + 8])[0]
    if cid == b"fmt ":
        fmt = head[at + 8:at + 8 + size]
    if cid == b"data":
        first = at + 8
        break
    at += 8 + size
if fmt is None or first is None:
    sys.exit("no fmt or data chunk in the recording's first 4 KiB")
tag, channels, rate, _, block, bits = struct.unpack("<HHIIHH", fmt[:16])
if tag == 0xFFFE:
    tag = struct.unpack("<H", fmt[24:26])[0]
start = first + (max(start, first) - first) // block * block
end = first + (min(end, length) - first) // block * block
with open(path, "rb") as f:
    f.seek(start)
    samples = f.read(max(0, end - start))
if tag == 3 and bits == 32:
    values = struct.unpack("<%df" % (len(samples) // 4), samples)
elif tag == 1 and bits == 16:
    values = [v / 32768 for v in struct.unpack("<%dh" % (len(samples) // 2), samples)]
else:
    sys.exit("a recording in a format this script does not read: tag %d, %d bits" % (tag, bits))
print("%.6f" % math.sqrt(sum(v * v for v in values) / max(1, len(values))))
PY
}

# recorded WAV: how many bytes the recording holds so far (0 while it is not there).
recorded() { stat -c %s "$1" 2>/dev/null || echo 0; }

# listen_until WAV SECONDS TEST: the loudness `l` of each next SECONDS of the recording, read as
# the writer writes it however long a busy machine takes, until one passes the awk TEST; at most
# 60 such spans, each waited for at most a minute. Sets `heard` to the last loudness, or fails.
listen_until() {
    local i j from span
    span="$(python3 -c '
import struct, sys
with open(sys.argv[1], "rb") as f:
    print(int(struct.unpack("<I", f.read(32)[28:32])[0] * float(sys.argv[2])))' "$1" "$2")" ||
        fail "cannot read the recording's header"
    for ((i = 0; i < 60; i++)); do
        from="$(recorded "$1")"
        for ((j = 0; j < 600 && $(recorded "$1") < from + span; j++)); do sleep 0.1; done
        ((j < 600)) || fail "the recording did not grow by $2 s of sound in a minute"
        heard="$(loudness "$1" "$from" "$((from + span))")"
        [[ "$heard" =~ ^[0-9.e-]+$ ]] || fail "cannot read the recording: $heard"
        awk -v l="$heard" "BEGIN { exit !($3) }" && return
    done
    fail "the recording's loudness is $heard, not $3, after 60 spans of $2 s"
}
