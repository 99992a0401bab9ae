/*
 * Checks that an MPEG audio file is complete by stepping from frame header to frame header,
 * without decoding any sound. mpegLayout skips a leading ID3v2 tag, then has frameAt turn each
 * header into a length that leads to the next one, until the file or a trailing tag ends the walk.
 * The first frame sets what later ones must match, and may hold a byte count that is compared with
 * the total at the end. Free-format frames state no bit rate, so freeFrameBytes measures their
 * length once from the file.
 */
#include "MpegFrames.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Bit rates in kbit/s by index: MPEG-1 layers I, II, III, then MPEG-2 and 2.5 layer I, II and III.
constexpr unsigned bitRates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
// Rows are MPEG-1, 2 and 2.5; columns are the header's sample rate index.
constexpr unsigned sampleRates[3][3] = {
    {44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
// The longest free-format frame: 640 kbit/s of MPEG-1 layer III at 32 kHz, padded, and a margin.
constexpr unsigned longestFreeFrame = 2882 + 64;

struct Frame {
    unsigned kind = 0;  // the version, layer and rate bits, which every frame of a file shares
    unsigned bytes = 0; // 0: not a frame header, or a free-format one not yet measured
    unsigned sideInfo = 0;
    unsigned padding = 0; // in bytes
    bool valid = false;
    bool freeFormat = false;
};

// `freeBytes`: the unpadded length of the file's free-format frames, once known.
Frame frameAt(const unsigned char* h, unsigned freeBytes) {
    // Reads h[0] to h[3], so the caller must have four bytes there.
    Frame frame;
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return frame;
    const unsigned version = h[1] >> 3 & 3; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const unsigned layer = h[1] >> 1 & 3;   // 3: I, 2: II, 1: III
    const unsigned rateIndex = h[2] >> 4, sampleIndex = h[2] >> 2 & 3, padding = h[2] >> 1 & 1;
    // Reserved values. Index 15 and index 3 would also read past the ends of the rate tables.
    if (version == 1 || layer == 0 || rateIndex == 15 || sampleIndex == 3)
        return frame;
    const bool mpeg1 = version == 3;
    frame.valid = true;
    frame.freeFormat = rateIndex == 0;
    frame.padding = padding * (layer == 3 ? 4 : 1);
    const bool mono = (h[3] >> 6) == 3;
    frame.sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    // The mask 0xFE drops the checksum bit, and the bit rate is left out, so frames of a variable
    // bit rate file still match.
    frame.kind = (h[1] & 0xFEu) << 8 | (h[2] & 0x0Cu) | (frame.freeFormat ? 0x10000u : 0);
    if (frame.freeFormat) {
        frame.bytes = freeBytes ? freeBytes + frame.padding : 0;
        return frame;
    }
    const unsigned table = mpeg1 ? 3 - layer : (layer == 3 ? 3 : 4);
    const unsigned bitRate = bitRates[table][rateIndex] * 1000;
    const unsigned sampleRate = sampleRates[mpeg1 ? 0 : version == 2 ? 1 : 2][sampleIndex];
    if (layer == 3)
        frame.bytes = (12 * bitRate / sampleRate + padding) * 4;
    else
        frame.bytes = (layer == 1 && !mpeg1 ? 72 : 144) * bitRate / sampleRate + padding;
    return frame;
}

std::uint32_t bigEndian(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// A free-format file's unpadded frame length: the distance from its first frame to the next
// header of the same kind, less the first one's padding; 0 where there is none.
unsigned freeFrameBytes(const ReadAt& read, std::uint64_t first, std::uint64_t size,
                        const Frame& frame) {
    const std::uint64_t span = std::min<std::uint64_t>(longestFreeFrame + 4, size - first);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(span));
    if (span < 8 || !read(first, bytes.size(), reinterpret_cast<char*>(bytes.data())))
        return 0;
    // Starts behind the header and side information, whose bytes could look like a header. A match
    // 1045 bytes on, after a first frame padded by 1, gives 1044.
    for (std::size_t at = 4 + frame.sideInfo; at + 4 <= bytes.size(); ++at) {
        const Frame next = frameAt(&bytes[at], 0);
        if (next.valid && next.kind == frame.kind && at > frame.padding)
            return static_cast<unsigned>(at - frame.padding);
    }
    return 0;
}
} // namespace

MpegLayout mpegLayout(const ReadAt& read, std::uint64_t size) {
    MpegLayout layout;
    unsigned char head[10];
    std::uint64_t offset = 0;
    if (!read(0, sizeof head, reinterpret_cast<char*>(head))) {
        layout.problem = "too short to be an MP3";
        return layout;
    }
    if (std::memcmp(head, "ID3", 3) == 0) {
        // Each size byte carries seven bits, and the size leaves out the ten-byte header and the
        // optional footer. Size bytes 0, 0, 2, 1 mean 257, so frames start at 267 without a
        // footer.
        const std::uint64_t tag = std::uint64_t(head[6] & 0x7F) << 21 | (head[7] & 0x7F) << 14 |
                                  (head[8] & 0x7F) << 7 | (head[9] & 0x7F);
        offset = 10 + tag + ((head[5] & 0x10) ? 10 : 0);
    }
    const std::uint64_t firstFrame = offset;
    Frame first;
    unsigned freeBytes = 0;
    std::uint64_t declaredBytes = 0;
    for (std::uint64_t frames = 0; offset < size; ++frames) {
        unsigned char h[8];
        // Near the end fewer than eight bytes may be left; the tests below check `left` so as not
        // to read unfilled bytes of h.
        const std::size_t left =
            static_cast<std::size_t>(std::min<std::uint64_t>(8, size - offset));
        if (!read(offset, left, reinterpret_cast<char*>(h)))
            return layout;
        // Breaking here leaves offset at the tag, so the tag counts neither as a frame nor in
        // layout.end.
        if (frames > 0 && left >= 3 && std::memcmp(h, "TAG", 3) == 0 && size - offset == 128)
            break;
        if (frames > 0 && left >= 8 && std::memcmp(h, "APETAGEX", 8) == 0)
            break;
        if (frames > 0 && left >= 3 && std::memcmp(h, "ID3", 3) == 0)
            break; // an ID3v2 tag appended, as version 2.4 allows
        Frame frame = left >= 4 ? frameAt(h, freeBytes) : Frame{};
        // Parsed again once measured, so that this frame's own padding is added; later frames get
        // freeBytes directly.
        if (frames == 0 && frame.valid && frame.freeFormat) {
            freeBytes = freeFrameBytes(read, offset, size, frame);
            frame = frameAt(h, freeBytes);
        }
        // Zero bytes must stop the walk, as offset would not move on.
        if (frame.bytes == 0 || (frames > 0 && frame.kind != first.kind)) {
            layout.problem = frames == 0
                                 ? "damaged: no MPEG audio frame where its first should be"
                                 : "damaged: no MPEG audio frame at byte " +
                                       std::to_string(offset) + " of " + std::to_string(size) +
                                       ", after " + std::to_string(frames) + " frames";
            return layout;
        }
        if (frame.bytes > size - offset) {
            layout.problem = "cut short: its last frame lacks " +
                             std::to_string(frame.bytes - (size - offset)) + " of its " +
                             std::to_string(frame.bytes) + " bytes";
            return layout;
        }
        if (frames == 0) {
            first = frame;
            // An Xing or Info header in the first frame: its flags, then the frames and bytes.
            unsigned char xing[16];
            if (4 + frame.sideInfo + sizeof xing <= frame.bytes &&
                read(offset + 4 + frame.sideInfo, sizeof xing, reinterpret_cast<char*>(xing)) &&
                (std::memcmp(xing, "Xing", 4) == 0 || std::memcmp(xing, "Info", 4) == 0)) {
                layout.xingFrame = true;
                // The frame count, when flagged by bit 1, comes first and moves the byte count
                // from 8 to 12.
                if (xing[7] & 2)
                    declaredBytes = bigEndian(xing + ((xing[7] & 1) ? 12 : 8));
            }
        }
        offset += frame.bytes;
    }
    // A bad first frame returns inside the loop, so this is a tag whose stated length reaches or
    // passes the end of the file.
    if (offset == firstFrame) {
        layout.problem = "damaged: a tag and no MPEG audio frame after it";
        return layout;
    }
    const std::uint64_t bytes = offset - firstFrame;
    layout.firstFrame = firstFrame;
    layout.end = offset;
    // A file cut exactly between two frames passes the walk, and only the declared count shows the
    // loss. One percent either way is allowed: for 1000000 declared, 990100 to 1010000 bytes pass.
    layout.whole = declaredBytes == 0 ||
                   (declaredBytes * 100 <= bytes * 101 && bytes * 100 <= declaredBytes * 101);
    if (!layout.whole)
        layout.problem = "cut short or damaged: its Xing frame declares " +
                         std::to_string(declaredBytes) + " bytes of frames, and " +
                         std::to_string(bytes) + " are there";
    return layout;
}

bool mpegFramesWhole(const ReadAt& read, std::uint64_t size) {
    return mpegLayout(read, size).whole;
}
