#include "SndfileReader.hpp"

#include "MpegFrames.hpp"

#include <SFML/Audio/SoundFileFactory.hpp>
#include <SFML/System/InputStream.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include <sndfile.h>

namespace {
bool readAt(sf::InputStream& stream, sf::Int64 offset, void* out, sf::Int64 bytes) {
    return stream.seek(offset) == offset && stream.read(out, bytes) == bytes;
}

std::uint32_t le32(const unsigned char* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}
unsigned le16(const unsigned char* bytes) {
    return bytes[0] | bytes[1] << 8;
}

// What a WAV file's chunks before its samples say, walked as RIFF lays them out: a chunk of odd
// size is followed by a pad byte, which SFML's reader does not skip (it then misses the samples).
struct WavLayout {
    bool sfmlReads = false; // integer PCM of 8 to 32 bits, no odd chunk before the samples
    std::optional<std::uint32_t> frames; // the "fact" chunk's count, for a coded WAV
};

WavLayout wavLayout(sf::InputStream& stream) {
    WavLayout layout;
    bool pcm = false, oddChunk = false;
    sf::Int64 offset = 12;
    // Every chunk is at least 8 bytes, so the walk ends within the file; the count is a bound.
    for (int chunks = 0; chunks < 100000; ++chunks) {
        unsigned char chunk[8];
        if (!readAt(stream, offset, chunk, sizeof chunk))
            break;
        const std::uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char format[26] = {};
            readAt(stream, offset + 8, format, std::min<sf::Int64>(size, sizeof format));
            const unsigned tag = le16(format), bits = le16(format + 14);
            // SFML's reader refuses an extensible one whose valid bits are fewer than its
            // container's (24 in 32): libsndfile reads it as its container.
            const bool integer = tag == 1 || (tag == 0xFFFE && size >= 26 &&
                                              le16(format + 24) == 1 && le16(format + 18) == bits);
            pcm = integer && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
        } else if (std::memcmp(chunk, "fact", 4) == 0 && size >= 4) {
            unsigned char count[4];
            if (readAt(stream, offset + 8, count, sizeof count))
                layout.frames = le32(count);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            break;
        }
        oddChunk = oddChunk || size % 2 == 1;
        offset += sizeof chunk + size + size % 2;
    }
    layout.sfmlReads = pcm && !oddChunk;
    if (pcm)
        layout.frames.reset(); // "fact" is for coded samples; PCM's count is its data's size
    return layout;
}

// The channels of an Ogg stream's first packet, and whether it is Opus, or 0 for neither codec.
struct OggStart {
    unsigned channels = 0;
    bool opus = false;
};

OggStart oggStart(sf::InputStream& stream) {
    unsigned char segments = 0;
    unsigned char packet[12] = {};
    OggStart start;
    if (!readAt(stream, 26, &segments, 1) || !readAt(stream, 27 + segments, packet, sizeof packet))
        return start;
    if (std::memcmp(packet, "OpusHead", 8) == 0)
        start = {packet[9], true};
    else if (std::memcmp(packet, "\x01vorbis", 7) == 0)
        start = {packet[11], false};
    return start;
}

bool mpegFrame(const unsigned char* head) {
    return head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] >> 1 & 3) != 0;
}

// libsndfile reads through an sf::InputStream, as SFML's own readers do, and sees only a window
// of it: an MP3's frames without the tags around them, whose ID3v2.4 footer it took for damage.
struct Window {
    sf::InputStream* stream = nullptr;
    sf::Int64 start = 0, length = 0;
};
sf_count_t streamLength(void* user) {
    return static_cast<Window*>(user)->length;
}
sf_count_t streamTell(void* user) {
    const auto* window = static_cast<Window*>(user);
    return window->stream->tell() - window->start;
}
sf_count_t streamSeek(sf_count_t offset, int whence, void* user) {
    auto* window = static_cast<Window*>(user);
    if (whence == SEEK_CUR)
        offset += streamTell(user);
    else if (whence == SEEK_END)
        offset += window->length;
    if (offset < 0)
        return -1;
    const sf::Int64 at = window->stream->seek(window->start + offset);
    return at < 0 ? -1 : at - window->start;
}
sf_count_t streamRead(void* out, sf_count_t bytes, void* user) {
    auto* window = static_cast<Window*>(user);
    const sf_count_t left = window->length - streamTell(user);
    const sf::Int64 read =
        window->stream->read(out, std::max<sf_count_t>(0, std::min(bytes, left)));
    return read < 0 ? 0 : read;
}
sf_count_t streamWrite(const void*, sf_count_t, void*) {
    return 0;
}
} // namespace

std::vector<unsigned> vorbisToWavOrder(unsigned channels) {
    // Vorbis: front left, centre, front right, then the sides or rears, and the LFE last; WAV
    // (and OpenAL's formats): front left, front right, centre, LFE, then rears, then sides.
    switch (channels) {
    case 6: // 5.1: FL C FR RL RR LFE
        return {0, 2, 1, 5, 3, 4};
    case 7: // 6.1: FL C FR SL SR RC LFE; OpenAL's 6.1 is FL FR C LFE RC SL SR
        return {0, 2, 1, 6, 5, 3, 4};
    case 8: // 7.1: FL C FR SL SR RL RR LFE; OpenAL's 7.1 is FL FR C LFE RL RR SL SR
        return {0, 2, 1, 7, 5, 6, 3, 4};
    default: // mono, stereo and quad are in the same order in both
        std::vector<unsigned> same(channels);
        for (unsigned i = 0; i < channels; ++i)
            same[i] = i;
        return same;
    }
}

// The most frames counted in a file that does not say its length, ten minutes at 48 kHz: more
// than any sound effect, and a second or so of decoding. A longer one, only ever music, is read
// to wherever it ends.
constexpr sf_count_t maxCountedFrames = sf_count_t(48000) * 600;

struct SndfileReader::File {
    SF_VIRTUAL_IO io{streamLength, streamSeek, streamRead, streamWrite, streamTell};
    Window window;
    SNDFILE* sound = nullptr;
    sf_count_t skipped = 0;    // the frames of delay at the start, left out
    bool readToItsEnd = false; // its length unknown: `frames` bounds the count only
    unsigned channels = 0;
    sf_count_t frames = 0;   // the frames played, which a "fact" chunk may bound
    sf_count_t position = 0; // in frames
    std::vector<unsigned> order;
    std::vector<float> decoded;
    ~File() {
        if (sound)
            sf_close(sound);
    }
};

SndfileReader::SndfileReader() = default;
SndfileReader::~SndfileReader() = default;

bool SndfileReader::check(sf::InputStream& stream) {
    unsigned char head[12];
    if (!readAt(stream, 0, head, sizeof head))
        return false;
    if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return !wavLayout(stream).sfmlReads;
    if (std::memcmp(head, "RF64", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return true;
    if (std::memcmp(head, "FORM", 4) == 0)
        return std::memcmp(head + 8, "AIFF", 4) == 0 || std::memcmp(head + 8, "AIFC", 4) == 0;
    if (std::memcmp(head, "OggS", 4) == 0) {
        const OggStart start = oggStart(stream);
        return start.opus || start.channels > 2;
    }
    return std::memcmp(head, "ID3", 3) == 0 || mpegFrame(head);
}

bool SndfileReader::open(sf::InputStream& stream, Info& info) {
    auto opened = std::make_unique<File>();
    std::optional<std::uint32_t> factFrames;
    unsigned char head[12];
    const bool read = readAt(stream, 0, head, sizeof head);
    if (read && std::memcmp(head, "RIFF", 4) == 0)
        factFrames = wavLayout(stream).frames;
    opened->window = {&stream, 0, stream.getSize()};
    bool mpeg = false, xingFrame = false;
    if (read && (std::memcmp(head, "ID3", 3) == 0 || mpegFrame(head))) {
        const MpegLayout layout = mpegLayout(
            [&stream](std::uint64_t offset, std::size_t bytes, char* out) {
                return readAt(stream, static_cast<sf::Int64>(offset), out,
                              static_cast<sf::Int64>(bytes));
            },
            static_cast<std::uint64_t>(stream.getSize()));
        if (layout.end <= layout.firstFrame)
            return false;
        mpeg = true;
        xingFrame = layout.xingFrame;
        opened->window.start = static_cast<sf::Int64>(layout.firstFrame);
        opened->window.length = static_cast<sf::Int64>(layout.end - layout.firstFrame);
    }
    if (stream.seek(opened->window.start) != opened->window.start)
        return false;
    SF_INFO format{};
    opened->sound = sf_open_virtual(&opened->io, SFM_READ, &format, &opened->window);
    if (!opened->sound || format.channels <= 0 || format.frames < 0)
        return false;
    if (format.frames == SF_COUNT_MAX) {
        // No length known (an Opus file cut in a page, or of a damaged last page): counted by
        // decoding it through, then read from the start afresh, as a damaged stream may not
        // seek back.
        std::vector<float> frames(4096 * static_cast<std::size_t>(format.channels));
        sf_count_t counted = 0, got = 0;
        while ((got = sf_readf_float(opened->sound, frames.data(), 4096)) > 0 &&
               counted < maxCountedFrames)
            counted += got;
        sf_close(opened->sound);
        opened->sound = nullptr;
        if (stream.seek(opened->window.start) != opened->window.start)
            return false;
        const SF_INFO counting = format;
        format = SF_INFO{};
        opened->sound = sf_open_virtual(&opened->io, SFM_READ, &format, &opened->window);
        if (!opened->sound || format.channels != counting.channels ||
            format.samplerate != counting.samplerate)
            return false;
        format.frames = counted;
        opened->readToItsEnd = counted >= maxCountedFrames;
    }
    const int major = format.format & SF_FORMAT_TYPEMASK;
    // Only the kinds it was checked for: a FLAC behind an ID3 tag stays SFML's to refuse, unread.
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX && major != SF_FORMAT_RF64 &&
        major != SF_FORMAT_AIFF && major != SF_FORMAT_OGG && major != SF_FORMAT_MPEG)
        return false;
    if (mpeg != (major == SF_FORMAT_MPEG))
        return false;
    opened->channels = static_cast<unsigned>(format.channels);
    opened->frames = format.frames;
    // Without an Info frame libmpg123 cannot leave out the encoder's and its own delay: each loop
    // of an 8 kHz track came 0.14 s late. The padding at the end stays (under a frame).
    if (mpeg && !xingFrame && format.frames > mpegDelayWithoutXing &&
        sf_seek(opened->sound, mpegDelayWithoutXing, SEEK_SET) == mpegDelayWithoutXing) {
        opened->skipped = mpegDelayWithoutXing;
        opened->frames -= mpegDelayWithoutXing;
    }
    // Coded WAV samples come in whole blocks; the "fact" chunk says how many of them are sound.
    if (factFrames && *factFrames < opened->frames)
        opened->frames = *factFrames;
    if (major == SF_FORMAT_OGG) // Vorbis and Opus both lay out their channels as Vorbis does
        opened->order = vorbisToWavOrder(opened->channels);
    info.channelCount = opened->channels;
    info.sampleRate = static_cast<unsigned>(format.samplerate);
    info.sampleCount = static_cast<sf::Uint64>(opened->frames) * opened->channels;
    file = std::move(opened);
    return true;
}

void SndfileReader::seek(sf::Uint64 sampleOffset) {
    const sf_count_t frame = std::min<sf_count_t>(sampleOffset / file->channels, file->frames);
    const sf_count_t at = sf_seek(file->sound, frame + file->skipped, SEEK_SET);
    file->position = std::max<sf_count_t>(0, at - file->skipped);
}

sf::Uint64 SndfileReader::read(sf::Int16* samples, sf::Uint64 maxCount) {
    const unsigned channels = file->channels;
    const sf_count_t left = file->readToItsEnd ? SF_COUNT_MAX : file->frames - file->position;
    const sf_count_t wanted = std::min<sf_count_t>(maxCount / channels, left);
    if (wanted <= 0)
        return 0;
    file->decoded.resize(static_cast<std::size_t>(wanted) * channels);
    const sf_count_t got = sf_readf_float(file->sound, file->decoded.data(), wanted);
    if (got <= 0)
        return 0;
    file->position += got;
    // Read as floats, in -1 to 1 whatever the coding, so float files need no scale of their own.
    for (sf_count_t frame = 0; frame < got; ++frame) {
        const float* in = &file->decoded[frame * channels];
        sf::Int16* out = samples + frame * channels;
        for (unsigned channel = 0; channel < channels; ++channel) {
            const unsigned from = file->order.empty() ? channel : file->order[channel];
            // Scaled as 16-bit PCM is to floats, so that it comes back exactly; past full
            // scale it clips instead of wrapping round into loud crackle.
            const float value = std::clamp(in[from] * 32768.f, -32768.f, 32767.f);
            out[channel] = static_cast<sf::Int16>(std::lround(value));
        }
    }
    return static_cast<sf::Uint64>(got) * channels;
}

void registerSndfileReader() {
    static const bool registered = [] {
        sf::SoundFileFactory::registerReader<SndfileReader>();
        return true;
    }();
    (void)registered;
}

namespace {
// SFML puts its own readers in the factory at the first file it opens, behind any registered
// before; registered while the program starts, this one comes first whoever opens a sound.
const bool registeredAtStart = (registerSndfileReader(), true);
} // namespace
