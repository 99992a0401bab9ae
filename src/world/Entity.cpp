/*
 * Holds what world objects share: turning world x into screen x against a reference, and the
 * wrapped offset that scrolling strips start from.
 */
#include "Entity.hpp"

#include "globals.hpp"

#include <cstdint>

std::string Entity::entityType() const {
    return std::string();
}

void Entity::updateRelativePosition(int referenceX) {
    const float y = sprite.getPosition().y;
    sprite.setPosition(static_cast<float>(x - referenceX), y);
}

void Entity::updateRelativePosition(EntityList entities) {
    if (Entity* player = findEntity("Player", entities))
        updateRelativePosition(player->getX());
}

// For width 300, a reference of 1000 gives -100 and one of -50 gives 50.
int stripOffset(int referenceX, int width) {
    if (width <= 0)
        return 0;
    // In 64 bits so that negating the most negative x cannot overflow.
    return static_cast<int>(-static_cast<std::int64_t>(referenceX) % width);
}
