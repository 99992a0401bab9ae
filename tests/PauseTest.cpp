#include "Pause.hpp"
#include "AssetManager.hpp"
#include "AudioDevice.hpp"
#include "TestSupport.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

// Each test runs in a process of its own, so the backend set here is the one SFML opens.

namespace {
// A tone of that many seconds, long enough to be still playing when the test looks.
void writeTone(const std::filesystem::path& file, float seconds) {
    sf::OutputSoundFile out;
    ASSERT_TRUE(out.openFromFile(file.string(), 8000, 1));
    std::vector<sf::Int16> tone(static_cast<std::size_t>(8000 * seconds));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = (i / 20) % 2 ? 2000 : -2000;
    out.write(tone.data(), tone.size());
}

void wait(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
} // namespace

TEST(Pause, TheMusicAndEverySoundWaitWhereTheyAreAndGoOnFromThere) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    writeTone(dir / "step.wav", 2.f);
    writeTone(dir / "hit.wav", 2.f);
    writeTone(dir / "track.wav", 10.f);
    AssetManager::addSounds(dir.path());
    sf::Music music;
    ASSERT_TRUE(music.openFromFile((dir / "track.wav").string()));
    SoundCues cues(music, openAudioDevice());
    Pause pause(music, cues);
    music.play();
    // Two sounds of their own: the same one started again at once would not be stacked.
    cues.play({WorldEvent::Footfall});
    cues.play({WorldEvent::Hit});
    wait(200);
    ASSERT_EQ(cues.voicesPlaying(), 2u);

    pause.pause(sf::seconds(1.f));
    EXPECT_TRUE(pause.paused());
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Paused);
    EXPECT_EQ(cues.voicesPlaying(), 0u);
    const sf::Time pausedAt = music.getPlayingOffset();
    wait(300);
    EXPECT_EQ(music.getPlayingOffset(), pausedAt);

    pause.resume(sf::seconds(5.f));
    EXPECT_FALSE(pause.paused());
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Playing);
    EXPECT_EQ(cues.voicesPlaying(), 2u);
    EXPECT_LT(music.getPlayingOffset() - pausedAt, sf::milliseconds(150)); // not from the start
    EXPECT_GE(music.getPlayingOffset(), pausedAt);
    EXPECT_EQ(pause.played(sf::seconds(6.f)), sf::seconds(2.f));
}

// P, then the focus lost while paused: the second pause must not take the paused music for
// music that was not playing, nor start the stopped span again.
TEST(Pause, ASecondPauseWhilePausedKeepsWhatTheFirstHeld) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    writeTone(dir / "step.wav", 2.f);
    writeTone(dir / "track.wav", 10.f);
    AssetManager::addSounds(dir.path());
    sf::Music music;
    ASSERT_TRUE(music.openFromFile((dir / "track.wav").string()));
    SoundCues cues(music, openAudioDevice());
    Pause pause(music, cues);
    music.play();
    cues.play({WorldEvent::Footfall});
    wait(100);
    ASSERT_EQ(music.getStatus(), sf::SoundSource::Playing);
    ASSERT_EQ(cues.voicesPlaying(), 1u);

    pause.pause(sf::seconds(1.f));
    pause.pause(sf::seconds(3.f));
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Paused);
    pause.resume(sf::seconds(5.f));
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Playing);
    EXPECT_EQ(cues.voicesPlaying(), 1u);
    EXPECT_EQ(pause.played(sf::seconds(6.f)), sf::seconds(2.f));
}

TEST(Pause, MusicThatNeverPlayedIsNotStartedByGoingOn) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    sf::Music music; // no track: as when the game found none
    SoundCues cues(music, openAudioDevice());
    Pause pause(music, cues);
    pause.toggle(sf::Time::Zero);
    EXPECT_TRUE(pause.paused());
    pause.toggle(sf::seconds(1.f));
    EXPECT_FALSE(pause.paused());
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Stopped);
}
