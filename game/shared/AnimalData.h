#pragma once
// An animal kind. Scene data; so far only its name is read. The animals add the rest.
#include <string>

struct AnimalData {
    std::string name;
};
