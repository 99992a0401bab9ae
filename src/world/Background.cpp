/*
 * Each tick hangs the backdrop above the Ground's tile and shifts it sideways by the Player's x
 * modulo one picture, so the strip scrolls on while its sprite stays within one picture width of
 * the left edge.
 */
#include "Background.hpp"

#include "AssetManager.hpp"
#include "ResourceNames.hpp"
#include "Scene.hpp"
#include "globals.hpp"

Background::Background() : texture(&AssetManager::getTexture(pictures::background)) {
    // The sprite's rectangle is two pictures wide; without repeating, its second half would only
    // smear the picture's edge column.
    texture->setRepeated(true);
    sprite.setTexture(*texture, false);
    const sf::Vector2u size = texture->getSize();
    sprite.setTextureRect(
        sf::IntRect(0, 0, 2 * static_cast<int>(size.x), static_cast<int>(size.y)));
}

std::string Background::entityType() const {
    return "Background";
}

void Background::tick(EntityList entities) {
    int groundHeight = 0;
    if (Entity* ground = findEntity("Ground", entities))
        if (const sf::Texture* tile = ground->getSprite().getTexture())
            groundHeight = static_cast<int>(tile->getSize().y);
    // 763 px above the ground strip's top edge, whatever the tile's height.
    const float y = static_cast<float>(scene::backdropTop - groundHeight);
    Entity* player = findEntity("Player", entities);
    const int px = player ? player->getX() : 0;
    sprite.setPosition(static_cast<float>(stripOffset(px, static_cast<int>(texture->getSize().x))),
                       y);
}
