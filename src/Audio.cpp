#include "Audio.hpp"

#include "FileCheck.hpp"

#include <SFML/Audio/InputSoundFile.hpp>

#include <AL/alc.h>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/Err.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <streambuf>
#include <string>

#include <fcntl.h>
#include <unistd.h>
#include <iterator>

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

// SFML makes its one OpenAL context current as soon as it has a device.
bool audioDeviceOpen() {
    return alcGetCurrentContext() != nullptr;
}

namespace {
// Points the process's stderr at /dev/null, and SFML's error stream nowhere, for one scope. Only
// the main thread runs while the device is opened, so nothing else is lost meanwhile.
class StderrMuted {
  public:
    StderrMuted()
        : saved(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)), sfml(sf::err().rdbuf(nullptr)) {
        std::fflush(stderr);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
    }
    ~StderrMuted() {
        std::fflush(stderr);
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
        sf::err().rdbuf(sfml); // and clears the bad state a null buffer left
    }
    StderrMuted(const StderrMuted&) = delete;
    StderrMuted& operator=(const StderrMuted&) = delete;

  private:
    int saved;
    std::streambuf* sfml;
};

// Passes SFML's messages on line by line, except its reports of a failed OpenAL call: a line
// "An internal OpenAL call failed in ..." and the lines after it, up to the blank line that ends
// the report. Installed only when there is no device, so no audio thread writes to it.
class OpenAlReportsDropped : public std::streambuf {
  public:
    OpenAlReportsDropped() : next(sf::err().rdbuf(this)) {}
    ~OpenAlReportsDropped() override {
        if (!dropping && !line.empty() && next)
            next->sputn(line.data(), static_cast<std::streamsize>(line.size()));
        if (sf::err().rdbuf() == this)
            sf::err().rdbuf(next);
    }
    OpenAlReportsDropped(const OpenAlReportsDropped&) = delete;
    OpenAlReportsDropped& operator=(const OpenAlReportsDropped&) = delete;

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        line += traits_type::to_char_type(c);
        if (line.back() == '\n')
            endLine();
        return c;
    }
    int sync() override { return next ? next->pubsync() : 0; }

  private:
    void endLine() {
        if (line.rfind("An internal OpenAL call failed", 0) == 0)
            dropping = true;
        if (dropping)
            dropping = line != "\n";
        else if (next)
            next->sputn(line.data(), static_cast<std::streamsize>(line.size()));
        line.clear();
    }

    std::streambuf* next;
    std::string line;
    bool dropping = false;
};
} // namespace

bool openAudioDevice() {
    static const bool opened = [] {
        {
            StderrMuted muted;
            // SFML keeps its device while any sound object lives, and asks again for a new one
            // (printing it all again) after the last has gone: this one lives for the run.
            static const sf::SoundBuffer holdsTheDevice;
        }
        if (audioDeviceOpen())
            return true;
        static OpenAlReportsDropped dropped;
        return false;
    }();
    return opened;
}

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
} // namespace

bool soundFilePlayable(const std::string& file, sf::Uint64 maxSamples) {
    if (!soundFileSafe(file))
        return false;
    char head[formatBytes];
    std::ifstream in(file, std::ios::binary);
    if (!in.read(head, sizeof head) || !soundFormatKnown(head))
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
