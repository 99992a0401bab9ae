#pragma once

#include "Scene.hpp"

#include <SFML/Graphics/View.hpp>

// The scene is laid out in scene pixels, whatever the window's size now.
constexpr unsigned sceneSize = scene::side;

// Shows the whole scene in a window of `window` pixels: square, centred and scaled to fit, with
// black bars on the long sides. A window with no area gets the plain view.
sf::View sceneView(sf::Vector2u window);
