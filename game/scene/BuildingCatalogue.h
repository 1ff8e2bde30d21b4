#pragma once
// The building templates and tiles the game can make, by the names building records use. There is
// one template and one tile object per name for the whole run, so a record, the scene and the
// grid all hold the same tile (tiles compare by identity) whatever loads first.
//
// Every object template has its picture, a one-cell collider on the "Buildings" layer, its tag
// ("Building", or "Keg", "CookingPot", "TreeTap", "FishTrap" for the buildings the workers find
// by tag), a BuildingRef, the component of its kind where the game has one, and a door on the
// storage and the worker creator.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Template.h"
#include "engine/render/TileBase.h"

class BuildingCatalogue {
public:
    // The template of that name, or nullptr.
    static const engine::Template* FindTemplate(std::string_view name);
    // The tile of that name (a rule tile of content/RuleTiles/ too), or nullptr.
    static std::shared_ptr<engine::TileBase> FindTile(std::string_view name);
    // The same, or std::invalid_argument naming it.
    static std::shared_ptr<engine::TileBase> Tile(std::string_view name);
    static std::vector<std::string> TemplateNames();
    static std::vector<std::string> TileNames();
    // Takes every tile's picture from the sprite registry again (a scene build, once the atlases
    // are bound): a tile made before them showed a placeholder.
    static void RefreshTileSprites();
};
