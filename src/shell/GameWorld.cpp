/*
 * Clears the finish flag, declared before the player, then hands the player its address.
 */
#include "GameWorld.hpp"

GameWorld::GameWorld() : finishFlag(false), player(&finishFlag) {}
