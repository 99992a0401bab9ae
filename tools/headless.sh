# Sourced by every script that runs the game, its tests, benchmarks or tools without a person at
# the machine; sourcing only sets the environment of tools/headless.env and defines these:
#
#   on_display CMD...        CMD on the display there is, or, with none, on a virtual X server
#                            of its own (Xvfb; Mesa renders in software), gone when CMD ends
#   start_virtual_display    a virtual X server for the rest of the calling script: sets
#                            DISPLAY and virtual_display_pid; stop_virtual_display ends it. Its
#                            screen is TRUDGEMOOR_SCREEN (default 1280x1024x24)
#   render_in_own_thread     Mesa draws in the thread that asks (LP_NUM_THREADS=0) unless
#                            LP_NUM_THREADS is set: CPU time is then the drawing itself, the same
#                            on 2 cores as on 16
headless_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
while IFS='=' read -r name value; do
    [[ "$name" =~ ^[A-Z_][A-Z0-9_]*$ ]] || continue
    [[ -n "${!name:-}" ]] || export "$name=$value"
done <"$headless_dir/headless.env"

virtual_display_pid=""

# The server picks a free display number itself (-displayfd) and says it once it answers, so
# scripts side by side never race for one. It never resets: by default an X server resets when
# its last client leaves, dropping whoever is connecting at that moment.
start_virtual_display() {
    local number_file log i
    number_file="$(mktemp)"
    log="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 "${TRUDGEMOOR_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
        3>"$number_file" 2>"$log" &
    virtual_display_pid=$!
    for ((i = 0; i < 600; i++)); do # 30 s: a busy machine starts it late
        if [[ -s "$number_file" ]] && DISPLAY=":$(<"$number_file")" xdpyinfo >/dev/null 2>&1; then
            export DISPLAY=":$(<"$number_file")"
            rm -f "$number_file" "$log"
            return 0
        fi
        kill -0 "$virtual_display_pid" 2>/dev/null || break
        sleep 0.05
    done
    cat "$log" >&2
    rm -f "$number_file" "$log"
    stop_virtual_display
    echo "no virtual X server could be started" >&2
    return 1
}

# own_child PID: whether PID is still a child of this shell. A process that ended gives its number
# back, and a busy machine hands it out again within a minute: a kill by an old number could
# reach another test's X server.
own_child() { [[ -n "$1" && "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" == "$BASHPID" ]]; }

stop_virtual_display() {
    if own_child "$virtual_display_pid"; then
        kill "$virtual_display_pid" 2>/dev/null || true
        wait "$virtual_display_pid" 2>/dev/null || true
    fi
    virtual_display_pid=""
}

on_display() {
    if [[ -n "${DISPLAY:-}" ]]; then
        "$@"
        return
    fi
    (
        trap stop_virtual_display EXIT
        start_virtual_display
        "$@"
    )
}

render_in_own_thread() {
    export LP_NUM_THREADS="${LP_NUM_THREADS-0}"
}
