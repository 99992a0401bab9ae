#pragma once

#include "MpegFrames.hpp"

#include <cstdint>
#include <vector>

// One logical stream of an Ogg file's chain, by its first packet: Vorbis or Opus.
struct OggLink {
    unsigned channels = 0;
    unsigned sampleRate = 0; // Opus always decodes at 48 kHz
};

// The links of an Ogg file of `size` bytes, in order, walked page by page from its start until
// the pages end or stop being Ogg pages: a new link begins where a page opens a stream after one
// that did not (streams opened together are one link, multiplexed). A link of neither codec
// has 0 channels. SFML's Vorbis reader plays a chain as if every link had the first one's rate
// and channels: a second link at 22,050 Hz mono under a 44.1 kHz stereo first came out at
// 2,873 Hz for half a second, then silence.
std::vector<OggLink> oggLinks(const ReadAt& read, std::uint64_t size);
