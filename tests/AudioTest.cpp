/*
 * Checks the game's audio from the sound device down to single file bytes, mostly with files the
 * tests build themselves. Small builders put WAV, MPEG and Ogg bytes together field by field, so a
 * case can declare one thing in its header and hold another. Tables of named cases feed those
 * bytes to the checks, often once from memory and once through a file in a temporary folder. Where
 * a test picks OpenAL Soft's backend, it does so through the environment before it makes an audio
 * object. The streaming tests then poll the playing music and compare what was written on stderr
 * word for word.
 */
#include "AssetManager.hpp"
#include "AudioDevice.hpp"
#include "AudioSettings.hpp"
#include "Game.hpp"
#include "MpegFrames.hpp"
#include "Music.hpp"
#include "MusicStream.hpp"
#include "OggLinks.hpp"
#include "SoundCheck.hpp"
#include "Terminal.hpp"
#include "TestSupport.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/Err.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

// Each test runs in a process of its own, so the backend set here is the one SFML opens.

TEST(AudioDevice, TheNullBackendIsADevice) {
    // Has to come before the sf::Music: SFML opens its device with the first audio object, and
    // OpenAL Soft looks at this variable then. The null backend plays to nowhere but opens like a
    // real one.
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
        // The block around the writer matters: SFML fills in the WAV header's sizes when the
        // writer is destroyed, which has to happen before the Game looks at the file.
        ASSERT_TRUE(track.openFromFile((dir / "res/audio/music/level1.wav").string(), 8000, 1));
        std::vector<sf::Int16> hum(8000);
        // The sign changes every 40 samples, so one wave takes 80: 100 Hz at 8000 samples a
        // second.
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
    // In place before openAudioDevice, so that whatever that call puts on the stream passes its
    // lines on to this capture. rdbuf hands back the buffer it replaces, which the last line of
    // the test needs.
    std::streambuf* const stderrBuffer = sf::err().rdbuf(seen.rdbuf());
    EXPECT_FALSE(openAudioDevice());
    EXPECT_EQ(seen.str(), ""); // SFML's "Failed to open the audio device" among them
    {
        // Both objects die at the end of this block, before the text is compared, so the reports
        // of deleting them are covered as well as those of making them.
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
// Little-endian, as WAV and Ogg store numbers: 8000 is 0x1F40 and becomes the bytes 40 1F. Bits
// above the low 16 are dropped. The braces build the string from a list of characters, so a zero
// byte is kept instead of ending it.
std::string le16(std::uint32_t v) {
    return {char(v & 255), char(v >> 8 & 255)};
}
std::string le32(std::uint32_t v) {
    return {char(v & 255), char(v >> 8 & 255), char(v >> 16 & 255), char(v >> 24 & 255)};
}
// The size counts the body alone, not the 8 bytes of id and size. RIFF pads a chunk of odd length
// and this adds no padding, so bodies given here need an even length, and an id needs exactly four
// characters.
std::string chunk(const std::string& id, const std::string& body) {
    return id + le32(static_cast<std::uint32_t>(body.size())) + body;
}
// The 4 is the "WAVE" tag, which the RIFF size counts. With no chunks the result is 12 bytes long
// and declares 4.
std::string riff(const std::string& chunks) {
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}
// 16-bit mono 8 kHz PCM.
const std::string format =
    std::string("\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00", 16);
// 32 bytes are 16 samples of 16 bits: the sample counts of 16 expected further down, and the
// limits of 16 and 15 samples, rest on this length.
const std::string samples(32, '\x10');

// 16 samples of 16-bit PCM, with this shape in the header.
std::string wavOf(std::uint32_t channels, std::uint32_t rate) {
    // The arithmetic is unsigned and may wrap, which the extreme cases rely on to be built at all.
    // Mono at 0x80000001 Hz gets a byte rate of 2, and 65535 channels make a block of 131070, of
    // which le16 keeps 65534. The channel count and the rate themselves are written as given.
    const std::uint32_t block = channels * 2;
    return riff(chunk("fmt ", le16(1) + le16(channels) + le32(rate) + le32(rate * block) +
                                  le16(block) + le16(16)) +
                chunk("data", samples));
}

// A tenth of a second of a low hum as SFML itself writes it; the extension picks the format.
std::string encoded(const TempDir& dir, const std::string& name) {
    // The file stays in the folder under this name after its bytes are returned. An empty string
    // means that SFML could not open a writer for it.
    const std::string file = (dir / name).string();
    {
        // Destroyed before the file is read back, since an encoder may still hold the end of the
        // stream until it is closed.
        sf::OutputSoundFile out;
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

// The answer is false only where a "data" chunk turns up with no "fmt " chunk before it. Bytes
// that never get as far as a data chunk pass, whether they are cut off, empty or no WAV at all,
// because this check looks for that one order and not for a playable sound.
TEST(SoundFileSafe, OnlyAWavWhoseDataComesBeforeItsFormatIsRefused) {
    // The chunk running past the end also guards the offset arithmetic. Its body starts at byte
    // 44, and 44 + 0xFFFFFFF0 in 32 bits wraps to 28, back inside the format chunk, so a walk with
    // 32-bit offsets would go over old ground instead of ending.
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
    // A missing file passes here, though soundFilePlayable refuses one: there is no data chunk in
    // it to object to.
    EXPECT_TRUE(soundFileSafe((dir / "missing.wav").string()));
}

TEST(SoundFileSafe, TheCatalogueLeavesAWavWithoutFormatEmptyInsteadOfDyingOnIt) {
    TempDir dir;
    writeText(dir / "punch.wav", riff(chunk("fmj ", format) + chunk("data", samples)));
    // A good sound beside the bad one shows that the refusal costs only the file it concerns and
    // that the rest of the folder still loads.
    writeText(dir / "jump.wav", riff(chunk("fmt ", format) + chunk("data", samples)));
    AssetManager::addSounds(dir.path()); // SFML alone would stop the process with SIGFPE
    EXPECT_EQ(AssetManager::getSounds("punch").getSampleCount(), 0u);
    EXPECT_EQ(AssetManager::getSounds("jump").getSampleCount(), 16u);
}

TEST(SoundFilePlayable, OnlySoundsOpenALCanPlayAreTaken) {
    // The largest count there is, so that in the cases using it only the sound's shape can decide;
    // the two cases with 16 and 15 test the limit itself.
    const sf::Uint64 unbounded = std::numeric_limits<sf::Uint64>::max();
    TempDir dir;
    const std::string ogg = encoded(dir, "hum.ogg"), flac = encoded(dir, "hum.flac");
    // The cases stand on both sides of each bound. 8000 and 192000 Hz are taken, 7999 and 192001
    // are not; 1, 2, 4, 6, 7 and 8 channels are taken, while 0, 3, 5 and 9 are not. From
    // 0x80000001 on, a rate no longer fits a signed 32-bit integer. The limit on samples is
    // inclusive: 16 samples pass a limit of 16 and fail one of 15.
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
        // The Ogg and FLAC bytes go under the same .wav name as the rest, so the expected answers
        // can only come from the content, not from the extension.
        writeText(dir / "sound.wav", c.bytes);
        EXPECT_EQ(soundFilePlayable((dir / "sound.wav").string(), c.maxSamples), c.playable);
    }
    EXPECT_FALSE(soundFilePlayable((dir / "missing.wav").string()));
}

TEST(SoundFilePlayable, TheCatalogueTakesASoundAsFarAsItDecodes) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    // Its data size runs past the file: SFML's own load refused it whole, leaving a silent cue.
    writeText(dir / "punch.wav", riff(chunk("fmt ", format) + "data" + le32(8000) + samples));
    AssetManager::addSounds(dir.path());
    // The header declares 8000 bytes, which would be 4000 samples; the 32 bytes really there
    // decode to 16.
    EXPECT_EQ(AssetManager::getSounds("punch").getSampleCount(), 16u);
}

TEST(SoundFilePlayable, TheGameLeavesALyingTrackOffAndTheCatalogueALyingSoundEmpty) {
    // One second of 65535 channels at 65535 Hz in 16 bits takes 65535 * 65535 * 2 = 8,589,672,450
    // bytes, although the file holds only 32 bytes of samples. The mono case goes through the same
    // steps to show that the two silent ones are silent because of their headers.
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
        TempDir dir;
        makeResourceFolder(dir.path());
        writeText(dir / "res/audio/music/level1.wav", c.bytes);
        writeText(dir / "res/audio/sounds/punch.wav", c.bytes);
        WorkingDirectory inside(dir.path());
        AssetManager::sounds.clear(); // the catalogue lasts the process; this case starts anew
        // Built after the files are written and the folder is entered: the music's status is read
        // straight after construction, with no frame run in between.
        Game game;
        EXPECT_EQ(game.musicStatus(),
                  c.plays ? sf::SoundSource::Playing : sf::SoundSource::Stopped);
        EXPECT_EQ(AssetManager::getSounds("punch").getSampleCount(), c.plays ? 16u : 0u);
    }
}

namespace {
// A WAV's "fmt " body: tag, channels, rate, then what the tag's samples take.
std::string formatBody(unsigned tag, unsigned channels, unsigned rate, unsigned bits) {
    // The bytes one sample of every channel takes together: mono at 32 bits gives 4, and so 32000
    // bytes a second at 8000 Hz.
    const unsigned block = channels * bits / 8;
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * block) + le16(block) + le16(bits);
}
// Copies each float as the machine holds it. WAV wants little-endian, so the bytes are right on a
// little-endian host.
std::string floats(std::initializer_list<float> values) {
    std::string bytes;
    for (float value : values) {
        char raw[4];
        std::memcpy(raw, &value, 4);
        bytes.append(raw, 4);
    }
    return bytes;
}
// Masking to 16 bits gives the two's complement form: -1000 becomes 64536, 0xFC18, stored as 18
// FC.
std::string int16s(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values)
        bytes += le16(static_cast<std::uint32_t>(value) & 0xFFFF);
    return bytes;
}
// WAVE_FORMAT_EXTENSIBLE, mono, integer PCM of `valid` bits in `bits`.
std::string extensibleFormat(unsigned rate, unsigned bits, unsigned valid) {
    const std::string pcm("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
    // The 22 is the length of what follows it: 2 bytes of valid bits, 4 of channel mask and the 16
    // of the subformat. The whole body comes to 40 bytes.
    return formatBody(0xFFFE, 1, rate, bits) + le16(22) + le16(valid) + le32(4) + pcm;
}
// RF64: the sizes in a "ds64" chunk, the RIFF and data sizes all ones.
std::string rf64(const std::string& format, const std::string& data) {
    // Seven 32-bit fields: the RIFF size, the data size and the sample count, each as a low and a
    // high half, then the length of an empty table. The RIFF size is left at 0. Halving the data
    // size gives the sample count for 16-bit mono only, so other formats do not fit this builder.
    const std::string ds64 = le32(0) + le32(0) + le32(static_cast<std::uint32_t>(data.size())) +
                             le32(0) + le32(static_cast<std::uint32_t>(data.size() / 2)) + le32(0) +
                             le32(0);
    // The data chunk is written by hand because chunk() would put its true size in the header,
    // where RF64 has all ones to send the reader to the ds64 chunk.
    return "RF64" + le32(0xFFFFFFFFu) + "WAVE" + chunk("ds64", ds64) + chunk("fmt ", format) +
           "data" + le32(0xFFFFFFFFu) + data;
}
std::vector<sf::Int16> decoded(const std::string& bytes) {
    sf::InputSoundFile file;
    if (!file.openFromMemory(bytes.data(), bytes.size()))
        return {};
    // The count is what the header leads SFML to expect; the second resize cuts the vector to what
    // read() delivered. Bytes that do not open give an empty vector, which matches none of the
    // expected lists.
    std::vector<sf::Int16> samples(static_cast<std::size_t>(file.getSampleCount()));
    samples.resize(static_cast<std::size_t>(file.read(samples.data(), samples.size())));
    return samples;
}
} // namespace

TEST(SndfileReader, ReadsTheSamplesAsTheFileMeansThem) {
    // 24 valid bits in 32: the low byte is zero, the top three hold the sample.
    const std::string quarterIn32 = le32(0x20000000u) + le32(0xE0000000u);
    // Expected values follow from scaling to 16 bits: 0.5 * 32768 = 16384, while 1.0 and 1.5 are
    // both held at 32767 and -1.5 at -32768. For 32-bit samples the upper half remains: 0x20000000
    // gives 0x2000 = 8192, and 0xE0000000, its negative, gives -8192.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<sf::Int16> samples;
    } cases[] = {
        // Past full scale a float clips, as a player hears it elsewhere, instead of wrapping
        // round into loud crackle.
        {"float past full scale",
         riff(chunk("fmt ", formatBody(3, 1, 8000, 32)) +
              chunk("data", floats({1.5f, -1.5f, 0.5f, 1.f, -1.f}))),
         {32767, -32768, 16384, 32767, -32768}},
        {"extensible PCM of 24 valid bits in 32",
         riff(chunk("fmt ", extensibleFormat(8000, 32, 24)) + chunk("data", quarterIn32)),
         {8192, -8192}},
        {"RF64",
         rf64(formatBody(1, 1, 8000, 16), int16s({1000, -1000, 0, 32767})),
         {1000, -1000, 0, 32767}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decoded(c.bytes), c.samples);
        EXPECT_TRUE(soundDataPlayable(c.bytes.data(), c.bytes.size()));
    }
}

namespace {
// MPEG-1 layer III frame headers, mono, 44.1 kHz: of 128 kbit/s (417 bytes a frame) or of free
// format (no bit rate in the header), then zeros to `bytes`.
std::string mpegFrame(bool freeFormat, std::size_t bytes) {
    // The four header bytes are written over the zeros, so `bytes` may not be less than 4. The
    // usual 417 is 144 * 128000 / 44100 = 417.96 rounded down, the length of a frame without
    // padding.
    std::string frame(bytes, '\0');
    frame[0] = '\xFF', frame[1] = '\xFB', frame[2] = freeFormat ? '\x00' : '\x90',
    frame[3] = '\xC4';
    return frame;
}
// All copies have one length on purpose: a free-format header does not tell its frame's size, so a
// reader can take it only from the distance between one header and the next.
std::string frames(int count, bool freeFormat = false, std::size_t bytes = 417) {
    std::string all;
    for (int i = 0; i < count; ++i)
        all += mpegFrame(freeFormat, bytes);
    return all;
}
// An ID3v2.4 tag of a title, with its footer where asked.
std::string id3v24(bool footer) {
    // The title frame is 15 bytes: a 10-byte frame header and 5 of text with its encoding byte.
    // The lengths passed to std::string keep the zeros, at which a plain literal would end.
    const std::string title = "TIT2" + std::string("\0\0\0\x05\0\0", 6) + "\x03moor";
    // ID3v2.4 sizes use 7 bits of each byte, so putting the length in the last byte alone holds
    // for less than 128. The size leaves out the header and the footer: the tag declares 15, takes
    // 25 bytes, and takes 35 with a footer.
    const std::string size = std::string("\0\0\0", 3) + char(title.size());
    const std::string flags(1, footer ? '\x10' : '\0');
    return "ID3\x04" + std::string(1, '\0') + flags + size + title +
           (footer ? "3DI\x04" + std::string(1, '\0') + flags + size : "");
}
// The reader refers to `bytes` and does not copy them, so the string has to outlive it.
ReadAt readerOf(const std::string& bytes) {
    return [&bytes](std::uint64_t offset, std::size_t count, char* out) {
        // The order of the two tests matters: only once the offset is known to lie within the
        // string can the subtraction not wrap below zero. Adding offset and count instead could
        // overflow for a huge offset. A read that does not fit whole fails without touching `out`.
        if (offset > bytes.size() || count > bytes.size() - offset)
            return false;
        std::memcpy(out, bytes.data() + offset, count);
        return true;
    };
}
} // namespace

TEST(MpegLayout, FindsTheFramesBetweenTheirTags) {
    const std::size_t tag = id3v24(false).size(), tagWithFooter = id3v24(true).size();
    // `end` is the offset just past the last frame, so tags behind the frames lie outside it: 3 *
    // 417 = 1251 with or without an ID3v1 tag after them. In the messages, 217 is 417 - 200, byte
    // 834 is 2 * 417, and 1255 is 834 + 4 bytes of junk + 417.
    const struct {
        const char* what;
        std::string bytes;
        bool whole;
        std::size_t firstFrame, end;
        std::string problem = "";
    } cases[] = {
        {"frames alone", frames(3), true, 0, 3 * 417},
        {"behind an ID3v2.4 tag", id3v24(false) + frames(3), true, tag, tag + 3 * 417},
        {"behind an ID3v2.4 tag with its footer", id3v24(true) + frames(3), true, tagWithFooter,
         tagWithFooter + 3 * 417},
        {"before an ID3v2.4 tag appended with its footer", frames(3) + id3v24(true), true, 0,
         3 * 417},
        {"before an ID3v1 tag", frames(3) + "TAG" + std::string(125, ' '), true, 0, 3 * 417},
        {"free format", frames(4, true, 600), true, 0, 4 * 600},
        {"free format, its last frame cut short", frames(3, true, 600) + mpegFrame(true, 300),
         false, 0, 0, "cut short: its last frame lacks 300 of its 600 bytes"},
        {"the last frame cut short", frames(2) + mpegFrame(false, 200), false, 0, 0,
         "cut short: its last frame lacks 217 of its 417 bytes"},
        {"junk between the frames", frames(2) + "junk" + frames(1), false, 0, 0,
         "damaged: no MPEG audio frame at byte 834 of 1255, after 2 frames"},
        {"a tag and no frame", id3v24(true), false, 0, 0,
         "damaged: a tag and no MPEG audio frame after it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MpegLayout layout = mpegLayout(readerOf(c.bytes), c.bytes.size());
        EXPECT_EQ(layout.whole, c.whole);
        // The offsets mean something only for a whole layout; the zeros in the other cases fill
        // the table and are not compared.
        if (c.whole) {
            EXPECT_EQ(layout.firstFrame, c.firstFrame);
            EXPECT_EQ(layout.end, c.end);
        }
        EXPECT_EQ(layout.problem, c.problem);
    }
}

namespace {
// An Ogg page opening a stream (or not) whose first packet is `packet`; the checksum is not
// looked at here.
std::string oggPage(bool opens, std::uint32_t serial, const std::string& packet) {
    // The fields in order are the magic, a version, the flags, an 8-byte position, the serial
    // number, the page number and the checksum, 26 bytes in all. The flag 2 marks the first page
    // of a stream.
    std::string page = "OggS" + std::string(1, '\0') + std::string(1, opens ? '\x02' : '\0') +
                       std::string(8, '\0') + le32(serial) + le32(0) + le32(0);
    std::string lacing;
    std::size_t left = packet.size();
    // A packet's length is the sum of its lacing bytes, and one below 255 ends it. 600 bytes
    // become 255, 255, 90; 510 become 255, 255, 0; an empty packet is a single 0. The final byte
    // is therefore added even when nothing is left.
    for (; left >= 255; left -= 255)
        lacing += '\xFF';
    lacing += char(left);
    // The number of lacing bytes goes into one byte, at most 255, so the packet has to stay below
    // 255 * 255 = 65025 bytes.
    return page + char(lacing.size()) + lacing + packet;
}
std::string vorbisHead(unsigned channels, std::uint32_t rate) {
    // Only the channel count and the rate vary, the two values by which the expected messages tell
    // one link from another.
    return "\x01vorbis" + le32(0) + char(channels) + le32(rate) + std::string(13, '\0');
}
std::string opusHead(unsigned channels) {
    // No rate is set, yet the expected message speaks of 48000 Hz: that is the rate Opus decodes
    // at, whatever its header says about the source.
    return "OpusHead\x01" + std::string(1, char(channels)) + std::string(9, '\0');
}
} // namespace

TEST(OggLinks, AChainOfLinksOfOneShapePlaysAndOfTwoIsRefusedByName) {
    // Each link is an opening page and one page that opens nothing. The second page matters: an
    // opening page after it begins a new link, while opening pages directly after one another
    // belong to the same link. Repeating `stereo` therefore counts as two links, although the
    // serial number is the same.
    const std::string stereo = oggPage(true, 1, vorbisHead(2, 44100)) + oggPage(false, 1, "x"),
                      mono = oggPage(true, 2, vorbisHead(1, 22050)) + oggPage(false, 2, "y");
    const struct {
        const char* what;
        std::string bytes;
        std::size_t links;
        std::string problem;
    } cases[] = {
        {"one link", stereo, 1, ""},
        {"two links of one shape", stereo + stereo, 2, ""},
        {"two streams opened together: one link",
         oggPage(true, 1, vorbisHead(2, 44100)) + oggPage(true, 2, opusHead(1)), 1, ""},
        {"a second link of another rate", stereo + oggPage(true, 3, vorbisHead(2, 22050)), 2,
         "a chained Ogg whose part 2 is 22050 Hz stereo, unlike its first (44100 Hz stereo), "
         "which the game does not play"},
        {"a second link of another rate and channel count", stereo + mono, 2,
         "a chained Ogg whose part 2 is 22050 Hz mono, unlike its first (44100 Hz stereo), "
         "which the game does not play"},
        {"no stream begun", oggPage(false, 1, "x"), 0, "damaged: no Ogg stream begins in it"},
        {"a stream of another codec",
         oggPage(true, 1,
                 "\x7f"
                 "FLAC\x01\x00"),
         1, "an Ogg stream neither Vorbis nor Opus, which the game does not decode"},
        {"Opus links of two channel counts",
         oggPage(true, 1, opusHead(2)) + oggPage(true, 9, "") + oggPage(false, 1, "z") +
             oggPage(true, 2, opusHead(6)),
         2,
         "a chained Ogg whose part 2 is 48000 Hz 6 channels, unlike its first (48000 Hz "
         "stereo), which the game does not play"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(oggLinks(readerOf(c.bytes), c.bytes.size()).size(), c.links);
        // The cases without a problem end here, as their pages hold headers and a stray byte but
        // no sound; only the number of links is checked for them.
        if (c.problem.empty())
            continue;
        writeText(dir / "track.ogg", c.bytes);
        EXPECT_EQ(soundFileProblem((dir / "track.ogg").string()), c.problem);
        EXPECT_FALSE(soundDataPlayable(c.bytes.data(), c.bytes.size()));
    }
}

TEST(MusicTrack, TheFirstKindInTheOrderIsTheTrackWhateverTheCaseOfItsExtension) {
    const std::vector<std::string> order = {"wav", "ogg", "flac", "opus", "mp3", "aiff"};
    TempDir dir;
    WorkingDirectory inside(dir.path());
    const std::filesystem::path folder = "res/audio/music";
    // Each kind is taken before every kind after it.
    for (std::size_t first = 0; first < order.size(); ++first) {
        SCOPED_TRACE(order[first]);
        std::filesystem::remove_all("res");
        std::filesystem::create_directories(folder);
        // Starting at flac, for example, the folder holds flac, opus, mp3 and aiff, and flac must
        // be found. The six rounds together fix the whole order. The content is no sound at all,
        // so the choice can rest only on the names.
        for (std::size_t kind = first; kind < order.size(); ++kind)
            writeText(folder / ("level1." + order[kind]), "a track");
        EXPECT_EQ(musicTrackFound(), "res/audio/music/level1." + order[first]);
    }
    // The kind counts before the case: level1.Ogg wins over level1.mp3 although only the latter is
    // in lower case. Within one kind the all-lower-case name comes first, then byte order, in
    // which capitals precede small letters: WAV, Wav, wAv. A further suffix or no extension at all
    // makes a name no track.
    const struct {
        const char* what;
        std::vector<std::string> names;
        std::optional<std::string> track;
    } cases[] = {
        {"none", {}, std::nullopt},
        {"another name", {"level2.wav", "level1.wav.bak", "level1"}, std::nullopt},
        {"upper case", {"level1.WAV"}, "res/audio/music/level1.WAV"},
        {"upper case first in the order",
         {"level1.Ogg", "level1.mp3"},
         "res/audio/music/level1.Ogg"},
#ifndef _WIN32 // names that differ in their case only, which Windows takes for one
        {"lower case before any other",
         {"level1.WAV", "level1.Wav", "level1.wav", "level1.wAv"},
         "res/audio/music/level1.wav"},
        {"of other cases, the first in byte order",
         {"level1.wAv", "level1.Wav", "level1.WAV"},
         "res/audio/music/level1.WAV"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("res");
        std::filesystem::create_directories(folder);
        for (const std::string& name : c.names)
            writeText(folder / name, "a track");
        EXPECT_EQ(musicTrackFound(), c.track);
    }
}

TEST(MusicTrack, ADanglingLinkIsTheTrackAndIsNamedAsOneThatCannotPlay) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    WorkingDirectory inside(dir.path());
    std::filesystem::create_directories("res/audio/music");
    // A real Ogg file stands beside the link, later in the order, so passing over the broken link
    // would show up as another name in the checks below.
    writeText("res/audio/music/level1.ogg", encoded(dir, "hum.ogg"));
    // The target is never made. A test for existence that follows links would report nothing
    // there, so the expected result needs a lookup that goes by the folder's own entries.
    if (!makeSymlink(dir / "nowhere.wav", "res/audio/music/level1.wav"))
        GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(musicTrackFound(), "res/audio/music/level1.wav");
    MusicStream music;
    EXPECT_EQ(startMusic(music, openAudioDevice()),
              "the music res/audio/music/level1.wav cannot be played (not a file); playing "
              "without it");
}

namespace {
// Waits, as long as a busy machine may take, until `done`; false if it never came.
bool waitFor(const std::function<bool()>& done) {
    // A steady clock, so that setting the system's time neither shortens nor stretches the wait.
    // The condition is tried before the deadline is looked at, and so at least once.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// What the process writes on stderr in one scope, kept in a file.
class StderrKept {
  public:
    explicit StderrKept(const std::filesystem::path& file) : file(file) {
        // Empties what stdio still holds from before the scope, which would otherwise end up in
        // the file.
        std::fflush(stderr);
        saved = dup(2);
        const int kept = open(file.string().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(kept, 2);
        // Descriptor 2 keeps the file open by now, so this second handle is no longer needed.
        close(kept);
    }
    ~StderrKept() { restore(); }
    std::string text() {
        restore();
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    void restore() {
        // Makes a second call do nothing: after text() has put stderr back, the destructor comes
        // here again with `saved` at -1.
        if (saved < 0)
            return;
        // Has to precede the dup2, or text still buffered would go to the real stderr and be
        // lacking in the file.
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        saved = -1;
    }
    std::filesystem::path file;
    int saved = -1;
};

// A WAV of 16-bit mono 8 kHz PCM holding `count` samples and declaring `declared`.
std::string pcmWav(std::uint32_t count, std::uint32_t declared) {
    // Only the data chunk's size follows `declared`; the RIFF size comes from the bytes really
    // there. The wave changes level every 20 samples, between 3000 and 0xFFFF - 3000 = 62535,
    // which reads as -3001 in 16 bits.
    std::string data;
    for (std::uint32_t i = 0; i < count; ++i)
        data += le16(i % 40 < 20 ? 3000 : 0xFFFF - 3000);
    return riff(chunk("fmt ", format) + "data" + le32(declared * 2) + data);
}
} // namespace

TEST(MusicStream, LoopsWhereItsDecodingEndsWhateverItsHeaderDeclares) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    ASSERT_TRUE(openAudioDevice());
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a whole WAV", pcmWav(800, 800)},
        // SFML's own music stopped for good after one pass of such a track.
        {"a WAV whose data size runs past the file", pcmWav(800, 8000)},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeText(dir / "level1.wav", c.bytes);
        // Made anew in each round and destroyed at its end, so no stream still holds level1.wav
        // when the next case writes over it.
        MusicStream music;
        ASSERT_EQ(music.open((dir / "level1.wav").string()), "");
        music.setLoop(true);
        music.play();
        // The count stays 0 until a pass has ended, so this waits for the first loop. Both cases
        // must then report the 800 samples present, also where the header declares 8000.
        EXPECT_TRUE(waitFor([&] { return music.samplesInLastPass() > 0; }));
        EXPECT_EQ(music.samplesInLastPass(), 800u);
        // 800 samples at 8000 Hz last 100 ms, so an offset beyond that calls for playing past the
        // first pass.
        EXPECT_TRUE(waitFor([&] { return music.getPlayingOffset() > sf::milliseconds(100); }));
        EXPECT_EQ(music.getStatus(), sf::SoundSource::Playing);
    }
}

TEST(MusicStream, ATrackChangedWhileItPlaysFallsSilentInOneLine) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    ASSERT_TRUE(openAudioDevice());
    TempDir dir;
    const std::string track = (dir / "level1.wav").string();
    // Ten seconds leave ample time to catch a stop in mid-pass; one second is enough where the old
    // file has to play to its end first.
    const std::string tenSeconds = pcmWav(80000, 80000), aSecond = pcmWav(8000, 8000);
    const struct {
        const char* what;
        const std::string& played;
        std::function<void()> change;
        bool stopsInThePass; // read no further at once; else at the loop
    } cases[] = {
        {"overwritten, as cp writes over it", tenSeconds,
         [&] { writeText(track, "this is not a sound"); }, true},
        {"rewritten at its size, other bytes in it", tenSeconds,
         [&] {
             // The size stays the same, so the change can show only in the write time or in the
             // bytes.
             writeText(track, std::string(tenSeconds.size(), '\x55'));
             // A second on, as a later write is stamped on a coarse clock.
             std::filesystem::last_write_time(track, std::filesystem::last_write_time(track) +
                                                         std::chrono::seconds(1));
         },
         true},
#ifndef _WIN32 // where an open file cannot be replaced
        // The old file stays open and plays to its end; its name is another file's then.
        {"replaced by a file of its size and time moved over it", aSecond,
         [&] {
             writeText(dir / "new.wav", std::string(aSecond.size(), '\x55'));
             // Size and time now both equal the old file's, so only the identity of the file
             // behind the name can give the change away. The time is copied before the rename,
             // while `track` still names the old file.
             std::filesystem::last_write_time(dir / "new.wav",
                                              std::filesystem::last_write_time(track));
             std::filesystem::rename(dir / "new.wav", track);
         },
         false},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeText(track, c.played);
        MusicStream music;
        ASSERT_EQ(music.open(track), "");
        music.setLoop(true);
        // Begun before play(), so that a line written early from the streaming thread is kept too.
        StderrKept said(dir / "stderr");
        music.play();
        // The change has to hit a track already playing; made earlier, it would test the opening
        // instead.
        ASSERT_TRUE(waitFor([&] { return music.getPlayingOffset() > sf::Time::Zero; }));
        c.change();
        sf::Time reached;
        EXPECT_TRUE(waitFor([&] {
            // Notes the last offset seen before the stop, since stopping an SFML stream sets its
            // position back to the beginning and the offset could not be asked for afterwards.
            if (music.getStatus() != sf::SoundSource::Stopped)
                reached = music.getPlayingOffset();
            return music.getStatus() == sf::SoundSource::Stopped;
        }));
        if (c.stopsInThePass) {
            // The old bytes last 10 s, so a stream that played them out would have been seen close
            // to that; below 9 s it stopped within the pass.
            EXPECT_LT(reached, sf::seconds(9.f)) << "played on to the end of the old bytes";
        }
        // Equality with the whole text also shows that the line was said once, however often the
        // stream came upon the change.
        EXPECT_EQ(said.text(), "trudgemoor: the music " + shownOnTerminal(track) +
                                   " changed while it played; playing on without it\n");
    }
}

TEST(AudioDevice, WithADeviceOnlyReportsOfMemoryRunOutAreDroppedAndSaidOnceInOurWords) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    static std::ostringstream seen; // outlives what openAudioDevice leaves on SFML's stream
    std::streambuf* const stderrBuffer = sf::err().rdbuf(seen.rdbuf());
    TempDir dir;
    StderrKept said(dir / "stderr");
    ASSERT_TRUE(openAudioDevice());
    // As SFML words a failed OpenAL call, under an address-space limit and otherwise.
    const auto report = [](const std::string& call, const std::string& error) {
        // The error's name stands only in the fifth line of a report, and the report ends with an
        // empty line. Whether its first lines are to be dropped is therefore unknown until the
        // later ones have come.
        return "An internal OpenAL call failed in SoundBuffer.cpp(255).\nExpression:\n   " + call +
               "\nError description:\n   " + error + "\n   What it means.\n\n";
    };
    const std::string outOfMemory =
        report("alBufferData(m_buffer, format, ...)", "AL_OUT_OF_MEMORY");
    const std::string other = report("alSourcePlay(m_source)", "AL_INVALID_OPERATION");
    sf::err() << outOfMemory << std::flush;
    sf::err() << "Failed to load image \"monster.png\". Reason: corrupt" << std::endl;
    // A dropped report and a kept one arrive in a single write, so they have to be told apart by
    // their text and not by the flush between them.
    sf::err() << outOfMemory << other << std::flush;
    EXPECT_EQ(seen.str(), "Failed to load image \"monster.png\". Reason: corrupt\n" + other);
    // Two reports of memory run out went in, and the line in the game's own words must appear a
    // single time.
    EXPECT_EQ(said.text(), outOfMemoryLine);
    sf::err().rdbuf(stderrBuffer);
}

TEST(AudioSettingsBounded, OnlyRegularFilesOfASaneSizeAreLeftForTheLibraryToRead) {
#ifdef _WIN32
    GTEST_SKIP() << "OpenAL Soft reads no such files on Windows";
#else
    TempDir dir;
    // This folder has to exist for the case in which HOME is taken away and XDG_CONFIG_HOME leads
    // here instead.
    std::filesystem::create_directories(dir / "home/.config");
    std::filesystem::create_directories(dir / "folder");
    writeText(dir / "small.conf", "[general]\ndrivers=null\n");
    {
        std::ofstream big(dir / "big.conf");
        // Seeking to 2 << 20 = 2097152 and writing one byte makes a file of 2097153 bytes, the
        // number in the messages, without writing the rest.
        big.seekp(2 << 20);
        big << '\n';
    }
    // Opening a pipe for reading waits until someone opens it for writing. Nobody does here, so a
    // read of it would hang the test.
    ASSERT_TRUE(makeFifo(dir / "pipe"));
    const std::string home = (dir / "home").string();
    // What is refused is kept from the library by changing the variable that leads to it, and as
    // little else as possible: from XDG_CONFIG_DIRS only the offending folder goes and /etc/xdg
    // stays. The value /dev/null/none can never hold a settings file, because /dev/null is no
    // folder.
    const struct {
        const char* what;
        std::string variable, value;
        std::string file, linkedTo; // made for the case, a link to `linkedTo`
        std::string refusal;        // "" where nothing is refused
        // Where one is refused: a variable as it reads within the scope (unset: nullopt).
        std::string variableInScope = "";
        std::optional<std::string> inScope = std::nullopt;
    } cases[] = {
        {"ALSOFT_CONF, a small file", "ALSOFT_CONF", (dir / "small.conf").string(), "", "", ""},
        {"ALSOFT_CONF, none there", "ALSOFT_CONF", (dir / "none.conf").string(), "", "", ""},
        {"ALSOFT_CONF, a pipe", "ALSOFT_CONF", (dir / "pipe").string(), "", "",
         "ALSOFT_CONF=" + (dir / "pipe").string() + " are not read (not a regular file)",
         "ALSOFT_CONF"},
        {"ALSOFT_CONF, a folder", "ALSOFT_CONF", (dir / "folder").string(), "", "",
         "ALSOFT_CONF=" + (dir / "folder").string() + " are not read (not a regular file)",
         "ALSOFT_CONF"},
        {"ALSOFT_CONF, 2 MB", "ALSOFT_CONF", (dir / "big.conf").string(), "", "",
         "ALSOFT_CONF=" + (dir / "big.conf").string() +
             " are not read (2097153 bytes, more than the 1 MB such a file may be)",
         "ALSOFT_CONF"},
        {"~/.alsoftrc, a link to a small file", "HOME", home, "home/.alsoftrc", "small.conf", ""},
        // Without HOME, its ~/.config is still read, named by XDG_CONFIG_HOME.
        {"~/.alsoftrc, a link to a pipe", "HOME", home, "home/.alsoftrc", "pipe",
         "~/.alsoftrc are not read (not a regular file)", "XDG_CONFIG_HOME", home + "/.config"},
        {"~/.config/alsoft.conf, a folder", "HOME", home, "home/.config/alsoft.conf", "folder",
         home + "/.config/alsoft.conf are not read (not a regular file)", "XDG_CONFIG_HOME",
         "/dev/null/none"},
        {"alsoft.conf in XDG_CONFIG_DIRS, 2 MB", "XDG_CONFIG_DIRS", "/etc/xdg:" + home,
         "home/alsoft.conf", "big.conf",
         home + "/alsoft.conf are not read (2097153 bytes, more than the 1 MB such a file may be)",
         "XDG_CONFIG_DIRS", "/etc/xdg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the variables of the case before and of the machine the test runs on, so that
        // only the one set next can lead to a file.
        for (const char* name : {"ALSOFT_CONF", "HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
            unsetenv(name);
        setenv(c.variable.c_str(), c.value.c_str(), 1);
        // Takes away the link of the case before; remove() deletes the link itself and leaves its
        // target for later cases.
        for (const char* made : {"home/.alsoftrc", "home/.config/alsoft.conf", "home/alsoft.conf"})
            std::filesystem::remove(dir / made);
        if (!c.file.empty()) {
            ASSERT_TRUE(makeSymlink(dir / c.linkedTo, dir / c.file));
        }
        {
            // The changed environment lasts as long as this object, so the block's end is what the
            // checks on `after` depend on.
            AudioSettingsBounded bounded;
            EXPECT_EQ(bounded.refusals(),
                      c.refusal.empty()
                          ? std::vector<std::string>{}
                          : std::vector<std::string>{"the sound library's settings " + c.refusal});
            if (!c.variableInScope.empty()) {
                const char* now = std::getenv(c.variableInScope.c_str());
                EXPECT_EQ(now ? std::optional<std::string>(now) : std::nullopt, c.inScope);
            }
            if (c.variable == "HOME" && c.file == "home/.alsoftrc" && !c.refusal.empty()) {
                // The library finds ~/.alsoftrc through HOME alone, so the variable itself has to
                // be gone while the file is refused.
                EXPECT_EQ(std::getenv("HOME"), nullptr);
            }
        }
        // Put back as it was, but ALSOFT_CONF, which only the sound library reads.
        const char* after = std::getenv(c.variable.c_str());
        if (c.variableInScope == "ALSOFT_CONF") {
            EXPECT_EQ(after, nullptr);
        } else {
            EXPECT_STREQ(after, c.value.c_str());
        }
        // It was unset when the case began, so it must be unset again and not left with the value
        // it had in the scope.
        EXPECT_EQ(std::getenv("XDG_CONFIG_HOME"), nullptr);
    }
#endif
}

TEST(AudioDevice, AnOversizedSettingsFileIsNotReadAndTheDeviceOpens) {
#ifdef _WIN32
    GTEST_SKIP() << "OpenAL Soft reads no such files on Windows";
#else
    // Read, it would leave the library no backend it can open.
    TempDir dir;
    std::string settings = "[general]\ndrivers=no-such-backend\n";
    // Filler as long as the limit, added to the lines before it, takes the file over the limit
    // whatever that is set to. A # begins a comment in these settings, so the filler leaves the
    // drivers line in force for a reader.
    settings += std::string(largestAudioSettings, '#') + "\n";
    writeText(dir / "alsoft.conf", settings);
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").string().c_str(), 1);
    unsetenv("ALSOFT_DRIVERS");
    setenv("ALSOFT_DRIVERS", "null", 1);
    StderrKept said(dir / "stderr");
    EXPECT_TRUE(openAudioDevice());
    // The size is taken from the string itself, so the expected text follows the limit if that
    // changes.
    EXPECT_EQ(said.text(), "trudgemoor: the sound library's settings ALSOFT_CONF=" +
                               (dir / "alsoft.conf").string() + " are not read (" +
                               std::to_string(settings.size()) +
                               " bytes, more than the 1 MB such a file may be)\n");
#endif
}
