#pragma once

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <optional>
#include <string>
#include <vector>

// The buttons by where they sit on the pad, numbered as SFML numbers a common pad's.
namespace padButton {
constexpr unsigned south = 0;
constexpr unsigned east = 1;
constexpr unsigned west = 2;
constexpr unsigned start = 7;
} // namespace padButton

enum class Action { WalkLeft, WalkRight, Jump, Attack, Pause, FullScreen, Sound, Quit };

// A key, with Alt held where `alt` says so, and its name as the hint and the docs show it.
struct KeyChord {
    sf::Keyboard::Key key;
    bool alt = false;
    std::string name;
};

// One action and every way to ask for it. The keyboard, the pad, the key presses, the hint, the
// command's --help and the docs' tables of controls all follow this.
struct Control {
    Action action;
    bool play;                  // the hero's own (walk, jump, attack); the others act on the game
    std::vector<KeyChord> keys; // any of them; the hint names the first
    std::string orElse;         // a way that is no key, for the docs
    std::vector<unsigned> padButtons; // any of them
    int padDirection = 0;             // -1: the stick or the d-pad left, 1: right
    std::string padName;              // the docs' words for the pad's input; empty without one
    std::string padHint;              // the hint's, while a pad is plugged in
    std::string hintWords;            // what the hint says it does; rows alike share a place
    std::string does;                 // what the docs say it does
};

const std::vector<Control>& controls();
const Control& control(Action action);

// The action a key press asks for, if any.
std::optional<Action> actionOf(const sf::Event::KeyEvent& key);
// The action a pad's button asks for, if any.
std::optional<Action> actionOfButton(unsigned button);

// The docs' words for the control's keys: "F11, or Alt+Enter".
std::string keysColumn(const Control& control);
// The hint's line: each action's first key (or the pad's input, with `pad`) and its words, rows
// with the same words together ("Left Right walk"), separated by middle dots. In UTF-8.
std::string hintLine(bool pad);
