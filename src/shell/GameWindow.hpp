#pragma once

#include "Desktop.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

// Opens the game's window with its inside at `inside`, made there at that size (never another
// size first): its title, its icon, vertical sync, no key repeat, and its manners
// (WindowManners). Returns whether the driver refused vertical sync, so that the frame pacer
// takes over.
bool openGameWindow(sf::RenderWindow& window, const ScreenRect& inside);
