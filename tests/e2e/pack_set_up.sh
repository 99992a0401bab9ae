#!/usr/bin/env bash
# Packing where the package tools are missing, as after a set-up for playing alone: the package
# target stops before it installs anything, in one line naming exactly the missing tools and the
# command that installs them, instead of CPack's own complaints.
# Argument: the build folder.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build="$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
e2e_begin

# pack_without TOOL...: cpack run with every program on this machine's PATH but those; its status
# and output in $work/pack.{status,log}.
pack_without() {
    rm -rf "$work/bin" "$work/out"
    mkdir -p "$work/bin"
    local program hidden
    for program in /usr/bin/* /usr/sbin/*; do
        for hidden in "$@"; do [[ "${program##*/}" == "$hidden" ]] && continue 2; done
        ln -sf "$program" "$work/bin/${program##*/}"
    done
    local status=0
    env -u SOURCE_DATE_EPOCH PATH="$work/bin" /usr/bin/cpack -G DEB \
        --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/pack.log" 2>&1 || status=$?
    echo "$status" >"$work/pack.status"
}

while IFS='|' read -r hidden expected; do
    pack_without $hidden
    [[ "$(cat "$work/pack.status")" != 0 ]] || fail "packed without $hidden"
    said="$(grep 'trudgemoor: ' "$work/pack.log" | sed 's/^ *//' || true)"
    [[ "$said" == "trudgemoor: $expected" ]] ||
        { cat "$work/pack.log" >&2; fail "without $hidden: not the one line '$expected'"; }
    if grep -q 'CPackDeb' "$work/pack.log"; then fail "CPack went on to complain itself"; fi
    if [[ -d "$work/out/_CPack_Packages" ]]; then fail "installed files before stopping"; fi
    # The packing command of the README says the same line and nothing else.
    status=0
    env -u SOURCE_DATE_EPOCH PATH="$work/bin" bash "$root/tools/pack.sh" "$build" \
        >"$work/pack-sh.out" 2>"$work/pack-sh.err" || status=$?
    ((status == 1)) || fail "tools/pack.sh without $hidden: status $status, not 1"
    [[ "$(cat "$work/pack-sh.err")" == "trudgemoor: $expected" && ! -s "$work/pack-sh.out" ]] ||
        { cat "$work/pack-sh.out" "$work/pack-sh.err" >&2; fail "tools/pack.sh without $hidden: not the one line"; }
done <<'CASES'
file dpkg-shlibdeps git dpkg-parsechangelog|cannot pack the game without file, dpkg-shlibdeps and dpkg-parsechangelog; install with: apt-get install file dpkg-dev (as root)
file|cannot pack the game without file; install with: apt-get install file (as root)
git dpkg-parsechangelog|cannot pack the game without dpkg-parsechangelog; install with: apt-get install dpkg-dev (as root)
CASES
echo "stopped at once, naming the missing tools"
