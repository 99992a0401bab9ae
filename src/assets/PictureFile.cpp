/*
 * Loads the whole file into memory and picks the decoder from its bytes, not its extension; the
 * image is turned only after SFML has decoded it.
 */
#include "PictureFile.hpp"

#include "ExifOrientation.hpp"
#include "WebpPicture.hpp"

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
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    // The JPEG signature. SFML ignores EXIF orientation and leaves the pixels as stored;
    // orientation 1 is already upright, so it skips the extra pass.
    if (bytes.size() >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff) {
        const int orientation = exifOrientation(bytes.data(), bytes.size());
        if (orientation != 1)
            image = shownUpright(image, orientation);
    }
    return true;
}
