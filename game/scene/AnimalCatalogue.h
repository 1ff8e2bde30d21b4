#pragma once
// The animal and egg templates, by the names animal and purchase records use ("Animal_Chicken",
// "Egg_Chicken"), one per species for the whole run. An animal is tagged "Animal" on the pointer's
// layer, with its picture, animator, circle collider, path requester and a shadow child; an egg is
// tagged "AnimalSpawner" with a HatchingScript and a collider the pointer finds.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Template.h"

class AnimalCatalogue {
public:
    // The template of that name, or nullptr.
    static const engine::Template* FindTemplate(std::string_view name);
    static std::vector<std::string> TemplateNames();
};
