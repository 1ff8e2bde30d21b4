#pragma once
// The findable creatures' templates, by the names their records use ("Creature_Ladybug"), one
// per creature for the whole run: the creature's sprite on the crop it was found on.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Template.h"

class CreatureCatalogue {
public:
    // The template of that name, or nullptr.
    static const engine::Template* FindTemplate(std::string_view name);
    static std::vector<std::string> TemplateNames();
};
