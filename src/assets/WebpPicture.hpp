#pragma once

#include <SFML/Graphics/Image.hpp>

#include <cstddef>
#include <cstdint>

// WebP pictures, which browsers save now and SFML 2.5 cannot read, decoded by Debian's libwebp.

// Whether the bytes begin as a WebP file does: "RIFF", a size, "WEBP".
bool isWebp(const void* data, std::size_t size);

// The width and height a WebP's headers declare, read without decoding its pixels; false when
// they cannot be read.
bool webpDeclaredSize(const void* data, std::size_t size, std::uint64_t& width,
                      std::uint64_t& height);

// Decodes the whole WebP (its first frame, if animated) into `image` as RGBA; false when it is
// damaged, cut short or not a WebP.
bool decodeWebp(const void* data, std::size_t size, sf::Image& image);
