#include "Controls.hpp"

#include <SFML/Window/Keyboard.hpp>

namespace {
constexpr sf::Keyboard::Key walkRightKey = sf::Keyboard::Right, walkLeftKey = sf::Keyboard::Left,
                            jumpKey = sf::Keyboard::Z, blowKey = sf::Keyboard::X;
} // namespace

KeyState readKeyboard() {
    KeyState keys;
    keys.right = sf::Keyboard::isKeyPressed(walkRightKey);
    keys.left = sf::Keyboard::isKeyPressed(walkLeftKey);
    keys.jump = sf::Keyboard::isKeyPressed(jumpKey);
    keys.attack = sf::Keyboard::isKeyPressed(blowKey);
    return keys;
}

bool keyPlays(sf::Keyboard::Key key) {
    return key == walkRightKey || key == walkLeftKey || key == jumpKey || key == blowKey;
}

bool anyHeld(const KeyState& keys) {
    return keys.right || keys.left || keys.jump || keys.attack;
}

void applyControls(Player& player, const KeyState& keys, const EntityList& entities) {
    if (keys.right && keys.left) {
        // Both arrows cancel out.
    } else if (keys.right) {
        player.move(Player::Right);
    } else if (keys.left && player.getX() > 0) {
        player.move(Player::Left);
    }
    if (keys.jump)
        player.jump(entities);
    if (keys.attack)
        player.attack();
}
