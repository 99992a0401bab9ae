#include "PictureFile.hpp"

#include "ExifOrientation.hpp"
#include "WebpPicture.hpp"

#include <SFML/Graphics/Texture.hpp>
#include <cstring>

#include <stb_image.h>

#include <climits>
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

bool loadPictureTexture(sf::Texture& texture, const std::string& file) {
    std::vector<char> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return false;
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.empty() || bytes.size() > INT_MAX)
        return false;
    // A WebP, or a picture to be turned, goes through an image; the rest straight to the texture.
    if (isWebp(bytes.data(), bytes.size()) || exifOrientation(bytes.data(), bytes.size()) != 1) {
        sf::Image image;
        return loadPicture(image, file) && texture.loadFromImage(image);
    }
    // Decoded once, by the stb that SFML decodes with, and handed to the texture as it is: no
    // copy in an sf::Image beside it. The load of a 4000 × 3000 backdrop peaked 48 MB higher with
    // one.
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(head, static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    std::vector<char>().swap(bytes);
    if (!pixels)
        return false;
    const bool made = texture.create(static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (made)
        texture.update(pixels);
    stbi_image_free(pixels);
    return made;
}
