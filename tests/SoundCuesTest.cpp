#include "SoundCues.hpp"
#include "AssetManager.hpp"
#include "AudioDevice.hpp"
#include "TestSupport.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// Each test runs in a process of its own, so the backend set here is the one SFML opens.

namespace {
// A quarter of a second of a tone, long enough to be still playing when the test looks.
void writeTone(const std::filesystem::path& file) {
    sf::OutputSoundFile out;
    ASSERT_TRUE(out.openFromFile(file.string(), 8000, 1));
    std::vector<sf::Int16> tone(2000);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = (i / 20) % 2 ? 2000 : -2000;
    out.write(tone.data(), tone.size());
}

const WorldEvents everything{WorldEvent::Footfall,     WorldEvent::Jump,  WorldEvent::Punch,
                             WorldEvent::Blow,         WorldEvent::Death, WorldEvent::BagEmpty,
                             WorldEvent::FinishReached};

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
    EXPECT_NO_THROW(cues.play(everything));
    EXPECT_NO_THROW(cues.play(everything));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(cues.timesPlayed(WorldEvent::Footfall), 2);
    EXPECT_EQ(cues.timesPlayed(WorldEvent::Blow), 2);
    for (WorldEvent silent : {WorldEvent::Jump, WorldEvent::Punch, WorldEvent::Death,
                              WorldEvent::BagEmpty, WorldEvent::FinishReached})
        EXPECT_EQ(cues.timesPlayed(silent), 0) << static_cast<int>(silent);
    EXPECT_EQ(cues.voicesPlaying(), 4u); // all four sounds are still sounding
}

TEST(SoundCues, SoundsOverlapAndTheOldestGivesWayWhenAllVoicesAreBusy) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    fillSomeSounds(dir);
    sf::Music music;
    SoundCues cues(music, openAudioDevice());
    EXPECT_LT(music.getVolume(), 100.f); // under the effects
    cues.play({WorldEvent::Footfall});
    cues.play({WorldEvent::Blow});
    EXPECT_EQ(cues.voicesPlaying(), 2u); // the blow did not cut the footfall short
    for (int i = 0; i < 5; ++i)
        cues.play({WorldEvent::Footfall});
    EXPECT_EQ(cues.voicesPlaying(), voiceCount);
    EXPECT_EQ(cues.timesPlayed(WorldEvent::Footfall), 6);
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
