#pragma once

#include "Entity.hpp"

#include "WorldClock.hpp"

#include <cstdint>

// The hero: stays at screen x 50 while the world scrolls by its world x, and carries the bag.
class Player : public Entity {
  public:
    enum MoveDirection : std::int32_t { Right = 0, Left = 1, Idle = 2 };

    Player();
    explicit Player(bool* finishFlag);

    std::string entityType() const override;
    void tick(EntityList entities) override;

    void move(MoveDirection direction) { moveDirection = direction; }
    void jump(EntityList entities);
    void attack();
    // True while the bottom of the hero's box is above the ground line, 37 px into the ground.
    bool inAir(sf::Sprite ground) const;
    // Steps of rising left in the jump under way; 0 when none is.
    std::int32_t getJumpCounter() const { return jumpCounter; }

    void punchBag(double amount);
    double getLeakage() const { return leakage; }
    int getLeftSand() const { return leftSand; }
    sf::Sprite getBagSprite() const { return bagSprite; }

  private:
    void loseSand();
    void touchFinish(const EntityList& entities);
    void moveVertically(bool air);
    void carryOnAttack(const EntityList& entities);
    void walk();
    void turn(float degrees);
    void pickPicture(bool air);
    void pickBagPicture();
    void placeBag();

    bool* finishFlag;
    MoveDirection moveDirection;
    std::int32_t jumpCounter;
    std::int32_t attackCounter;
    std::int32_t walkCounter;
    sf::Sprite bagSprite;
    WorldClock sandClock;
    std::int32_t leftSand;
    double leakage;
};

// The sand left after one loss step: the fraction leakage / 50 of it, truncated.
std::int32_t sandAfterLoss(std::int32_t leftSand, double leakage);
