#pragma once

#include "Entity.hpp"

#include <SFML/Graphics/Texture.hpp>

// The backdrop behind the scene: a strip two pictures wide, standing on the ground strip.
class Background : public Entity {
  public:
    Background();

    std::string entityType() const override;
    void tick(EntityList entities) override;

  private:
    sf::Texture* texture;
};
