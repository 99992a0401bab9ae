#!/usr/bin/env bash
# The window on players' desktops: where it opens, full screen on its own monitor and back, and
# what it tells the desktop. One case a run:
#
#   desktop.sh GAME openbox     1920 x 1080 under openbox: placed centred with its frame; F11 is
#                               _NET_WM_STATE_FULLSCREEN and back to the old place; the window
#                               manager's own toggle is followed by the next F11; a held F11 or P
#                               toggles once; the least size holds; _NET_WM_PID names the game
#   desktop.sh GAME openbox-small  1366 x 768 under openbox: the largest square, frame and all
#   desktop.sh GAME bare-large  1920 x 1080, no window manager: centred, 800 x 800; in full
#                               screen the pointer hides after 2 s still, and shows on a move
#   desktop.sh GAME bare-small  1366 x 768, no window manager: 768 x 768, the ground on screen
#   desktop.sh GAME two-openbox two 1280 x 800 monitors side by side (xrandr --setmonitor),
#                               under openbox: opens on the pointer's monitor; full screen covers
#                               the window's own monitor, the right one and then the left one
#   desktop.sh GAME two-bare    the same with no window manager
#   desktop.sh GAME xwayland    weston's Xwayland on a 1280 x 800 headless output: the window
#                               and its title bar on the output; F11 full screen there and back
#                               (keys sent to the window: Xwayland takes no XTest input)
#   desktop.sh GAME xwayland-two  weston nested on this X server with two 1280 x 800 outputs side
#                               by side, the pointer on the right one: the whole window there
#   desktop.sh GAME openbox-dead  openbox killed (SIGKILL) before the game starts, its check and
#                               work area left on the root: placed as with no window manager,
#                               its own full screen and back, status 0
#   desktop.sh GAME openbox-dies  openbox killed under the game in full screen: F11 back to the
#                               window, F11 full screen by the game itself and back, status 0
#   desktop.sh GAME bare-mode   no window manager, in full screen, the screen's mode changed from
#                               1920 x 1080 to 1280 x 720: the window follows, and back from full
#                               screen it is on the smaller screen; a window the change leaves
#                               partly off the screen is moved back onto it
#   desktop.sh GAME i3-floating  i3, the window tiled, then made floating: whole on the 1080-high
#                               screen
#   desktop.sh GAME term-at-once  SIGTERM as soon as the window shows, ten times: status 0 each
#
# A third argument names the helper that says whether the pointer shows (pointer_shown.cpp).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
case_name="$2"
pointer_shown="${3:-}"
case "$case_name" in
openbox | bare-large | openbox-dead | openbox-dies | bare-mode | i3-floating)
    export TRUDGEMOOR_SCREEN=1920x1080x24 ;;
openbox-small | bare-small) export TRUDGEMOOR_SCREEN=1366x768x24 ;;
two-openbox | two-bare) export TRUDGEMOOR_SCREEN=2560x800x24 ;;
xwayland-two) export TRUDGEMOOR_SCREEN=2600x900x24 ;; # room for weston's two outputs
xwayland | term-at-once) ;;
*) echo "no such case: $case_name" >&2 && exit 2 ;;
esac
e2e_begin "$1"

wm_pid=""
stop_wm() { ! own_child "$wm_pid" || kill "$wm_pid" 2>/dev/null || true; }
trap 'stop_wm; cleanup' EXIT

if [[ "$case_name" == term-at-once ]]; then
    # The handlers are in place before the window shows; the window closes as by its button.
    for ((run = 1; run <= 10; run++)); do
        start_game "$PWD"
        for ((waited = SECONDS; SECONDS - waited < 60; )); do
            xdotool search --onlyvisible --name '^Trudgemoor$' >/dev/null 2>&1 && break
            kill -0 "$game_pid" 2>/dev/null || fail "run $run: ended before its window showed"
        done
        ((SECONDS - waited < 60)) || fail "run $run: no window within a minute"
        kill -TERM "$game_pid"
        wait_exit 60
        [[ "$exit_status" == 0 ]] || fail "run $run: exit status $exit_status after SIGTERM"
    done
    echo "term-at-once: status 0 after SIGTERM as the window showed, ten times of ten"
    exit 0
fi

# start_weston BACKEND_OPTION...: weston with its Xwayland; DISPLAY becomes its X display, named
# in its log once it listens (a minute at most).
start_weston() {
    export XDG_RUNTIME_DIR="$work/xdg"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    weston "$@" --xwayland --socket=wayland-trudgemoor --idle-time=0 --log="$work/weston.log" \
        >/dev/null 2>&1 &
    wm_pid=$!
    local x_display=""
    for ((i = 0; i < 600; i++)); do
        x_display="$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' \
            "$work/weston.log" 2>/dev/null | tail -n 1 || true)"
        [[ -n "$x_display" ]] && break
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    [[ -n "$x_display" ]] || { sed 's/^/  weston: /' "$work/weston.log" >&2; fail "weston's Xwayland did not start"; }
    export DISPLAY="$x_display"
}
# xwayland_geometry ID: the window's inside as x,y,width,height on weston's X display.
xwayland_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk -F: '
        /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
        /Width/ { w = $2 } /Height/ { h = $2 } END { print x + 0 "," y + 0 "," w + 0 "," h + 0 }'
}

if [[ "$case_name" == xwayland-two ]]; then
    # Nested on this X server, each output a window of its own, put side by side here.
    host="$DISPLAY"
    start_weston --backend=x11-backend.so --output-count=2 --width=1280 --height=800 --use-pixman
    output_window() {
        DISPLAY="$host" xwininfo -root -children 2>/dev/null |
            awk -v name="\"Weston Compositor - screen$1\":" '$2 " " $3 " " $4 " " $5 == name { print $1 }'
    }
    for ((i = 0; i < 600; i++)); do
        [[ -n "$(output_window 0)" && -n "$(output_window 1)" ]] && break
        sleep 0.1
    done
    right="$(output_window 1)"
    [[ -n "$right" ]] || fail "weston did not show two outputs"
    DISPLAY="$host" xdotool windowmove --sync "$right" 1290 0 2>/dev/null ||
        DISPLAY="$host" xdotool windowmove "$right" 1290 0
    xrandr --listmonitors | grep -q '1280/[0-9]*x800/[0-9]*+1280+0' ||
        fail "Xwayland has no right output: $(xrandr --listmonitors | tr '\n' ' ')"
    # The pointer on the right output, for weston (through its output's window) and for its
    # Xwayland, which learns of it only over X windows.
    DISPLAY="$host" xdotool mousemove 1930 400
    xdotool mousemove 1920 400
    start_game "$PWD"
    id="$(wait_window)"
    # Wholly on the right output, weston's title bar (about 27 px) above it too, once it is sized
    # for that frame; a minute at most.
    for ((i = 0; i < 300; i++)); do
        IFS=, read -r x y w h <<<"$(xwayland_geometry "$id")"
        ((w == h && w < 800 && x >= 1280 && y >= 20 && x + w <= 2560 && y + h <= 800)) && break
        sleep 0.2
    done
    ((w == h && w < 800 && x >= 1280 && y >= 20 && x + w <= 2560 && y + h <= 800)) ||
        fail "not wholly on the right output (1280,0 1280 x 800): ${w}x$h at $x,$y"
    placed="${w}x$h at $x,$y"
    xdotool key --window "$id" Escape 2>/dev/null || true
    wait_exit 30
    [[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
    echo "xwayland-two: placed $placed, on the right output; status 0"
    exit 0
fi

if [[ "$case_name" == xwayland ]]; then
    start_weston --backend=headless-backend.so --width=1280 --height=800
    start_game "$PWD"
    id="$(wait_window)"
    for ((i = 0; i < 300; i++)); do
        IFS=, read -r x y w h <<<"$(xwininfo -id "$id" 2>/dev/null | awk -F: '
            /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
            /Width/ { w = $2 } /Height/ { h = $2 } END { print x + 0 "," y + 0 "," w + 0 "," h + 0 }')"
        ((w == h && w < 800)) && break # sized for weston's frame
        sleep 0.2
    done
    # weston draws the title bar, about 27 px, above the window.
    ((x >= 0 && y >= 20 && x + w <= 1280 && y + h <= 800 && w == h)) ||
        fail "not wholly on the 1280 x 800 output: ${w}x$h at $x,$y"
    placed="${w}x$h at $x,$y"
    state() { xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -c _NET_WM_STATE_FULLSCREEN || true; }
    size() { xwininfo -id "$id" | awk -F: '/Width/ { w = $2 } /Height/ { h = $2 } END { print w + 0 "x" h + 0 }'; }
    xdotool key --window "$id" F11 2>/dev/null || true
    for ((i = 0; i < 300; i++)); do [[ "$(state)$(size)" == 11280x800 ]] && break; sleep 0.2; done
    [[ "$(state)$(size)" == 11280x800 ]] || fail "F11: not full screen on the output ($(size))"
    # A key sent to a window under Xwayland may be lost: where nothing changed in a minute (a busy
    # machine's weston took over 10 s to leave full screen), F11 once more.
    for press in 1 2; do
        xdotool key --window "$id" F11 2>/dev/null || true
        for ((i = 0; i < 300; i++)); do
            [[ "$(state)$(size)" == "0${w}x$h" ]] && break 2
            sleep 0.2
        done
    done
    [[ "$(state)$(size)" == "0${w}x$h" ]] || fail "F11 again: not back to ${w}x$h ($(size))"
    xdotool key --window "$id" Escape 2>/dev/null || true
    wait_exit 10
    [[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
    echo "xwayland: placed $placed; full screen 1280x800 and back; status 0"
    exit 0
fi

# The monitors as x,y,width,height, one a line: the screen, or the two set up here.
monitors=("0,0,${TRUDGEMOOR_SCREEN%%x*},$(cut -dx -f2 <<<"$TRUDGEMOOR_SCREEN")")
if [[ "$case_name" == two-* ]]; then
    xrandr --setmonitor left 1280/338x800/211+0+0 screen >/dev/null
    xrandr --setmonitor right 1280/338x800/211+1280+0 none >/dev/null
    monitors=("0,0,1280,800" "1280,0,1280,800")
fi
# start_wm NAME COMMAND...: a window manager, once its check window is on the root (a minute at
# most: a busy machine starts it late).
start_wm() {
    local name="$1" i
    shift
    "$@" >"$work/$name.log" 2>&1 &
    wm_pid=$!
    for ((i = 0; i < 600; i++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    sed 's/^/  wm: /' "$work/$name.log" >&2
    fail "$name did not start"
}
# kill_wm: the window manager killed with SIGKILL, as a crash would end it, and waited for until
# its check window is gone; what it set on the root stays there.
kill_wm() {
    local check i
    check="$(xprop -root _NET_SUPPORTING_WM_CHECK | sed -n 's/.*window id # //p')"
    kill -KILL "$wm_pid"
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=""
    for ((i = 0; i < 600; i++)); do
        xwininfo -id "$check" >/dev/null 2>&1 || break
        sleep 0.1
    done
    ((i < 600)) || fail "the dead window manager's check window $check stays"
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "$check" ||
        fail "no leftover _NET_SUPPORTING_WM_CHECK to try the game on"
}
if [[ "$case_name" == openbox* || "$case_name" == two-openbox ]]; then
    start_wm openbox openbox --sm-disable
fi
if [[ "$case_name" == openbox-dead ]]; then
    kill_wm
    # A work area as one kept for another screen, left behind.
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA 0,0,640,640
fi
if [[ "$case_name" == i3-floating ]]; then
    printf '%s\n' '# i3 config file (v4)' 'font fixed' >"$work/i3.conf"
    start_wm i3 i3 -c "$work/i3.conf"
fi

# geometry: the game's window's inside as x,y,width,height.
geometry() {
    xwininfo -id "$id" 2>/dev/null | awk -F: '/Absolute upper-left X/ { x = $2 }
        /Absolute upper-left Y/ { y = $2 } /Width/ { w = $2 } /Height/ { h = $2 }
        END { if (w != "") print x + 0 "," y + 0 "," w + 0 "," h + 0 }' || true
}
# frame: the window manager's decorations as left,right,top,bottom (0,0,0,0 without one).
frame() {
    local extents
    extents="$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')"
    echo "${extents:-0,0,0,0}"
}
full_state() { xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -c _NET_WM_STATE_FULLSCREEN || true; }
# settle: until the window's geometry has stood for half a second (a minute at most); sets `got`.
settle() {
    local last="" i
    for ((i = 0; i < 300; i++)); do
        got="$(geometry)"
        [[ -n "$got" && "$got" == "$last" ]] && return
        last="$got"
        sleep 0.25
    done
    fail "the window did not settle (last $got)"
}
# expect_geometry GEOMETRY WHAT: the window gets there within a minute (a busy window manager takes
# its time), and stays.
expect_geometry() {
    local i
    for ((i = 0; i < 300; i++)); do
        got="$(geometry)"
        [[ "$got" == "$1" ]] && break
        sleep 0.2
    done
    settle
    [[ "$got" == "$1" ]] || fail "$2: the window is at $got, not $1"
}

# placed_on MONITOR: the whole window, frame and all, inside that monitor, centred on it, and
# square: 800 x 800 where that fits, else as large as fits.
placed_on() {
    local mx my mw mh x y w h l r t b
    IFS=, read -r mx my mw mh <<<"$1"
    settle
    IFS=, read -r x y w h <<<"$got"
    IFS=, read -r l r t b <<<"$(frame)"
    ((w == h)) || fail "not square: $got"
    local left=$((x - l - mx)) right=$((mx + mw - x - w - r))
    local top=$((y - t - my)) bottom=$((my + mh - y - h - b))
    ((left >= 0 && right >= 0 && top >= 0 && bottom >= 0)) ||
        fail "not wholly on the monitor $1: inside $got, frame $l,$r,$t,$b"
    ((left - right <= 1 && right - left <= 1 && top - bottom <= 1 && bottom - top <= 1)) ||
        fail "not centred on the monitor $1: margins $left $right $top $bottom"
    ((w == 800 || top + bottom <= 1 || left + right <= 1)) ||
        fail "smaller than need be on $1: $got with margins $left $right $top $bottom"
}

start_monitor="${monitors[-1]}" # the pointer is put on the last monitor
IFS=, read -r px py pw ph <<<"$start_monitor"
xdotool mousemove $((px + pw / 2)) $((py + ph / 2))
start_game "$PWD"
id="$(wait_window)"

if [[ "$case_name" == i3-floating ]]; then
    # Tiled as it opens; made floating, i3 gives it the size it was made at: 800 x 800 here, and
    # its frame (i3's own window round it, the title above) wholly on the screen.
    settle
    i3-msg '[title="^Trudgemoor$"] floating enable' >/dev/null || fail "i3 did not make it floating"
    for ((i = 0; i < 300; i++)); do
        [[ "$(geometry)" != "$got" ]] && break
        sleep 0.2
    done
    settle
    IFS=, read -r x y w h <<<"$got"
    parent="$(xwininfo -id "$id" -tree | awk '/Parent window id:/ { print $4 }')"
    IFS=, read -r fx fy fw fh <<<"$(xwininfo -id "$parent" | awk -F: '/Absolute upper-left X/ { x = $2 }
        /Absolute upper-left Y/ { y = $2 } /Width/ { w = $2 } /Height/ { h = $2 }
        END { print x + 0 "," y + 0 "," w + 0 "," h + 0 }')"
    ((w == 800 && h == 800)) || fail "floating at ${w}x$h, not 800x800"
    ((fx >= 0 && fy >= 0 && fx + fw <= 1920 && fy + fh <= 1080)) ||
        fail "off the 1920 x 1080 screen: the frame ${fw}x$fh at $fx,$fy"
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    xdotool key Escape
    wait_exit 30
    [[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
    echo "i3-floating: ${w}x$h at $x,$y in a frame ${fw}x$fh at $fx,$fy; status 0"
    exit 0
fi

placed_on "$start_monitor"
windowed="$got"
framed="$(frame)"
IFS=, read -r x y w h <<<"$windowed"

# The ground, the scene's bottom strip, shows on the screen once the game draws.
xdotool windowfocus --sync "$id" 2>/dev/null || true
grab_until root "$work/placed.png" "l > 0.1" "${w}x$((h / 10))+$x+$((y + h - h / 10))"

# Told to the desktop by the game itself, with or without a window manager.
xdotool search --pid "$game_pid" 2>/dev/null | grep -qx "$id" || fail "_NET_WM_PID does not name it"
xprop -id "$id" WM_NORMAL_HINTS | grep -q 'minimum size: 200 by 200' || fail "no least size"
# Made at the size it has (where openbox tells its frame before the window shows, with it).
xprop -id "$id" WM_NORMAL_HINTS | grep -q "program specified size: $w by $h" ||
    fail "made at another size than its ${w}x$h: $(xprop -id "$id" WM_NORMAL_HINTS | tr -s '\n\t' ' ')"
[[ -n "$(xprop -id "$id" WM_CLIENT_MACHINE | sed -n 's/.*= //p')" ]] || fail "no WM_CLIENT_MACHINE"

# full_screen_and_back MONITOR: F11 covers the monitor, Alt+Enter gives back the old window.
full_screen_and_back() {
    local before
    before="$(geometry)"
    xdotool key F11
    expect_geometry "$1" "full screen"
    [[ -z "$wm_pid" || "$(full_state)" == 1 ]] || fail "full screen without _NET_WM_STATE_FULLSCREEN"
    xdotool key alt+Return
    expect_geometry "$before" "back from full screen"
    [[ "$(full_state)" == 0 ]] || fail "_NET_WM_STATE_FULLSCREEN left on"
}
full_screen_and_back "$start_monitor"
shown="$start_monitor"

if [[ "$case_name" == openbox-dies ]]; then
    # Killed in its own full screen: F11 goes back to the window, and then the game covers the
    # monitor itself.
    xdotool key F11
    expect_geometry "$start_monitor" "full screen"
    kill_wm
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    xdotool key F11
    expect_geometry "$windowed" "F11 with the window manager gone"
    full_screen_and_back "$start_monitor"
    shown="$shown, then with openbox dead $start_monitor"
fi

if [[ "$case_name" == bare-mode ]]; then
    # mode W H: the screen's only output switched to that mode.
    mode() { xrandr --output screen --mode "$1x$2"; }
    xrandr --newmode 1280x720 74.25 1280 1390 1430 1650 720 725 730 750
    xrandr --addmode screen 1280x720
    xdotool key F11
    expect_geometry "$start_monitor" "full screen"
    mode 1280 720
    expect_geometry "0,0,1280,720" "full screen, the mode changed to 1280 x 720"
    # The scene drawn at the new size: square and centred, black bars at the sides.
    grab_until root "$work/mode.png" "l > 0.1" "720x72+280+648"
    grab_until root "$work/mode.png" "l < 0.01" "280x720+0+0"
    # Back from full screen, the window as large as fits on the smaller screen, centred.
    xdotool key F11
    expect_geometry "280,0,720,720" "back from full screen on the 1280 x 720 screen"
    # A window that the change leaves partly off the screen is moved back onto it.
    mode 1920 1080
    xdotool windowmove --sync "$id" 1100 300 2>/dev/null || xdotool windowmove "$id" 1100 300
    expect_geometry "1100,300,720,720" "moved"
    mode 1280 720
    expect_geometry "560,0,720,720" "the window, the mode changed to 1280 x 720"
    shown="$shown, then 1280x720 after the mode changed, back at 280,0,720,720"
    shown="$shown; a window at 1100,300 kept at 560,0"
fi

if [[ "$case_name" == two-* ]]; then
    # Moved to the left monitor, full screen follows it there.
    xdotool windowmove --sync "$id" 100 0 2>/dev/null || xdotool windowmove "$id" 100 0
    settle
    full_screen_and_back "${monitors[0]}"
    shown="$shown, then ${monitors[0]}"
fi

if [[ "$case_name" == bare-large && -n "$pointer_shown" ]]; then
    # pointer_is STATE WHAT: the pointer gets to that state within a minute.
    pointer_is() {
        local i
        for ((i = 0; i < 300; i++)); do
            [[ "$("$pointer_shown")" == "$1" ]] && return
            sleep 0.2
        done
        fail "$2: the pointer is not $1"
    }
    xdotool mousemove 960 540
    pointer_is shown "in the window"
    sleep 2.5
    pointer_is shown "in the window, still"
    xdotool key F11
    expect_geometry "${monitors[0]}" "full screen"
    xdotool mousemove 900 500
    [[ "$("$pointer_shown")" == shown ]] || fail "full screen: the pointer hidden at once"
    pointer_is hidden "full screen, 2 s still"
    xdotool mousemove 950 520
    pointer_is shown "full screen, moved"
    xdotool key alt+Return
    expect_geometry "$windowed" "back from full screen"
    shown="$shown; the pointer hidden after 2 s still in full screen"
fi

if [[ "$case_name" == openbox ]]; then
    # The window manager's own toggle: the next F11 leaves full screen, to the old place.
    wmctrl -i -r "$id" -b add,fullscreen
    expect_geometry "${monitors[0]}" "the window manager's full screen"
    xdotool key F11
    expect_geometry "$windowed" "F11 after the window manager's full screen"
    [[ "$(full_state)" == 0 ]] || fail "F11 did not leave the window manager's full screen"

    # Held past the key repeat's delay (660 ms), F11 and P each act once.
    hold_key F11 1.5
    expect_geometry "${monitors[0]}" "F11 held"
    hold_key F11 1.5
    expect_geometry "$windowed" "F11 held again"
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    grab_until "$id" "$work/playing.png" "l > 0.5" # drawn again at its old size
    playing="$(lightness "$work/playing.png" 800x784+0+0)"
    hold_key p 1.5
    grab_until "$id" "$work/held-p.png" "l < 0.7 * $playing" # paused
    sleep 1
    shot "$id" "$work/held-p-later.png"
    still="$(pixels_changed "$work/held-p.png" "$work/held-p-later.png")"
    [[ "$still" == 0 ]] || fail "P held: the pause flickers ($still px changed)"

    # No smaller than its least size, whatever is asked.
    xdotool windowsize "$id" 50 50
    settle
    IFS=, read -r _ _ small_w small_h <<<"$got"
    ((small_w >= 200 && small_h >= 200)) || fail "made $got, below 200 x 200"
fi
[[ -z "${TRUDGEMOOR_E2E_KEEP:-}" ]] || cp "$work"/*.png "$TRUDGEMOOR_E2E_KEEP/"

xdotool windowfocus --sync "$id" 2>/dev/null || true
xdotool key Escape
wait_exit 10
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status after Escape"
echo "$case_name: placed at $windowed (frame $framed); full screen on" \
    "$shown and back; status 0"
