/*
 * Turns the connected pads into the same KeyState the keyboard gives. readPads takes a snapshot of
 * SFML's joystick state, padKeys maps it through the rows of controls(), and eitherPressing merges
 * two such states. Gamepads keeps its record apart from these snapshots, changed only through its
 * own methods.
 */
#include "Gamepad.hpp"

namespace {
bool beyondDeadZone(float position) {
    return position > padDeadZone || position < -padDeadZone;
}
} // namespace

bool padAxisWalks(sf::Joystick::Axis axis, float position) {
    return (axis == sf::Joystick::X || axis == sf::Joystick::PovX) && beyondDeadZone(position);
}

bool padButtonPlays(unsigned button) {
    const std::optional<Action> action = actionOfButton(button);
    return action && control(*action).play;
}

KeyState padKeys(const std::vector<PadReading>& pads) {
    KeyState keys;
    for (const PadReading& pad : pads) {
        for (const Control& row : controls()) {
            bool* held = heldPlace(keys, row.action);
            if (!held)
                continue;
            // Or-ed into what is held, so a pad at rest cannot release what another presses. The
            // sign of padDirection picks the side: with -1, a stick at -50 gives 50, over the dead
            // zone of 30, while one at 50 gives -50 and holds nothing.
            for (const float across : {pad.stickX, pad.dpadX})
                *held |= row.padDirection * across > padDeadZone;
            // bitset::test throws for a position past its end, so the size is checked first.
            for (const unsigned button : row.padButtons)
                *held |= button < pad.buttons.size() && pad.buttons.test(button);
        }
    }
    return keys;
}

KeyState eitherPressing(const KeyState& keyboard, const KeyState& pad) {
    KeyState keys;
    keys.right = keyboard.right || pad.right;
    keys.left = keyboard.left || pad.left;
    keys.jump = keyboard.jump || pad.jump;
    keys.attack = keyboard.attack || pad.attack;
    return keys;
}

std::vector<PadReading> readPads() {
    std::vector<PadReading> pads;
    for (unsigned id = 0; id < sf::Joystick::Count; ++id) {
        if (!sf::Joystick::isConnected(id))
            continue;
        PadReading pad;
        pad.stickX = sf::Joystick::getAxisPosition(id, sf::Joystick::X);
        pad.dpadX = sf::Joystick::getAxisPosition(id, sf::Joystick::PovX);
        const unsigned buttons = sf::Joystick::getButtonCount(id);
        for (unsigned button = 0; button < buttons && button < pad.buttons.size(); ++button)
            pad.buttons[button] = sf::Joystick::isButtonPressed(id, button);
        pads.push_back(pad);
    }
    return pads;
}

void Gamepads::pickUpPlugged() {
    for (unsigned id = 0; id < sf::Joystick::Count; ++id)
        plugged[id] = sf::Joystick::isConnected(id);
}

void Gamepads::pluggedIn(unsigned id) {
    if (id < plugged.size())
        plugged.set(id);
}

bool Gamepads::pulledOut(unsigned id) {
    if (id < plugged.size())
        plugged.reset(id);
    // An empty inUse equals no id, so this is false until a pad has been used.
    const bool wasInUse = inUse == id;
    if (wasInUse)
        inUse.reset();
    return wasInUse;
}
