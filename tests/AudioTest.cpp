#include "Audio.hpp"
#include "Game.hpp"
#include "TestSupport.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// Each test runs in a process of its own, so the backend set here is the one SFML opens.

TEST(AudioDevice, TheNullBackendIsADevice) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    sf::Music music;
    EXPECT_TRUE(audioDeviceOpen());
}

TEST(AudioDevice, NoUsableBackendMeansNoDeviceAndASilentGame) {
    // Like a machine with no sound card: OpenAL Soft has no backend it can open.
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
    TempDir dir;
    makeResourceFolder(dir.path());
    std::filesystem::create_directories(dir / "res/audio/music");
    {
        // A second of a low hum, which would play if there were a device.
        sf::OutputSoundFile track;
        ASSERT_TRUE(track.openFromFile((dir / "res/audio/music/level1.wav").string(), 8000, 1));
        std::vector<sf::Int16> hum(8000);
        for (std::size_t i = 0; i < hum.size(); ++i)
            hum[i] = (i / 40) % 2 ? 3000 : -3000;
        track.write(hum.data(), hum.size());
    }
    WorkingDirectory inside(dir.path());
    Game game;
    EXPECT_FALSE(audioDeviceOpen());
    EXPECT_EQ(game.musicStatus(), sf::SoundSource::Stopped);
}
