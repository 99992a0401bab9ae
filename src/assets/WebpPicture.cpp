/*
 * Recognises WebP data by its first twelve bytes, then has libwebp read the declared size or
 * decode the pixels to RGBA. Both readers ask isWebp first, so short or foreign data never reaches
 * libwebp.
 */
#include "WebpPicture.hpp"

#include <cstring>

#include <webp/decode.h>

bool isWebp(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    return size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 &&
           std::memcmp(bytes + 8, "WEBP", 4) == 0;
}

bool webpDeclaredSize(const void* data, std::size_t size, std::uint64_t& width,
                      std::uint64_t& height) {
    int w = 0, h = 0;
    if (!isWebp(data, size) || !WebPGetInfo(static_cast<const std::uint8_t*>(data), size, &w, &h))
        return false;
    // Written only on success, so a refusal leaves the caller's values as they were.
    width = static_cast<std::uint64_t>(w);
    height = static_cast<std::uint64_t>(h);
    return true;
}

bool decodeWebp(const void* data, std::size_t size, sf::Image& image) {
    int width = 0, height = 0;
    if (!isWebp(data, size))
        return false;
    std::uint8_t* pixels =
        WebPDecodeRGBA(static_cast<const std::uint8_t*>(data), size, &width, &height);
    if (!pixels)
        return false;
    // create copies the pixels, so libwebp's buffer can be freed straight after.
    image.create(static_cast<unsigned>(width), static_cast<unsigned>(height), pixels);
    WebPFree(pixels);
    return true;
}
