#pragma once

#include "ResourceNames.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// What stops the game at start, with a message for the player.
class StartupError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Every picture key the world will ever look up, the bag's eleven leak stages included.
std::vector<std::string> neededPictureKeys();

// The most pixels all pictures in res/textures may declare together: 24 million, about 96 MB
// decoded, seven times the game's own 3.2 million. Each is bounded on its own (maxPicturePixels),
// but fourteen pictures of 4096 × 4096 took 1.6 GB and 9 to 14 s before the window opened.
constexpr std::uint64_t maxTotalPicturePixels = 24000000;

// The address space, in MB, that the pictures in res/textures take beyond the game's own, as
// their headers declare them (those that would load): 12 bytes a pixel, measured as 10.6 with a
// 4000 × 3000 backdrop and a 3000 × 3000 extra, the GPU's copies and mipmaps included. Read before
// any window or thread, for fitToProcessLimits.
std::uint64_t picturesBeyondOwnMb();

// Fills the catalogue from res/ under the working directory (the pictures, the font, then the
// sounds) and checks it, before any window opens. Throws StartupError naming, in one message,
// every needed picture and the font that is missing or loaded empty, with the file that would
// mend each; with no res/ folder at all it says instead to start the game from its own folder.
// When a needed file failed for want of memory, it says that memory ran out instead. Before any
// picture is decoded, it stops when the pictures exceed maxTotalPicturePixels, naming the largest.
// Sounds are only cues: a sounds folder that cannot be read leaves the game without them, as a
// missing one does; a pictures or fonts folder that cannot be read throws StartupError.
void loadResources();
