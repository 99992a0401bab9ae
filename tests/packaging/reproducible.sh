#!/usr/bin/env bash
# The package builds reproducibly, as Debian checks every package: the project's tree, built
# twice from nothing in two folders at two times (the build folder inside the tree, then outside
# it; with another umask, time zone and locale), packs to the same bytes, and every file in it
# carries the last commit's time. A difference is shown by diffoscope.
# Argument: the project folder, a git checkout; its uncommitted changes are built too.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh" # for build_package and fail; it needs no X server here
root="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

git -C "$root" rev-parse --git-dir >/dev/null 2>&1 || fail "$root is no git checkout"
epoch="$(git -C "$root" log -1 --format=%ct)"

# copy_tree DIR: the project's last commit, with its history (which gives the package its time),
# and the working tree's changes over it.
copy_tree() {
    git clone --quiet --shared "$root" "$1"
    git -C "$root" ls-files -z --deleted | (cd "$1" && xargs -0r rm -f --)
    git -C "$root" ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do
            if [[ -e "$root/$file" || -L "$root/$file" ]]; then printf '%s\0' "$file"; fi
        done | tar -C "$root" --null -T - -c | tar -C "$1" -x
}

# build_deb SOURCE BUILD OUT: a fresh build from SOURCE in BUILD of what the package holds (the
# game, its icons, manual page and changelog; no tools or benchmarks), packed into OUT.
build_deb() {
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
        -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >"$work/configure.log" 2>&1 ||
        { cat "$work/configure.log" >&2; fail "cmake -S $1"; }
    cmake --build "$2" --parallel "$(nproc)" --target trudgemoor trudgemoor_packaging_files \
        >"$work/build.log" 2>&1 ||
        { tail -n 50 "$work/build.log" >&2; fail "the build in $2 failed"; }
    build_package "$2" "$3"
}

copy_tree "$work/one/trudgemoor"
(
    umask 022
    unset SOURCE_DATE_EPOCH # the package's time is the project's own to find
    export TZ=UTC0 LC_ALL=C.UTF-8
    build_deb "$work/one/trudgemoor" "$work/one/trudgemoor/build" "$work/one/package"
)
first="$work/one/package/$(basename "$(ls "$work"/one/package/*.deb)")"

sleep 1 # another second at least, on the clock the files are made by
copy_tree "$work/elsewhere/a-longer-folder-name/src"
(
    umask 002
    unset SOURCE_DATE_EPOCH
    export TZ=NZST-12 LC_ALL=C
    build_deb "$work/elsewhere/a-longer-folder-name/src" "$work/elsewhere/out" \
        "$work/elsewhere/package"
)
second="$work/elsewhere/package/$(basename "$first")"
[[ -f "$second" ]] || fail "the second build packed no $(basename "$first")"

if ! cmp -s "$first" "$second"; then
    diffoscope --no-progress --text - "$first" "$second" 2>&1 | head -n 300 >&2 || true
    fail "two builds of the same tree packed different bytes (diffoscope above)"
fi

# Every file, folder and link in the package, and the archive's own members, carry that time.
stamp="$(date -u -d "@$epoch" '+%F %T')"
times="$(dpkg-deb --fsys-tarfile "$first" | tar -tv --utc --full-time | awk '{print $4 " " $5}' |
    sort -u)"
[[ "$times" == "$stamp" ]] ||
    fail "times in the package: ${times//$'\n'/ }, not the commit's $stamp"
members="$(TZ=UTC0 ar tv "$first" | awk '{print $4 " " $5 " " $6 " " $7}' | sort -u)"
[[ "$members" == "$(LC_ALL=C TZ=UTC0 date -d "@$epoch" '+%b %e %H:%M %Y' | tr -s ' ')" ]] ||
    fail "the package's members are dated $members"
echo "$(basename "$first"): the same $(stat -c %s "$first") bytes from two folders, dated by the last commit ($stamp UTC)"
