#!/bin/sh
# Render every picture in res/textures, and the window icon res/icon.png, from the SVG sources
# in art/.
# Needs only Debian's librsvg2-bin (rsvg-convert).  Run from anywhere:
#     sh tools/make-art.sh
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
art="$root/art"
out="$root/res/textures"
mkdir -p "$out"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

render() { # render SOURCE.svg NAME [STYLESHEET]
    if [ $# -eq 3 ]; then
        rsvg-convert -s "$3" "$art/$1" -o "$out/$2.png"
    else
        rsvg-convert "$art/$1" -o "$out/$2.png"
    fi
    echo "res/textures/$2.png"
}

render background.svg background
render ground_tile.svg ground_tile
render monster.svg monster
render finish.svg finish

# Wendlock: one drawing, three poses picked out by class.
for pose in stand jump attack; do
    others=$(for p in stand jump attack; do [ "$p" = "$pose" ] || printf '.%s,' "$p"; done)
    printf '%s{display:none}\n' "${others%,}" > "$tmp/$pose.css"
done
render wendlock.svg wendlock "$tmp/stand.css"
render wendlock.svg wendlock_jump "$tmp/jump.css"
render wendlock.svg wendlock_attack "$tmp/attack.css"

# The sand bag: eleven states of wear, picked out by class.
i=0
while [ $i -le 10 ]; do
    printf '.st{display:none}\n.s%d{display:inline}\n' $i > "$tmp/bag$i.css"
    render bag.svg "bag_$i" "$tmp/bag$i.css"
    i=$((i + 1))
done

# Every picture the game looks up, as src/assets/ResourceNames.hpp names them, is made here.
table="$root/src/assets/ResourceNames.hpp"
keys=$(sed -n '/^namespace pictures/,/^}/s/^constexpr const char\* [A-Za-z]* = "\([a-z_]*\)";.*/\1/p' "$table")
stages=$(sed -n 's/^constexpr int bagStages = \([0-9]*\);.*/\1/p' "$table")
prefix=$(echo "$keys" | grep '_$')
keys=$(echo "$keys" | grep -v '_$')
i=0
while [ $i -lt "$stages" ]; do
    keys="$keys $prefix$i"
    i=$((i + 1))
done
for key in $keys; do
    [ -s "$out/$key.png" ] || { echo "make-art: no picture made for $key" >&2; exit 1; }
done

# The window icon sits outside res/textures, which the game loads whole as textures. 128 px is
# plenty for a title bar or a task switcher; the menu's icons are rendered by the build.
rsvg-convert -w 128 -h 128 "$art/icon.svg" -o "$root/res/icon.png"
echo res/icon.png
