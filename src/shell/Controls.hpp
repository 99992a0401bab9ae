#pragma once

#include "Entity.hpp"
#include "Player.hpp"

#include <SFML/Window/Keyboard.hpp>

// The four controls the hero answers to, as held at one moment. Every input device is read into
// this, and only this is applied to the hero.
struct KeyState {
    bool right = false;
    bool left = false;
    bool jump = false;
    bool attack = false;
};

enum class Action;
// Where the key state holds a play action (walk, jump, attack); none for the game's own.
bool* heldPlace(KeyState& keys, Action action);

KeyState readKeyboard();
// Whether the key is one of the controls above (walk, jump, attack): play, not the shell's own.
bool keyPlays(sf::Keyboard::Key key);
bool anyHeld(const KeyState& keys);

// The commands of one update step, in their order: walk, jump, attack.
void applyControls(Player& player, const KeyState& keys, const EntityList& entities);
