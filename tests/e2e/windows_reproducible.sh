#!/usr/bin/env bash
# The Windows zip and installer of one commit pack to the same bytes from another folder: the
# clone is made afresh elsewhere (with the work tree's changes not yet committed, if any), built
# and packed there by tools/windows.sh, and both files compared with the given ones byte for
# byte. Run by tools/windows/run-tests.sh.
#
#   windows_reproducible.sh ROOT ZIP SETUP
set -euo pipefail
root="$(realpath "$1")" zip="$(realpath "$2")" setup="$(realpath "$3")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: windows_reproducible: $*" >&2
    exit 1
}
git clone -q --no-hardlinks "$root" "$work/elsewhere"
(cd "$root" && git diff HEAD --binary) | (cd "$work/elsewhere" && git apply --allow-empty)
(cd "$root" && git ls-files --others --exclude-standard -z) |
    (cd "$root" && xargs -0 -r cp --parents -t "$work/elsewhere")
TRUDGEMOOR_WINDOWS_BUILD="$work/elsewhere/build-windows" \
    bash "$work/elsewhere/tools/windows.sh" >"$work/pack.log" 2>&1 ||
    { tail -n 20 "$work/pack.log" >&2; fail "the second pack failed"; }
for made in "$zip" "$setup"; do
    again="$work/elsewhere/build-windows/$(basename "$made")"
    cmp "$made" "$again" >"$work/cmp" 2>&1 ||
        fail "$(basename "$made") packed in another folder differs: $(head -n 1 "$work/cmp")"
done
echo "the zip and the installer packed again in another folder: the same bytes ($(stat -c %s "$zip") and $(stat -c %s "$setup"))"
