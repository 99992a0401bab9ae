#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <string>

// Reads a picture file into `image` the way picture viewers show it: a WebP decoded by libwebp,
// every other kind by SFML, and a JPEG or PNG turned upright as its EXIF orientation says. False
// when it cannot be read or decoded. The file is read whole, so it must be one that pictureFileSafe
// passes.
bool loadPicture(sf::Image& image, const std::string& file);

// The same picture, shown the same way, loaded into `texture`; most kinds without an sf::Image
// between, whose copy of the pixels would raise the peak by as much again.
bool loadPictureTexture(sf::Texture& texture, const std::string& file);
