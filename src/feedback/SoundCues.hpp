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
// loudest single sound. The music dips under the effects for a moment, so that footfalls read
// over its louder passages. A sound that is missing or empty, or a machine with no audio device,
// leaves that cue silent.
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
    void duckMusic(sf::Time now);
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
    std::optional<sf::Time> lastEffectAt; // of the last sound the music dips under
    std::optional<sf::Time> lastMixAt;
    std::minstd_rand pitchChance;
    sf::Clock ownClock;
    // Of each sound heard so far: its loudest sample in each slice of time.
    std::map<const sf::SoundBuffer*, std::vector<float>> peaks;
    float loudestPeak = 0.f; // of any cue's sound
};

// The catalogue's key for the event's sound.
const char* soundKey(WorldEvent event);
// Which sound gives way when all voices are busy: the lower, the sooner.
int importance(WorldEvent event);

constexpr float musicVolume = 60.f; // of SFML's 100, at which the effects play
constexpr float duckedMusicVolume = 42.f;
constexpr std::size_t voiceCount = 12;
// The same sound again within this time is not started a second time.
constexpr int restackMilliseconds = 80;
// The quickest a walk turns the hero from one wobble to the next: 20 steps of 12 ms.
constexpr int footfallGapMilliseconds = 240;
// A held swing key starts a swing every 11 steps, 132 ms: the whoosh, 240 ms, would overlap
// itself into a hiss.
constexpr int whooshGapMilliseconds = 240;
// How long after its last start the event's sound is not started again.
int restartGapMilliseconds(WorldEvent event);
// Footfalls, punches and blows are each started up to this much off their recorded pitch.
constexpr float pitchSpread = 0.04f;
constexpr float loudestHumVolume = 100.f;
