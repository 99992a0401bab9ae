#pragma once

#include "Banner.hpp"
#include "PlayClock.hpp"
#include "SoundCues.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

// The game paused: the time played stands, the music and every sound wait where they are, and
// the scene is dimmed under a banner saying how to go on. `reading` is the game clock's. The
// world's own clocks stand too, and the sound fades out and in again, without a click.
class Pause {
  public:
    Pause(sf::SoundStream& music, SoundCues& cues);
    // The world's clocks go on for whatever plays next in the process.
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;
    void setFont(const sf::Font& font);

    // `stoppedFor`: how long before the reading the game already stood (a stop noticed late),
    // left out of the world's clocks too.
    void pause(sf::Time reading, sf::Time stoppedFor = sf::Time::Zero);
    void resume(sf::Time reading);
    void toggle(sf::Time reading);
    bool paused() const { return clock.stopped(); }
    sf::Time played(sf::Time reading) const { return clock.played(reading); }

    const Banner& getBanner() const { return banner; }
    // Over the scene, while paused.
    void draw(sf::RenderTarget& target) const;

  private:
    PlayClock clock;
    sf::SoundStream& music;
    SoundCues& cues;
    bool musicWasPlaying = false;
    sf::RectangleShape dim;
    Banner banner;
};
