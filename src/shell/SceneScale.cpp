/*
 * Fits the scene to the window through the viewport alone; the view's size stays fixed.
 */
#include "SceneScale.hpp"

#include <algorithm>

sf::View sceneView(sf::Vector2u window) {
    sf::View view(sf::FloatRect(0.f, 0.f, sceneSize, sceneSize));
    if (window.x == 0 || window.y == 0)
        return view;
    // At 800 x 600, width is 0.75 and left 0.125: bars of 100 pixels.
    const float side = static_cast<float>(std::min(window.x, window.y));
    const float width = side / static_cast<float>(window.x);
    const float height = side / static_cast<float>(window.y);
    view.setViewport(sf::FloatRect((1.f - width) / 2.f, (1.f - height) / 2.f, width, height));
    return view;
}
