#include "Controls.hpp"

#include <SFML/Window/Keyboard.hpp>

KeyState readKeyboard() {
    KeyState keys;
    keys.right = sf::Keyboard::isKeyPressed(sf::Keyboard::Right);
    keys.left = sf::Keyboard::isKeyPressed(sf::Keyboard::Left);
    keys.jump = sf::Keyboard::isKeyPressed(sf::Keyboard::Z);
    keys.attack = sf::Keyboard::isKeyPressed(sf::Keyboard::X);
    return keys;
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
