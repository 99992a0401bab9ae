#pragma once

#include "Entity.hpp"

#include <SFML/Graphics/Rect.hpp>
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
    bool heroInAir = false;
    bool heroSwinging = false; // the striking picture shown
    sf::FloatRect bagBounds;
    double leakage = 0.0;
    int leftSand = 0;
    int monsterHealth = 0; // 0 without a Monster
    int monsterX = 0;      // in the world; it moves only while homing in on the bag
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
    Landing, // the hero comes down on the ground
    Swing,   // a swing starts that has not landed in its first step
    Count,   // no event: how many there are, so that it follows the list
};
constexpr std::size_t worldEventCount = static_cast<std::size_t>(WorldEvent::Count);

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

// Whether the Monster moved towards the bag in the step between the two readings.
bool homingIn(const WorldState& before, const WorldState& after);
// How near the Monster is to the bag, from 0 at the edge of its reach (or beyond) to 1 with
// their middles together.
float wispNearness(const WorldState& state);

// How far across the screen the Monster notices the bag.
constexpr float wispReach = 500.f;
