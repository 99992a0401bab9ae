#pragma once

#include "ResourceNames.hpp"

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

// Fills the catalogue from res/ under the working directory (the pictures, the font, then the
// sounds) and checks it, before any window opens. Throws StartupError naming, in one message,
// every needed picture and the font that is missing or loaded empty, with the file that would
// mend each; with no res/ folder at all it says instead to start the game from its own folder.
// Sounds are only cues: a sounds folder that cannot be read leaves the game without them, as a
// missing one does; a pictures or fonts folder that cannot be read throws StartupError.
void loadResources();
