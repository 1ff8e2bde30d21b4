#pragma once
// A rule tile as authored in content/RuleTiles/, one file a tile, named after the file:
//
//   {"defaultSprite": "pond_water", "defaultObject": "Bench", "defaultCollider": "Sprite",
//    "rules": [{"neighbors": ["This", "NotThis", "Any"], "offsets": [[0, 1], [1, 0], [0, -1]],
//               "ruleTransform": "Rotated", "randomTransform": "MirrorX", "perlinScale": 0.5,
//               "collider": "None", "object": "Lamp Post",
//               "variants": [{"frames": ["a", "b"], "minSpeed": 1, "maxSpeed": 2,
//                             "randomStart": true, "weight": 1}]}]}
//
// "offsets" defaults to the eight cells around, in the rule tile's order. Frames are art a bound
// atlas holds; objects are templates the game can make by name. Every error names the file and
// the rule's index.
#include <memory>
#include <string_view>

#include "engine/content/RecordReader.h"
#include "game/world/RandomAnimationRuleTile.h"

struct RuleTileRecord {
    std::shared_ptr<Map::RandomAnimationRuleTile> tile;

    static constexpr const char* kFolder = "RuleTiles";

    static RuleTileRecord FromJson(engine::RecordReader& r);
    // The game's rule tile of that name (one object per name for the run), or nullptr.
    static std::shared_ptr<Map::RandomAnimationRuleTile> Find(std::string_view name);
    // The same, or std::invalid_argument naming both the tile and who asked for it.
    static std::shared_ptr<Map::RandomAnimationRuleTile> Named(std::string_view name, std::string_view user);
};
