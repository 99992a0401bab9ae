#pragma once

#include <SFML/Graphics/Image.hpp>

#include <string>

// Reads a picture file into `image` the way picture viewers show it: a WebP decoded by libwebp,
// every other kind by SFML, and a JPEG or PNG turned upright as its EXIF orientation says. False
// when it cannot be read or decoded. The file is read whole, so it must be one that pictureFileSafe
// passes.
bool loadPicture(sf::Image& image, const std::string& file);
