#!/usr/bin/env bash
# The DEB package as Debian's checker sees it: built by CPack, its changelog naming its version,
# and no error and no warning from lintian. Information lines are shown and allowed; a tag that
# must stay would be overridden in the package's own overrides, with its reason.
# Argument: the build folder.
set -euo pipefail
build="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack did not build the package"; }
debs=("$work"/*.deb)
((${#debs[@]} == 1)) && [[ -f "${debs[0]}" ]] || fail "not one package: ${debs[*]}"
deb="${debs[0]}"

# lintian checks a binary package's changelog for its form only, not for the version.
version="$(dpkg-deb -f "$deb" Version)"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/trudgemoor/changelog.gz |
    gunzip >"$work/changelog"
latest="$(dpkg-parsechangelog -l "$work/changelog" -S Version)"
[[ "$latest" == "$version" ]] ||
    fail "the changelog's latest entry is version $latest, the package $version"

status=0
lintian --display-info --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 || status=$?
cat "$work/lintian.txt"
((status == 0)) || fail "lintian reports errors or warnings on $(basename "$deb") (status $status)"
echo "$(basename "$deb"): changelog of version $version, no error or warning from lintian"
