#pragma once

#include <SFML/Graphics/Image.hpp>

#include <cstddef>

// Phones and cameras save a portrait as it came off the sensor, lying on its side, and note in
// the JPEG's EXIF data which way up it goes; viewers turn it. Read with Debian's libexif.

// The EXIF orientation of the JPEG in `data`, 1 to 8 as EXIF numbers them; 1 (as stored) when it
// has none, or one out of range.
int exifOrientation(const void* data, std::size_t size);

// The picture turned and mirrored as orientation `orientation` says it is shown.
sf::Image shownUpright(const sf::Image& stored, int orientation);
