#pragma once

#include "Banner.hpp"
#include "WorldEvents.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Time.hpp>

#include <functional>
#include <optional>
#include <utility>

// What the shell shows of the events on top of the world's own pictures: it draws copies of
// the entities' sprites, never the sprites themselves, and times everything by the game clock.
class Effects {
  public:
    // Draws a sprite as target.draw(sprite) would, each pixel the same.
    using Painter = std::function<void(sf::RenderTarget&, const sf::Sprite&)>;

    // The font of the empty-bag banner.
    void setFont(const sf::Font& font);
    // How the pictures are drawn (the glows aside, which add light): by the shell's cheaper
    // ways; by target.draw until set.
    void setPainter(Painter painter) { paint = std::move(painter); }

    // Starts the effects of one update step's events, which happened at `now`.
    void react(const WorldEvents& events, const WorldState& before, const WorldState& after,
               sf::Time now);

    // The hero, still in the attack picture for a moment after an attack hits: the world shows
    // him standing again in the very step of the hit.
    void drawHero(sf::RenderTarget& target, sf::Sprite hero, sf::Time now) const;
    // The bag goes red for a moment when punched, so a punch behind the hero still reads.
    void drawBag(sf::RenderTarget& target, sf::Sprite bag, sf::Time now) const;
    // While the Monster is behind the hero or the bag, a faint picture of it over them, so that
    // the player sees where it is and what it does.
    void drawWispThrough(sf::RenderTarget& target, const sf::Sprite& hero,
                         const sf::Sprite& bag) const;
    // Over the hero and the bag, where the Monster hovers, so that a hit reads: the Monster
    // lights up when an attack hits, and once dead, its last living picture shrinks and fades
    // where it was.
    void drawHits(sf::RenderTarget& target, sf::Time now) const;
    // "The bag is empty" once it is, its text's top at `topCentre`.
    void drawBanners(sf::RenderTarget& target, sf::Vector2f topCentre) const;
    void drawBanners(sf::RenderTarget& target, const BannerPlace& place) const;
    bool emptyBagShown() const { return bagEmpty; }

    const Banner& getEmptyBagBanner() const { return emptyBag; }

  private:
    sf::Sprite dyingPicture(sf::Time now) const;

    std::optional<sf::Time> punchedAt;
    std::optional<sf::Time> hitAt;
    std::optional<sf::Time> diedAt;
    sf::Sprite monster; // as the last step left it
    sf::Sprite lastLiving;
    int heroXAtDeath = 0; // the scroll its last living picture was placed for
    int heroX = 0;
    bool bagEmpty = false;
    Banner emptyBag;
    Painter paint = [](sf::RenderTarget& target, const sf::Sprite& sprite) { target.draw(sprite); };
};

constexpr int bagFlashMilliseconds = 150;
constexpr int monsterFlashMilliseconds = 150;
constexpr int fadeMilliseconds = 400;
constexpr int attackHoldMilliseconds = 130;
constexpr sf::Uint8 wispThroughAlpha = 110; // of 255
const sf::Color punchedBagTint(255, 90, 80);

// How much of an effect started at `since` and lasting `milliseconds` is left at `now`: 1 as it
// starts, falling to 0 at its end; 0 for one that never started.
float effectLeft(std::optional<sf::Time> since, sf::Time now, int milliseconds);
