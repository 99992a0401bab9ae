#pragma once

#include "ControlTable.hpp"
#include "Controls.hpp"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Joystick.hpp>

#include <bitset>
#include <optional>
#include <vector>

// One pad as read at one moment: its axes from -100 to 100, as SFML gives them, and its buttons.
struct PadReading {
    float stickX = 0.f; // the left stick across (sf::Joystick::X)
    float dpadX = 0.f;  // the d-pad across (sf::Joystick::PovX)
    std::bitset<sf::Joystick::ButtonCount> buttons;
};

// A stick at rest is seldom at 0, and a worn one drifts; beyond this it walks.
constexpr float padDeadZone = 30.f;

// Whether the button is a control of play (jump, an attack), not the shell's own.
bool padButtonPlays(unsigned button);

// What the pads hold, as the controls' key state: any pad pressing counts.
KeyState padKeys(const std::vector<PadReading>& pads);
// Either device pressing counts.
KeyState eitherPressing(const KeyState& keyboard, const KeyState& pad);

// Whether the pad's axis, as moved, walks: the stick or the d-pad across, beyond the dead zone.
bool padAxisWalks(sf::Joystick::Axis axis, float position);

// Every pad plugged in now, as the system reports it.
std::vector<PadReading> readPads();

// Which pads are plugged in, followed by their events, and the one in use: the last that pressed
// a button or walked. Pulling out that one pauses the game; the others come and go unnoticed.
class Gamepads {
  public:
    // The pads plugged in before the game started, which send no event.
    void pickUpPlugged();
    void pluggedIn(unsigned id);
    // Returns whether it was the pad in use.
    bool pulledOut(unsigned id);
    void used(unsigned id) { inUse = id; }
    bool anyPlugged() const { return plugged.any(); }

  private:
    std::bitset<sf::Joystick::Count> plugged;
    std::optional<unsigned> inUse;
};
