/*
 * Runs the hero on counters and clocks: jump() and attack() only load a counter and punchBag()
 * only raises the leakage, while tick() spends them. It drains sand, tests the finish, moves,
 * strikes, walks and then picks the pictures. Walking changes world x while the hero's sprite
 * keeps its screen x; the other objects shift around it. The bag is placed last because it follows
 * the sprite's final height.
 */
#include "Player.hpp"

#include "AssetManager.hpp"
#include "Monster.hpp"
#include "ResourceNames.hpp"
#include "Scene.hpp"
#include "globals.hpp"

#include <algorithm>

namespace {
constexpr std::int32_t jumpTicks = 20;
constexpr std::int32_t attackTicks = 10;
constexpr std::int32_t wobbleTicks = 20;
constexpr int walkStep = 5;
constexpr float riseStep = 6.5f;
constexpr float fallStep = 5.5f;
constexpr float wobbleDegrees = 5.f;
} // namespace

Player::Player()
    : finishFlag(nullptr), moveDirection(Idle), jumpCounter(0), attackCounter(0), walkCounter(0) {
    x = 0;
    // With no texture set yet, the sprite takes the whole picture's rectangle despite the false;
    // later calls with false keep that rectangle, so changing the picture does not change the
    // hero's bounds.
    sprite.setTexture(AssetManager::getTexture(pictures::hero), false);
    sprite.setScale(scene::heroScale, scene::heroScale);
    sprite.setPosition(scene::heroX, scene::heroY);
    bagSprite.setTexture(AssetManager::getTexture(pictures::bag(0)), false);
    bagSprite.setScale(scene::heroScale, scene::heroScale);
    leftSand = scene::fullBag;
    leakage = 0.0;
}

Player::Player(bool* finishFlag) : Player() {
    this->finishFlag = finishFlag;
}

std::string Player::entityType() const {
    return "Player";
}

// Twenty ticks at 6.5 px lift the hero 130 px; falling back at 5.5 px takes 24 ticks, the last
// ending 2 px past the starting height.
void Player::jump(EntityList entities) {
    Entity* ground = findEntity("Ground", entities);
    if (ground && !inAir(ground->getSprite()))
        jumpCounter = jumpTicks;
}

void Player::attack() {
    if (attackCounter <= 0)
        attackCounter = attackTicks;
}

bool Player::inAir(sf::Sprite ground) const {
    return ground.getPosition().y + scene::groundLine >
           sprite.getPosition().y + sprite.getGlobalBounds().height;
}

void Player::punchBag(double amount) {
    leakage = std::min(leakage + amount, 1.0);
}

void Player::tick(EntityList entities) {
    // Taken once, before any motion: falling, the wobble and the picture all use this value.
    Entity* ground = findEntity("Ground", entities);
    const bool air = ground && inAir(ground->getSprite());
    loseSand();
    touchFinish(entities);
    moveVertically(air);
    carryOnAttack(entities);
    walk();
    if (walkCounter == 0 || air)
        turn(0.f);
    pickPicture(air);
    pickBagPicture();
    placeBag();
}

// At most one loss a call, however long the clock has run, so slow ticks do not catch up.
void Player::loseSand() {
    if (sandClock.getElapsedTime().asMilliseconds() <= 10)
        return;
    leftSand = sandAfterLoss(leftSand, leakage);
    sandClock.restart();
}

// Takes up to a fiftieth: 1000 at leakage 0.5 becomes 990. The cast drops the fraction, so 10 at
// leakage 0.01 gives 9.998 and then 9; small amounts still run down to 0.
std::int32_t sandAfterLoss(std::int32_t leftSand, double leakage) {
    const double sand = static_cast<double>(leftSand);
    return static_cast<std::int32_t>(sand - leakage * sand / 50.0);
}

void Player::touchFinish(const EntityList& entities) {
    Entity* finish = findEntity("Finish", entities);
    if (finish && finishFlag &&
        finish->getSprite().getGlobalBounds().intersects(sprite.getGlobalBounds()))
        *finishFlag = true;
}

void Player::moveVertically(bool air) {
    if (jumpCounter > 0) {
        sprite.move(0.f, -riseStep);
        --jumpCounter;
    } else if (air) {
        sprite.move(0.f, fallStep);
    }
}

void Player::carryOnAttack(const EntityList& entities) {
    if (attackCounter <= 0)
        return;
    auto* monster = dynamic_cast<Monster*>(findEntity("Monster", entities));
    if (monster && monster->getSprite().getGlobalBounds().intersects(sprite.getGlobalBounds())) {
        monster->damage(1);
        // Both -1 and 0 let attack() start anew; pickPicture() runs later in the tick and already
        // leaves the attacking picture.
        attackCounter = -1; // one blow per attack
    } else {
        --attackCounter;
    }
}

void Player::walk() {
    if (moveDirection == Idle) {
        walkCounter = 0;
        return;
    }
    // The tilt changes only every 20 steps: -5 degrees at step 0, 5 at step 20, -5 at step 40. In
    // between, the last rotation stays.
    if (walkCounter % wobbleTicks == 0)
        turn(walkCounter % (2 * wobbleTicks) == 0 ? -wobbleDegrees : wobbleDegrees);
    if (moveDirection == Right)
        x += walkStep;
    else if (x > 0)
        x -= walkStep;
    // A direction lasts one tick: unless it is set again before the next, the hero stands still
    // and the wobble starts over.
    moveDirection = Idle;
    ++walkCounter;
}

void Player::turn(float degrees) {
    sprite.setRotation(degrees);
    bagSprite.setRotation(degrees);
}

void Player::pickPicture(bool air) {
    const sf::Texture& jumping = AssetManager::getTexture(pictures::heroJumping);
    const sf::Texture& standing = AssetManager::getTexture(pictures::hero);
    const sf::Texture& attacking = AssetManager::getTexture(pictures::heroAttacking);
    if (attackCounter > 0)
        sprite.setTexture(attacking, false);
    else if (air || jumpCounter > 0) {
        if (sprite.getTexture() != &jumping)
            sprite.setTexture(jumping, false);
    } else if (sprite.getTexture() != &standing) {
        sprite.setTexture(standing, false);
    }
}

void Player::pickBagPicture() {
    const int percent = static_cast<int>(100.0 * leakage);
    // Below one percent the constructor's bag picture stays; from there each full ten percent
    // moves one picture on, so 37 picks bag(3) and 100 picks bag(10).
    if (percent >= 1 && percent <= 100)
        bagSprite.setTexture(AssetManager::getTexture(pictures::bag(percent / 10)), false);
}

void Player::placeBag() {
    const sf::Vector2f hero = sprite.getPosition();
    bagSprite.setPosition(hero.x + scene::bagDx, hero.y + scene::bagDy);
}
