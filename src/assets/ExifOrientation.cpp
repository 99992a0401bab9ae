#include "ExifOrientation.hpp"

#include <libexif/exif-data.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

namespace {
// A PNG's eXIf chunk, if it has one before its pixels, as libexif reads EXIF on its own: behind
// the "Exif\0\0" that a JPEG's APP1 segment has and a PNG's chunk leaves out. Empty when none.
std::string pngExif(const unsigned char* bytes, std::size_t size) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < sizeof signature || std::memcmp(bytes, signature, sizeof signature) != 0)
        return {};
    for (std::size_t at = sizeof signature; at + 12 <= size;) {
        const std::uint32_t length = std::uint32_t(bytes[at]) << 24 |
                                     std::uint32_t(bytes[at + 1]) << 16 |
                                     std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        const unsigned char* type = bytes + at + 4;
        if (length > size - at - 12 || std::memcmp(type, "IDAT", 4) == 0 ||
            std::memcmp(type, "IEND", 4) == 0)
            return {};
        if (std::memcmp(type, "eXIf", 4) == 0)
            return std::string("Exif\0\0", 6) +
                   std::string(reinterpret_cast<const char*>(type + 4), length);
        at += 12 + std::size_t(length);
    }
    return {};
}
} // namespace

int exifOrientation(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    const std::string png = pngExif(bytes, size);
    if (!png.empty())
        bytes = reinterpret_cast<const unsigned char*>(png.data()), size = png.size();
    if (size > UINT_MAX)
        return 1;
    ExifData* exif = exif_data_new_from_data(bytes, static_cast<unsigned>(size));
    if (!exif)
        return 1;
    int orientation = 1;
    if (ExifEntry* entry = exif_data_get_entry(exif, EXIF_TAG_ORIENTATION);
        entry && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data)
        orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif));
    exif_data_unref(exif);
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

sf::Image shownUpright(const sf::Image& stored, int orientation) {
    if (orientation <= 1 || orientation > 8)
        return stored;
    const unsigned w = stored.getSize().x, h = stored.getSize().y;
    const bool turned = orientation >= 5; // a quarter turn: the sides swap
    sf::Image shown;
    shown.create(turned ? h : w, turned ? w : h);
    for (unsigned y = 0; y < shown.getSize().y; ++y)
        for (unsigned x = 0; x < shown.getSize().x; ++x) {
            // Where the shown pixel (x, y) is in the stored picture.
            unsigned sx = x, sy = y;
            switch (orientation) {
            case 2: // mirrored across
                sx = w - 1 - x;
                break;
            case 3: // upside down
                sx = w - 1 - x, sy = h - 1 - y;
                break;
            case 4: // mirrored top to bottom
                sy = h - 1 - y;
                break;
            case 5: // mirrored along the diagonal from the top left
                sx = y, sy = x;
                break;
            case 6: // stored a quarter turn anticlockwise: shown turned clockwise
                sx = y, sy = h - 1 - x;
                break;
            case 7: // mirrored along the other diagonal
                sx = w - 1 - y, sy = h - 1 - x;
                break;
            case 8: // stored a quarter turn clockwise: shown turned anticlockwise
                sx = w - 1 - y, sy = x;
                break;
            }
            shown.setPixel(x, y, stored.getPixel(sx, sy));
        }
    return shown;
}
