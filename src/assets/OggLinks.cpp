/*
 * Lists an Ogg file's links by hopping from page header to page header, reading of the page bodies
 * only the first bytes where a link opens, which give its channels and rate.
 */
#include "OggLinks.hpp"

#include <algorithm>
#include <cstring>

namespace {
std::uint32_t le32(const unsigned char* bytes) {
    // The top byte is widened before its shift: as an int, 0x80 or more would run into the sign
    // bit.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

OggLink linkOf(const unsigned char* packet, std::size_t bytes) {
    if (bytes >= 16 && std::memcmp(packet, "\x01vorbis", 7) == 0)
        return {packet[11], le32(packet + 12)};
    if (bytes >= 10 && std::memcmp(packet, "OpusHead", 8) == 0)
        return {packet[9], 48000};
    return {};
}
} // namespace

std::vector<OggLink> oggLinks(const ReadAt& read, std::uint64_t size) {
    std::vector<OggLink> links;
    bool previousOpened = false;
    std::uint64_t offset = 0;
    while (offset + 27 <= size) {
        unsigned char page[27 + 255];
        if (!read(offset, 27, reinterpret_cast<char*>(page)) || std::memcmp(page, "OggS", 4) != 0)
            break;
        const unsigned segments = page[26];
        if (!read(offset + 27, segments, reinterpret_cast<char*>(page + 27)))
            break;
        std::uint64_t body = 0;
        // The segment table's bytes add up to the body's length: 255, 255 and 10 make 520.
        for (unsigned i = 0; i < segments; ++i)
            body += page[27 + i];
        const bool opens = page[5] & 0x02;
        // Of several opening pages in a row, only the first adds a link and describes it.
        if (opens && !previousOpened) {
            unsigned char packet[16] = {};
            const std::size_t first = static_cast<std::size_t>(std::min<std::uint64_t>(16, body));
            read(offset + 27 + segments, first, reinterpret_cast<char*>(packet));
            links.push_back(linkOf(packet, first));
        }
        previousOpened = opens;
        offset += 27 + segments + body;
    }
    return links;
}
