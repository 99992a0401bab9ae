#pragma once

#include <cstddef>
#include <string>

// False for a PNG whose compressed pixels do not form one complete zlib stream, or inflate to
// far more than its header's size allows. The PNG decoder inside SFML 2.5 keeps decoding past
// the end of such a stream: a 300-byte picture held the game's start for close to a minute.
// False too for a file larger than maxResourceFileBytes, and for anything there but a regular file
// (links followed): SFML would block on a named pipe. Anything else that is not a PNG is for SFML
// to accept or refuse.
bool pictureFileSafe(const std::string& file);
bool pictureDataSafe(const void* data, std::size_t size);
