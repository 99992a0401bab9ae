#pragma once

#include "Entity.hpp"

#include <string>

// The first entity of that exact type name in list order, or null.
Entity* findEntity(std::string name, EntityList entities);
// Every entity of that exact type name, in list order.
EntityList findEntities(std::string name, EntityList entities);
