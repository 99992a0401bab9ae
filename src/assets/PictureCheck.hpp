#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The most pixels a picture may have: 12 million (a 4000 × 3000 photo), 48 MB once decoded; more
// took the game past 400 MB in its first frames (a 4096 × 4096 backdrop, 431 MB in the sanitizer
// build, its mipmaps made on the GPU beside it). SFML sizes its pixels by
// the header before it decodes them, so an 18-byte header claiming 16000 × 16000 took 1.5 GB;
// the game's own largest picture is 1024 × 800.
constexpr std::uint64_t maxPicturePixels = 12000000;

// Whether a picture of this declared size may be decoded: no more than maxPicturePixels in all,
// and no side longer than `maxSide`, the largest texture this machine's OpenGL holds. Why not, in
// words that name the size and the bound ("30000 × 30000 pixels, more than the 12 million the game
// takes"); empty when it fits.
std::string pictureSizeProblem(std::uint64_t width, std::uint64_t height, unsigned maxSide);
bool pictureSizeFits(std::uint64_t width, std::uint64_t height, unsigned maxSide);

// The kinds of picture the game reads, as its messages name them, and what it says of a file that
// is none of them.
constexpr const char* pictureKindsRead = "PNG, JPEG, WebP, BMP, TGA, PGM and PPM";
inline const std::string pictureNotLoadable =
    std::string("not a picture the game can load; it takes ") + pictureKindsRead;

// What SFML (or, for a WebP, libwebp) may be asked to decode. False for:
// - a picture whose width and height cannot be read from its header, or do not fit (above),
//   read with the stb library that SFML decodes with;
// - a JPEG coded in a way stb does not decode (arithmetic, lossless, hierarchical, not 8-bit),
//   named as such;
// - a PNG whose compressed pixels do not form one complete zlib stream, or inflate to far more
//   than its header's size allows: SFML's decoder keeps decoding past the end of such a stream,
//   and a 300-byte picture held the game's start for close to a minute;
// - a file larger than maxResourceFileBytes, or anything there but a regular file (links
//   followed): SFML would block on a named pipe;
// - a JPEG that libjpeg cannot decode whole without a warning (cut short or damaged), or that has
//   more than maxJpegScans scans: one of 100,000 scans held the start for 34 s;
// - a WebP that libwebp cannot decode whole (an animation: its first frame);
// - a BMP, TGA, PGM or PPM that holds fewer pixels than its header declares: SFML draws the
//   missing part black (a backdrop cut to a third), or nothing;
// - a GIF, PSD, Radiance HDR or Softimage PIC, whose pixels cannot be checked cheaply: a 51-byte
//   HDR header was taken for a black backdrop of 410 MB.
// A missing file is for SFML to refuse.
bool pictureFileSafe(const std::string& file);
bool pictureDataSafe(const void* data, std::size_t size);

// Why pictureFileSafe is false, for the start-up message: a reason of the kinds above, or
// pictureNotLoadable for what is no kind the game reads; empty when it is true.
std::string pictureFileProblem(const std::string& file);
std::string pictureDataProblem(const void* data, std::size_t size);

// The most scans a JPEG may have; a progressive JPEG has about ten.
constexpr unsigned maxJpegScans = 100;

// The width and height `file`'s header declares, read with stb (or libwebp) without decoding: false
// when it has none stb reads, is not a regular file or is larger than maxResourceFileBytes.
bool pictureDeclaredSize(const std::string& file, std::uint64_t& width, std::uint64_t& height);
