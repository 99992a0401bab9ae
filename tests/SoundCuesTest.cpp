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
#include <optional>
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

const WorldEvents everything{WorldEvent::Footfall,      WorldEvent::Jump,    WorldEvent::Punch,
                             WorldEvent::Blow,          WorldEvent::Death,   WorldEvent::BagEmpty,
                             WorldEvent::FinishReached, WorldEvent::Landing, WorldEvent::Swing};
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
    EXPECT_EQ(cues.timesPlayed(WorldEvent::Footfall), 2);
    EXPECT_EQ(cues.timesPlayed(WorldEvent::Blow), 2);
    for (WorldEvent silent :
         {WorldEvent::Jump, WorldEvent::Punch, WorldEvent::Death, WorldEvent::BagEmpty,
          WorldEvent::FinishReached, WorldEvent::Landing, WorldEvent::Swing})
        EXPECT_EQ(cues.timesPlayed(silent), 0) << static_cast<int>(silent);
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
    cues.play({WorldEvent::Blow}, nothing, nothing, at(0.f));
    EXPECT_EQ(cues.voicesPlaying(), 2u); // the blow did not cut the footfall short
    // Each tone sounds a quarter of a second in real time, while the game clock is told what
    // it reads: every voice is soon busy.
    for (int i = 1; i <= 10; ++i)
        cues.play({WorldEvent::Footfall}, nothing, nothing, at(0.25f * i));
    EXPECT_EQ(cues.voicesPlaying(), voiceCount);
    EXPECT_EQ(cues.timesPlayed(WorldEvent::Footfall), 11);
    EXPECT_EQ(cues.soundsCutShort(), 0);

    cues.play({WorldEvent::Blow}, nothing, nothing, at(3.f)); // a footfall gives way to it
    EXPECT_EQ(cues.timesPlayed(WorldEvent::Blow), 2);
    EXPECT_EQ(cues.soundsCutShort(), 1);
    for (std::size_t i = 0; i < voiceCount; ++i)
        cues.play({WorldEvent::Punch}, nothing, nothing, at(4.f + i));
    EXPECT_EQ(cues.timesPlayed(WorldEvent::Punch), static_cast<int>(voiceCount));
    EXPECT_EQ(cues.soundsCutShort(), 1 + static_cast<int>(voiceCount));
    // Only punches sound now: none of them gives way, not even to another punch.
    cues.play({WorldEvent::Punch, WorldEvent::Blow, WorldEvent::Footfall}, nothing, nothing,
              at(20.f));
    EXPECT_EQ(cues.timesPlayed(WorldEvent::Punch), static_cast<int>(voiceCount));
    EXPECT_EQ(cues.timesPlayed(WorldEvent::Blow), 2);
    EXPECT_EQ(cues.soundsCutShort(), 1 + static_cast<int>(voiceCount));
    EXPECT_EQ(cues.voicesPlaying(), voiceCount);
}

TEST(SoundCues, TheSameSoundIsNotStackedOnItselfAndFootfallsComeAtMostOnceAWobble) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    writeTone(dir / "whoosh.wav");
    fillSomeSounds(dir);
    sf::Music music;
    SoundCues cues(music, openAudioDevice());
    const struct {
        float at;
        int blows, footfalls; // started so far
    } steps[] = {
        {10.f, 1, 1},   {10.012f, 1, 1}, {10.079f, 1, 1}, // a flurry of blows, a tapped key
        {10.08f, 2, 1}, {10.2f, 3, 1},   {10.239f, 3, 1},
        {10.24f, 3, 2}, {10.3f, 4, 2},   {10.48f, 5, 3}, // a steady walk: every wobble heard
    };
    for (const auto& c : steps) {
        SCOPED_TRACE(c.at);
        cues.play({WorldEvent::Blow, WorldEvent::Footfall, WorldEvent::Swing}, nothing, nothing,
                  at(c.at));
        EXPECT_EQ(cues.timesPlayed(WorldEvent::Blow), c.blows);
        EXPECT_EQ(cues.timesPlayed(WorldEvent::Footfall), c.footfalls);
        EXPECT_EQ(cues.timesPlayed(WorldEvent::Swing), c.footfalls); // a whoosh's length apart
    }
}

TEST(SoundCues, FootfallsPunchesAndBlowsVaryInPitchByAFewPerCentTheSameForTheSameSeed) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    writeTone(dir / "punch.wav");
    writeTone(dir / "jump.wav");
    fillSomeSounds(dir);
    sf::Music music;
    SoundCues cues(music, openAudioDevice(), 7), again(music, openAudioDevice(), 7),
        other(music, openAudioDevice(), 8);
    for (WorldEvent event : {WorldEvent::Footfall, WorldEvent::Punch, WorldEvent::Blow}) {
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

TEST(SoundCues, TheMusicDipsBrieflyUnderAnEffectAndComesBack) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    fillSomeSounds(dir);
    sf::Music music;
    SoundCues cues(music, openAudioDevice());
    EXPECT_NEAR(music.getVolume(), musicVolume, 0.01f);
    cues.play({}, nothing, nothing, at(1.f));
    EXPECT_NEAR(music.getVolume(), musicVolume, 0.01f); // nothing to make room for
    float lowest = musicVolume;
    float t = 2.f;
    cues.play({WorldEvent::Footfall}, nothing, nothing, at(t));
    EXPECT_NEAR(music.getVolume(), duckedMusicVolume, 0.01f); // at once
    for (int i = 0; i < 6; ++i) {
        cues.play({}, nothing, nothing, at(t += 0.012f));
        lowest = std::min(lowest, music.getVolume());
    }
    EXPECT_NEAR(lowest, duckedMusicVolume, 0.01f);
    for (int i = 0; i < 30; ++i)
        cues.play({}, nothing, nothing, at(t += 0.012f));
    EXPECT_NEAR(music.getVolume(), musicVolume, 0.01f); // back within half a second
}

TEST(SoundCues, TheHumSwellsAndRisesAsTheWispHomesInAndStopsWhenItDies) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    writeTone(dir / "hum.wav");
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
    const float far = homeIn(400.f, 20), near = homeIn(50.f, 20);
    EXPECT_GT(far, 0.f);
    EXPECT_GT(near, 2.f * far);
    EXPECT_LE(near, loudestHumVolume);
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
    cues.play({WorldEvent::Blow, WorldEvent::Footfall}, wisp, moved, at(1.f));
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
    EXPECT_EQ(cues.voicesPlaying(), 1u); // the blow goes on, the ended footfall does not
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
// alone, the flurry of the wisp's death (a punch, five blows a step apart, the vanishing and a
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
        for (WorldEvent alone : {WorldEvent::Punch, WorldEvent::Blow, WorldEvent::Footfall}) {
            stepFor(12, {alone});
            quietFor(700);
        }
        flurryAt = clock.getElapsedTime();
        stepFor(12, {WorldEvent::Punch, WorldEvent::Blow, WorldEvent::Footfall});
        for (int i = 0; i < 3; ++i)
            stepFor(12, {WorldEvent::Blow});
        stepFor(12, {WorldEvent::Blow, WorldEvent::Death});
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
// footfall alone, the passage alone, and the passage as it plays under a footfall (the step's
// own sound made silent, to hear only the music it dips). Over the time of a footfall, the
// footfall is louder than the music it plays over.
TEST(SoundCuesRecorded, AFootfallIsLouderThanTheMusicsLoudestPassageUnderIt) {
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
        sf::SoundBuffer& step = AssetManager::sounds.at("step");
        const std::vector<sf::Int16> silence(static_cast<std::size_t>(step.getSampleCount()), 0);
        ASSERT_TRUE(step.loadFromSamples(silence.data(), silence.size(), step.getChannelCount(),
                                         step.getSampleRate()));
        loudPassage({WorldEvent::Footfall});
    }
    AssetManager::sounds.clear();

    const std::vector<float> frames = recordedFrames(recording);
    const std::vector<Stretch> heard = stretchesOf(frames, 44100);
    ASSERT_EQ(heard.size(), 3u) << frames.size() << " frames";
    const int footfallMs = 150;
    const float footfall = loudnessAtStart(frames, heard[0], footfallMs);
    const float passage = loudnessAtStart(frames, heard[1], footfallMs);
    const float under = loudnessAtStart(frames, heard[2], footfallMs);
    std::printf("recorded over %d ms: footfall %.1f dBFS rms, the loud passage %.1f, the passage "
                "under a footfall %.1f\n",
                footfallMs, footfall, passage, under);
    EXPECT_LT(under, passage - 1.f);
    EXPECT_GT(footfall, under);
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

// The band the hum must carry its weight in, where laptop speakers still give sound: 150 to
// 800 Hz, by two high-pass and two low-pass sections (RBJ's biquads, Butterworth Q).
constexpr float humBandLow = 150.f, humBandHigh = 800.f;
std::vector<float> inHumBand(const std::vector<float>& signal, unsigned rate) {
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
        section(humBandLow, true);
        section(humBandHigh, false);
    }
    return out;
}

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

// The wisp's hum, as the game plays it with the wisp 500, 250 and 0 px from the bag, recorded over
// the music's loudest passage in the hum's band: it is heard from the edge of the wisp's reach,
// no more than 6 dB under that music in the band, and it rises all the way to the bag.
TEST(SoundCuesRecorded, TheHumIsHeardOverTheMusicFromTheEdgeOfItsReachAndRisesToTheBag) {
    // The music's loudest 600 ms in the band, found in its file (read without OpenAL, which would
    // open its device before the recording is set up).
    sf::InputSoundFile track;
    ASSERT_TRUE(track.openFromFile((projectRoot() / resources::musicTrack).string()));
    ASSERT_EQ(track.getChannelCount(), 1u);
    std::vector<sf::Int16> trackSamples(static_cast<std::size_t>(track.getSampleCount()));
    trackSamples.resize(
        static_cast<std::size_t>(track.read(trackSamples.data(), trackSamples.size())));
    std::vector<float> trackSignal(trackSamples.begin(), trackSamples.end());
    for (float& v : trackSignal)
        v /= 32768.f;
    trackSignal = inHumBand(trackSignal, track.getSampleRate());
    const std::size_t window = track.getSampleRate() * 6 / 10, stride = track.getSampleRate() / 10;
    std::size_t loudestAt = 0;
    for (std::size_t at = 0; at + window < trackSignal.size(); at += stride)
        if (power(trackSignal, at, at + window) > power(trackSignal, loudestAt, loudestAt + window))
            loudestAt = at;
    const sf::Time passage = sf::seconds(static_cast<float>(loudestAt) / track.getSampleRate());

    TempDir dir;
    const std::filesystem::path recording = recordInto(dir);
    const float distances[] = {500.f, 250.f, 0.f};
    {
        AssetManager::addSounds(projectRoot() / "res/audio/sounds");
        sf::Music music;
        ASSERT_TRUE(music.openFromFile((projectRoot() / resources::musicTrack).string()));
        SoundCues cues(music, openAudioDevice());
        ASSERT_TRUE(audioDeviceOpen());
        const sf::Clock clock;
        // The bag's middle at (400, 400), the wisp's `apart` px to its right.
        auto wisp = [](float apart, int x) {
            WorldState state;
            state.bagBounds = sf::FloatRect(370.f, 370.f, 60.f, 60.f);
            state.monster.setTextureRect(sf::IntRect(0, 0, 60, 60));
            state.monster.setPosition(370.f + apart, 370.f);
            state.monsterX = x;
            state.monsterHealth = 5;
            return state;
        };
        int x = 1000;
        // Steps of 12 ms for `milliseconds`, the wisp homing in (moving) at `apart` or not.
        auto stepsFor = [&](int milliseconds, std::optional<float> apart) {
            for (const sf::Clock part; part.getElapsedTime().asMilliseconds() < milliseconds;) {
                const float at = apart.value_or(0.f);
                const int from = x;
                x += apart ? 2 : 0;
                cues.play({}, wisp(at, from), wisp(at, x), clock.getElapsedTime());
                std::this_thread::sleep_for(std::chrono::milliseconds(12));
            }
        };
        auto overThePassage = [&](std::optional<float> apart) {
            music.play();
            music.pause();
            music.setPlayingOffset(passage);
            music.play();
            stepsFor(700, apart);
            music.pause();
            stepsFor(500, std::nullopt); // the hum fades out, unheard under nothing
        };
        stepsFor(300, std::nullopt);
        overThePassage(std::nullopt);
        for (float apart : distances)
            overThePassage(apart);
    }
    AssetManager::sounds.clear();

    unsigned rate = 0;
    const std::vector<float> frames = recordedFrames(recording);
    const std::vector<Stretch> heard = stretchesOf(frames, 44100);
    const std::vector<float> signal = recordedSignal(recording, rate);
    const std::vector<float> band = inHumBand(signal, rate);
    ASSERT_EQ(rate, 44100u);
    ASSERT_EQ(heard.size(), 4u) << frames.size() << " frames";
    // Each passage's middle, clear of the hum's swell at its start.
    auto bandPower = [&](const Stretch& s) {
        return power(band, s.first + rate / 4, s.first + rate * 65 / 100);
    };
    const double musicAlone = bandPower(heard[0]);
    double hum[3];
    for (int i = 0; i < 3; ++i)
        hum[i] = bandPower(heard[1 + i]) - musicAlone; // powers of unrelated sounds add
    std::printf("in %g to %g Hz over the music's loudest passage (%.2f s in, %.1f dB): the hum "
                "%.1f dB at 500 px, %.1f at 250, %.1f at the bag\n",
                humBandLow, humBandHigh, passage.asSeconds(), decibels(musicAlone),
                decibels(hum[0]), decibels(hum[1]), decibels(hum[2]));
    EXPECT_GE(decibels(hum[0]), decibels(musicAlone) - 6.0);
    EXPECT_GT(decibels(hum[1]), decibels(hum[0]) + 1.0);
    EXPECT_GT(decibels(hum[2]), decibels(hum[1]) + 1.0);
}
