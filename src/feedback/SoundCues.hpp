#pragma once

#include "WorldEvents.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/Sound.hpp>

#include <array>
#include <vector>

// The sound of each event, from the catalogue. A few voices play at once, so that a footfall
// does not cut the punch before it short. A sound that is missing or empty, or a machine with
// no audio device, leaves that cue silent.
class SoundCues {
  public:
    // Sets the music a little under the effects, so that they read over it. Without a sound
    // device (`soundDevice` false) every cue is silent.
    SoundCues(sf::Music& music, bool soundDevice);

    void play(const WorldEvents& events);
    // Every sound playing waits where it is, and goes on from there.
    void pause();
    void resume();

    // How many times the event's sound has been started.
    int timesPlayed(WorldEvent event) const { return played[static_cast<std::size_t>(event)]; }
    std::size_t voicesPlaying() const;

  private:
    void start(const char* key, WorldEvent event);
    sf::Sound& freeVoice();

    std::vector<sf::Sound> voices;         // none without an audio device
    std::vector<unsigned long> startOrder; // of each voice's last start
    unsigned long starts = 0;
    std::array<int, worldEventCount> played{};
};

// The catalogue's key for the event's sound.
const char* soundKey(WorldEvent event);

constexpr float musicVolume = 60.f; // of SFML's 100, at which the effects play
constexpr std::size_t voiceCount = 4;
