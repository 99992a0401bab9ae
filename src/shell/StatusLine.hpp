#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Time.hpp>

#include <string>

std::string statusString(int leftSand, double leakage, sf::Time sinceStart);
std::string finishString(sf::Time sinceStart);

// The status line in the window's top-left corner: the sand left, the bag's health and the
// seconds since the start.
class StatusLine {
  public:
    void setFont(const sf::Font& font);
    void update(int leftSand, double leakage, sf::Time sinceStart);
    const sf::Text& getText() const { return text; }

  private:
    sf::Text text;
};
