#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Fills `out` with `bytes` bytes of a file from `offset`, or says it cannot.
using ReadAt = std::function<bool(std::uint64_t offset, std::size_t bytes, char* out)>;

// Whether an MP3 (or other MPEG audio) file of `size` bytes is whole: after any ID3v2 tag, one
// frame after another to its end, each of a valid header and of the first one's kind, the last
// not cut short, and the byte count an Xing or Info header declares within 1 % of what is there;
// only an ID3v1 or APE tag may follow the frames. The decoder inside libsndfile (libmpg123)
// prints lines of its own on stderr when it resyncs over damage or meets a lying Xing header,
// and no caller can quiet it, so a damaged file is not handed to it.
bool mpegFramesWhole(const ReadAt& read, std::uint64_t size);
