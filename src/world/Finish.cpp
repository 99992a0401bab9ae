#include "Finish.hpp"

#include "AssetManager.hpp"
#include "ResourceNames.hpp"
#include "Scene.hpp"

Finish::Finish() {
    sprite.setTexture(AssetManager::getTexture(pictures::finish), false);
    x = scene::finishX;
    // Already where the first tick puts it for a Player at x 0: the Player tests its touch
    // before the Finish has ticked once, and must not find the finish at its own feet.
    sprite.setPosition(static_cast<float>(x), scene::finishY);
}

std::string Finish::entityType() const {
    return "Finish";
}

void Finish::tick(EntityList entities) {
    updateRelativePosition(entities);
}
