#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/VideoMode.hpp>

// Opens the game's window, or opens it again in another mode: its title, its icon, vertical
// sync, no key repeat, and its manners (WindowManners). Returns whether the driver refused
// vertical sync, so that the frame pacer takes over.
bool openGameWindow(sf::RenderWindow& window, sf::VideoMode mode, sf::Uint32 style);
