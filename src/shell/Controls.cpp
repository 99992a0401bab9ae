/*
 * Turns the keys held now into a KeyState, and a KeyState into commands to the player. The table
 * of controls says which keys count, and heldPlace links its play actions to the fields, so a new
 * held action needs a case there as well as a field.
 */
#include "Controls.hpp"

#include "ControlTable.hpp"

#include <SFML/Window/Keyboard.hpp>

bool* heldPlace(KeyState& keys, Action action) {
    switch (action) {
    case Action::WalkLeft:
        return &keys.left;
    case Action::WalkRight:
        return &keys.right;
    case Action::Jump:
        return &keys.jump;
    case Action::Attack:
        return &keys.attack;
    default:
        return nullptr; // the game's own actions come as presses, never held
    }
}

KeyState readKeyboard() {
    KeyState keys;
    // A field is set if any of its row's keys is down; the chord's Alt is not looked at.
    for (const Control& row : controls())
        if (bool* held = heldPlace(keys, row.action))
            for (const KeyChord& chord : row.keys)
                *held |= sf::Keyboard::isKeyPressed(chord.key);
    return keys;
}

bool keyPlays(sf::Keyboard::Key key) {
    for (const Control& row : controls())
        for (const KeyChord& chord : row.keys)
            if (row.play && chord.key == key)
                return true;
    return false;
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
        // The position is tested before the move, so at 0 or less no step left begins.
        player.move(Player::Left);
    }
    if (keys.jump)
        player.jump(entities);
    if (keys.attack)
        player.attack();
}
