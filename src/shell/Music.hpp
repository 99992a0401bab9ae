#pragma once

#include <SFML/Audio/Music.hpp>

// Opens the game's track and plays it in a loop. Without a sound device, or with a track that is
// missing or cannot be read, the game is just silent. Returns whether it plays.
bool startMusic(sf::Music& music, bool soundDevice);
