#pragma once

#include "Entity.hpp"

#include "WorldClock.hpp"

// How far across the screen the Monster notices the bag, in pixels: it homes in from nearer.
constexpr float wispReach = 500.f;

// The level's one enemy: waits at world x 1000, homes in on the hero's bag and punches it.
class Monster : public Entity {
  public:
    Monster();

    std::string entityType() const override;
    void tick(EntityList entities) override;

    void damage(int amount) { health -= amount; }
    int getHealth() const { return health; }

  private:
    WorldClock punchClock;
    int health;
};
