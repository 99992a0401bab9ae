#pragma once

#include "WindowPlacement.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <functional>

// Opens the game's window where `place` puts it for the window manager's frame, made there at
// that size (never another size first; with the frame where the window manager tells it before
// the window shows): its title, its icon, vertical sync, no key repeat, and its manners
// (WindowManners). Returns whether the driver refused vertical sync, so that the frame pacer
// takes over.
bool openGameWindow(sf::RenderWindow& window,
                    const std::function<WindowPlace(const FrameExtents&)>& place);
