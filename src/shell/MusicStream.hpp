#pragma once

#include "WatchedFile.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/SoundStream.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The game's track, streamed from its file and looped where its decoding really ends, whatever
// its header claimed: SFML's own music stops for good when a file ends before the length it
// declared (an MP3 without an Xing frame, a cut FLAC or Opus, a WAV whose data size runs past
// the file). Each loop opens the file afresh, so a reader that cannot seek back (a decoder left
// in error by a damaged stream) starts clean. A file changed while it plays is read no further:
// the music falls silent, with one line, rather than handing a decoder bytes of two files.
class MusicStream : public sf::SoundStream {
  public:
    MusicStream() = default;
    ~MusicStream() override;

    // Opens `track` when it is a sound the game plays (soundFileProblem, unbounded in length),
    // stopped; returns why it cannot be played, or "" when it is open.
    std::string open(const std::string& track);
    // The samples a pass of the track has given, so far: the track's length, once it has looped.
    sf::Uint64 samplesInLastPass() const;

  protected:
    bool onGetData(Chunk& data) override;
    void onSeek(sf::Time timeOffset) override;
    sf::Int64 onLoop() override;

  private:
    struct Reading {
        WatchedFile stream; // the file, which the sound file reads through
        sf::InputSoundFile sound;
    };
    // A reading of the track from its start, or none where it is gone, changed or refused.
    std::unique_ptr<Reading> readFromStart();
    void fallSilent(const std::string& why);

    mutable std::mutex mutex; // the streaming thread reads; the main thread seeks
    std::string track;
    WatchedFile::Stamp stamp; // the file as it was checked
    unsigned channels = 0, sampleRate = 0;
    std::unique_ptr<Reading> reading;
    std::vector<sf::Int16> buffer;
    sf::Uint64 passSamples = 0, lastPassSamples = 0;
    bool silenced = false;
};
