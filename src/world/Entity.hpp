#pragma once

#include <SFML/Graphics/Sprite.hpp>

#include <string>
#include <vector>

class Entity;

// Non-owning pointers; every operation that takes a list takes its own copy.
using EntityList = std::vector<Entity*>;

// Every world object: a sprite in screen pixels and a world x in pixels.
class Entity {
  public:
    virtual std::string entityType() const;
    virtual void tick(EntityList entities) = 0;

    int getX() const { return x; }
    sf::Sprite getSprite() const { return sprite; }

    // Screen x = world x - the reference's world x; the sprite keeps its y.
    void updateRelativePosition(int referenceX);
    // The same with the Player's world x as the reference; without a Player nothing moves.
    void updateRelativePosition(EntityList entities);

  protected:
    Entity() = default;
    Entity(const Entity&) = default;
    Entity& operator=(const Entity&) = default;
    // Entities are owned as their own classes and never deleted through this base.
    ~Entity() = default;

    sf::Sprite sprite;
    int x = 0;
};

// Where a strip repeating every `width` pixels starts so that it scrolls with `referenceX`:
// the remainder of -referenceX by width (sign of -referenceX). An empty picture gives 0.
int stripOffset(int referenceX, int width);
