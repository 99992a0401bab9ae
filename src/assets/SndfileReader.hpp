#pragma once

#include <SFML/Audio/SoundFileReader.hpp>

#include <cstdint>
#include <memory>
#include <vector>

// Sound files SFML 2.5 reads wrongly or not at all, read by libsndfile: WAV of any coding but
// plain integer PCM (float, ADPCM, mu-law, A-law) or with an odd chunk padded as RIFF requires,
// AIFF, RF64, MP3, Ogg Opus, and Ogg Vorbis of more than two channels (SFML hands Vorbis channel
// order to OpenAL as if it were WAV's). Registered with SFML's sound-file factory ahead of SFML's
// own readers, so it sees every file first and leaves the rest to them.
class SndfileReader : public sf::SoundFileReader {
  public:
    static bool check(sf::InputStream& stream);

    SndfileReader();
    ~SndfileReader() override;
    bool open(sf::InputStream& stream, Info& info) override;
    void seek(sf::Uint64 sampleOffset) override;
    sf::Uint64 read(sf::Int16* samples, sf::Uint64 maxCount) override;

  private:
    struct File;
    std::unique_ptr<File> file;
};

// Registers the reader once; before any sound file is opened, so that it comes first.
void registerSndfileReader();

// Where each channel of a Vorbis or Opus stream of `channels` goes in the order SFML hands
// OpenAL (WAV's): output channel i takes the stream's channel order[i].
std::vector<unsigned> vorbisToWavOrder(unsigned channels);
