#include "SoundCheck.hpp"

#include "FileCheck.hpp"
#include "SfmlMessages.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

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
} // namespace

bool soundFileSafe(const std::string& file) {
    if (!fileOpenable(file))
        return false;
    std::ifstream in(file, std::ios::binary);
    return riffSafe([&](std::uint64_t offset, std::size_t bytes, char* out) {
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(in.read(out, static_cast<std::streamsize>(bytes)));
    });
}

bool soundDataSafe(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    return riffSafe([&](std::uint64_t offset, std::size_t count, char* out) {
        if (offset > size || count > size - offset)
            return false;
        std::memcpy(out, bytes + offset, count);
        return true;
    });
}

bool soundShapePlayable(unsigned channels, unsigned sampleRate) {
    static const unsigned layouts[] = {1, 2, 4, 6, 7, 8};
    return std::find(std::begin(layouts), std::end(layouts), channels) != std::end(layouts) &&
           sampleRate >= minSampleRate && sampleRate <= maxSampleRate;
}

namespace {
// By its first 12 bytes, a file in one of the formats SFML reads sounds in: WAV, Ogg or FLAC.
// SFML hands any other file to its FLAC reader too, which searches a file of junk to its end: a
// link to 6 GB of it held the start for 40 s.
bool soundFormatKnown(const char* head) {
    return (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) ||
           std::memcmp(head, "OggS", 4) == 0 || std::memcmp(head, "fLaC", 4) == 0;
}
constexpr std::size_t formatBytes = 12;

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

bool soundFilePlayable(const std::string& file, sf::Uint64 maxSamples) {
    if (!soundFileSafe(file))
        return false;
    char head[formatBytes];
    std::ifstream in(file, std::ios::binary);
    if (!in.read(head, sizeof head) || !soundFormatKnown(head))
        return false;
    if (std::memcmp(head, "fLaC", 4) == 0 && !flacMetadataBounded(file))
        return false;
    sf::InputSoundFile header;
    return header.openFromFile(file) && headerPlayable(header, maxSamples);
}

bool soundDataPlayable(const void* data, std::size_t size, sf::Uint64 maxSamples) {
    sf::InputSoundFile header;
    return soundDataSafe(data, size) && size >= formatBytes &&
           soundFormatKnown(static_cast<const char*>(data)) && header.openFromMemory(data, size) &&
           headerPlayable(header, maxSamples);
}

bool openMusicChecked(sf::Music& music, const std::string& track) {
    // A track that does not play is left silent, as a missing one: SFML's lines about it (twice
    // "Failed to open WAV sound file" for a float WAV) are not shown.
    SfmlMessagesKept messages;
    return soundFilePlayable(track) && music.openFromFile(track);
}
