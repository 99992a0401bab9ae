#!/bin/sh
# Compose a still of the game's window from the rendered pictures, at the
# geometry the game uses, so the art can be judged together.  Also writes
# strips of three ground tiles and three backdrops side by side, to check
# that they repeat without a seam.
#     sh tools/preview-scene.sh [OUTPUT.png]     (default /tmp/trudgemoor-scene.png)
# Needs Debian's imagemagick (/usr/bin/convert) and fonts-quicksand.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
tex="$root/res/textures"
out=${1:-/tmp/trudgemoor-scene.png}
base=${out%.png}
im=/usr/bin/convert
font=/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The layout is the game's own: `scene NAME` prints a constant of src/world/Scene.hpp.
source "$root/tools/scene.sh"
percent() { awk -v s="$1" 'BEGIN { print s * 100 "%" }'; }
add() { awk -v a="$1" -v b="$2" 'BEGIN { print int(a + b) }'; }
size=$scene_side
tile=$(/usr/bin/identify -format '%h' "$tex/ground_tile.png")

# The hero and the bag at the hero's scale, the monster at its own.
$im "$tex/wendlock.png" -resize "$(percent "$(scene heroScale)")" "$tmp/hero.png"
$im "$tex/bag_${BAG:-0}.png" -resize "$(percent "$(scene heroScale)")" "$tmp/bag.png"
$im "$tex/monster.png" -resize "$(percent "$(scene monsterScale)")" "$tmp/monster.png"

# The strips: the backdrop from y backdropTop - tile, the ground from groundBottom - tile (drawn
# over everyone).
$im "$tex/background.png" "$tex/background.png" +append +repage "$tmp/bg.png"
$im "$tex/ground_tile.png" "$tex/ground_tile.png" "$tex/ground_tile.png" \
    "$tex/ground_tile.png" "$tex/ground_tile.png" +append +repage "$tmp/ground.png"

# A still with the hero 1440 px along, landed (his feet on the ground line) and the monster come
# down to meet him at his bag.
hero_h=$(/usr/bin/identify -format '%h' "$tmp/hero.png")
hero_y=$(add "$(($(scene groundBottom) - tile - hero_h))" "$(scene groundLine)")
finish_x=$(($(scene finishX) - 1440))
bag_x=$(add "$(scene heroX)" "$(scene bagDx)")
bag_y=$(add "$hero_y" "$(scene bagDy)")
monster_x=$((bag_x + $(/usr/bin/identify -format '%w' "$tmp/bag.png")))
geometry() { printf '%+d%+d' "$1" "$2"; }
$im -size "${size}x${size}" xc:black \
    "$tmp/bg.png" -geometry "$(geometry 0 $(($(scene backdropTop) - tile)))" -composite \
    "$tex/finish.png" -geometry "$(geometry "$finish_x" "$(scene finishY)")" -composite \
    "${HERO:-$tmp/hero.png}" -geometry "$(geometry "$(scene heroX)" "$hero_y")" -composite \
    "$tmp/bag.png" -geometry "$(geometry "$bag_x" "$bag_y")" -composite \
    "$tmp/monster.png" -geometry "$(geometry "$monster_x" "$bag_y")" -composite \
    "$tmp/ground.png" -geometry "$(geometry 0 $(($(scene groundBottom) - tile)))" -composite \
    -font "$font" -pointsize 30 -fill black -interline-spacing 0 \
    -annotate +10+38 'Sand: 100%\nBag health: 100%\nTime: 0' \
    "$out"
echo "$out"

$im "$tex/ground_tile.png" "$tex/ground_tile.png" "$tex/ground_tile.png" +append +repage \
    -background '#e9c9a8' -flatten "$base-ground3.png"
echo "$base-ground3.png"
$im "$tex/background.png" "$tex/background.png" "$tex/background.png" +append +repage \
    -resize 50% "$base-background3.png"
echo "$base-background3.png"
