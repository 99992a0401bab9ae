#pragma once

#include <cstddef>

// Whether `bytes` more address space could not be had from the system just now (it is given back
// at once, untouched). A load that failed for want of memory is not a bad file, and a game that
// loaded with no room left would fail at its first frames instead.
bool memoryShort(std::size_t bytes);

// The room the game needs, beyond what it has loaded, to play: its GL driver's mipmaps and
// buffers, and the rest of the run. Under a 2 GB address-space limit a game that loaded with
// less printed thousands of lines of failed OpenGL calls.
constexpr std::size_t playingRoomBytes = 256u << 20;
