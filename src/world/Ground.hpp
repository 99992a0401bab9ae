#pragma once

#include "Entity.hpp"

#include <SFML/Graphics/Texture.hpp>

// The strip of ground tiles along the bottom of the window, scrolling with the Player.
class Ground : public Entity {
  public:
    Ground();

    std::string entityType() const override;
    void tick(EntityList entities) override;

  private:
    sf::Texture* texture;
};
