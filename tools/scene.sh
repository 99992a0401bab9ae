# The scene's layout as the game has it, read from src/world/Scene.hpp: sourced by the scripts
# that look at the game's pictures (the e2e scripts, tools/preview-scene.sh), so that the scene's
# size and the window's are written once, there.
#   scene NAME     prints the constant's value (a constant set to another prints that one's)
scene_header="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src/world/Scene.hpp"
scene() {
    local value
    value="$(sed -n "s/^constexpr [a-z ]* $1 = \([-A-Za-z0-9.]*[A-Za-z0-9]\)\.*f*;.*/\1/p" "$scene_header")"
    [[ -n "$value" ]] || { echo "no constant $1 in $scene_header" >&2; return 1; }
    if [[ "$value" =~ ^[A-Za-z] ]]; then scene "$value"; else echo "$value"; fi
}
scene_side="$(scene side)"
window_width="$(scene windowWidth)"
window_height="$(scene windowHeight)"
