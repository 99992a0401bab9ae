#include "Audio.hpp"
#include "AssetManager.hpp"
#include "Game.hpp"
#include "TestSupport.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/Err.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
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

TEST(AudioDevice, WithoutADeviceOnlySfmlsReportsOfFailedOpenAlCallsAreDropped) {
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
    // Outlives what openAudioDevice leaves on SFML's error stream, which passes lines on to it.
    static std::ostringstream seen;
    std::streambuf* const stderrBuffer = sf::err().rdbuf(seen.rdbuf());
    EXPECT_FALSE(openAudioDevice());
    EXPECT_EQ(seen.str(), ""); // SFML's "Failed to open the audio device" among them
    {
        sf::Music music; // an OpenAL source made and deleted: four reports without a device
        sf::SoundBuffer sound;
        sf::err() << "Failed to load image \"monster.png\". Reason: corrupt" << std::endl;
        sf::err() << "Setting vertical sync not supported" << std::endl;
    }
    EXPECT_EQ(seen.str(), "Failed to load image \"monster.png\". Reason: corrupt\n"
                          "Setting vertical sync not supported\n");
    EXPECT_FALSE(openAudioDevice()); // asked once for the run
    sf::err().rdbuf(stderrBuffer);
}

namespace {
std::string le32(std::uint32_t v) {
    return {char(v & 255), char(v >> 8 & 255), char(v >> 16 & 255), char(v >> 24 & 255)};
}
std::string chunk(const std::string& id, const std::string& body) {
    return id + le32(static_cast<std::uint32_t>(body.size())) + body;
}
std::string riff(const std::string& chunks) {
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}
// 16-bit mono 8 kHz PCM.
const std::string format =
    std::string("\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00", 16);
const std::string samples(32, '\x10');
} // namespace

TEST(SoundFileSafe, OnlyAWavWhoseDataComesBeforeItsFormatIsRefused) {
    const struct {
        const char* what;
        std::string bytes;
        bool safe;
    } cases[] = {
        {"a plain WAV", riff(chunk("fmt ", format) + chunk("data", samples)), true},
        {"a chunk of its own first",
         riff(chunk("LIST", "abcd") + chunk("fmt ", format) + chunk("data", samples)), true},
        {"no format chunk", riff(chunk("data", samples)), false},
        {"a misnamed format chunk", riff(chunk("fmj ", format) + chunk("data", samples)), false},
        {"data before the format", riff(chunk("data", samples) + chunk("fmt ", format)), false},
        {"a chunk running past the end", riff(chunk("fmt ", format)) + "LIST" + le32(0xFFFFFFF0u),
         true},
        {"only the RIFF header", riff(""), true},
        {"not a WAV", "\x89PNG\r\n\x1a\n and so on", true},
        {"nothing", "", true},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(soundDataSafe(c.bytes.data(), c.bytes.size()), c.safe);
        writeText(dir / "sound.wav", c.bytes);
        EXPECT_EQ(soundFileSafe((dir / "sound.wav").string()), c.safe);
    }
    EXPECT_TRUE(soundFileSafe((dir / "missing.wav").string()));
}

TEST(SoundFileSafe, TheCatalogueLeavesAWavWithoutFormatEmptyInsteadOfDyingOnIt) {
    TempDir dir;
    writeText(dir / "punch.wav", riff(chunk("fmj ", format) + chunk("data", samples)));
    writeText(dir / "jump.wav", riff(chunk("fmt ", format) + chunk("data", samples)));
    AssetManager::addSounds(dir.path()); // SFML alone would stop the process with SIGFPE
    EXPECT_EQ(AssetManager::getSounds("punch").getSampleCount(), 0u);
    EXPECT_EQ(AssetManager::getSounds("jump").getSampleCount(), 16u);
}
