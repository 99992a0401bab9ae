#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Fills `out` with `bytes` bytes of a file from `offset`, or says it cannot.
using ReadAt = std::function<bool(std::uint64_t offset, std::size_t bytes, char* out)>;

// An MP3 (or other MPEG audio) file walked frame by frame: where its frames lie between the tags
// around them, and whether it says how to play it gaplessly.
struct MpegLayout {
    bool whole = false;
    std::uint64_t firstFrame = 0, end = 0; // the frames' bytes, tags left out
    // An Xing or Info frame first, which libmpg123 takes the encoder's delay and padding from.
    bool xingFrame = false;
    std::string problem; // where it is not whole: what is wrong, as a refusal says it
};

// The layout of an MP3 file of `size` bytes. It is whole when, after any ID3v2 tag (its footer
// included), one frame follows another to its end, each of a valid header and of the first one's
// kind (free-format frames, of no bit rate in their header, as long as the first two are apart),
// the last not cut short, and the byte count an Xing or Info header declares within 1 % of what
// is there; only an ID3v1, APE or ID3v2 tag may follow the frames. The decoder inside libsndfile
// (libmpg123) prints lines of its own on stderr when it resyncs over damage or meets a lying
// Xing header, and no caller can quiet it, so a damaged file is not handed to it.
MpegLayout mpegLayout(const ReadAt& read, std::uint64_t size);
bool mpegFramesWhole(const ReadAt& read, std::uint64_t size);

// The samples an encoder puts before the sound and a decoder adds to them, where an MP3 has no
// Info frame to say so: LAME's 576 and libmpg123's 529, 1105 whatever the rate.
constexpr unsigned mpegDelayWithoutXing = 1105;
