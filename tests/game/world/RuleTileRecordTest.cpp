/*
 * Writes rule tile files into a temporary content folder, loads them through the content loader
 * and checks the tiles that come out, or the error that is raised. One test covers a file with
 * explicit values beside a rule left to its defaults; the other feeds one broken rule at a time.
 * Both call BindArt first, because frame names are resolved against the loaded atlases while a
 * file is read.
 */
#include "game/world/RuleTileRecord.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/render/SpriteRegistry.h"
#include "game/scene/BuildingCatalogue.h"
#include "game/scene/GameArt.h"
#include "tests/game/TempContent.h"

using Map::RandomAnimationRuleTile;
using Kind = RandomAnimationRuleTile::Transform;

// Frames must be art the game's atlases hold.
void BindArt() {
    // The registry is global to the process, so whichever test runs first loads the atlases and
    // later calls skip it. Without them, even correct frame names would be refused as having no
    // sprite.
    if (engine::SpriteRegistry::Global().atlases().empty()) GameArt::LoadAtlases();
}

TEST(RuleTileRecords, AFileBecomesATileWithItsRules) {
    BindArt();
    TempContent content;
    // The first rule sets nearly every field to something other than its default, so a field that
    // was not read would show. The second gives nothing but frames and so exposes the defaults.
    content.Write("RuleTiles", "PondWater", R"({
        "defaultSprite": "pond_Water", "defaultObject": "Bench", "defaultCollider": "None",
        "rules": [
            {"neighbors": ["This", "NotThis", "Any"], "offsets": [[0, 1], [1, 0], [0, -1]],
             "ruleTransform": "Rotated", "randomTransform": "MirrorX", "perlinScale": 0.25, "collider": "Grid",
             "object": "Lamp Post",
             "variants": [{"frames": ["pond_EdgeTop"]},
                          {"frames": ["pond_Shimmer_0", "pond_Shimmer_1"], "minSpeed": 1, "maxSpeed": 3, "randomStart": true,
                           "weight": 0.5}]},
            {"variants": [{"frames": ["pond_Water"]}]}
        ]})");
    engine::Content loader(content.root());
    const auto& records = loader.LoadAll<RuleTileRecord>("RuleTiles");
    ASSERT_EQ(records.size(), 1u);
    const RandomAnimationRuleTile& tile = *records[0]->tile;
    // The name comes from the file's name; the JSON holds none.
    EXPECT_EQ(tile.name(), "PondWater");
    EXPECT_EQ(tile.m_DefaultSprite->name(), "pond_Water");
    EXPECT_TRUE(tile.m_DefaultObject == *BuildingCatalogue::FindTemplate("Bench"));
    EXPECT_EQ(tile.m_DefaultColliderType, engine::TileColliderType::None);
    ASSERT_EQ(tile.m_TilingRules.size(), 2u);

    const auto& edge = tile.m_TilingRules[0];
    // The codes are Any 0, This 1 and NotThis 2. They pair up by index with the offsets below, so
    // both lists must keep the file's order.
    EXPECT_EQ(edge.m_Neighbors, (std::vector<int>{1, 2, 0}));
    // Offsets are pairs in the file and get a z of 0.
    EXPECT_EQ(edge.m_NeighborPositions, (std::vector<engine::Vec3i>{{0, 1, 0}, {1, 0, 0}, {0, -1, 0}}));
    EXPECT_EQ(edge.m_RuleTransform, Kind::Rotated);
    EXPECT_EQ(edge.m_RandomTransform, Kind::MirrorX);
    EXPECT_FLOAT_EQ(edge.m_PerlinScale, 0.25f);
    EXPECT_EQ(edge.m_ColliderType, engine::TileColliderType::Grid);
    EXPECT_TRUE(edge.m_Object == *BuildingCatalogue::FindTemplate("Lamp Post"));
    ASSERT_EQ(edge.m_RandomSprites.size(), 2u);
    EXPECT_EQ(edge.m_RandomSprites[1].m_Sprites.size(), 2u);
    EXPECT_FLOAT_EQ(edge.m_RandomSprites[1].m_MaxAnimationSpeed, 3.0f);
    EXPECT_TRUE(edge.m_RandomSprites[1].m_RandomizeStartFrame);
    EXPECT_FLOAT_EQ(edge.m_RandomSprites[1].m_RandomWeight, 0.5f);

    // Defaults: the eight cells around, no codes (matches everywhere), fixed, sprite outline, weight 1.
    const auto& full = tile.m_TilingRules[1];
    EXPECT_EQ(full.m_NeighborPositions.size(), 8u);
    // The default neighbours start at the upper left cell.
    EXPECT_EQ(full.m_NeighborPositions.front(), (engine::Vec3i{-1, 1, 0}));
    EXPECT_TRUE(full.m_Neighbors.empty());
    EXPECT_EQ(full.m_RuleTransform, Kind::Fixed);
    EXPECT_EQ(full.m_ColliderType, engine::TileColliderType::Sprite);
    EXPECT_FLOAT_EQ(full.m_RandomSprites[0].m_RandomWeight, 1.0f);
    EXPECT_FALSE(full.m_Object.IsValid());
}

// Each case breaks a single thing and gives the path the error must contain, with indexes counted
// from 0. The repeated offset sits in the second rule behind a good one, so its path has to say
// rules[1], and offsets[2] is the later of the two equal pairs.
TEST(RuleTileRecords, BadRulesNameTheFileAndTheRule) {
    BindArt();
    struct Case {
        const char* what;
        const char* rules;
        const char* message;
    } cases[] = {
        {"an unknown code", R"([{"neighbors": ["Other"], "variants": [{"frames": ["pond_Water"]}]}])", "rules[0].neighbors[0]"},
        {"a repeated offset", R"([{"variants": [{"frames": ["pond_Water"]}]}, {"offsets": [[0, 1], [1, 0], [0, 1]], "variants": [{"frames": ["pond_Water"]}]}])",
         "rules[1].offsets[2]"},
        {"no variants", R"([{"neighbors": ["This"]}])", "rules[0].variants"},
        {"a variant without frames", R"([{"variants": [{"frames": []}]}])", "rules[0].variants[0].frames"},
        {"a negative weight", R"([{"variants": [{"frames": ["pond_Water"], "weight": -1}]}])", "rules[0].variants[0].weight"},
        {"speeds out of order", R"([{"variants": [{"frames": ["pond_Water", "pond_EdgeTop"], "minSpeed": 3, "maxSpeed": 2}]}])",
         "rules[0].variants[0].minSpeed"},
        {"an unknown transform", R"([{"ruleTransform": "Spun", "variants": [{"frames": ["pond_Water"]}]}])", "rules[0].ruleTransform"},
        {"a misspelt field", R"([{"variant": [{"frames": ["pond_Water"]}]}])", "rules[0].variant"},
        {"an offset that is not a pair", R"([{"offsets": [[1]], "variants": [{"frames": ["pond_Water"]}]}])", "rules[0].offsets[0]"},
        {"a frame without art", R"([{"variants": [{"frames": ["pond_Water", "pond_Puddle"]}]}])",
         "rules[0].variants[0].frames[1]': no sprite is named 'pond_Puddle'"},
        {"an unknown object", R"([{"object": "Castle", "variants": [{"frames": ["pond_Water"]}]}])",
         "rules[0].object': no object template is named 'Castle'"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so the broken file is the one thing the loader can find.
        TempContent content;
        content.Write("RuleTiles", "Broken", std::string(R"({"rules": )") + c.rules + "}");
        engine::Content loader(content.root());
        try {
            loader.LoadAll<RuleTileRecord>("RuleTiles");
            // This does not end the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const engine::ContentError& e) {
            const std::string text = e.what();
            // The file and the place inside it are checked apart, so the wording between them may
            // change freely.
            EXPECT_NE(text.find("Broken.json"), std::string::npos) << c.what << ": " << text;
            EXPECT_NE(text.find(c.message), std::string::npos) << c.what << ": " << text;
        }
    }
}
