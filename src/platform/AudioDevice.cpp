#include "AudioDevice.hpp"

#include "AudioSettings.hpp"

#include <AL/alc.h>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/Err.hpp>

#include <cstdio>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

// SFML makes its one OpenAL context current as soon as it has a device.
bool audioDeviceOpen() {
    return alcGetCurrentContext() != nullptr;
}

namespace {
#ifdef _WIN32
constexpr int stderrNumber = 2;
int savedStderr() {
    return _dup(stderrNumber);
}
int openNull() {
    return _open("NUL", _O_WRONLY | _O_NOINHERIT);
}
void putBack(int from, int to) {
    _dup2(from, to);
}
void closeNumber(int fd) {
    _close(fd);
}
#else
constexpr int stderrNumber = STDERR_FILENO;
int savedStderr() {
    return fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
}
int openNull() {
    return open("/dev/null", O_WRONLY | O_CLOEXEC);
}
void putBack(int from, int to) {
    dup2(from, to);
}
void closeNumber(int fd) {
    close(fd);
}
#endif

// Points the process's stderr at /dev/null, and SFML's error stream nowhere, for one scope. Only
// the main thread runs while the device is opened, so nothing else is lost meanwhile.
class StderrMuted {
  public:
    StderrMuted() : saved(savedStderr()), sfml(sf::err().rdbuf(nullptr)) {
        std::fflush(stderr);
        const int null = openNull();
        if (saved >= 0 && null >= 0)
            putBack(null, stderrNumber);
        if (null >= 0)
            closeNumber(null);
    }
    ~StderrMuted() {
        std::fflush(stderr);
        if (saved >= 0) {
            putBack(saved, stderrNumber);
            closeNumber(saved);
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
// the report. Without a device every report is dropped; with one only those of memory run out
// (seven lines each, under an address-space limit), which the game says in one line of its own,
// once. A report is held until its end to tell which it is. The streaming thread writes here
// too, so a lock keeps the lines whole.
class OpenAlReportsDropped : public std::streambuf {
  public:
    explicit OpenAlReportsDropped(bool device) : device(device), next(sf::err().rdbuf(this)) {}
    ~OpenAlReportsDropped() override {
        std::lock_guard<std::mutex> lock(mutex);
        if (report.empty() && !line.empty() && next)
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
        std::lock_guard<std::mutex> lock(mutex);
        line += traits_type::to_char_type(c);
        if (line.back() == '\n')
            endLine();
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        std::lock_guard<std::mutex> lock(mutex);
        for (std::streamsize i = 0; i < count; ++i) {
            line += text[i];
            if (text[i] == '\n')
                endLine();
        }
        return count;
    }
    int sync() override { return next ? next->pubsync() : 0; }

  private:
    void endLine() {
        if (report.empty() && line.rfind("An internal OpenAL call failed", 0) != 0) {
            pass(line);
        } else {
            report += line;
            if (line == "\n")
                endReport();
        }
        line.clear();
    }
    void endReport() {
        if (device && report.find("_OUT_OF_MEMORY") != std::string::npos) {
            if (!outOfMemorySaid) {
                std::fputs(outOfMemoryLine, stderr);
                std::fflush(stderr);
            }
            outOfMemorySaid = true;
        } else if (device) {
            pass(report);
        }
        report.clear();
    }
    void pass(const std::string& text) {
        if (next)
            next->sputn(text.data(), static_cast<std::streamsize>(text.size()));
    }

    const bool device;
    std::streambuf* next;
    std::mutex mutex;
    std::string line, report;
    bool outOfMemorySaid = false;
};

} // namespace

bool openAudioDevice() {
    static const bool opened = [] {
        {
            AudioSettingsBounded settings;
            for (const std::string& line : settings.refusals())
                std::cerr << "trudgemoor: " << line << '\n';
            StderrMuted muted;
            // SFML keeps its device while any sound object lives, and asks again for a new one
            // (printing it all again) after the last has gone: this one lives for the run.
            static const sf::SoundBuffer holdsTheDevice;
        }
        static OpenAlReportsDropped dropped(audioDeviceOpen());
        return audioDeviceOpen();
    }();
    return opened;
}
