#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Time.hpp>

#include <vector>

// Where a banner is drawn: its text's top centre, and how large, 1 as it is made.
struct BannerPlace {
    sf::Vector2f topCentre;
    float scale = 1.f;
};
inline bool operator==(const BannerPlace& a, const BannerPlace& b) {
    return a.topCentre == b.topCentre && a.scale == b.scale;
}
inline bool operator!=(const BannerPlace& a, const BannerPlace& b) {
    return !(a == b);
}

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
// The banners shown together, one below the other from `usual`, `gap` apart; where any of them
// would cover `keepClear` there, all of them go into that band as one (`aside`), in their order
// and shrunk alike, so that none covers it.
struct BannerLayout {
    std::vector<BannerPlace> places;
    bool aside = false;
};
BannerLayout placeClearOf(const std::vector<const Banner*>& banners, sf::Vector2f usual, float gap,
                          const sf::FloatRect& keepClear, const sf::FloatRect& besides,
                          float rightEdge);

// How long a banner takes to slide from one place to the next.
constexpr int bannerSlideMilliseconds = 400;

// Where a banner shows while its place changes: it slides there from where it was, easing in and
// out over bannerSlideMilliseconds, instead of jumping. Timed by the time handed to it.
class SlidingPlace {
  public:
    // Where the banner shows at `now`, on its way to `target`. The first place it is given, and
    // one it is to go to `atOnce` (out of the way of what it must not cover), it shows at at once.
    BannerPlace follow(const BannerPlace& target, sf::Time now, bool atOnce = false);

  private:
    BannerPlace shownAt(sf::Time now) const;

    bool placed = false;
    BannerPlace from, to;
    sf::Time since;
};
