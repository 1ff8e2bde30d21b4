#include "game/world/RandomAnimationRuleTile.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/ScriptedRandom.h"
#include "engine/math/Vec4.h"
#include "engine/render/Grid.h"
#include "engine/render/Tilemap.h"

using namespace engine;
using Map::RandomAnimationRuleTile;
using Rule = RandomAnimationRuleTile::TilingRule;
using Kind = RandomAnimationRuleTile::Transform;
using Variant = RandomAnimationRuleTile::SpriteAnimation;

namespace {

std::shared_ptr<Texture2D> Sheet() {
    static auto texture = std::make_shared<Texture2D>(64, 16);
    return texture;
}
SpritePtr MakeSprite(const std::string& name) { return Sprite::Create(name, Sheet(), Rect(0, 0, 16, 16), Vec2(8, 8), 16); }

// Where a matrix sends the x and y axes, rounded, which pins turn and mirror without float noise.
std::pair<Vec3i, Vec3i> Axes(const Matrix4x4& m) {
    auto round = [](Vec4 v) { return Vec3i{int(std::lround(v.x)), int(std::lround(v.y)), int(std::lround(v.z))}; };
    return {round(m * Vec4(1, 0, 0, 0)), round(m * Vec4(0, 1, 0, 0))};
}
const std::pair<Vec3i, Vec3i> kIdentity{{1, 0, 0}, {0, 1, 0}};
const std::pair<Vec3i, Vec3i> kTurnMinus90{{0, -1, 0}, {1, 0, 0}};  // clockwise quarter turn
const std::pair<Vec3i, Vec3i> kTurnPlus90{{0, 1, 0}, {-1, 0, 0}};

Rule OneNeighbourRule(int code, Vec3i offset, Kind kind, SpritePtr sprite) {
    Rule rule;
    rule.m_Neighbors = {code};
    rule.m_NeighborPositions = {offset};
    rule.m_RuleTransform = kind;
    rule.m_RandomSprites = {Variant{.m_Sprites = {std::move(sprite)}}};
    return rule;
}

// Records which cells asked for their tile data, to see how far a refresh reaches.
struct RecordingTile : RandomAnimationRuleTile {
    using RandomAnimationRuleTile::RandomAnimationRuleTile;
    std::set<std::tuple<int, int>>* log = nullptr;
    void GetTileData(Vec3i cell, const Tilemap& map, TileData& data) override {
        if (log) log->insert({cell.x, cell.y});
        RandomAnimationRuleTile::GetTileData(cell, map, data);
    }
};

struct RuleTileFixture : ::testing::Test {
    TestWorld world;
    SceneObject& gridObject = world.scene().CreateObject("Grid");
    Grid& grid = gridObject.AddComponent<Grid>();
    SceneObject& mapObject = world.scene().CreateObject("Water", &gridObject);
    Tilemap& map = mapObject.AddComponent<Tilemap>();
    SpritePtr fallback = MakeSprite("default");
    SpritePtr matched = MakeSprite("matched");
};

struct OrientationCase {
    const char* name;
    Kind kind;
    Vec3i offset;                 // the rule's one "This" neighbour
    std::vector<Vec3i> painted;   // cells around (0, 0) holding the tile
    bool matches;
    std::pair<Vec3i, Vec3i> axes;  // where the match's transform sends x and y
};

TEST_F(RuleTileFixture, OrientationSearchFollowsTheRuleTransformsOrder) {
    const OrientationCase cases[] = {
        {"plain match is the identity", Kind::Rotated, {0, 1, 0}, {{0, 1, 0}}, true, kIdentity},
        {"rotated at 90 turns by -90", Kind::Rotated, {0, 1, 0}, {{1, 0, 0}}, true, kTurnMinus90},
        {"rotated at 270 turns by -270", Kind::Rotated, {0, 1, 0}, {{-1, 0, 0}}, true, kTurnPlus90},
        {"fixed tries nothing more", Kind::Fixed, {0, 1, 0}, {{1, 0, 0}}, false, kIdentity},
        {"mirror x", Kind::MirrorX, {1, 0, 0}, {{-1, 0, 0}}, true, {{-1, 0, 0}, {0, 1, 0}}},
        {"mirror y", Kind::MirrorY, {0, 1, 0}, {{0, -1, 0}}, true, {{1, 0, 0}, {0, -1, 0}}},
        {"mirror xy tries both first", Kind::MirrorXY, {1, 1, 0}, {{-1, -1, 0}, {-1, 1, 0}}, true,
         {{-1, 0, 0}, {0, -1, 0}}},
        {"mirror xy then x only", Kind::MirrorXY, {1, 1, 0}, {{-1, 1, 0}, {1, -1, 0}}, true, {{-1, 0, 0}, {0, 1, 0}}},
        {"mirror xy then y only", Kind::MirrorXY, {1, 1, 0}, {{1, -1, 0}}, true, {{1, 0, 0}, {0, -1, 0}}},
        // (1,0) mirrored at 0 is (-1,0); turned 90 unmirrored it is (0,-1): the mirrored 0 wins.
        {"rotated mirror tries 0 mirrored first", Kind::RotatedMirror, {1, 0, 0}, {{-1, 0, 0}, {0, -1, 0}}, true,
         {{-1, 0, 0}, {0, 1, 0}}},
        {"rotated mirror then 90", Kind::RotatedMirror, {1, 0, 0}, {{0, -1, 0}}, true, kTurnMinus90},
        // Mirrored first, then turned: (1,0) -> (-1,0) -> (0,1). Turned first it would read (0,-1).
        {"rotated mirror at 90 mirrors before turning", Kind::RotatedMirror, {1, 0, 0}, {{0, 1, 0}}, true,
         {{0, 1, 0}, {1, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto tile = std::make_shared<RandomAnimationRuleTile>("water");
        tile->m_DefaultSprite = fallback;
        tile->m_TilingRules = {OneNeighbourRule(RandomAnimationRuleTile::Neighbor::This, c.offset, c.kind, matched)};
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y) map.SetTile({x, y, 0}, nullptr);
        for (Vec3i cell : c.painted) map.SetTile(cell, tile);

        TileData data;
        tile->GetTileData({0, 0, 0}, map, data);
        EXPECT_EQ(data.sprite, c.matches ? matched : fallback);
        EXPECT_EQ(Axes(data.transform), c.axes);
        EXPECT_TRUE(HasFlag(data.flags, TileFlags::LockTransform));
    }
}

TEST_F(RuleTileFixture, NeighbourCodesAndUnpairedEntries) {
    auto tile = std::make_shared<RandomAnimationRuleTile>("water");
    auto other = std::make_shared<RandomAnimationRuleTile>("river");
    tile->m_DefaultSprite = fallback;
    Rule rule = OneNeighbourRule(RandomAnimationRuleTile::Neighbor::NotThis, {0, 1, 0}, Kind::Fixed, matched);
    tile->m_TilingRules = {rule};
    TileData data;
    tile->GetTileData({0, 0, 0}, map, data);  // an empty cell is "not this"
    EXPECT_EQ(data.sprite, matched);
    map.SetTile({0, 1, 0}, other);            // another rule tile is "not this" too
    tile->GetTileData({0, 0, 0}, map, data);
    EXPECT_EQ(data.sprite, matched);
    map.SetTile({0, 1, 0}, tile);
    tile->GetTileData({0, 0, 0}, map, data);
    EXPECT_EQ(data.sprite, fallback);

    // Codes beyond the offsets pair with nothing; a rule with no codes matches every cell.
    tile->m_TilingRules = {rule};
    tile->m_TilingRules[0].m_Neighbors.clear();
    tile->GetTileData({0, 0, 0}, map, data);
    EXPECT_EQ(data.sprite, matched);
    EXPECT_EQ(Axes(data.transform), kIdentity);
}

TEST(RuleTileRandomTransform, NoiseChoosesTurnAndMirror) {
    RandomAnimationRuleTile tile;
    const Matrix4x4 turned = Matrix4x4::TRS({}, Quaternion::Euler(0, 0, -90), Vec3::one());
    const Matrix4x4 mirrored = Matrix4x4::Scale({-1, 1, 1});
    struct Case {
        const char* name;
        Kind kind;
        Matrix4x4 original;
        float p;
        std::pair<Vec3i, Vec3i> axes;
    } cases[] = {
        {"p 1 still gives the last turn", Kind::Rotated, Matrix4x4::identity(), 1.0f, kTurnPlus90},
        {"p 0.25 gives the first turn", Kind::Rotated, Matrix4x4::identity(), 0.25f, kTurnMinus90},
        {"rotated drops the match's mirror", Kind::Rotated, mirrored, 0.0f, kIdentity},
        {"mirror x below 0.5 keeps", Kind::MirrorX, Matrix4x4::identity(), 0.49f, kIdentity},
        {"mirror x from 0.5 flips", Kind::MirrorX, Matrix4x4::identity(), 0.5f, {{-1, 0, 0}, {0, 1, 0}}},
        {"mirror y from 0.5 flips", Kind::MirrorY, Matrix4x4::identity(), 0.5f, {{1, 0, 0}, {0, -1, 0}}},
        {"mirror xy within a quarter of 0.5 flips x", Kind::MirrorXY, Matrix4x4::identity(), 0.75f,
         {{-1, 0, 0}, {0, -1, 0}}},
        {"mirror xy beyond a quarter keeps x", Kind::MirrorXY, Matrix4x4::identity(), 0.76f, {{1, 0, 0}, {0, -1, 0}}},
        {"mirror xy below 0.25 keeps both", Kind::MirrorXY, Matrix4x4::identity(), 0.2f, kIdentity},
        // The match's turn stays on the left: mirror first, then turn.
        {"the match's turn applies after the mirror", Kind::MirrorX, turned, 0.9f, {{0, 1, 0}, {1, 0, 0}}},
        // p 0.8: the fourth turn (-270) and a mirror; mirrored first, x ends on (0,-1).
        {"rotated mirror drops the match and mirrors first", Kind::RotatedMirror, turned, 0.8f,
         {{0, -1, 0}, {-1, 0, 0}}},
        {"fixed keeps the match", Kind::Fixed, turned, 0.9f, kTurnMinus90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Axes(tile.RandomTransformForNoise(c.kind, c.original, c.p)), c.axes);
    }
    // Stable per cell: the noise depends on the cell alone.
    const Matrix4x4 a = tile.ApplyRandomTransform(Kind::RotatedMirror, Matrix4x4::identity(), 0.37f, {5, -3, 0});
    const Matrix4x4 b = tile.ApplyRandomTransform(Kind::RotatedMirror, Matrix4x4::identity(), 0.37f, {5, -3, 0});
    EXPECT_EQ(Axes(a), Axes(b));
}

TEST(RuleTileWeightedPick, RunningSumReachesTheDraw) {
    const Variant none{.m_RandomWeight = 0.0f}, one{.m_RandomWeight = 1.0f}, two{.m_RandomWeight = 2.0f};
    struct Case {
        std::vector<const Variant*> variants;
        float draw;
        std::size_t expected;
    } cases[] = {
        {{&none, &one}, 0.0f, 0},        // a zero weight still takes a draw of exactly 0
        {{&none, &one}, 0.01f, 1},
        {{&one, &two}, 1.0f, 0},         // "at least r"
        {{&one, &two}, 1.01f, 1},
        {{&one, &two, &one}, 4.0f, 2},   // the whole weight picks the last
    };
    for (const auto& c : cases) {
        ScriptedRandom scripted;
        scripted.PushFloat(c.draw);
        ScopedRandomSource use(scripted);
        EXPECT_EQ(RandomAnimationRuleTile::RandomTileIndexByWeight(c.variants, 0.5f, {}), c.expected) << c.draw;
    }
}

TEST_F(RuleTileFixture, StillVariantsFirstAndAnimationFromAllVariants) {
    const std::vector<SpritePtr> frames{MakeSprite("f0"), MakeSprite("f1"), MakeSprite("f2")};
    auto tile = std::make_shared<RandomAnimationRuleTile>("water");
    tile->m_DefaultSprite = fallback;
    Rule rule;  // no codes: matches everywhere
    rule.m_RandomSprites = {Variant{.m_Sprites = {matched}},
                            Variant{.m_Sprites = frames, .m_MinAnimationSpeed = 2, .m_MaxAnimationSpeed = 4,
                                    .m_RandomizeStartFrame = true}};
    tile->m_TilingRules = {rule};

    ScriptedRandom scripted;
    ScopedRandomSource use(scripted);
    TileData data;
    // Only the still variant is a candidate: a pick among one takes no draw.
    tile->GetTileData({0, 0, 0}, map, data);
    EXPECT_EQ(data.sprite, matched);
    EXPECT_EQ(scripted.pendingFloats(), 0u);

    TileAnimationData anim;
    scripted.PushFloat(2.0f).PushInt(1).PushFloat(3.0f);  // pick the animation, start at 1, speed 3
    ASSERT_TRUE(tile->GetTileAnimationData({0, 0, 0}, map, anim));
    EXPECT_EQ(anim.animatedSprites, (std::vector<SpritePtr>{frames[1], frames[2], frames[0]}));
    EXPECT_FLOAT_EQ(anim.animationSpeed, 3.0f);

    scripted.PushFloat(0.5f);  // the still pick: no animation
    EXPECT_FALSE(tile->GetTileAnimationData({0, 0, 0}, map, anim));

    // All variants animated: the still sprite is the first frame of the pick.
    tile->m_TilingRules[0].m_RandomSprites = {Variant{.m_Sprites = frames}};
    tile->GetTileData({0, 0, 0}, map, data);
    EXPECT_EQ(data.sprite, frames[0]);

    // No rule matches: the default, still.
    tile->m_TilingRules = {OneNeighbourRule(RandomAnimationRuleTile::Neighbor::This, {0, 1, 0}, Kind::Fixed, matched)};
    tile->GetTileData({0, 0, 0}, map, data);
    EXPECT_EQ(data.sprite, fallback);
    EXPECT_FALSE(tile->GetTileAnimationData({0, 0, 0}, map, anim));
}

TEST_F(RuleTileFixture, RefreshReachesExactlyTheCellsThatReadTheChange) {
    std::set<std::tuple<int, int>> log;
    auto reedsUp = std::make_shared<RecordingTile>("a");   // reads the cell above
    auto reedsRight = std::make_shared<RecordingTile>("b");  // reads the cell to the right
    reedsUp->m_TilingRules = {OneNeighbourRule(RandomAnimationRuleTile::Neighbor::This, {0, 1, 0}, Kind::Fixed, matched)};
    reedsRight->m_TilingRules = {
        OneNeighbourRule(RandomAnimationRuleTile::Neighbor::This, {1, 0, 0}, Kind::Fixed, matched)};
    reedsUp->log = reedsRight->log = &log;
    map.SetTile({2, 1, 0}, reedsRight);  // below (2,2), but reads rightwards only
    map.SetTile({1, 2, 0}, reedsUp);     // left of (2,2): the same tile, so it refreshes
    map.SetTile({3, 3, 0}, reedsRight);  // left of (4,3): reads it
    map.SetTile({4, 2, 0}, reedsUp);     // below (4,3): reads it
    map.SetTile({2, 3, 0}, reedsUp);     // above (2,2): reads nothing of it

    using Cells = std::set<std::tuple<int, int>>;
    log.clear();
    map.SetTile({2, 2, 0}, reedsUp);
    EXPECT_EQ(log, (Cells{{2, 2}, {1, 2}}));

    log.clear();
    map.SetTile({4, 3, 0}, reedsUp);
    EXPECT_EQ(log, (Cells{{4, 3}, {4, 2}, {3, 3}}));

    log.clear();
    map.SetTile({4, 3, 0}, nullptr);  // erasing refreshes the readers through the old tile
    EXPECT_EQ(log, (Cells{{4, 2}, {3, 3}}));
}

TEST_F(RuleTileFixture, CacheFollowsUsedTilesAndDropsDestroyedTilemaps) {
    auto tile = std::make_shared<RandomAnimationRuleTile>("water");
    tile->m_TilingRules = {OneNeighbourRule(RandomAnimationRuleTile::Neighbor::This, {0, 1, 0}, Kind::Rotated, matched)};
    EXPECT_EQ(tile->neighborPositions(),
              (std::unordered_set<Vec3i>{{0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}}));

    SceneObject& otherObject = world.scene().CreateObject("River", &gridObject);
    Tilemap& other = otherObject.AddComponent<Tilemap>();
    map.SetTile({0, 0, 0}, tile);
    other.SetTile({0, 0, 0}, tile);
    EXPECT_TRUE(RandomAnimationRuleTile::HasCacheEntry(map));
    EXPECT_TRUE(RandomAnimationRuleTile::HasCacheEntry(other));
    EXPECT_FALSE(RandomAnimationRuleTile::IsTilemapUsedTilesChange(map));

    world.scene().Destroy(otherObject);
    world.StepFrame();
    EXPECT_TRUE(RandomAnimationRuleTile::NeedRelease());
    map.SetTile({1, 1, 0}, tile);
    EXPECT_FALSE(RandomAnimationRuleTile::NeedRelease());
    EXPECT_TRUE(RandomAnimationRuleTile::HasCacheEntry(map));

    // A second tile in use: its paint rebuilds the entry with both tiles' offsets.
    auto plain = std::make_shared<RandomAnimationRuleTile>("river");
    map.SetTile({5, 5, 0}, plain);
    EXPECT_TRUE(RandomAnimationRuleTile::HasCacheEntry(map));
    EXPECT_FALSE(RandomAnimationRuleTile::IsTilemapUsedTilesChange(map));

    // A tile that reads no neighbour builds its empty set once: only that first read clears the cache.
    RandomAnimationRuleTile empty;
    EXPECT_TRUE(empty.neighborPositions().empty());
    map.SetTile({2, 2, 0}, tile);
    ASSERT_TRUE(RandomAnimationRuleTile::HasCacheEntry(map));
    EXPECT_TRUE(empty.neighborPositions().empty());
    EXPECT_TRUE(RandomAnimationRuleTile::HasCacheEntry(map));
}

}  // namespace

namespace {

TEST_F(RuleTileFixture, CellObjectTakesTheMatchsTurnAndMirrorAtTheAnchor) {
    const Template reed("reed", [](SceneObject&) {});
    struct Case {
        const char* name;
        Kind kind;
        Vec3i neighbour;  // painted beside the cell (2, 3)
        std::pair<Vec3i, Vec3i> axes;  // where scale, then rotation, send x and y
    } cases[] = {
        {"plain", Kind::Rotated, {0, 1, 0}, kIdentity},
        {"turned", Kind::Rotated, {1, 0, 0}, kTurnMinus90},
        {"mirrored", Kind::MirrorY, {0, -1, 0}, {{1, 0, 0}, {0, -1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto tile = std::make_shared<RandomAnimationRuleTile>("water");
        Rule rule = OneNeighbourRule(RandomAnimationRuleTile::Neighbor::This, {0, 1, 0}, c.kind, matched);
        rule.m_Object = reed;
        tile->m_TilingRules = {rule};
        map.SetTile(Vec3i{2, 3, 0} + c.neighbour, tile);
        map.SetTile({2, 3, 0}, tile);
        SceneObject* object = map.GetInstantiatedObject({2, 3, 0});
        ASSERT_NE(object, nullptr);
        const engine::Transform& t = object->transform();
        EXPECT_FLOAT_EQ(t.localPosition().x, 2.5f);
        EXPECT_FLOAT_EQ(t.localPosition().y, 3.5f);
        const Quaternion q = t.localRotation();
        auto round = [](Vec3 v) { return Vec3i{int(std::lround(v.x)), int(std::lround(v.y)), int(std::lround(v.z))}; };
        const Vec3 s = t.localScale();
        EXPECT_EQ((std::pair{round(q * Vec3(s.x, 0, 0)), round(q * Vec3(0, s.y, 0))}), c.axes);
        map.SetTile({2, 3, 0}, nullptr);
        map.SetTile(Vec3i{2, 3, 0} + c.neighbour, nullptr);
    }
}

}  // namespace
