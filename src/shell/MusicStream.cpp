#include "MusicStream.hpp"

#include "SfmlMessages.hpp"
#include "SoundCheck.hpp"
#include "Terminal.hpp"

#include <cstdio>

MusicStream::~MusicStream() {
    stop(); // the streaming thread reads the members below
}

std::string MusicStream::open(const std::string& name) {
    stop();
    std::lock_guard<std::mutex> lock(mutex);
    reading.reset();
    silenced = false;
    track = name;
    stamp = WatchedFile::stampOf(track);
    // SFML's lines about a file it refuses are not shown: the reason is the caller's to give.
    SfmlMessagesKept messages;
    std::string problem = soundFileProblem(track);
    if (problem.empty()) {
        reading = readFromStart();
        if (!reading)
            problem = "damaged, or coded in a way the game cannot decode";
    }
    if (!problem.empty())
        return problem;
    channels = reading->sound.getChannelCount();
    sampleRate = reading->sound.getSampleRate();
    // A tenth of a second a buffer, as SFML's own music streams.
    buffer.resize(static_cast<std::size_t>(sampleRate) * channels / 10 + channels);
    passSamples = lastPassSamples = 0;
    initialize(channels, sampleRate);
    return "";
}

std::unique_ptr<MusicStream::Reading> MusicStream::readFromStart() {
    auto fresh = std::make_unique<Reading>();
    if (WatchedFile::stampOf(track) != stamp || !fresh->stream.open(track) ||
        fresh->stream.stampAtOpen() != stamp || !fresh->sound.openFromStream(fresh->stream))
        return nullptr;
    return fresh;
}

sf::Uint64 MusicStream::samplesInLastPass() const {
    std::lock_guard<std::mutex> lock(mutex);
    return lastPassSamples;
}

bool MusicStream::onGetData(Chunk& data) {
    std::lock_guard<std::mutex> lock(mutex);
    data.samples = buffer.data();
    data.sampleCount = 0;
    if (!reading)
        return false;
    data.sampleCount = static_cast<std::size_t>(reading->sound.read(buffer.data(), buffer.size()));
    passSamples += data.sampleCount;
    // Its end is where the decoding ends, not the length the header declared; a file changed
    // meanwhile reads as ended there (WatchedFile), and is not opened again at the loop.
    return data.sampleCount > 0;
}

sf::Int64 MusicStream::onLoop() {
    std::lock_guard<std::mutex> lock(mutex);
    if (!reading)
        return NoLoop;
    lastPassSamples = passSamples;
    passSamples = 0;
    reading = readFromStart();
    if (!reading) {
        fallSilent(WatchedFile::stampOf(track) != stamp ? "changed while it played"
                                                        : "could not be read again");
        return NoLoop;
    }
    if (reading->sound.getChannelCount() != channels ||
        reading->sound.getSampleRate() != sampleRate) {
        reading.reset();
        fallSilent("changed while it played");
        return NoLoop;
    }
    return 0;
}

void MusicStream::onSeek(sf::Time timeOffset) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!reading)
        return;
    if (timeOffset == sf::Time::Zero) { // from the start: afresh, as at a loop
        passSamples = 0;
        reading = readFromStart();
        if (!reading)
            fallSilent("changed while it played");
        return;
    }
    reading->sound.seek(timeOffset);
}

void MusicStream::fallSilent(const std::string& why) {
    reading.reset();
    if (silenced)
        return;
    silenced = true;
    // Said from the streaming thread, in one write, as the main thread's lines are.
    const std::string line =
        "trudgemoor: the music " + shownOnTerminal(track) + " " + why + "; playing on without it\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}
