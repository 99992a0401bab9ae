/*
 * Takes a reading of the world after a step and works out, from two readings, what happened
 * between them. readWorld gathers the values; eventsBetween and homingIn compare a pair, while
 * wispNearness and wispAtBag need just one. Nothing is remembered here between calls, so the
 * caller keeps the earlier reading and passes it first.
 */
#include "WorldEvents.hpp"

#include "AssetManager.hpp"
#include "Monster.hpp"
#include "Player.hpp"
#include "ResourceNames.hpp"
#include "globals.hpp"

#include <algorithm>
#include <cmath>

namespace {
// Compares addresses, not pixels: the sprite must use the catalogue's own texture object.
bool showsAttackPicture(const Player& player) {
    const auto attacking = AssetManager::textures.find(pictures::heroAttacking);
    return attacking != AssetManager::textures.end() &&
           player.getSprite().getTexture() == &attacking->second;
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
    state.heroAttacking = showsAttackPicture(player);
    state.bagBounds = player.getBagSprite().getGlobalBounds();
    state.leakage = player.getLeakage();
    state.leftSand = player.getLeftSand();
    // Without a Monster the health stays 0, so one that had health in the reading before counts as
    // a Death.
    if (auto* monster = dynamic_cast<const Monster*>(findEntity("Monster", entities))) {
        state.monsterHealth = monster->getHealth();
        state.monsterX = monster->getX();
        // The copied sprite still points at its texture, which must outlive the reading.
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
    for (const EventRow& row : eventTable)
        if (row.happened(before, after))
            events.add(row.event);
    return events;
}

bool homingIn(const WorldState& before, const WorldState& after) {
    // A change of x in either direction counts.
    return after.monsterHealth > 0 && after.monsterX != before.monsterX;
}

float wispNearness(const WorldState& state) {
    const sf::Vector2f apart = middle(state.monster.getGlobalBounds()) - middle(state.bagBounds);
    const float distance = std::hypot(apart.x, apart.y);
    // At half of wispReach this gives 0.5; the clamp keeps farther distances from going negative.
    return std::clamp(1.f - distance / wispReach, 0.f, 1.f);
}

bool wispAtBag(const WorldState& state) {
    // Boxes that merely share an edge do not intersect.
    return state.monster.getGlobalBounds().intersects(state.bagBounds);
}
