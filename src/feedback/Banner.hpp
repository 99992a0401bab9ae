#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

// A line of news over the scene: light text with a dark outline on a translucent dark panel
// with a light border, so it reads over any part of the backdrop. Every banner of the game
// looks the same.
class Banner {
  public:
    void setFont(const sf::Font& font);
    // An empty string hides the banner.
    void setString(const sf::String& line);

    bool shown() const { return !text.getString().isEmpty(); }
    // From the top of the panel's border to its bottom.
    float height() const;
    const sf::Text& getText() const { return text; }

    // The text's top edge at `topCentre`, centred on it across.
    void draw(sf::RenderTarget& target, sf::Vector2f topCentre) const;

  private:
    sf::Text text;
    sf::RectangleShape panel;
};
