#include "Ground.hpp"

#include "AssetManager.hpp"
#include "ResourceNames.hpp"
#include "Scene.hpp"
#include "globals.hpp"

Ground::Ground() : texture(&AssetManager::getTexture(pictures::groundTile)) {
    texture->setRepeated(true);
    sprite.setTexture(*texture, false);
    const int height = static_cast<int>(texture->getSize().y);
    // One tile wider than the window for a square tile, so the shifted strip still fills it.
    sprite.setTextureRect(sf::IntRect(0, 0, height + static_cast<int>(scene::side), height));
}

std::string Ground::entityType() const {
    return "Ground";
}

void Ground::tick(EntityList entities) {
    const sf::Vector2u size = texture->getSize();
    // Signed, so a tile taller than the ground line starts above the window instead of wrapping
    // around.
    const float y = static_cast<float>(scene::groundBottom - static_cast<int>(size.y));
    Entity* player = findEntity("Player", entities);
    const int px = player ? player->getX() : 0;
    sprite.setPosition(static_cast<float>(stripOffset(px, static_cast<int>(size.x))), y);
}
