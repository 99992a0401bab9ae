/*
 * Tests what the game does with and without an audio device, and the two checks that sound data
 * goes through. The device tests choose OpenAL Soft's backend through an environment variable,
 * which has to be set before SFML touches audio. The other tests assemble small WAV files chunk by
 * chunk, pass the bytes to the in-memory check and the same bytes as a file to the file check. Two
 * of the tests go on to AssetManager or Game to see whether such a file is loaded or played.
 */
#include "AssetManager.hpp"
#include "AudioDevice.hpp"
#include "Game.hpp"
#include "SoundCheck.hpp"
#include "TestSupport.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/Err.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

// Each test runs in a process of its own, so the backend set here is the one SFML opens.

TEST(AudioDevice, TheNullBackendIsADevice) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    // SFML opens the device for its first audio object and keeps it while one lives, so this stays
    // alive across the check.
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
        // The enclosing block closes the track before Game is made, so the file is complete when
        // it is read.
        ASSERT_TRUE(track.openFromFile((dir / "res/audio/music/level1.wav").string(), 8000, 1));
        std::vector<sf::Int16> hum(8000);
        // The sign flips every 40 samples, a period of 80, which at 8000 Hz is a 100 Hz square
        // wave.
        for (std::size_t i = 0; i < hum.size(); ++i)
            hum[i] = (i / 40) % 2 ? 3000 : -3000;
        track.write(hum.data(), hum.size());
    }
    // Entered before Game is made, since Game is given no path to the resource folder.
    WorkingDirectory inside(dir.path());
    Game game;
    EXPECT_FALSE(audioDeviceOpen());
    EXPECT_EQ(game.musicStatus(), sf::SoundSource::Stopped);
}

TEST(AudioDevice, WithoutADeviceOnlySfmlsReportsOfFailedOpenAlCallsAreDropped) {
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
    // Outlives what openAudioDevice leaves on SFML's error stream, which passes lines on to it.
    static std::ostringstream seen;
    // rdbuf returns the previous buffer, which the end of the test puts back because sf::err is
    // shared by the whole process.
    std::streambuf* const stderrBuffer = sf::err().rdbuf(seen.rdbuf());
    EXPECT_FALSE(openAudioDevice());
    EXPECT_EQ(seen.str(), ""); // SFML's "Failed to open the audio device" among them
    {
        sf::Music music; // an OpenAL source made and deleted: four reports without a device
        sf::SoundBuffer sound;
        // Written while the audio objects exist, so that wanted lines arrive among the OpenAL
        // reports and must come through whole and in order.
        sf::err() << "Failed to load image \"monster.png\". Reason: corrupt" << std::endl;
        sf::err() << "Setting vertical sync not supported" << std::endl;
    }
    // Compared only after the block, because deleting the OpenAL source in the destructor is
    // reported as well.
    EXPECT_EQ(seen.str(), "Failed to load image \"monster.png\". Reason: corrupt\n"
                          "Setting vertical sync not supported\n");
    EXPECT_FALSE(openAudioDevice()); // asked once for the run
    sf::err().rdbuf(stderrBuffer);
}

namespace {
// Keeps the low 16 bits only: 131070, the block size for 65535 channels, is written as 65534.
std::string le16(std::uint32_t v) {
    return {char(v & 255), char(v >> 8 & 255)};
}
std::string le32(std::uint32_t v) {
    return {char(v & 255), char(v >> 8 & 255), char(v >> 16 & 255), char(v >> 24 & 255)};
}
// The size counts the body without the 8 header bytes. No padding is added, so bodies should have
// an even length, as RIFF expects; those used here have 4, 16 or 32 bytes.
std::string chunk(const std::string& id, const std::string& body) {
    return id + le32(static_cast<std::uint32_t>(body.size())) + body;
}
// The 4 is the "WAVE" tag, so an empty RIFF declares a size of 4.
std::string riff(const std::string& chunks) {
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}
// 16-bit mono 8 kHz PCM.
const std::string format =
    std::string("\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00", 16);
// 32 bytes are 16 samples of 16 bits, the count that later tests expect to find loaded.
const std::string samples(32, '\x10');

// 16 samples of 16-bit PCM, with this shape in the header.
std::string wavOf(std::uint32_t channels, std::uint32_t rate) {
    // Absurd shapes are allowed in: the arithmetic is unsigned, so the byte rate wraps instead of
    // overflowing.
    const std::uint32_t block = channels * 2;
    return riff(chunk("fmt ", le16(1) + le16(channels) + le32(rate) + le32(rate * block) +
                                  le16(block) + le16(16)) +
                chunk("data", samples));
}

// A tenth of a second of a low hum as SFML itself writes it; the extension picks the format.
std::string encoded(const TempDir& dir, const std::string& name) {
    const std::string file = (dir / name).string();
    {
        sf::OutputSoundFile out;
        // An empty result makes the table's Ogg or FLAC row fail, since that row expects a
        // playable sound.
        if (!out.openFromFile(file, 22050, 1))
            return "";
        std::vector<sf::Int16> hum(2205);
        for (std::size_t i = 0; i < hum.size(); ++i)
            hum[i] = (i / 40) % 2 ? 3000 : -3000;
        out.write(hum.data(), hum.size());
    }
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

TEST(SoundFileSafe, OnlyAWavWhoseDataComesBeforeItsFormatIsRefused) {
    // The one question is whether sample data turns up before a format chunk. A file with no data
    // chunk, or one that is no WAV, therefore passes and is left to the loader.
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
    // A missing file passes here too, whereas soundFilePlayable refuses one.
    EXPECT_TRUE(soundFileSafe((dir / "missing.wav").string()));
}

TEST(SoundFileSafe, TheCatalogueLeavesAWavWithoutFormatEmptyInsteadOfDyingOnIt) {
    TempDir dir;
    // With its id misspelt the chunk counts as unknown, so the data arrives with no format known.
    writeText(dir / "punch.wav", riff(chunk("fmj ", format) + chunk("data", samples)));
    writeText(dir / "jump.wav", riff(chunk("fmt ", format) + chunk("data", samples)));
    AssetManager::addSounds(dir.path()); // SFML alone would stop the process with SIGFPE
    EXPECT_EQ(AssetManager::getSounds("punch").getSampleCount(), 0u);
    EXPECT_EQ(AssetManager::getSounds("jump").getSampleCount(), 16u);
}

TEST(SoundFilePlayable, OnlySoundsOpenALCanPlayAreTaken) {
    // Takes the sample limit out of play; only the rows with 16 and 15 test it, and they show that
    // a sound of exactly the limit is accepted.
    const sf::Uint64 unbounded = std::numeric_limits<sf::Uint64>::max();
    TempDir dir;
    const std::string ogg = encoded(dir, "hum.ogg"), flac = encoded(dir, "hum.flac");
    const struct {
        const char* what;
        std::string bytes;
        sf::Uint64 maxSamples;
        bool playable;
    } cases[] = {
        {"mono at 22,050 Hz", wavOf(1, 22050), unbounded, true},
        {"stereo at 44,100 Hz", wavOf(2, 44100), unbounded, true},
        {"7.1 at 192 kHz", wavOf(8, 192000), unbounded, true},
        {"quad at 8 kHz", wavOf(4, 8000), unbounded, true},
        {"5.1 at 48 kHz", wavOf(6, 48000), unbounded, true},
        {"6.1 at 48 kHz", wavOf(7, 48000), unbounded, true},
        {"just under 8 kHz", wavOf(1, 7999), unbounded, false},
        {"just over 192 kHz", wavOf(1, 192001), unbounded, false},
        {"0 Hz", wavOf(1, 0), unbounded, false},
        {"0x7FFFFFFF Hz", wavOf(1, 0x7FFFFFFFu), unbounded, false},
        {"0x80000001 Hz", wavOf(1, 0x80000001u), unbounded, false},
        {"0xFFFFFFFF Hz", wavOf(1, 0xFFFFFFFFu), unbounded, false},
        {"no channels", wavOf(0, 8000), unbounded, false},
        {"three channels, which OpenAL has no format for", wavOf(3, 8000), unbounded, false},
        {"five channels", wavOf(5, 8000), unbounded, false},
        {"nine channels", wavOf(9, 8000), unbounded, false},
        {"65535 channels at 65535 Hz", wavOf(65535, 65535), unbounded, false},
        {"as many samples as allowed", wavOf(1, 8000), 16, true},
        {"a sample more than allowed", wavOf(1, 8000), 15, false},
        {"no format chunk", riff(chunk("data", samples)), unbounded, false},
        {"Ogg Vorbis", ogg, unbounded, true},
        {"FLAC", flac, unbounded, true},
        // SFML's FLAC reader would search any other file to its end.
        {"not a sound", "this is not a sound", unbounded, false},
        {"a FLAC file behind a tag", "ID3\x04" + std::string(6, '\0') + flac, unbounded, false},
        {"nothing", "", unbounded, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(soundDataPlayable(c.bytes.data(), c.bytes.size(), c.maxSamples), c.playable);
        // Ogg, FLAC and plain text are all stored under a .wav name, so the verdict has to come
        // from the content.
        writeText(dir / "sound.wav", c.bytes);
        EXPECT_EQ(soundFilePlayable((dir / "sound.wav").string(), c.maxSamples), c.playable);
    }
    EXPECT_FALSE(soundFilePlayable((dir / "missing.wav").string()));
}

TEST(SoundFilePlayable, TheGameLeavesALyingTrackOffAndTheCatalogueALyingSoundEmpty) {
    const struct {
        const char* what;
        std::string bytes;
        bool plays;
    } cases[] = {
        {"mono at 8 kHz", wavOf(1, 8000), true},
        {"0x80000001 Hz", wavOf(1, 0x80000001u), false},            // OpenAL fails on every buffer
        {"65535 channels at 65535 Hz", wavOf(65535, 65535), false}, // 8 GB of buffer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Locals are destroyed in reverse order, so the game goes before the working directory and
        // the folder it was started in.
        TempDir dir;
        makeResourceFolder(dir.path());
        writeText(dir / "res/audio/music/level1.wav", c.bytes);
        writeText(dir / "res/audio/sounds/punch.wav", c.bytes);
        WorkingDirectory inside(dir.path());
        AssetManager::sounds.clear(); // the catalogue lasts the process; this case starts anew
        Game game;
        EXPECT_EQ(game.musicStatus(),
                  c.plays ? sf::SoundSource::Playing : sf::SoundSource::Stopped);
        // A refused sound keeps its key with no samples, so the lookup does not throw.
        EXPECT_EQ(AssetManager::getSounds("punch").getSampleCount(), c.plays ? 16u : 0u);
    }
}
