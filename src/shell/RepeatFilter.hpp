#pragma once

#include <SFML/Window/Keyboard.hpp>

#include <set>

// X's key repeat sends a release and a press while the key stays down. SFML drops the pair only
// when both have arrived by the time it looks, so on a busy machine a repeat can come through as
// a press of its own, and a held F11 toggled twice. A release while the key is still down is the
// first half of a repeat, and the press that follows it is not a press.
class RepeatFilter {
  public:
    // `stillDown`: the keyboard's live state of that key as the release is read.
    void released(sf::Keyboard::Key key, bool stillDown) {
        if (stillDown)
            halfRepeats.insert(key);
        else
            halfRepeats.erase(key);
    }
    // Whether this press is a repeat's second half; asked once a press.
    bool repeated(sf::Keyboard::Key key) { return halfRepeats.erase(key) > 0; }

  private:
    std::set<sf::Keyboard::Key> halfRepeats;
};
