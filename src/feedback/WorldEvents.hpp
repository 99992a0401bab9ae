#pragma once

#include "Entity.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <bitset>
#include <cstddef>
#include <initializer_list>

class Player;

// What the shell can read of the world between two update steps.
struct WorldState {
    int heroX = 0;
    float heroTilt = 0.f; // the walk's wobble, in degrees; upright in the air and standing
    int jumpCounter = 0;
    double leakage = 0.0;
    int leftSand = 0;
    int monsterHealth = 0; // 0 without a Monster
    sf::Sprite monster;    // its picture as last drawn, kept for its fading out
    bool finishReached = false;
};

WorldState readWorld(const Player& player, const EntityList& entities, bool finishReached);

// What one update step did that the player should hear or see.
enum class WorldEvent {
    Footfall, // a wobble turn while walking on the ground
    Jump,     // a jump starts
    Punch,    // the bag's leakage rose
    Blow,     // the Monster's health fell
    Death,    // the Monster's health reached 0
    BagEmpty, // the sand reached 0
    FinishReached,
};
constexpr std::size_t worldEventCount = 7;

// The events of one step, each at most once.
class WorldEvents {
  public:
    WorldEvents() = default;
    WorldEvents(std::initializer_list<WorldEvent> events);

    void add(WorldEvent event) { bits.set(static_cast<std::size_t>(event)); }
    bool has(WorldEvent event) const { return bits.test(static_cast<std::size_t>(event)); }
    bool none() const { return bits.none(); }
    bool operator==(const WorldEvents& other) const { return bits == other.bits; }

  private:
    std::bitset<worldEventCount> bits;
};

// Only what changed between the two readings counts, so an event is reported in the one step
// that made it.
WorldEvents eventsBetween(const WorldState& before, const WorldState& after);
