#pragma once

#include "Background.hpp"
#include "Entity.hpp"
#include "Ground.hpp"
#include "Player.hpp"

// The world the shell runs: the hero, the ground, the backdrop, the wisp and the finish, every
// entity in the list they tick in (the shell's assembleWorld fills it).
struct GameWorld {
    GameWorld(); // out of line, so that clang too can build it inside an optional
    bool finishFlag;
    Player player;
    Ground ground;
    Background background;
    Entity* wisp = nullptr;
    Entity* finish = nullptr;
    EntityList entities;
};
