#!/usr/bin/env bash
# The game's binary as the package ships it: hardened as Debian's packages are (hardening-check:
# PIE, stack protector, fortified functions, read-only relocations, immediate binding), and
# stripped, with no symbol table, no debug sections and no compiler notes, and no debug files
# beside it in the package.
# Argument: the build folder.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh" # for build_package and fail; it needs no X server here
build="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

build_package "$build" "$work/package"
dpkg-deb -x "$deb" "$work/root"
binary="$work/root/usr/lib/games/trudgemoor/trudgemoor"
[[ -f "$binary" ]] || fail "no usr/lib/games/trudgemoor/trudgemoor in $(basename "$deb")"

report="$(hardening-check --verbose "$binary" 2>&1 || true)"
echo "$report"
check() { sed -n "s/^ *$1: //p" <<<"$report"; }
for name in "Position Independent Executable" "Stack protected" "Read-only relocations" \
    "Immediate binding"; do
    [[ "$(check "$name")" == yes ]] || fail "hardening-check: $name: $(check "$name")"
done
# Where the compiler proves a call safe, or cannot know the buffer's size (libstdc++ reaches
# memcpy, memmove and memset as builtins), fortifying leaves the plain call, and hardening-check
# then says "no". Lintian's list of fortifiable functions leaves those out for that reason: any
# other unprotected call is a fault. That the code was fortified at all shows in the build's
# own binary, whose line table names glibc's fortified wrappers it went through.
fortify="$(check "Fortify Source functions")"
if [[ "$fortify" != yes* ]]; then
    unprotected="$(sed -n 's/^\tunprotected: //p' <<<"$report" | sort)"
    [[ -n "$unprotected" ]] || fail "hardening-check: Fortify Source functions: $fortify"
    countable="$(comm -12 <(echo "$unprotected") \
        <(grep -v '^#' /usr/share/lintian/data/binaries/hardened-functions | sort))"
    [[ -z "$countable" ]] || fail "unfortified calls: ${countable//$'\n'/ }"
    readelf --debug-dump=rawline "$build/trudgemoor" 2>/dev/null |
        grep -c '_fortified\.h' >/dev/null ||
        fail "no call in $build/trudgemoor went through glibc's fortified wrappers"
    fortify="compiled fortified; plain calls only to ${unprotected//$'\n'/ }"
    fortify+=", which lintian does not count"
fi

sections="$(readelf --section-headers --wide "$binary" |
    sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\).*/\1/p')"
unneeded="$(grep -E '^(\.comment|\.note|\.symtab|\.z?debug.*)$' <<<"$sections" || true)"
[[ -z "$unneeded" ]] || fail "the packaged binary keeps ${unneeded//$'\n'/ }"
debug="$(dpkg-deb -c "$deb" | grep -E '/usr/lib/debug/|\.debug$' || true)"
[[ -z "$debug" ]] || fail "debug files in the game's package: $debug"
echo "$(basename "$deb"): binary hardened (fortify: $fortify) and stripped"
