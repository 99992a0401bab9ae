#pragma once

#include <SFML/Config.hpp>

namespace sf {
class Music;
class SoundBuffer;
} // namespace sf

#include <cstddef>
#include <limits>
#include <string>

// False for a WAV file that SFML 2.5 cannot even be asked to open: its reader divides by the
// sample size of the "fmt " chunk when it reaches the "data" chunk, so a file with no "fmt "
// chunk before "data" kills the game with a division by zero. False too for anything there but
// a regular file (links followed): SFML would block on a named pipe. Anything else is for SFML
// to accept or refuse.
bool soundFileSafe(const std::string& file);
bool soundDataSafe(const void* data, std::size_t size);

// The sample rates the game plays, in Hz.
constexpr unsigned minSampleRate = 8000;
constexpr unsigned maxSampleRate = 192000;

// Whether OpenAL can play a sound of this shape: a channel count SFML has an OpenAL format for
// (mono, stereo, quad, 5.1, 6.1, 7.1) and a rate between minSampleRate and maxSampleRate. SFML
// sizes the music's buffer by channels × rate before it asks, so a 108-byte track claiming
// 0x7FFFFFFF Hz took 4.3 GB, and a lying rate set its streaming thread flooding stderr.
bool soundShapePlayable(unsigned channels, unsigned sampleRate);

// The most bytes a FLAC file's metadata blocks may claim together: a cover picture fits.
constexpr unsigned long long maxFlacMetadataBytes = 16ull << 20;

// The kinds of sound file the game reads, as a message names them.
constexpr const char* soundKindsRead = "WAV, Ogg Vorbis, Ogg Opus, FLAC, AIFF and MP3";

// Why `file` is not a sound the game plays, or "" when it is: a regular file, soundFileSafe, one
// of soundKindsRead by its first bytes, a FLAC whose metadata blocks claim no more than
// maxFlacMetadataBytes (walked with libFLAC's metadata iterator), and its header, read with
// sf::InputSoundFile before anything is decoded or streamed, declares a playable shape and at
// most `maxSamples` samples.
std::string soundFileProblem(const std::string& file,
                             sf::Uint64 maxSamples = std::numeric_limits<sf::Uint64>::max());
bool soundFilePlayable(const std::string& file,
                       sf::Uint64 maxSamples = std::numeric_limits<sf::Uint64>::max());
bool soundDataPlayable(const void* data, std::size_t size,
                       sf::Uint64 maxSamples = std::numeric_limits<sf::Uint64>::max());

// Loads `file` into `sound` as far as it decodes, at most `maxSamples` samples: SFML's own load
// fails outright where a file holds fewer samples than its header declares (a WAV whose data
// size runs past the file, a cut FLAC, an MP3 without an Xing frame, whose length is a guess).
// False where nothing decodes.
bool loadSoundAsDecoded(sf::SoundBuffer& sound, const std::string& file,
                        sf::Uint64 maxSamples = std::numeric_limits<sf::Uint64>::max());

// Opens `track` into `music` for streaming, only when it is a sound the game plays
// (soundFileProblem, with no bound on its length: the music is streamed). Returns why it is not
// open, or "" when it is.
std::string openMusicChecked(sf::Music& music, const std::string& track);
