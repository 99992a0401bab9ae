/*
 * Looks entities up by exact type name, asking each through its virtual entityType.
 */
#include "globals.hpp"

#include <algorithm>

Entity* findEntity(std::string name, EntityList entities) {
    for (Entity* entity : entities)
        if (entity->entityType() == name)
            return entity;
    return nullptr;
}

EntityList findEntities(std::string name, EntityList entities) {
    // The list came by value, so the caller's keeps its entries.
    entities.erase(std::remove_if(entities.begin(), entities.end(),
                                  [&name](Entity* entity) { return entity->entityType() != name; }),
                   entities.end());
    return entities;
}
