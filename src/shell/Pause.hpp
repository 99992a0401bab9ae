#pragma once

#include "Banner.hpp"
#include "SoundCues.hpp"
#include "WorldClock.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Sleep.hpp>

#include <functional>

// The game paused: the time played stands (the process's one, which the world's clocks read
// too), the music and every sound wait where they are, and the scene is dimmed under a banner
// saying how to go on. `reading` is the game clock's. The sound fades out and in again, without
// a click.
class Pause {
  public:
    // `wait` holds the thread while the mix fades (a test reads the mix there).
    Pause(sf::SoundStream& music, SoundCues& cues, std::function<void(sf::Time)> wait = sf::sleep);
    // The time played goes on for whatever plays next in the process.
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;
    void setFont(const sf::Font& font);

    // A stop noticed late pauses from a reading before it began (the last frame's).
    void pause(sf::Time reading);
    void resume(sf::Time reading);
    void toggle(sf::Time reading);
    bool paused() const { return clock.stopped(); }
    sf::Time played(sf::Time reading) const { return clock.played(reading); }

    const Banner& getBanner() const { return banner; }
    // Over the scene, while paused.
    void draw(sf::RenderTarget& target) const;

  private:
    PlayClock& clock;
    sf::SoundStream& music;
    SoundCues& cues;
    std::function<void(sf::Time)> wait;
    bool musicWasPlaying = false;
    sf::RectangleShape dim;
    Banner banner;
};
