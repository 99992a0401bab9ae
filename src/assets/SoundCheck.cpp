#include "SoundCheck.hpp"

#include "FileCheck.hpp"
#include "MpegFrames.hpp"
#include "OggLinks.hpp"
#include "SfmlMessages.hpp"
#include "SndfileReader.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include <FLAC/metadata.h>

namespace {
// Walks the RIFF chunks as SFML's WAV reader does; `read(offset, bytes, out)` fills `out` or
// says it cannot. Each chunk is an id and a little-endian size, then that many bytes.
bool riffSafe(const std::function<bool(std::uint64_t, std::size_t, char*)>& read) {
    char head[12];
    if (!read(0, sizeof head, head) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return true; // not a WAV: another reader, or none, takes it
    bool format = false;
    std::uint64_t offset = sizeof head;
    // Every chunk is at least 8 bytes, so the walk ends within the file; the count is a bound.
    for (int chunks = 0; chunks < 100000; ++chunks) {
        unsigned char chunk[8];
        if (!read(offset, sizeof chunk, reinterpret_cast<char*>(chunk)))
            return true; // SFML stops at the end of the file with an error of its own
        if (std::memcmp(chunk, "fmt ", 4) == 0)
            format = true;
        else if (std::memcmp(chunk, "data", 4) == 0)
            return format;
        const std::uint32_t size =
            chunk[4] | chunk[5] << 8 | chunk[6] << 16 | static_cast<std::uint32_t>(chunk[7]) << 24;
        offset += sizeof chunk + size;
    }
    return true;
}

ReadAt fileReader(std::ifstream& in) {
    return [&in](std::uint64_t offset, std::size_t bytes, char* out) {
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(in.read(out, static_cast<std::streamsize>(bytes)));
    };
}

ReadAt memoryReader(const char* bytes, std::size_t size) {
    return [bytes, size](std::uint64_t offset, std::size_t count, char* out) {
        if (offset > size || count > size - offset)
            return false;
        std::memcpy(out, bytes + offset, count);
        return true;
    };
}

// By its first bytes: an MP3, behind an ID3v2 tag or from its first frame.
bool mpegAudio(const char* head) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(head);
    return std::memcmp(head, "ID3", 3) == 0 ||
           (bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0 && (bytes[1] >> 1 & 3) != 0);
}
} // namespace

bool soundFileSafe(const std::string& file) {
    if (!fileOpenable(file))
        return false;
    std::ifstream in(file, std::ios::binary);
    return riffSafe(fileReader(in));
}

bool soundDataSafe(const void* data, std::size_t size) {
    return riffSafe(memoryReader(static_cast<const char*>(data), size));
}

bool soundShapePlayable(unsigned channels, unsigned sampleRate) {
    static const unsigned layouts[] = {1, 2, 4, 6, 7, 8};
    return std::find(std::begin(layouts), std::end(layouts), channels) != std::end(layouts) &&
           sampleRate >= minSampleRate && sampleRate <= maxSampleRate;
}

namespace {
// By its first 12 bytes, a file in one of the formats the game reads sounds in: WAV, Ogg or FLAC
// (SFML's readers, and libsndfile's for what they cannot), AIFF or MP3 (libsndfile's). SFML hands
// any other file to its FLAC reader too, which searches a file of junk to its end: a link to
// 6 GB of it held the start for 40 s.
bool soundFormatKnown(const char* head) {
    registerSndfileReader();
    return ((std::memcmp(head, "RIFF", 4) == 0 || std::memcmp(head, "RF64", 4) == 0) &&
            std::memcmp(head + 8, "WAVE", 4) == 0) ||
           std::memcmp(head, "OggS", 4) == 0 || std::memcmp(head, "fLaC", 4) == 0 ||
           (std::memcmp(head, "FORM", 4) == 0 &&
            (std::memcmp(head + 8, "AIFF", 4) == 0 || std::memcmp(head + 8, "AIFC", 4) == 0)) ||
           mpegAudio(head);
}
constexpr std::size_t formatBytes = 12;

std::string shapeWords(const OggLink& link) {
    const std::string channels = link.channels == 1   ? "mono"
                                 : link.channels == 2 ? "stereo"
                                                      : std::to_string(link.channels) + " channels";
    return std::to_string(link.sampleRate) + " Hz " + channels;
}

// Why an Ogg cannot be played, or "": no stream begun in it, a codec of neither kind, or a
// chain with a link of another rate or channel count than the first, which the game's readers
// would play at the first one's.
std::string oggChainProblem(const ReadAt& read, std::uint64_t size) {
    const std::vector<OggLink> links = oggLinks(read, size);
    if (links.empty())
        return "damaged: no Ogg stream begins in it";
    if (links[0].channels == 0)
        return "an Ogg stream neither Vorbis nor Opus, which the game does not decode";
    for (std::size_t i = 1; i < links.size(); ++i)
        if (links[i].channels != links[0].channels || links[i].sampleRate != links[0].sampleRate)
            return "a chained Ogg whose part " + std::to_string(i + 1) + " is " +
                   shapeWords(links[i]) + ", unlike its first (" + shapeWords(links[0]) +
                   "), which the game does not play";
    return "";
}

bool headerPlayable(const sf::InputSoundFile& header, sf::Uint64 maxSamples) {
    return soundShapePlayable(header.getChannelCount(), header.getSampleRate()) &&
           header.getSampleCount() <= maxSamples;
}

// Walks a FLAC file's metadata blocks with libFLAC's iterator, which reads only their headers:
// false when they claim more than maxFlacMetadataBytes, or cannot be walked. SFML's reader reads
// them through, and a sparse track whose metadata was a thousand 16 MB padding blocks held the
// start for 86 s.
bool flacMetadataBounded(const std::string& file) {
    FLAC__Metadata_SimpleIterator* blocks = FLAC__metadata_simple_iterator_new();
    if (!blocks)
        return false;
    bool bounded = FLAC__metadata_simple_iterator_init(blocks, file.c_str(), true, false);
    std::uint64_t bytes = 0;
    while (bounded) {
        bytes += 4 + FLAC__metadata_simple_iterator_get_block_length(blocks);
        bounded = bytes <= maxFlacMetadataBytes;
        if (FLAC__metadata_simple_iterator_is_last(blocks) ||
            !FLAC__metadata_simple_iterator_next(blocks))
            break;
    }
    FLAC__metadata_simple_iterator_delete(blocks);
    return bounded;
}
} // namespace

std::string soundFileProblem(const std::string& file, sf::Uint64 maxSamples) {
    if (!regularFile(file))
        return "not a file";
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "cannot be read";
    char head[formatBytes];
    if (!in.read(head, sizeof head))
        return in.gcount() == 0 ? "empty" : "too short to be a sound";
    if (!soundFormatKnown(head))
        return std::string("not a kind of sound the game plays; it takes ") + soundKindsRead;
    if (!soundFileSafe(file))
        return "a WAV without its format chunk";
    if (std::memcmp(head, "fLaC", 4) == 0 && !flacMetadataBounded(file))
        return "a FLAC whose metadata blocks claim more than 16 MB";
    if (mpegAudio(head)) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (error)
            return "cannot be read";
        const MpegLayout layout = mpegLayout(fileReader(in), size);
        if (!layout.whole)
            return layout.problem;
    }
    if (std::memcmp(head, "OggS", 4) == 0) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        std::string chained = error ? "" : oggChainProblem(fileReader(in), size);
        if (!chained.empty())
            return chained;
    }
    sf::InputSoundFile header;
    if (!header.openFromFile(file))
        return "damaged, or coded in a way the game cannot decode";
    if (!soundShapePlayable(header.getChannelCount(), header.getSampleRate()))
        return std::to_string(header.getChannelCount()) + " channels at " +
               std::to_string(header.getSampleRate()) +
               " Hz, which the game cannot play (it plays 1, 2, 4, 6, 7 or 8 channels at 8 to "
               "192 kHz)";
    if (header.getSampleCount() > maxSamples)
        return "longer than the game plays";
    return "";
}

bool soundFilePlayable(const std::string& file, sf::Uint64 maxSamples) {
    return soundFileProblem(file, maxSamples).empty();
}

bool soundDataPlayable(const void* data, std::size_t size, sf::Uint64 maxSamples) {
    sf::InputSoundFile header;
    const char* bytes = static_cast<const char*>(data);
    return soundDataSafe(data, size) && size >= formatBytes && soundFormatKnown(bytes) &&
           (!mpegAudio(bytes) || mpegFramesWhole(memoryReader(bytes, size), size)) &&
           (std::memcmp(bytes, "OggS", 4) != 0 ||
            oggChainProblem(memoryReader(bytes, size), size).empty()) &&
           header.openFromMemory(data, size) && headerPlayable(header, maxSamples);
}

bool loadSoundAsDecoded(sf::SoundBuffer& sound, const std::string& file, sf::Uint64 maxSamples) {
    sf::InputSoundFile decoder;
    if (!decoder.openFromFile(file) || decoder.getChannelCount() == 0)
        return false;
    const unsigned channels = decoder.getChannelCount();
    std::vector<sf::Int16> samples;
    std::vector<sf::Int16> chunk(4096 * channels);
    while (samples.size() < maxSamples) {
        const sf::Uint64 got = decoder.read(chunk.data(), chunk.size());
        if (got == 0)
            break;
        samples.insert(samples.end(), chunk.begin(),
                       chunk.begin() + static_cast<std::ptrdiff_t>(got));
    }
    if (samples.size() > maxSamples)
        samples.resize(static_cast<std::size_t>(maxSamples / channels * channels));
    return !samples.empty() &&
           sound.loadFromSamples(samples.data(), samples.size(), channels, decoder.getSampleRate());
}

std::string openMusicChecked(sf::Music& music, const std::string& track) {
    // A track that does not play is left silent, as a missing one: SFML's lines about it (twice
    // "Failed to open WAV sound file" for a float WAV) are not shown; the reason is the caller's
    // to give.
    SfmlMessagesKept messages;
    std::string problem = soundFileProblem(track);
    if (problem.empty() && !music.openFromFile(track))
        problem = "damaged, or coded in a way the game cannot decode";
    return problem;
}
