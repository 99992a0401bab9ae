#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

// Where a banner is drawn: its text's top centre, and how large, 1 as it is made.
struct BannerPlace {
    sf::Vector2f topCentre;
    float scale = 1.f;
};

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

    // What the banner covers, border and all, at `place`.
    sf::FloatRect boundsAt(const BannerPlace& place) const;

    // The text's top edge at `topCentre`, centred on it across.
    void draw(sf::RenderTarget& target, sf::Vector2f topCentre) const;
    void draw(sf::RenderTarget& target, const BannerPlace& place) const;

  private:
    sf::Text text;
    sf::RectangleShape panel;
};

// At `usual`, unless the banner would cover `keepClear` there. Then it goes in the band above
// `keepClear`, between `besides` (what already shows there) and `rightEdge`, shrunk to the room
// if that is narrower than the banner.
BannerPlace placeClearOf(const Banner& banner, sf::Vector2f usual, const sf::FloatRect& keepClear,
                         const sf::FloatRect& besides, float rightEdge);
