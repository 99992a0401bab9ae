/*
 * Chases and punches the bag in screen coordinates, while the chase's sideways step goes to world
 * x alone. The vertical step moves the sprite at once, so the hit test that follows sees it. Dead,
 * or without a Player in the list, it returns before any of this.
 */
#include "Monster.hpp"

#include "AssetManager.hpp"
#include "Player.hpp"
#include "ResourceNames.hpp"
#include "Scene.hpp"
#include "globals.hpp"

#include <cmath>

Monster::Monster() : health(5) {
    x = scene::monsterX;
    sprite.setTexture(AssetManager::getTexture(pictures::monster), false);
    sprite.move(0.f, scene::monsterY);
    sprite.setScale(scene::monsterScale, scene::monsterScale);
}

std::string Monster::entityType() const {
    return "Monster";
}

void Monster::tick(EntityList entities) {
    if (health <= 0) {
        sprite.setScale(0.f, 0.f);
        return;
    }
    auto* player = dynamic_cast<Player*>(findEntity("Player", entities));
    if (!player)
        return;
    const sf::Sprite bag = player->getBagSprite();
    const sf::Vector2f target = bag.getPosition();
    const sf::Vector2f here = sprite.getPosition();

    // It notices the bag only when less than its reach away across the screen, in whole pixels.
    if (std::abs(std::trunc(target.x - here.x)) < wispReach) {
        // Only a bag strictly to the right draws it right, so level with the bag it still steps 2
        // left.
        x += target.x > here.x ? 2 : -2;
        if (target.y > here.y)
            sprite.move(0.f, 2.f);
        else if (target.y < here.y)
            sprite.move(0.f, -2.f);
    }

    if (bag.getGlobalBounds().intersects(sprite.getGlobalBounds()) &&
        punchClock.getElapsedTime().asMilliseconds() > 1000) {
        player->punchBag(0.01);
        punchClock.restart();
    }

    updateRelativePosition(entities);
}
