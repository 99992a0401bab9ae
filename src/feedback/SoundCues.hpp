#pragma once

#include "WorldEvents.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Time.hpp>

#include <array>
#include <map>
#include <optional>
#include <random>
#include <vector>

// The sound of each event, from the catalogue, and the wisp's hum. Enough voices play at once
// that no sound is cut short in play; should all be busy, the least important gives way, never a
// punch. A sound started again a moment after itself is not stacked on itself, footfalls come at
// most once a wobble however the keys are tapped, and the mix is kept from peaking above the
// loudest single sound. The music and the hum make way for a moment under the events that matter.
// A sound that is missing or empty, or a machine with no audio device, leaves that cue silent.
class SoundCues {
  public:
    // Sets the music a little under the effects. Without a sound device (`soundDevice` false)
    // every cue is silent. `seed` picks the small changes of pitch of the repeated sounds.
    SoundCues(sf::SoundStream& music, bool soundDevice, unsigned seed = 1);

    // The sounds of one update step's events, which happened at `now` on the game clock, and the
    // hum of the wisp homing in between the two readings.
    void play(const WorldEvents& events, const WorldState& before, const WorldState& after,
              sf::Time now);
    // The events' sounds alone, at the time of the cues' own clock.
    void play(const WorldEvents& events);
    // Every sound playing waits where it is, and goes on from there.
    void pause();
    void resume();

    // How many times the event's sound has been started.
    int timesPlayed(WorldEvent event) const { return played[static_cast<std::size_t>(event)]; }
    // Voices sounding an event's sound (the hum is not one).
    std::size_t voicesPlaying() const;
    // Sounds stopped before their end to free a voice for another.
    int soundsCutShort() const { return cutShort; }
    // The pitch the event's sound was last started at (1 as recorded).
    float lastPitch(WorldEvent event) const { return pitches[static_cast<std::size_t>(event)]; }
    // The hum's volume now, of SFML's 100; 0 while it is silent.
    float humVolume() const;
    // Whether the hum is held by a pause, to go on from where it was.
    bool humPaused() const { return hum && hum->getStatus() == sf::Sound::Paused; }

  private:
    struct Voice {
        sf::Sound sound;
        int importance = 0;
        unsigned long startOrder = 0;
    };

    void startEach(const WorldEvents& events, sf::Time now);

    void start(WorldEvent event, sf::Time now);
    Voice* freeVoice(int importance);
    void followWisp(const WorldState& before, const WorldState& after);
    void keepMixUnderPeak();
    void duck(sf::Time now);
    float pitchFor(WorldEvent event);
    void learnPeaks();

    sf::SoundStream& music;
    std::vector<Voice> voices; // none without an audio device
    std::optional<sf::Sound> hum;
    float humLevel = 0.f; // 0 to 1 of the hum's loudest
    unsigned long starts = 0;
    int cutShort = 0;
    float mixGain = 1.f;
    std::array<int, worldEventCount> played{};
    std::array<float, worldEventCount> pitches{};
    std::array<std::optional<sf::Time>, worldEventCount> startedAt{};
    std::optional<sf::Time> duckedAt; // the last start of a sound the music makes way for
    float duckGain = 1.f;             // of the music and the hum, 1 when not ducked
    std::minstd_rand pitchChance;
    sf::Clock ownClock;
    // Of each sound heard so far: its loudest sample in each slice of time.
    std::map<const sf::SoundBuffer*, std::vector<float>> peaks;
    float loudestPeak = 0.f; // of any cue's sound
};

// The hum's words in the README's table of what the player hears and sees, beside the events'.
constexpr EventWords humWords{
    "a low hum, louder and higher as it nears, then a quiet bed while it punches",
    "the wisp faint through Wendlock and the bag while it is behind them",
    "the wisp is homing in on the bag; the hum stops when it dies"};

// The mix, as volumes of SFML's 100 and in decibels. The music plays under the effects, by
// enough that every event's sound stands out over its loudest passage on laptop speakers.
constexpr float musicVolume = 40.f;
// Under an event that ducks (the table says which), the music and the hum make way at once, hold
// while its sound strikes, and come back evenly in decibels: no pumping under footfalls.
constexpr float duckDecibels = 6.f;
constexpr int duckHoldMilliseconds = 150;
constexpr int duckRecoveryMilliseconds = 400;
constexpr std::size_t voiceCount = 12;
// The hum, in decibels of its loudest (volume 100): faint at the edge of the wisp's reach,
// rising evenly as it nears, about the music's level at half the reach; once the wisp is at the
// bag a bed well under the music, so that the punches carry the siege.
constexpr float loudestHumVolume = 100.f;
constexpr float humAtReachDecibels = -14.f;
constexpr float humNearestDecibels = -5.f;
constexpr float humBedDecibels = -19.f;
// Footfalls, punches and hits are each started up to this much off their recorded pitch.
constexpr float pitchSpread = 0.04f;
