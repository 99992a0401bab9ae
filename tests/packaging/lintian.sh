#!/usr/bin/env bash
# The DEB package as Debian's checker sees it: built by CPack, its changelog naming its version,
# and no tag at all from lintian, pedantic ones and information included. A tag that must stay
# would be overridden in the package's own overrides, its reason in a comment beside it.
# Argument: the build folder.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh" # for build_package and fail; it needs no X server here
build="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

build_package "$build" "$work/package"

# lintian checks a binary package's changelog for its form only, not for the version.
version="$(dpkg-deb -f "$deb" Version)"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/trudgemoor/changelog.gz |
    gunzip >"$work/changelog"
latest="$(dpkg-parsechangelog -l "$work/changelog" -S Version)"
[[ "$latest" == "$version" ]] ||
    fail "the changelog's latest entry is version $latest, the package $version"

status=0
# Its own temporary files in the test's folder: lintian leaves one of them behind in /tmp.
TMPDIR="$work" lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" \
    >"$work/lintian.txt" 2>&1 || status=$?
# Lintian warns of running as root, which is no tag.
tags="$(grep -v '^running with root privileges' "$work/lintian.txt" || true)"
[[ -z "$tags" ]] || echo "$tags"
((status == 0)) && [[ -z "$tags" ]] ||
    fail "lintian --pedantic -I reports on $(basename "$deb") (status $status)"
echo "$(basename "$deb"): changelog of version $version, no tag from lintian --pedantic -I"
