#pragma once
// An animal kind. Scene data; so far its name and the template an animal is made from (the goal
// banner shows the sprite of its sprite renderer). The animals add the rest.
#include <string>

#include "engine/core/Template.h"

struct AnimalData {
    std::string name;
    engine::Template prefabAnimal;
};
