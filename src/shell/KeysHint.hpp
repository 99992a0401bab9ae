#pragma once

#include "ControlTable.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Time.hpp>

#include <optional>
#include <string>

// The controls named in a line under the status line until play starts: the first walk, jump or
// attack, by key or pad, sends it fading out. Full screen, sound and pause leave it (players try
// those first), and it waits however long the player reads. Timed by the time played.
class KeysHint {
  public:
    void setFont(const sf::Font& font);
    // The pad's buttons while a pad is plugged in, the keys otherwise.
    void showPad(bool pad);
    // Play started at `played`: the line fades from there.
    void dismiss(sf::Time played);
    const sf::Text& getText() const { return text; }
    void draw(sf::RenderTarget& target, sf::Time played) const;

  private:
    sf::Text text;
    std::optional<sf::Time> dismissedAt;
};

// From the table of controls. Quicksand has no arrows, so the arrow keys are named in words.
inline const std::string keysLine = hintLine(false);
inline const std::string padLine = hintLine(true);

constexpr int hintFadeMilliseconds = 1000;
// The top of the line: under the status line's three lines, above the banners.
constexpr float hintTop = 128.f;

// How much of the line shows at `played`: 1 until the dismissal, then fading to 0 over the fade.
float hintLeft(sf::Time played, std::optional<sf::Time> dismissedAt);
