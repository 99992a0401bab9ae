#pragma once

#include "Scene.hpp"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>

// The scene is laid out in scene pixels, the window's first size, whatever its size now.
constexpr unsigned sceneSize = scene::windowSize;

// Shows the whole scene in a window of `window` pixels: square, centred and scaled to fit, with
// black bars on the long sides. A window with no area gets the plain view.
sf::View sceneView(sf::Vector2u window);

// Whether a scene pixel is not one window pixel in such a window.
bool sceneScaled(sf::Vector2u window);

// Smooth with mipmaps, or plain: nearest texel and no mipmaps. A picture drawn at scale 1 at a
// whole-pixel place looks the same either way, and plain costs the renderer least.
void setFiltered(sf::Texture& texture, bool filtered);
