#pragma once

#include <SFML/Window/Window.hpp>

#include <string>

// Gives the window the picture in `file` as its icon. Without a readable picture the window keeps
// the desktop's default icon and nothing is printed: the game plays the same. Returns whether
// the icon was set.
bool setWindowIcon(sf::Window& window, const std::string& file);
