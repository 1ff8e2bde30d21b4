#include "game/world/PondDetailManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Random.h"
#include "engine/math/ScriptedRandom.h"
#include "engine/render/Grid.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"

using engine::Vec3i;
using Records = std::vector<PondDetailManager::InternalPondTile>;

namespace {

std::vector<Vec3i> Cells(const Records& records) {
    std::vector<Vec3i> cells;
    for (const auto& r : records) cells.push_back(r.tilePos);
    return cells;
}

// Ponds over a water map of the test's own (a farm would give its own).
struct MapPonds : PondDetailManager {
    const engine::Tilemap* map = nullptr;
    const engine::Tilemap* WaterTilemap() const override { return map; }
};

struct PondFixture : ::testing::Test {
    engine::TestWorld world;
    MapPonds& ponds = world.scene().CreateObject("PondDetailManager").AddComponent<MapPonds>();

    void Lay(std::initializer_list<Vec3i> cells) {
        for (Vec3i c : cells) ponds.CheckPondTile(c);
    }
    std::vector<std::vector<Vec3i>> Shape() const {
        std::vector<std::vector<Vec3i>> out;
        for (const auto& p : ponds.allPonds) out.push_back(Cells(p->allTilesWithinPond));
        return out;
    }
};

TEST_F(PondFixture, ACellJoinsItsLeftPondFirstAndMergesTheOthers) {
    Lay({{1, 1, 0}, {1, 0, 0}, {0, 1, 0}});  // B: to the right of (0,0) and above it
    Lay({{-1, 0, 0}});                       // A: to its left, made later
    ASSERT_EQ(ponds.allPonds.size(), 2u);
    const auto a = ponds.allPonds[1];
    ponds.CheckPondTile({0, 0, 0});
    ASSERT_EQ(ponds.allPonds.size(), 1u);
    EXPECT_EQ(ponds.allPonds[0], a);
    // A keeps its records, then B's in their order, then the new one; B is gone.
    EXPECT_EQ(Shape(), (std::vector<std::vector<Vec3i>>{
                           {{-1, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}}));

    // Corners do not join.
    Lay({{5, 5, 0}, {6, 6, 0}});
    EXPECT_EQ(ponds.allPonds.size(), 3u);
    EXPECT_EQ(ponds.FindConnectedPondTile({6, 6, 0}), ponds.allPonds[2]);
    EXPECT_EQ(ponds.FindConnectedPondTile({7, 7, 0}), nullptr);
}

TEST_F(PondFixture, RemovingACellSplitsItsPondInSearchOrder) {
    Lay({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    ponds.RemovePondTile({1, 0, 0});
    EXPECT_EQ(Shape(), (std::vector<std::vector<Vec3i>>{{{0, 0, 0}}, {{2, 0, 0}}}));

    ponds.RemovePondTile({0, 0, 0});  // the last cell of a pond takes the pond with it
    EXPECT_EQ(Shape(), (std::vector<std::vector<Vec3i>>{{{2, 0, 0}}}));

    // An L without its corner: the group of the first remaining record stays first.
    ponds.allPonds.clear();
    Lay({{10, 0, 0}, {10, 1, 0}, {10, 2, 0}, {11, 0, 0}, {12, 0, 0}});
    ponds.RemovePondTile({10, 0, 0});
    EXPECT_EQ(Shape(), (std::vector<std::vector<Vec3i>>{{{10, 1, 0}, {10, 2, 0}}, {{11, 0, 0}, {12, 0, 0}}}));
}

TEST(PondGroups, BreadthFirstFromEachUnvisitedRecord) {
    Records records;
    for (Vec3i c : {Vec3i{0, 0, 0}, Vec3i{0, 2, 0}, Vec3i{1, 0, 0}, Vec3i{0, 1, 0}, Vec3i{-1, 0, 0}, Vec3i{5, 5, 0}})
        records.push_back({c, {}});
    const auto groups = PondDetailManager::SplitIntoConnectedGroups(records);
    ASSERT_EQ(groups.size(), 2u);
    // Neighbours are queued x+1, x-1, y+1, y-1.
    EXPECT_EQ(Cells(groups[0]), (std::vector<Vec3i>{{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 2, 0}}));
    EXPECT_EQ(Cells(groups[1]), (std::vector<Vec3i>{{5, 5, 0}}));
}

TEST_F(PondFixture, RemovedCellsRetireTheirObjectsAndUnknownCellsWarn) {
    Lay({{0, 0, 0}, {1, 0, 0}});
    engine::SceneObject& reed = world.scene().CreateObject("reed_0");
    engine::Ref<engine::SceneObject> ref(reed);
    const PondDetailManager::PondObject placed{PondDetailManager::PlantType::reed, "reed_0", ref, {}};
    ponds.allPonds[0]->allTilesWithinPond[1].allObjectsWithin.push_back(placed);
    ponds.allSpawnedObjects.push_back(placed);

    ponds.RemovePondTile({1, 0, 0});
    EXPECT_FALSE(reed.activeSelf());
    EXPECT_TRUE(ponds.allSpawnedObjects.empty());
    EXPECT_EQ(ponds.allNoLongerUsedObjects, (std::vector<engine::Ref<engine::SceneObject>>{ref}));

    engine::LogCapture log;
    ponds.RemovePondTile({1, 0, 0});
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Warning, "No pond found containing tile"));
    EXPECT_EQ(Shape(), (std::vector<std::vector<Vec3i>>{{{0, 0, 0}}}));
}

// Decoration on a water map of two pieces: open water and a bank, with six plain templates.
struct DecorationFixture : PondFixture {
    engine::SceneObject& gridOb = world.scene().CreateObject("Grid");
    engine::Grid& grid = gridOb.AddComponent<engine::Grid>();
    engine::Tilemap& water = world.scene().CreateObject("Water", &gridOb).AddComponent<engine::Tilemap>();
    std::shared_ptr<engine::Texture2D> sheet = std::make_shared<engine::Texture2D>(32, 16);
    engine::SpritePtr fullSprite = engine::Sprite::Create("full", sheet, engine::Rect(0, 0, 16, 16), engine::Vec2(8, 8), 16);
    engine::SpritePtr bankSprite = engine::Sprite::Create("bank", sheet, engine::Rect(16, 0, 16, 16), engine::Vec2(8, 8), 16);
    std::shared_ptr<engine::Tile> full = std::make_shared<engine::Tile>("full", fullSprite);
    std::shared_ptr<engine::Tile> bank = std::make_shared<engine::Tile>("bank", bankSprite);
    engine::ScriptedRandom draws{7};
    engine::ScopedRandomSource scope{draws};

    DecorationFixture() {
        using Type = PondDetailManager::PlantType;
        for (const char* id : {"reed_0", "reed_1", "reed_2", "lily_0", "lily_1", "lily_2"})
            ponds.allPrefabPondDetails.push_back(
                {std::string(id).starts_with("reed") ? Type::reed : Type::lily, id, engine::Template(id, [](engine::SceneObject&) {})});
        ponds.fullWaterPondSpriteToLookFor = fullSprite;
        ponds.map = &water;
    }
    void LayBank(std::initializer_list<Vec3i> cells) {
        for (Vec3i c : cells) {
            water.SetTile(c, bank);
            ponds.CheckPondTile(c);
        }
    }
    void RunQueue() {
        for (int i = 0; i < 20 && ponds.isRunning; ++i) world.StepFrame();
        ASSERT_FALSE(ponds.isRunning);
    }
    // Cells as one pond, without its queued steps (the tests run a step by hand).
    PondDetailManager::Pond& PondOf(std::initializer_list<std::pair<Vec3i, bool>> cells) {
        ponds.allPonds.clear();
        auto pond = std::make_shared<PondDetailManager::Pond>();
        for (const auto& [c, open] : cells) {
            water.SetTile(c, open ? full : bank);
            pond->allTilesWithinPond.push_back({c, {}});
        }
        ponds.allPonds.push_back(pond);
        return *pond;
    }
    std::vector<std::string> IdsAt(const PondDetailManager::Pond& pond, Vec3i c) const {
        std::vector<std::string> ids;
        for (const auto& r : pond.allTilesWithinPond)
            if (r.tilePos == c)
                for (const auto& o : r.allObjectsWithin) ids.push_back(o.storedID);
        return ids;
    }
};

TEST_F(DecorationFixture, ChancesPickTheKindAndTheTemplate) {
    struct Case {
        const char* what;
        bool open;
        float chance;
        int index;  // scripted template index (-1: none drawn)
        std::vector<std::string> placed;
    } cases[] = {
        {"a bank cell's reed", false, 0.4f, 2, {"reed_2"}},
        {"a bank cell misses at just over 0.4", false, 0.41f, -1, {}},
        {"an open cell's lily pad", true, 0.25f, 4, {"lily_1"}},
        {"an open cell misses at just over 0.25", true, 0.26f, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PondDetailManager::Pond& pond = PondOf({{{0, 0, 0}, c.open}});
        draws.PushFloat(c.chance);
        if (c.index >= 0) draws.PushInt(c.index).PushInt(1).PushFloat(0.1f).PushFloat(-0.25f);
        ponds.DecorateJoinedCell(water, {0, 0, 0}, pond);
        EXPECT_EQ(IdsAt(pond, {0, 0, 0}), c.placed);
        EXPECT_EQ(draws.pendingFloats() + draws.pendingInts(), 0u) << "a draw was left unused";
        if (!c.placed.empty()) {
            const auto& o = pond.allTilesWithinPond[0].allObjectsWithin[0];
            EXPECT_EQ(o.startPos, (engine::Vec3(0.6f, 0.25f, 0.0f)));
            EXPECT_EQ(o.ob->transform().position(), o.startPos);
        }
    }
}

TEST_F(DecorationFixture, OffsetsKeepApartUntilTheTenthDraw) {
    PondDetailManager::Pond& pond = PondOf({{{0, 0, 0}, false}});
    draws.PushFloat(0.0f).PushInt(0).PushInt(3);
    draws.PushFloat(0.0f).PushFloat(0.0f);                                   // the first
    draws.PushFloat(0.1f).PushFloat(0.1f).PushFloat(0.3f).PushFloat(0.0f);   // too close, then 0.3 away
    for (int i = 0; i < 10; ++i) draws.PushFloat(0.05f).PushFloat(0.0f);     // ten too close: the tenth stays
    ponds.DecorateJoinedCell(water, {0, 0, 0}, pond);
    EXPECT_EQ(draws.pendingFloats(), 0u);
    std::vector<engine::Vec3> at;
    for (const auto& o : pond.allTilesWithinPond[0].allObjectsWithin) at.push_back(o.startPos);
    EXPECT_EQ(at, (std::vector<engine::Vec3>{{0.5f, 0.5f, 0.0f}, {0.8f, 0.5f, 0.0f}, {0.55f, 0.5f, 0.0f}}));
    EXPECT_EQ(ponds.allSpawnedObjects.size(), 3u);
}

TEST_F(DecorationFixture, OpenNeighboursTradeTheirReedsForLilyPads) {
    // (0,0) joins; (1,0) is open water holding a reed and a pad; (0,1) is a bank with a reed.
    PondDetailManager::Pond& pond = PondOf({{{1, 0, 0}, true}, {{0, 1, 0}, false}, {{0, 0, 0}, false}});
    auto put = [&](Vec3i c, const char* id, PondDetailManager::PlantType type) {
        engine::SceneObject& ob = world.scene().CreateObject(id);
        PondDetailManager::PondObject o{type, id, engine::Ref<engine::SceneObject>(ob), {}};
        for (auto& r : pond.allTilesWithinPond)
            if (r.tilePos == c) r.allObjectsWithin.push_back(o);
        ponds.allSpawnedObjects.push_back(o);
        return engine::Ref<engine::SceneObject>(ob);
    };
    const auto openReed = put({1, 0, 0}, "reed_1", PondDetailManager::PlantType::reed);
    put({1, 0, 0}, "lily_0", PondDetailManager::PlantType::lily);
    put({0, 1, 0}, "reed_0", PondDetailManager::PlantType::reed);
    draws.PushFloat(1.0f);  // the joined cell: no reed
    draws.PushFloat(1.0f);  // the open neighbour: no pad this time
    ponds.DecorateJoinedCell(water, {0, 0, 0}, pond);
    EXPECT_EQ(draws.pendingFloats(), 0u) << "only the open neighbour draws";
    EXPECT_EQ(IdsAt(pond, {1, 0, 0}), std::vector<std::string>{"lily_0"});
    EXPECT_EQ(IdsAt(pond, {0, 1, 0}), std::vector<std::string>{"reed_0"});
    EXPECT_FALSE(openReed->activeSelf());
    EXPECT_EQ(ponds.allNoLongerUsedObjects, std::vector<engine::Ref<engine::SceneObject>>{openReed});
    EXPECT_EQ(ponds.allSpawnedObjects.size(), 2u);
}

TEST_F(PondFixture, StepsRunAFrameLaterOneAtATime) {
    // No water map here: the steps place nothing, but the queue still runs them in turn.
    ponds.CheckPondTile({0, 0, 0});  // a lone cell queues nothing
    EXPECT_FALSE(ponds.isRunning);
    ponds.CheckPondTile({1, 0, 0});
    ponds.CheckPondTile({2, 0, 0});
    EXPECT_TRUE(ponds.isRunning);
    EXPECT_EQ(ponds.coroutineQueue.size(), 1u) << "the first step runs, the second waits for it";
    for (int i = 0; i < 4; ++i) world.StepFrame();
    EXPECT_TRUE(ponds.coroutineQueue.empty());
    EXPECT_FALSE(ponds.isRunning);
    // A step after the queue ran dry starts a runner again.
    ponds.CheckPondTile({3, 0, 0});
    EXPECT_TRUE(ponds.isRunning);
}

TEST_F(DecorationFixture, AStepForAPondMergedAwayDecoratesTheCellsPondNowOrNothing) {
    // (4,0) joins pond B; before its step runs, (2,0) merges B into A and (4,0) is taken away.
    // Its step finds no pond with the cell and places nothing, nor draws: the second reed drawn
    // goes to (2,0), not onto the removed record.
    LayBank({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {4, 0, 0}, {2, 0, 0}});
    water.SetTile({4, 0, 0}, nullptr);
    ponds.RemovePondTile({4, 0, 0});
    draws.PushFloat(0.0f).PushInt(2).PushInt(1).PushFloat(0.0f).PushFloat(0.0f);  // (1,0)'s step: a reed
    draws.PushFloat(0.0f).PushInt(0).PushInt(1).PushFloat(0.0f).PushFloat(0.0f);  // the next step's: a reed
    RunQueue();
    EXPECT_EQ(draws.pendingFloats() + draws.pendingInts(), 0u);
    EXPECT_EQ(IdsAt(*ponds.allPonds[0], {1, 0, 0}), std::vector<std::string>{"reed_2"});
    EXPECT_EQ(IdsAt(*ponds.allPonds[0], {2, 0, 0}), std::vector<std::string>{"reed_0"});
    ASSERT_EQ(ponds.allSpawnedObjects.size(), 2u);

    // (11,0) joins C; (9,0) then merges C into D. C is gone, yet its step decorates (11,0),
    // which D holds now.
    LayBank({{8, 0, 0}, {10, 0, 0}, {11, 0, 0}, {9, 0, 0}});
    // (The scene's start gave the starting cell a pond of its own meanwhile.)
    ASSERT_EQ(Shape(), (std::vector<std::vector<Vec3i>>{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
                                                        {ponds.startWaterCell},
                                                        {{8, 0, 0}, {10, 0, 0}, {11, 0, 0}, {9, 0, 0}}}));
    draws.PushFloat(0.0f).PushInt(1).PushInt(1).PushFloat(0.0f).PushFloat(0.0f);  // (11,0): a reed
    draws.PushFloat(1.0f);                                                           // (9,0): none
    RunQueue();
    EXPECT_EQ(draws.pendingFloats() + draws.pendingInts(), 0u);
    EXPECT_EQ(IdsAt(*ponds.allPonds[2], {11, 0, 0}), std::vector<std::string>{"reed_1"});
    // Every live decoration stands on a record a pond keeps.
    for (const auto& o : ponds.allSpawnedObjects) {
        bool kept = false;
        for (const auto& pond : ponds.allPonds)
            for (const auto& r : pond->allTilesWithinPond)
                for (const auto& held : r.allObjectsWithin) kept = kept || held.ob == o.ob;
        EXPECT_TRUE(kept) << o.storedID;
    }
}

TEST(PondBob, WholePixelStepsWithHalvesToEven) {
    struct Case {
        float t;
        std::int64_t serial;
        engine::Vec3 offset;  // in pixels
    } cases[] = {
        {0.0f, 0, {1, 0, 0}},                       // cos 0 = 1, sin 0 = 0
        {0.0f, 157, {0, 2, 0}},                     // k = 1.57: sin ~1, cos ~0
        {0.0f, 314, {-1, 0, 0}},                    // k = 3.14: cos ~-1, 2 sin ~0
        {0.0f, 25, {1, 0, 0}},                      // 2 sin 0.25 = 0.495: 0
        {0.0f, 26, {1, 1, 0}},                      // 2 sin 0.26 = 0.514: 1
        {1.0f, 0, {1, 2, 0}},                       // 2 sin 1.25 = 1.90, cos 0.7 = 0.76
        {0.0f, -157, {0, -2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " serial " << c.serial);
        EXPECT_EQ(PondDetailManager::BobOffset(c.t, c.serial), c.offset / 16.0f);
    }
    // Halves go to the even step.
    for (const auto& [v, step] : {std::pair{0.5f, 0.0f}, {1.5f, 2.0f}, {-0.5f, 0.0f}, {-1.5f, -2.0f}, {0.49f, 0.0f}})
        EXPECT_EQ(PondDetailManager::PixelStep(v), step) << v;
    // Never more than two pixels up or down, one aside.
    for (float t = 0.0f; t < 20.0f; t += 0.37f)
        for (std::int64_t serial : {1, 77, 1234}) {
            const engine::Vec3 o = PondDetailManager::BobOffset(t, serial) * 16.0f;
            EXPECT_LE(std::abs(o.y), 2.0f);
            EXPECT_LE(std::abs(o.x), 1.0f);
        }
}

TEST_F(DecorationFixture, ALoadRebuildsEveryPondAndSkipsUnknownDecorations) {
    using R = SaveRecords;
    Lay({{9, 9, 0}, {9, 8, 0}});  // what the scene had goes
    std::vector<R::SavePondObjects> saved(2);
    saved[0].pondObjects->push_back({Vec3i{1, 0, 0}, std::vector<R::PondObDetails>{{std::string("lily_2"), {1.4f, 0.6f, 0.0f}},
                                                                                  {std::string("frog_9"), {1.5f, 0.5f, 0.0f}}}});
    saved[0].pondObjects->push_back({Vec3i{2, 0, 0}, std::vector<R::PondObDetails>{}});
    saved[1].pondObjects->push_back({Vec3i{7, 7, 0}, std::vector<R::PondObDetails>{{std::string("reed_0"), {7.5f, 7.2f, 0.0f}}}});
    engine::LogCapture log;
    ponds.LoadPondData(&saved);
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Warning, "Prefab with ID 'frog_9' not found."));
    EXPECT_EQ(Shape(), (std::vector<std::vector<Vec3i>>{{{1, 0, 0}, {2, 0, 0}}, {{7, 7, 0}}}));
    ASSERT_EQ(ponds.allSpawnedObjects.size(), 2u);
    const auto& pad = ponds.allSpawnedObjects[0];
    EXPECT_EQ(pad.type, PondDetailManager::PlantType::lily);
    EXPECT_EQ(pad.ob->transform().position(), (engine::Vec3(1.4f, 0.6f, 0.0f)));
    // Saved again, it is the same list but for the unknown decoration.
    saved[0].pondObjects->front().obDetails->pop_back();
    EXPECT_EQ(ponds.SavePonds(), saved);

    // No list at all leaves no ponds and fails for the restore's guard to log.
    EXPECT_THROW(ponds.LoadPondData(nullptr), std::invalid_argument);
    EXPECT_TRUE(ponds.allPonds.empty());
    EXPECT_TRUE(ponds.allSpawnedObjects.empty());
}

}  // namespace
