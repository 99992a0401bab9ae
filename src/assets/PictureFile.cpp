#include "PictureFile.hpp"

#include "ExifOrientation.hpp"
#include "WebpPicture.hpp"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

bool loadPicture(sf::Image& image, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    if (bytes.empty())
        return false;
    if (isWebp(bytes.data(), bytes.size()))
        return decodeWebp(bytes.data(), bytes.size(), image);
    if (!image.loadFromMemory(bytes.data(), bytes.size()))
        return false;
    // The kinds that carry EXIF: a JPEG in its APP1 segment, a PNG in its eXIf chunk.
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    const bool jpeg = bytes.size() >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff;
    const bool png = bytes.size() >= 8 && std::memcmp(head, "\x89PNG", 4) == 0;
    if (jpeg || png) {
        const int orientation = exifOrientation(bytes.data(), bytes.size());
        if (orientation != 1)
            image = shownUpright(image, orientation);
    }
    return true;
}
