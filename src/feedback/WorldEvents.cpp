#include "WorldEvents.hpp"

#include "Monster.hpp"
#include "Player.hpp"
#include "globals.hpp"

WorldState readWorld(const Player& player, const EntityList& entities, bool finishReached) {
    WorldState state;
    state.heroX = player.getX();
    state.heroTilt = player.getSprite().getRotation();
    state.jumpCounter = player.getJumpCounter();
    state.leakage = player.getLeakage();
    state.leftSand = player.getLeftSand();
    if (auto* monster = dynamic_cast<const Monster*>(findEntity("Monster", entities))) {
        state.monsterHealth = monster->getHealth();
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
    return events;
}
