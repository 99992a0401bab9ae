#!/usr/bin/env bash
# The command as Debian's users expect it: --help and --version print and exit 0, any other
# argument is named in one line with status 2, and none of them opens a window. Then every
# message the manual page's EXIT STATUS and the README quote is one the binary prints, in the
# situation they give and with the status the manual page puts it under.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
root="$PWD"

# answer NAME DIR [ENV...] -- [ARGS...]: runs the game in DIR; keeps its status, its stdout and
# its stderr's lines in $work/NAME.{status,out,err}. A window, if it opens, is closed by Escape.
answer() {
    local name="$1" dir="$2" env=()
    shift 2
    while [[ "$1" != -- ]]; do env+=("$1"); shift; done
    shift
    (cd "$dir" && exec env "${env[@]}" "$game" "$@") >"$work/$name.out" 2>"$work/$name.err" &
    game_pid=$!
    if [[ "$name" == played* ]]; then
        press_escape "$(wait_window)"
        release_keys
    fi
    wait_exit 20
    echo "$exit_status" >"$work/$name.status"
}
no_window() {
    if xdotool search --name '^Trudgemoor$' >/dev/null 2>&1; then fail "$1 opened a window"; fi
}

answer help "$root" -- --help
no_window --help
answer version "$root" -- --version
answer bogus "$root" -- --bogus
no_window --bogus
answer short_help "$root" -- -h

[[ "$(cat "$work/help.status")" == 0 && ! -s "$work/help.err" ]] || fail "--help: status $(cat "$work/help.status"), or a word on stderr"
[[ "$(head -n 1 "$work/help.out")" == "Usage: trudgemoor [--help | --version]" ]] || fail "--help: no usage line"
for part in "Controls" "res/" "Exit status"; do
    grep -qF "$part" "$work/help.out" || fail "--help says nothing of $part"
done
cmp -s "$work/help.out" "$work/short_help.out" || fail "-h and --help answer differently"
version="$(sed -n 's/^project(Trudgemoor VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
[[ "$(cat "$work/version.out")" == "trudgemoor $version" && "$(cat "$work/version.status")" == 0 ]] ||
    fail "--version: '$(cat "$work/version.out")', status $(cat "$work/version.status")"
[[ "$(cat "$work/bogus.status")" == 2 && ! -s "$work/bogus.out" && "$(grep -c '' "$work/bogus.err")" == 1 ]] ||
    fail "--bogus: status $(cat "$work/bogus.status"), not one line on stderr alone"

# The situations the docs quote.
mkdir -p "$work/copy" "$work/home/you"
cp -rL "$root/res" "$work/copy/res"
rm "$work/copy/res/textures/bag_7.png"
answer no_display "$root" -u DISPLAY --
answer missing_picture "$work/copy" --
answer no_res "$work/home/you" --
answer played_silent "$root" ALSOFT_DRIVERS=no-such-driver --
# The display going away while it plays, last: the script's own X server ended under it.
(cd "$root" && exec "$game") >"$work/display_gone.out" 2>"$work/display_gone.err" &
game_pid=$!
wait_window >/dev/null
stop_virtual_display
wait_exit 20
echo "$exit_status" >"$work/display_gone.status"

# Every message the binary printed, as "STATUS<TAB>LINE", the work folder taken out of the paths.
for name in bogus no_display missing_picture no_res played_silent display_gone; do
    sed "s|$work||g; s|^|$(cat "$work/$name.status")\t|" "$work/$name.err"
done >"$work/printed"

/usr/bin/python3 - "$work/printed" "$root/packaging/trudgemoor.6" "$root/README.md" <<'PY'
import re, sys
printed = {}
for line in open(sys.argv[1], encoding="utf-8"):
    status, _, message = line.rstrip("\n").partition("\t")
    printed.setdefault(message, status)
faults = []

# The manual page: each message quoted under a status of EXIT STATUS; the sound's note after it.
section = re.search(r"^\.SH EXIT STATUS\n(.*?)^\.SH ", open(sys.argv[2], encoding="utf-8").read(),
                    re.M | re.S).group(1)
status, quoted = None, {}
lines = section.split("\n")
for i, line in enumerate(lines):
    if re.fullmatch(r"\.B [0-9]+", line) and i and lines[i - 1] == ".TP":
        status = line[3:]
    elif line == ".PP":
        status = "0"  # what the game says as it plays
    match = re.fullmatch(r'\.B "(trudgemoor: .*)"', line)
    if match:
        text = match.group(1).replace(r"\(dq", '"').replace(r"\-", "-")
        quoted[text] = status
for text, status in quoted.items():
    if text not in printed:
        faults.append(f"the manual page quotes a line the game does not print: {text}")
    elif printed[text] != status:
        faults.append(f"the manual page puts under status {status} what exits {printed[text]}: {text}")
for text in printed:
    if text not in quoted:
        faults.append(f"the manual page's EXIT STATUS does not quote: {text}")

# The README: every `trudgemoor: …` it quotes, its lines joined.
readme = re.sub(r"\s+", " ", open(sys.argv[3], encoding="utf-8").read())
for text in re.findall(r"`(trudgemoor: [^`]*)`", readme):
    if text not in printed:
        faults.append(f"the README quotes a line the game does not print: {text}")
for option in ("--help", "--version"):
    if f"`trudgemoor {option}`" not in readme:
        faults.append(f"the README does not say what `trudgemoor {option}` does")
for fault in faults:
    print("FAIL:", fault, file=sys.stderr)
sys.exit(1 if faults else 0)
PY
echo "--help, -h, --version: status 0; --bogus: status 2, no window; the docs quote $(grep -c '' "$work/printed") lines as printed"
