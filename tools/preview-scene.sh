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

# hero and bag at scale 0.3, monster at 0.5
$im "$tex/wendlock.png" -resize 30% "$tmp/hero.png"
$im "$tex/bag_${BAG:-0}.png" -resize 30% "$tmp/bag.png"
$im "$tex/monster.png" -resize 50% "$tmp/monster.png"

# backdrop tiled from y -105, ground tiled from y 658 (drawn over everyone)
$im "$tex/background.png" "$tex/background.png" +append +repage "$tmp/bg.png"
$im "$tex/ground_tile.png" "$tex/ground_tile.png" "$tex/ground_tile.png" \
    "$tex/ground_tile.png" "$tex/ground_tile.png" +append +repage "$tmp/ground.png"

$im -size 800x800 xc:black \
    "$tmp/bg.png" -geometry +0-105 -composite \
    "$tex/finish.png" -geometry +560+145 -composite \
    "${HERO:-$tmp/hero.png}" -geometry +50+407 -composite \
    "$tmp/bag.png" -geometry +38+557 -composite \
    "$tmp/monster.png" -geometry +400+420 -composite \
    "$tmp/ground.png" -geometry +0+658 -composite \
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
