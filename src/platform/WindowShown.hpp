#pragma once

#include <SFML/Window/WindowHandle.hpp>

// Whether the window is minimised now (on X: unmapped, or hidden by the window manager).
bool windowMinimised(sf::WindowHandle window);
