#pragma once
// A rule tile as authored in content/RuleTiles/, one file a tile, named after the file:
//
//   {"defaultSprite": "pond_water", "defaultCollider": "Sprite",
//    "rules": [{"neighbors": ["This", "NotThis", "Any"], "offsets": [[0, 1], [1, 0], [0, -1]],
//               "ruleTransform": "Rotated", "randomTransform": "MirrorX", "perlinScale": 0.5,
//               "collider": "None",
//               "variants": [{"frames": ["a", "b"], "minSpeed": 1, "maxSpeed": 2,
//                             "randomStart": true, "weight": 1}]}]}
//
// "offsets" defaults to the eight cells around, in the rule tile's order. Every error names the
// file and the rule's index.
#include <memory>

#include "engine/content/RecordReader.h"
#include "game/world/RandomAnimationRuleTile.h"

struct RuleTileRecord {
    std::shared_ptr<Map::RandomAnimationRuleTile> tile;

    static RuleTileRecord FromJson(engine::RecordReader& r);
};
