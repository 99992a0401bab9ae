#pragma once

#include "Banner.hpp"
#include "PlayClock.hpp"
#include "SoundCues.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

// The game paused: the time played stands, the music and every sound wait where they are, and
// the scene is dimmed under a banner saying how to go on. `reading` is the game clock's.
class Pause {
  public:
    Pause(sf::Music& music, SoundCues& cues);
    void setFont(const sf::Font& font);

    void pause(sf::Time reading);
    void resume(sf::Time reading);
    void toggle(sf::Time reading);
    bool paused() const { return clock.stopped(); }
    sf::Time played(sf::Time reading) const { return clock.played(reading); }

    const Banner& getBanner() const { return banner; }
    // Over the scene, while paused.
    void draw(sf::RenderTarget& target) const;

  private:
    PlayClock clock;
    sf::Music& music;
    SoundCues& cues;
    bool musicWasPlaying = false;
    sf::RectangleShape dim;
    Banner banner;
};
