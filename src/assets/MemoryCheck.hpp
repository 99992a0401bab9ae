#pragma once

#include <cstddef>

// Whether `bytes` more address space could not be had from the system just now (it is given back
// at once, untouched). A load that failed for want of memory is not a bad file, and a game that
// loaded with no room left would fail at its first frames instead.
bool memoryShort(std::size_t bytes);

// The room the game needs, beyond what it has loaded, to play: its window, the GL driver's
// mipmaps and buffers, the first frames' strips. Under an address-space limit a game that loaded
// with less failed in its GL driver; what it needs before loading is fitToProcessLimits' to check.
constexpr std::size_t playingRoomBytes = 32u << 20;
