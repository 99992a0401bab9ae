#include "SoundCues.hpp"
#include "AssetManager.hpp"
#include "AudioDevice.hpp"
#include "ResourceNames.hpp"
#include "TestSupport.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/System/Clock.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Each test runs in a process of its own, so the backend set here is the one SFML opens.

namespace {
// A quarter of a second of a tone, long enough to be still playing when the test looks.
void writeTone(const std::filesystem::path& file, float seconds = 0.25f) {
    sf::OutputSoundFile out;
    ASSERT_TRUE(out.openFromFile(file.string(), 8000, 1));
    std::vector<sf::Int16> tone(static_cast<std::size_t>(8000 * seconds));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = (i / 20) % 2 ? 2000 : -2000;
    out.write(tone.data(), tone.size());
}

WorldEvents allEvents() {
    WorldEvents all;
    for (const EventRow& row : eventTable)
        all.add(row.event);
    return all;
}
const WorldEvents everything = allEvents();
const WorldState nothing;

sf::Time at(float seconds) {
    return sf::seconds(seconds);
}

// The sounds folder with "step" and "hit" as real sounds, "jump" empty (a file that is no
// sound) and every other key missing.
void fillSomeSounds(const TempDir& dir) {
    writeTone(dir / "step.wav");
    writeTone(dir / "hit.wav");
    writeText(dir / "jump.wav", "not a sound");
    AssetManager::addSounds(dir.path());
}
} // namespace

TEST(SoundCues, AMissingOrEmptySoundIsASilentCueAndNothingElse) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    fillSomeSounds(dir);
    sf::Music music;
    SoundCues cues(music, openAudioDevice());
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(cues.play(everything, nothing, nothing, at(1.f)));
    EXPECT_NO_THROW(cues.play(everything, nothing, nothing, at(2.f)));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (const EventRow& row : eventTable) {
        const bool heard = row.event == WorldEvent::Footfall || row.event == WorldEvent::Hit;
        EXPECT_EQ(cues.timesPlayed(row.event), heard ? 2 : 0) << row.name;
    }
    EXPECT_EQ(cues.voicesPlaying(), 4u); // all four sounds are still sounding
}

TEST(SoundCues, SoundsOverlapAndTheLeastImportantGivesWayButNeverAPunch) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    writeTone(dir / "punch.wav");
    fillSomeSounds(dir);
    sf::Music music;
    SoundCues cues(music, openAudioDevice());
    EXPECT_LT(music.getVolume(), 100.f); // under the effects
    cues.play({WorldEvent::Footfall}, nothing, nothing, at(0.f));
    cues.play({WorldEvent::Hit}, nothing, nothing, at(0.f));
    EXPECT_EQ(cues.voicesPlaying(), 2u); // the hit did not cut the footfall short
    // Each tone sounds a quarter of a second in real time, while the game clock is told what
    // it reads: every voice is soon busy.
    for (int i = 1; i <= 10; ++i)
        cues.play({WorldEvent::Footfall}, nothing, nothing, at(0.25f * i));
    EXPECT_EQ(cues.voicesPlaying(), voiceCount);
    EXPECT_EQ(cues.timesPlayed(WorldEvent::Footfall), 11);
    EXPECT_EQ(cues.soundsCutShort(), 0);

    cues.play({WorldEvent::Hit}, nothing, nothing, at(3.f)); // a footfall gives way to it
    EXPECT_EQ(cues.timesPlayed(WorldEvent::Hit), 2);
    EXPECT_EQ(cues.soundsCutShort(), 1);
    for (std::size_t i = 0; i < voiceCount; ++i)
        cues.play({WorldEvent::Punch}, nothing, nothing, at(4.f + i));
    EXPECT_EQ(cues.timesPlayed(WorldEvent::Punch), static_cast<int>(voiceCount));
    EXPECT_EQ(cues.soundsCutShort(), 1 + static_cast<int>(voiceCount));
    // Only punches sound now: none of them gives way, not even to another punch.
    cues.play({WorldEvent::Punch, WorldEvent::Hit, WorldEvent::Footfall}, nothing, nothing,
              at(20.f));
    EXPECT_EQ(cues.timesPlayed(WorldEvent::Punch), static_cast<int>(voiceCount));
    EXPECT_EQ(cues.timesPlayed(WorldEvent::Hit), 2);
    EXPECT_EQ(cues.soundsCutShort(), 1 + static_cast<int>(voiceCount));
    EXPECT_EQ(cues.voicesPlaying(), voiceCount);
}

TEST(SoundCues, TheSameSoundIsNotStackedOnItselfAndFootfallsComeAtMostOnceAWobble) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    writeTone(dir / "attack.wav");
    fillSomeSounds(dir);
    sf::Music music;
    SoundCues cues(music, openAudioDevice());
    const struct {
        float at;
        int hits, footfalls; // started so far
    } steps[] = {
        {10.f, 1, 1},   {10.012f, 1, 1}, {10.079f, 1, 1}, // a flurry of hits, a tapped key
        {10.08f, 2, 1}, {10.2f, 3, 1},   {10.239f, 3, 1},
        {10.24f, 3, 2}, {10.3f, 4, 2},   {10.48f, 5, 3}, // a steady walk: every wobble heard
    };
    for (const auto& c : steps) {
        SCOPED_TRACE(c.at);
        cues.play({WorldEvent::Hit, WorldEvent::Footfall, WorldEvent::Attack}, nothing, nothing,
                  at(c.at));
        EXPECT_EQ(cues.timesPlayed(WorldEvent::Hit), c.hits);
        EXPECT_EQ(cues.timesPlayed(WorldEvent::Footfall), c.footfalls);
        EXPECT_EQ(cues.timesPlayed(WorldEvent::Attack), c.footfalls); // a whoosh's length apart
    }
}

TEST(SoundCues, FootfallsPunchesAndHitsVaryInPitchByAFewPerCentTheSameForTheSameSeed) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    writeTone(dir / "punch.wav");
    writeTone(dir / "jump.wav");
    fillSomeSounds(dir);
    sf::Music music;
    SoundCues cues(music, openAudioDevice(), 7), again(music, openAudioDevice(), 7),
        other(music, openAudioDevice(), 8);
    for (WorldEvent event : {WorldEvent::Footfall, WorldEvent::Punch, WorldEvent::Hit}) {
        SCOPED_TRACE(static_cast<int>(event));
        std::vector<float> heard, heardAgain, heardOther;
        for (int i = 0; i < 8; ++i) {
            for (SoundCues* c : {&cues, &again, &other})
                c->play(WorldEvents{event}, nothing, nothing, at(static_cast<float>(i)));
            heard.push_back(cues.lastPitch(event));
            heardAgain.push_back(again.lastPitch(event));
            heardOther.push_back(other.lastPitch(event));
        }
        EXPECT_EQ(heard, heardAgain);
        EXPECT_NE(heard, heardOther);
        const auto [low, high] = std::minmax_element(heard.begin(), heard.end());
        EXPECT_GE(*low, 1.f - pitchSpread);
        EXPECT_LE(*high, 1.f + pitchSpread);
        EXPECT_GT(*high - *low, 0.01f); // repeats do not sound the same
    }
    cues.play({WorldEvent::Jump}, nothing, nothing, at(20.f));
    EXPECT_EQ(cues.lastPitch(WorldEvent::Jump), 1.f); // the others as they were made
}

// Only the events that matter duck the music: at once, by the mix's depth, and it comes back
// evenly over at least 300 ms, never by more than a decibel from one step to the next. Footfalls
// and the other events leave it as it is, so that a walk does not make it pump.
TEST(SoundCues, OnlyTheEventsThatMatterDuckTheMusicAndItComesBackWithoutAStep) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    for (const EventRow& row : eventTable)
        writeTone(dir / (std::string(row.sound.key) + ".wav"));
    AssetManager::addSounds(dir.path());
    sf::Music music;
    const WorldEvent ducking[] = {WorldEvent::Punch, WorldEvent::Death, WorldEvent::BagEmpty,
                                  WorldEvent::FinishReached};
    auto decibels = [](float volume) { return 20.f * std::log10(volume / musicVolume); };
    for (const EventRow& row : eventTable) {
        SCOPED_TRACE(row.name);
        SoundCues cues(music, openAudioDevice());
        EXPECT_NEAR(music.getVolume(), musicVolume, 0.01f);
        float t = 2.f;
        cues.play({row.event}, nothing, nothing, at(t));
        ASSERT_EQ(cues.timesPlayed(row.event), 1);
        const bool ducks =
            std::find(std::begin(ducking), std::end(ducking), row.event) != std::end(ducking);
        EXPECT_NEAR(decibels(music.getVolume()), ducks ? -duckDecibels : 0.f, 0.05f); // at once
        float lowest = music.getVolume(), last = music.getVolume(), largestStep = 0.f;
        float lowUntil = t;          // the last step still at the ducked depth
        std::optional<float> backAt; // the first step at the full volume again
        for (int i = 0; i < 100; ++i) {
            cues.play({}, nothing, nothing, at(t += 0.012f));
            const float volume = music.getVolume();
            largestStep = std::max(largestStep, std::abs(decibels(volume) - decibels(last)));
            if (volume <= lowest + 0.01f)
                lowUntil = t;
            if (!backAt && volume >= musicVolume - 0.01f)
                backAt = t;
            lowest = std::min(lowest, volume);
            last = volume;
        }
        EXPECT_NEAR(music.getVolume(), musicVolume, 0.01f); // back within 1.2 s
        EXPECT_LE(largestStep, 1.f);
        if (!ducks)
            continue;
        EXPECT_NEAR(decibels(lowest), -duckDecibels, 0.05f);
        ASSERT_TRUE(backAt);
        EXPECT_GE(*backAt - lowUntil, 0.3f);
    }
}

TEST(SoundCues, TheHumSwellsAndRisesAsTheWispHomesInMakesWayAtTheBagAndStopsWhenItDies) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    writeTone(dir / "hum.wav");
    writeTone(dir / "punch.wav");
    fillSomeSounds(dir);
    sf::Music music;
    SoundCues cues(music, openAudioDevice());
    // The bag at (100, 200), the wisp `apart` px to its right, homing in when it moved.
    auto wisp = [](float apart, int x, int health = 5) {
        WorldState state;
        state.bagBounds = sf::FloatRect(100.f, 200.f, 60.f, 60.f);
        state.monster.setTextureRect(sf::IntRect(0, 0, 60, 60));
        state.monster.setPosition(100.f + apart, 200.f);
        state.monsterX = x;
        state.monsterHealth = health;
        return state;
    };
    auto homeIn = [&](float apart, int steps) {
        for (int i = 0; i < steps; ++i)
            cues.play({}, wisp(apart, 1000 + 2 * i), wisp(apart, 1002 + 2 * i), sf::Time::Zero);
        return cues.humVolume();
    };
    cues.play({}, wisp(400.f, 1000), wisp(400.f, 1000), sf::Time::Zero);
    EXPECT_EQ(cues.humVolume(), 0.f); // waiting, not homing in
    // 400 px off, 100 px off (not yet touching the bag), then touching it.
    const float far = homeIn(400.f, 20), near = homeIn(100.f, 20), atBag = homeIn(30.f, 20);
    EXPECT_GT(far, 0.f);
    EXPECT_GT(near, 1.5f * far);
    EXPECT_LE(near, loudestHumVolume);
    EXPECT_GT(atBag, 0.f);
    EXPECT_LT(atBag, far); // it makes way for the punches
    // And under a punch, with the music, for a moment.
    const auto gain = [](float decibels) { return std::pow(10.f, decibels / 20.f); };
    cues.play({WorldEvent::Punch}, wisp(30.f, 1100), wisp(30.f, 1102), at(1.f));
    for (float t : {1.f, 1.1f}) { // as the punch starts, and a step on while it holds
        SCOPED_TRACE(t);
        cues.play({}, wisp(30.f, 1102), wisp(30.f, 1104), at(t));
        EXPECT_LT(cues.humVolume(), atBag * gain(1.f - duckDecibels));
        EXPECT_GT(cues.humVolume(), atBag * gain(-1.f - duckDecibels));
    }
    cues.play({}, wisp(30.f, 1102), wisp(30.f, 1104), at(2.f));
    EXPECT_GT(cues.humVolume(), atBag * gain(-1.f));
    // A pause holds the hum too, and going on brings it back.
    cues.pause();
    EXPECT_TRUE(cues.humPaused());
    EXPECT_EQ(cues.humVolume(), 0.f);
    cues.resume();
    EXPECT_FALSE(cues.humPaused());
    EXPECT_GT(cues.humVolume(), 0.f);
    // Dead: it fades out within a few steps and stays silent.
    for (int i = 0; i < 10; ++i)
        cues.play({}, wisp(50.f, 1000), wisp(50.f, 1002, 0), sf::Time::Zero);
    EXPECT_EQ(cues.humVolume(), 0.f);
}

// Going on plays again only what the pause held: a sound that had ended before it, and the hum
// that had faded out, stay silent rather than all start at once.
TEST(SoundCues, GoingOnPlaysOnlyWhatThePauseHeldNotWhatHadEnded) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    writeTone(dir / "hum.wav");
    fillSomeSounds(dir);
    writeTone(dir / "hit.wav", 30.f); // still sounding at the pause, however late it comes
    AssetManager::addSounds(dir.path());
    sf::Music music;
    SoundCues cues(music, openAudioDevice());
    WorldState wisp, moved;
    wisp.monsterHealth = moved.monsterHealth = 5;
    moved.monsterX = 2;
    cues.play({WorldEvent::Hit, WorldEvent::Footfall}, wisp, moved, at(1.f));
    ASSERT_EQ(cues.voicesPlaying(), 2u);
    ASSERT_GT(cues.humVolume(), 0.f);
    for (int i = 0; i < 20; ++i) // the wisp stops: the hum fades out
        cues.play({}, moved, moved, at(1.f));
    ASSERT_EQ(cues.humVolume(), 0.f);
    for (const sf::Clock waited; cues.voicesPlaying() > 1;) {
        ASSERT_LT(waited.getElapsedTime().asSeconds(), 60.f) << "the footfall never ended";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    cues.pause();
    EXPECT_EQ(cues.voicesPlaying(), 0u);
    cues.resume();
    EXPECT_EQ(cues.voicesPlaying(), 1u); // the hit goes on, the ended footfall does not
    EXPECT_EQ(cues.humVolume(), 0.f);
    EXPECT_FALSE(cues.humPaused());
}

TEST(SoundCues, WithoutAnAudioDeviceEveryCueIsSilentAndSaysNothing) {
    // Like a machine with no sound card: OpenAL Soft has no backend it can open.
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
    TempDir dir;
    testing::internal::CaptureStderr();
    fillSomeSounds(dir); // SFML's own complaints about the device, once
    sf::Music music;
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(audioDeviceOpen());

    testing::internal::CaptureStderr();
    {
        SoundCues cues(music, openAudioDevice());
        for (int i = 0; i < 20; ++i)
            cues.play(everything);
        EXPECT_EQ(cues.timesPlayed(WorldEvent::Footfall), 0);
        EXPECT_EQ(cues.voicesPlaying(), 0u);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // nor about the music's volume
}

namespace {
// What OpenAL Soft's wave backend wrote, read to the end of the file in blocks: while the
// device is open its header still claims the largest size there is (RIFF ff ff ff ff), which
// sized by would be 4 GiB of samples.
struct Recording {
    std::vector<sf::Int16> samples;
    unsigned channels = 1, rate = 0;
};
Recording recorded(const std::filesystem::path& file) {
    Recording out;
    sf::InputSoundFile in;
    if (!in.openFromFile(file.string()))
        return out;
    out.channels = std::max(1u, in.getChannelCount());
    out.rate = in.getSampleRate();
    std::vector<sf::Int16> block(1 << 16);
    while (const sf::Uint64 got = in.read(block.data(), block.size()))
        out.samples.insert(out.samples.end(), block.begin(),
                           block.begin() + static_cast<std::ptrdiff_t>(got));
    return out;
}

// The recording as the loudest channel of each frame, 0 to 1.
std::vector<float> recordedFrames(const std::filesystem::path& file) {
    const Recording in = recorded(file);
    std::vector<float> frames(in.samples.size() / in.channels, 0.f);
    for (std::size_t i = 0; i < frames.size() * in.channels; ++i)
        frames[i / in.channels] = std::max(frames[i / in.channels],
                                           std::abs(static_cast<float>(in.samples[i])) / 32768.f);
    return frames;
}

struct Stretch {
    std::size_t first, last; // frames
    float peak;
    int onsets; // sounds starting after at least 30 ms of quiet
};

// The stretches of sound separated by at least 150 ms of quiet.
std::vector<Stretch> stretchesOf(const std::vector<float>& frames, unsigned rate) {
    const float quiet = 0.002f;
    const std::size_t apart = rate * 150 / 1000, gap = rate * 30 / 1000;
    std::vector<Stretch> found;
    std::size_t silentFor = apart;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] <= quiet) {
            ++silentFor;
            continue;
        }
        if (silentFor >= apart)
            found.push_back({i, i, 0.f, 0});
        if (silentFor >= gap)
            ++found.back().onsets;
        found.back().last = i;
        found.back().peak = std::max(found.back().peak, frames[i]);
        silentFor = 0;
    }
    return found;
}

float dbfs(float peak) {
    return 20.f * std::log10(peak);
}

// Has OpenAL Soft record all it plays, 16-bit stereo at 44.1 kHz, into a file under `dir`,
// which it completes once the last sound, buffer and music are gone.
std::filesystem::path recordInto(const TempDir& dir) {
    const std::filesystem::path recording = dir / "out.wav";
    writeText(dir / "alsoft.conf", "[general]\ndrivers=wave\nchannels=stereo\n"
                                   "sample-type=int16\nfrequency=44100\n[wave]\nfile=" +
                                       recording.string() + "\n");
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").string().c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    return recording;
}

// How loud the first `milliseconds` of a stretch are, as a root mean square in dBFS.
float loudnessAtStart(const std::vector<float>& frames, const Stretch& stretch, int milliseconds) {
    const std::size_t end = std::min(frames.size(), stretch.first + 44100u * milliseconds / 1000);
    double sum = 0.0;
    for (std::size_t i = stretch.first; i < end; ++i)
        sum += static_cast<double>(frames[i]) * frames[i];
    return 10.f * static_cast<float>(std::log10(sum / static_cast<double>(end - stretch.first)));
}
} // namespace

// The game's own sounds through OpenAL Soft's wave backend, in real time: each of the loudest
// alone, the flurry of the wisp's death (a punch, five hits a step apart, the vanishing and a
// footfall) and a tapped key's footfalls. Nothing is cut short, the flurry peaks no higher than
// the loudest sound alone plus 1 dB, and the taps give at most a footfall a wobble.
TEST(SoundCuesRecorded, AFlurryNeitherStacksNorCutsAndTappingGivesAFootfallAWobble) {
    TempDir dir;
    const std::filesystem::path recording = recordInto(dir);
    int footfalls = 0;
    float tappedFor = 0.f;
    // On the cues' clock: when each part started.
    sf::Time punchAt, flurryAt, tappingAt;
    {
        AssetManager::addSounds(projectRoot() / "res/audio/sounds");
        sf::Music music;
        SoundCues cues(music, openAudioDevice());
        ASSERT_TRUE(audioDeviceOpen());
        const sf::Clock clock;
        auto stepFor = [&](int milliseconds, const WorldEvents& events = {}) {
            cues.play(events, nothing, nothing, clock.getElapsedTime());
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        };
        auto quietFor = [&](int milliseconds) {
            for (const sf::Clock quiet; quiet.getElapsedTime().asMilliseconds() < milliseconds;)
                stepFor(12);
        };
        quietFor(300);
        punchAt = clock.getElapsedTime();
        for (WorldEvent alone : {WorldEvent::Punch, WorldEvent::Hit, WorldEvent::Footfall}) {
            stepFor(12, {alone});
            quietFor(700);
        }
        flurryAt = clock.getElapsedTime();
        stepFor(12, {WorldEvent::Punch, WorldEvent::Hit, WorldEvent::Footfall});
        for (int i = 0; i < 3; ++i)
            stepFor(12, {WorldEvent::Hit});
        stepFor(12, {WorldEvent::Hit, WorldEvent::Death});
        quietFor(900);
        // Right tapped, each tap a turn of the hero: a footfall event every third step.
        const int before = cues.timesPlayed(WorldEvent::Footfall);
        tappingAt = clock.getElapsedTime();
        for (int i = 0; i < 35; ++i) {
            stepFor(12, {WorldEvent::Footfall});
            stepFor(12);
            stepFor(12);
        }
        footfalls = cues.timesPlayed(WorldEvent::Footfall) - before;
        tappedFor = (clock.getElapsedTime() - tappingAt).asSeconds();
        quietFor(500);
        EXPECT_EQ(cues.soundsCutShort(), 0);
    }
    AssetManager::sounds.clear(); // the last of OpenAL's users: the device closes its file

    const std::vector<float> frames = recordedFrames(recording);
    const std::vector<Stretch> heard = stretchesOf(frames, 44100);
    ASSERT_GE(heard.size(), 5u) << frames.size() << " frames";
    // The recording's clock, from the first sound: on a busy machine steps come late, and the
    // taps' footfalls, or the flurry's sounds, may come apart into stretches of their own.
    const float recordingFrom = static_cast<float>(heard[0].first) / 44100.f - punchAt.asSeconds();
    auto startsAt = [&](const Stretch& s) {
        return sf::seconds(static_cast<float>(s.first) / 44100.f - recordingFrom);
    };
    const float punch = heard[0].peak, crack = heard[1].peak, step = heard[2].peak;
    const float loudest = std::max({punch, crack, step});
    Stretch flurry{0, 0, 0.f, 0};
    std::size_t flurryLongest = 0;
    int tappingOnsets = 0;
    for (std::size_t i = 3; i < heard.size(); ++i) {
        // A sound starts at the mixer's next turn, some tens of ms late: the parts are told
        // apart by the quiet between them.
        if (startsAt(heard[i]) < tappingAt - sf::milliseconds(200)) {
            EXPECT_GE(startsAt(heard[i]), flurryAt - sf::milliseconds(200));
            flurry.peak = std::max(flurry.peak, heard[i].peak);
            flurryLongest = std::max(flurryLongest, heard[i].last - heard[i].first);
        } else {
            tappingOnsets += heard[i].onsets;
        }
    }
    std::printf("recorded: punch %.1f dBFS, crack %.1f, footfall %.1f, flurry %.1f, its longest "
                "stretch %.0f ms; tapping for %.2f s: %d footfalls heard (%d started)\n",
                dbfs(punch), dbfs(crack), dbfs(step), dbfs(flurry.peak), flurryLongest / 44.1f,
                tappedFor, tappingOnsets, footfalls);
    EXPECT_LE(dbfs(flurry.peak), dbfs(loudest) + 1.f);
    // The vanishing, 600 ms, the longest of the flurry, played to its end.
    EXPECT_GE(flurryLongest, 44100u * 570 / 1000);
    // 35 taps over 1.26 s, longer on a busy machine: a footfall at most every 240 ms, each
    // heard on its own.
    EXPECT_EQ(tappingOnsets, footfalls);
    EXPECT_LE(footfalls, static_cast<int>(tappedFor / 0.24f) + 1);
    EXPECT_GE(footfalls, static_cast<int>(tappedFor / 0.3f));
}

// A footfall against the music's loudest passage (28.92 s into the loop), recorded: the
// footfall alone, the passage alone, and the passage as it plays under a footfall and under an
// attack's whoosh (their own sounds made silent, to hear only the music under them). Over the time
// of a footfall the footfall is louder than the music it plays over, and neither sound dips the
// music by more than 1 dB: a walk does not make it pump.
TEST(SoundCuesRecorded, AFootfallIsLouderThanTheMusicsLoudestPassageAndNeitherItNorAnAttackDipsIt) {
    TempDir dir;
    const std::filesystem::path recording = recordInto(dir);
    {
        AssetManager::addSounds(projectRoot() / "res/audio/sounds");
        sf::Music music;
        ASSERT_TRUE(music.openFromFile((projectRoot() / resources::musicTrack).string()));
        SoundCues cues(music, openAudioDevice());
        const sf::Clock clock;
        auto stepsFor = [&](int milliseconds, const WorldEvents& first = {}) {
            cues.play(first, nothing, nothing, clock.getElapsedTime());
            for (const sf::Clock part; part.getElapsedTime().asMilliseconds() < milliseconds;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(12));
                cues.play({}, nothing, nothing, clock.getElapsedTime());
            }
        };
        auto loudPassage = [&](const WorldEvents& events) {
            music.play();
            music.pause();
            music.setPlayingOffset(sf::seconds(28.92f));
            music.play();
            stepsFor(300, events);
            music.pause();
            stepsFor(600);
        };
        stepsFor(300);
        stepsFor(600, {WorldEvent::Footfall});
        loudPassage({});
        for (WorldEvent silenced : {WorldEvent::Footfall, WorldEvent::Attack}) {
            sf::SoundBuffer& sound = AssetManager::sounds.at(rowOf(silenced).sound.key);
            const std::vector<sf::Int16> silence(static_cast<std::size_t>(sound.getSampleCount()),
                                                 0);
            ASSERT_TRUE(sound.loadFromSamples(silence.data(), silence.size(),
                                              sound.getChannelCount(), sound.getSampleRate()));
            loudPassage({silenced});
        }
    }
    AssetManager::sounds.clear();

    const std::vector<float> frames = recordedFrames(recording);
    const std::vector<Stretch> heard = stretchesOf(frames, 44100);
    ASSERT_EQ(heard.size(), 4u) << frames.size() << " frames";
    const int footfallMs = 150;
    const float footfall = loudnessAtStart(frames, heard[0], footfallMs);
    const float passage = loudnessAtStart(frames, heard[1], footfallMs);
    const float underFootfall = loudnessAtStart(frames, heard[2], footfallMs);
    const float underAttack = loudnessAtStart(frames, heard[3], footfallMs);
    std::printf("recorded over %d ms: footfall %.1f dBFS rms, the loud passage %.1f, the passage "
                "under a footfall %.1f, under an attack %.1f\n",
                footfallMs, footfall, passage, underFootfall, underAttack);
    EXPECT_GT(footfall, passage);
    EXPECT_LE(std::abs(underFootfall - passage), 1.f);
    EXPECT_LE(std::abs(underAttack - passage), 1.f);
}

namespace {
// What was recorded, both channels mixed to one, from -1 to 1.
std::vector<float> recordedSignal(const std::filesystem::path& file, unsigned& rate) {
    const Recording in = recorded(file);
    rate = in.rate;
    std::vector<float> signal(in.samples.size() / in.channels, 0.f);
    for (std::size_t i = 0; i < signal.size() * in.channels; ++i)
        signal[i / in.channels] += in.samples[i] / 32768.f / static_cast<float>(in.channels);
    return signal;
}

// The signal between `low` and `high` Hz, by two high-pass and two low-pass sections (RBJ's
// biquads, Butterworth Q).
std::vector<float> inBand(const std::vector<float>& signal, unsigned rate, float low, float high) {
    std::vector<float> out = signal;
    auto section = [&](float cutoff, bool highPass) {
        const double w = 2.0 * 3.14159265358979 * cutoff / rate,
                     alpha = std::sin(w) / std::sqrt(2.0);
        const double c = std::cos(w), a0 = 1.0 + alpha;
        const double b0 = (highPass ? (1.0 + c) : (1.0 - c)) / 2.0 / a0,
                     b1 = (highPass ? -(1.0 + c) : (1.0 - c)) / a0, b2 = b0, a1 = -2.0 * c / a0,
                     a2 = (1.0 - alpha) / a0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float& v : out) {
            const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = v, y2 = y1, y1 = y;
            v = static_cast<float>(y);
        }
    };
    for (int i = 0; i < 2; ++i) {
        section(low, true);
        section(high, false);
    }
    return out;
}
// Where the hum must carry its weight, where laptop speakers still give sound; and what those
// speakers give at all.
constexpr float humBandLow = 150.f, humBandHigh = 800.f;
constexpr float laptopLow = 300.f, laptopHigh = 8000.f;

// The mean power of signal[from, to).
double power(const std::vector<float>& signal, std::size_t from, std::size_t to) {
    double sum = 0.0;
    to = std::min(to, signal.size());
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(signal[i]) * signal[i];
    return to > from ? sum / static_cast<double>(to - from) : 0.0;
}
double decibels(double power) {
    return 10.0 * std::log10(std::max(power, 1e-12));
}
} // namespace

namespace {
// The music track, one channel, from -1 to 1, read without OpenAL, which would open its device
// before a recording is set up.
std::vector<float> musicTrack(unsigned& rate) {
    sf::InputSoundFile track;
    if (!track.openFromFile((projectRoot() / resources::musicTrack).string()) ||
        track.getChannelCount() != 1)
        return {};
    rate = track.getSampleRate();
    std::vector<sf::Int16> samples(static_cast<std::size_t>(track.getSampleCount()));
    samples.resize(static_cast<std::size_t>(track.read(samples.data(), samples.size())));
    std::vector<float> signal(samples.begin(), samples.end());
    for (float& v : signal)
        v /= 32768.f;
    return signal;
}

// Where the music is loudest in the band, over `seconds`.
sf::Time loudestPassage(float low, float high, float seconds) {
    unsigned rate = 0;
    const std::vector<float> track = musicTrack(rate);
    const std::vector<float> band = inBand(track, rate, low, high);
    const auto window = static_cast<std::size_t>(rate * seconds);
    std::size_t loudestAt = 0;
    double loudest = 0.0;
    for (std::size_t at = 0; at + window < band.size(); at += rate / 20)
        if (const double p = power(band, at, at + window); p > loudest)
            loudest = p, loudestAt = at;
    return sf::seconds(static_cast<float>(loudestAt) / static_cast<float>(rate));
}

// The bag's middle at (400, 400), the wisp's `apart` px to its right (touching it within 60
// px), at world x `x`.
WorldState wispAt(float apart, int x) {
    WorldState state;
    state.bagBounds = sf::FloatRect(370.f, 370.f, 60.f, 60.f);
    state.monster.setTextureRect(sf::IntRect(0, 0, 60, 60));
    state.monster.setPosition(370.f + apart, 370.f);
    state.monsterX = x;
    state.monsterHealth = 5;
    return state;
}
} // namespace

// A run through the siege, played by the cues in real time and recorded through OpenAL Soft's wave
// backend, the music at its loudest passages throughout (found in its file). First the hum over
// the music's loudest passage in the hum's band (150 to 800 Hz): the music alone, then the wisp
// homing in at 500 px, at 250 px and at the bag. It warns from the edge of the wisp's reach (3 to
// 9 dB under the music), is the music's match at half the reach (within 3 dB), and makes way at
// the bag (6 dB or more under it). Then the wisp at the bag, the hum at its bed, and each event
// heard in play over the music's loudest passage in the laptop band (300 Hz to 8 kHz): three
// punches, the bag emptying, five hits (the last killing the wisp), a jump, a landing and the
// finish. Each stands out over the 500 ms before it by 6 dB or more in that band, and nothing
// peaks over -1 dBFS. When each sound started is what the cues did, on their clock, set against
// the recording at the first sound after a silence: on a busy machine the steps come late, and
// the measures follow them.
TEST(SoundCuesRecorded, TheHumWarnsThenMakesWayAndEveryEventStandsOutOverTheLoudestMusic) {
    const sf::Time humPassage = loudestPassage(humBandLow, humBandHigh, 0.6f);
    const sf::Time laptopPassage = loudestPassage(laptopLow, laptopHigh, 1.1f);
    TempDir dir;
    const std::filesystem::path recording = recordInto(dir);
    const float distances[] = {500.f, 250.f, 0.f};
    struct Heard {
        const char* what;
        WorldEvents events;
        sf::Time at; // on the cues' clock
    };
    std::vector<Heard> script{{"punch", {WorldEvent::Punch}, {}},
                              {"punch", {WorldEvent::Punch}, {}},
                              {"punch", {WorldEvent::Punch}, {}},
                              {"bag empty", {WorldEvent::BagEmpty}, {}},
                              {"hit", {WorldEvent::Hit}, {}},
                              {"hit", {WorldEvent::Hit}, {}},
                              {"hit", {WorldEvent::Hit}, {}},
                              {"hit", {WorldEvent::Hit}, {}},
                              {"the wisp's death", {WorldEvent::Hit, WorldEvent::Death}, {}},
                              {"jump", {WorldEvent::Jump}, {}},
                              {"landing", {WorldEvent::Landing}, {}},
                              {"finish", {WorldEvent::FinishReached}, {}}};
    sf::Time sieged; // the first step of the siege, on the cues' clock
    {
        AssetManager::addSounds(projectRoot() / "res/audio/sounds");
        sf::Music music;
        ASSERT_TRUE(music.openFromFile((projectRoot() / resources::musicTrack).string()));
        SoundCues cues(music, openAudioDevice());
        ASSERT_TRUE(audioDeviceOpen());
        const sf::Clock clock;
        int x = 1000;
        // One step: the wisp homing in (moving) at `apart`, or not.
        auto step = [&](std::optional<float> apart, const WorldEvents& events = {}) {
            const float at = apart.value_or(0.f);
            const int from = x;
            x += apart ? 2 : 0;
            cues.play(events, wispAt(at, from), wispAt(at, x), clock.getElapsedTime());
        };
        auto stepsFor = [&](int milliseconds, std::optional<float> apart) {
            for (const sf::Clock part; part.getElapsedTime().asMilliseconds() < milliseconds;) {
                step(apart);
                std::this_thread::sleep_for(std::chrono::milliseconds(12));
            }
        };
        auto musicFrom = [&](sf::Time offset) {
            music.play();
            music.pause();
            music.setPlayingOffset(offset);
            music.play();
        };
        stepsFor(300, std::nullopt);
        for (std::optional<float> apart :
             {std::optional<float>(), std::optional<float>(500.f), std::optional<float>(250.f),
              std::optional<float>(0.f)}) {
            musicFrom(humPassage);
            stepsFor(700, apart);
            music.pause();
            stepsFor(500, std::nullopt); // the hum fades out, unheard under nothing
        }
        sieged = clock.getElapsedTime();
        for (Heard& heard : script) {
            musicFrom(laptopPassage);
            stepsFor(600, 0.f);
            heard.at = clock.getElapsedTime();
            std::vector<int> started;
            for (const EventRow& row : eventTable)
                started.push_back(cues.timesPlayed(row.event));
            step(0.f, heard.events);
            for (const EventRow& row : eventTable) {
                if (heard.events.has(row.event)) {
                    EXPECT_EQ(cues.timesPlayed(row.event),
                              started[static_cast<std::size_t>(row.event)] + 1)
                        << row.name << " was not started";
                }
            }
            stepsFor(500, 0.f);
        }
        music.pause();
        stepsFor(300, std::nullopt);
    }
    AssetManager::sounds.clear();

    unsigned rate = 0;
    const std::vector<float> frames = recordedFrames(recording);
    const std::vector<Stretch> heard = stretchesOf(frames, 44100);
    const std::vector<float> signal = recordedSignal(recording, rate);
    ASSERT_EQ(rate, 44100u);
    ASSERT_EQ(heard.size(), 5u) << frames.size() << " frames";

    // The hum: each passage's middle, clear of the hum's swell at its start.
    const std::vector<float> humBand = inBand(signal, rate, humBandLow, humBandHigh);
    auto bandPower = [&](const Stretch& s) {
        return power(humBand, s.first + rate / 4, s.first + rate * 65 / 100);
    };
    const double musicAlone = decibels(bandPower(heard[0]));
    double hum[3];
    for (int i = 0; i < 3; ++i) // powers of unrelated sounds add
        hum[i] = decibels(bandPower(heard[1 + i]) - bandPower(heard[0])) - musicAlone;
    std::printf("in %g to %g Hz over the music's loudest passage (%.2f s in, %.1f dB): the hum "
                "%+.1f dB of the music at %g px, %+.1f at %g, %+.1f at the bag\n",
                humBandLow, humBandHigh, humPassage.asSeconds(), musicAlone, hum[0], distances[0],
                hum[1], distances[1], hum[2]);
    EXPECT_GE(hum[0], -9.0);
    EXPECT_LE(hum[0], -3.0);
    EXPECT_LE(std::abs(hum[1]), 3.0);
    EXPECT_LE(hum[2], -6.0);

    // The siege: each event's place in the recording from when the cues started it.
    const std::vector<float> laptop = inBand(signal, rate, laptopLow, laptopHigh);
    auto frameOf = [&](sf::Time at) {
        return heard[4].first + static_cast<std::size_t>((at - sieged).asSeconds() * rate);
    };
    const std::size_t ms = rate / 1000;
    std::map<std::string, double> worst;
    for (const Heard& h : script) {
        // A sound comes out at the mixer's next turn, some tens of ms after it was started: its
        // loudest 100 ms from just before then to 350 ms on, over the 500 ms before it.
        const std::size_t at = frameOf(h.at);
        const double bed = power(laptop, at - 600 * ms, at - 100 * ms);
        double loudest = 0.0;
        for (std::size_t from = at - 50 * ms; from < at + 350 * ms; from += 5 * ms)
            loudest = std::max(loudest, power(laptop, from, from + 100 * ms));
        const double lift = decibels(loudest) - decibels(bed);
        worst.emplace(h.what, lift);
        worst[h.what] = std::min(worst[h.what], lift);
    }
    std::printf("over the music's loudest passage in %g Hz to %g kHz (%.2f s in), the hum at its "
                "bed, each event's lift, the worst of its kind:",
                laptopLow, laptopHigh / 1000.f, laptopPassage.asSeconds());
    for (const auto& [what, lift] : worst)
        std::printf(" %s %+.1f dB,", what.c_str(), lift);
    const float peak = *std::max_element(frames.begin(), frames.end());
    std::printf(" peak %.1f dBFS\n", dbfs(peak));
    for (const auto& [what, lift] : worst)
        EXPECT_GE(lift, 6.0) << what;
    EXPECT_LE(dbfs(peak), -1.f);
}
