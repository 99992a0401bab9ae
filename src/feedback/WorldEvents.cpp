#include "WorldEvents.hpp"

#include "AssetManager.hpp"
#include "Monster.hpp"
#include "Player.hpp"
#include "ResourceNames.hpp"
#include "globals.hpp"

#include <algorithm>
#include <cmath>

namespace {
bool showsStrikingPicture(const Player& player) {
    const auto striking = AssetManager::textures.find(pictures::heroAttacking);
    return striking != AssetManager::textures.end() &&
           player.getSprite().getTexture() == &striking->second;
}

sf::Vector2f middle(const sf::FloatRect& box) {
    return sf::Vector2f(box.left + box.width / 2.f, box.top + box.height / 2.f);
}
} // namespace

WorldState readWorld(const Player& player, const EntityList& entities, bool finishReached) {
    WorldState state;
    state.heroX = player.getX();
    state.heroTilt = player.getSprite().getRotation();
    state.jumpCounter = player.getJumpCounter();
    if (Entity* ground = findEntity("Ground", entities))
        state.heroInAir = player.inAir(ground->getSprite());
    state.heroSwinging = showsStrikingPicture(player);
    state.bagBounds = player.getBagSprite().getGlobalBounds();
    state.leakage = player.getLeakage();
    state.leftSand = player.getLeftSand();
    if (auto* monster = dynamic_cast<const Monster*>(findEntity("Monster", entities))) {
        state.monsterHealth = monster->getHealth();
        state.monsterX = monster->getX();
        state.monster = monster->getSprite();
    }
    state.finishReached = finishReached;
    return state;
}

WorldEvents::WorldEvents(std::initializer_list<WorldEvent> events) {
    for (WorldEvent event : events)
        add(event);
}

WorldEvents eventsBetween(const WorldState& before, const WorldState& after) {
    WorldEvents events;
    // The walk turns the hero at every wobble and sets him upright when he stops or is in the
    // air, so a new tilt is a footfall on the ground. A walk that moves nothing is no step.
    if (after.heroTilt != before.heroTilt && after.heroTilt != 0.f && after.heroX != before.heroX)
        events.add(WorldEvent::Footfall);
    // The counter only ever counts down, except when a jump starts.
    if (after.jumpCounter > before.jumpCounter)
        events.add(WorldEvent::Jump);
    if (after.leakage > before.leakage)
        events.add(WorldEvent::Punch);
    if (after.monsterHealth < before.monsterHealth)
        events.add(WorldEvent::Blow);
    if (before.monsterHealth > 0 && after.monsterHealth <= 0)
        events.add(WorldEvent::Death);
    if (before.leftSand > 0 && after.leftSand <= 0)
        events.add(WorldEvent::BagEmpty);
    if (!before.finishReached && after.finishReached)
        events.add(WorldEvent::FinishReached);
    if (before.heroInAir && !after.heroInAir)
        events.add(WorldEvent::Landing);
    // A swing that lands in its first step is heard as the blow alone.
    if (!before.heroSwinging && after.heroSwinging && !events.has(WorldEvent::Blow))
        events.add(WorldEvent::Swing);
    return events;
}

bool homingIn(const WorldState& before, const WorldState& after) {
    return after.monsterHealth > 0 && after.monsterX != before.monsterX;
}

float wispNearness(const WorldState& state) {
    const sf::Vector2f apart = middle(state.monster.getGlobalBounds()) - middle(state.bagBounds);
    const float distance = std::hypot(apart.x, apart.y);
    return std::clamp(1.f - distance / wispReach, 0.f, 1.f);
}
