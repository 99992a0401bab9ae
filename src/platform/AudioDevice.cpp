#include "AudioDevice.hpp"

#include "AudioSettings.hpp"

#include <AL/alc.h>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/Err.hpp>

#include <cstdio>
#include <iostream>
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
            AudioSettingsBounded settings;
            for (const std::string& line : settings.refusals())
                std::cerr << "trudgemoor: " << line << '\n';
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
