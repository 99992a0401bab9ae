#pragma once

#include "Entity.hpp"

// The level's end: a still picture at world x 2000.
class Finish : public Entity {
  public:
    Finish();

    std::string entityType() const override;
    void tick(EntityList entities) override;
};
