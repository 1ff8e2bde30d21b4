// Ponds on the tiny farm: water the player lays joins the starting pond, grows reeds on its
// banks and lily pads on its open water, and splits when the cell joining two arms goes.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Errors.h"
#include "engine/render/Tilemap.h"
#include "game/scene/PondScene.h"
#include "game/shared/BuildingData.h"
#include "game/world/PondDetailManager.h"
#include "tests/game/TinyFarm.h"

using engine::Vec3i;

namespace {

const BuildingData* PondRecord() {
    return &engine::Deref(engine::Content::Shared().Find<BuildingData>("Buildings", "Pond"), "the Pond record");
}

std::vector<Vec3i> CellsOf(const PondDetailManager::Pond& pond) {
    std::vector<Vec3i> cells;
    for (const auto& r : pond.allTilesWithinPond) cells.push_back(r.tilePos);
    return cells;
}

const PondDetailManager::InternalPondTile* RecordAt(const PondDetailManager& ponds, Vec3i c) {
    for (const auto& pond : ponds.allPonds)
        for (const auto& r : pond->allTilesWithinPond)
            if (r.tilePos == c) return &r;
    return nullptr;
}

TEST(PondScenario, LaidWaterJoinsTheStartingPondDecoratesAndSplits) {
    TinyFarm farm;
    Manager& m = farm.manager();
    PondDetailManager& ponds = *PondDetailManager::Instance();
    const engine::Tilemap& water = *m.waterTilemap;
    // The starting pond's cell is real water from the start.
    ASSERT_EQ(ponds.allPonds.size(), 1u);
    EXPECT_EQ(CellsOf(*ponds.allPonds[0]), (std::vector<Vec3i>{{5, 3, 0}}));
    EXPECT_EQ(water.GetSprite({5, 3, 0})->name(), "pond_Lone");

    auto lay = [&](Vec3i c) { ASSERT_TRUE(m.PlaceBuilding(*m.GetFarmTileAt(c.x, c.y), PondRecord(), true, false)); };
    // (4,4) touches nothing and starts a pond; (4,3) joins the starting pond on its right and
    // merges that one above it; the rest close a 3 x 3 round the starting cell.
    lay({4, 4, 0});
    EXPECT_EQ(ponds.allPonds.size(), 2u);
    lay({4, 3, 0});
    ASSERT_EQ(ponds.allPonds.size(), 1u);
    EXPECT_EQ(CellsOf(*ponds.allPonds[0]), (std::vector<Vec3i>{{5, 3, 0}, {4, 4, 0}, {4, 3, 0}}));
    const std::size_t before = ponds.allSpawnedObjects.size();
    for (Vec3i c : {Vec3i{5, 4, 0}, Vec3i{6, 4, 0}, Vec3i{6, 3, 0}, Vec3i{6, 2, 0}, Vec3i{5, 2, 0}, Vec3i{4, 2, 0}}) lay(c);
    EXPECT_EQ(ponds.allSpawnedObjects.size(), before) << "decoration waits a frame";
    EXPECT_EQ(ponds.allPonds[0]->allTilesWithinPond.size(), 9u);
    farm.Step(30);
    ASSERT_FALSE(ponds.isRunning);
    EXPECT_EQ(water.GetSprite({5, 3, 0}), ponds.fullWaterPondSpriteToLookFor);
    EXPECT_EQ(water.GetSprite({4, 4, 0})->name(), "pond_CornerTop");

    // Reeds only on the banks, lily pads only on the open water; each object in one record.
    std::size_t inRecords = 0;
    for (const auto& r : ponds.allPonds[0]->allTilesWithinPond) {
        const bool open = water.GetSprite(r.tilePos) == ponds.fullWaterPondSpriteToLookFor;
        for (const auto& o : r.allObjectsWithin) {
            EXPECT_EQ(o.type == PondDetailManager::PlantType::lily, open) << o.storedID;
            ++inRecords;
        }
    }
    EXPECT_EQ(inRecords, ponds.allSpawnedObjects.size());

    // Pads forced on the open water bob within a pixel aside and two up or down, and move.
    PondDetailManager::Pond& pond = *ponds.allPonds[0];
    ponds.TryCreateObject(pond, {5, 3, 0}, 3);
    ponds.TryCreateObject(pond, {5, 4, 0}, 0);
    const PondDetailManager::PondObject pad = RecordAt(ponds, {5, 3, 0})->allObjectsWithin.back();
    bool moved = false;
    for (int i = 0; i < 120; ++i) {
        farm.Step();
        const engine::Vec3 d = pad.ob->transform().position() - pad.startPos;
        EXPECT_LE(std::abs(d.x), 1.0f / 16.0f + 1e-6f);
        EXPECT_LE(std::abs(d.y), 2.0f / 16.0f + 1e-6f);
        EXPECT_NEAR(d.y * 16.0f, std::round(d.y * 16.0f), 1e-3f) << "whole pixels";
        moved = moved || d.y != 0.0f || d.x != 0.0f;
    }
    EXPECT_TRUE(moved);

    // Without its centre and bottom middle the pond is a U; taking the top middle that joins its
    // two arms splits it, and retires what stood on that cell.
    const std::vector<PondDetailManager::PondObject> onJoin = RecordAt(ponds, {5, 4, 0})->allObjectsWithin;
    ASSERT_FALSE(onJoin.empty());
    for (Vec3i c : {Vec3i{5, 3, 0}, Vec3i{5, 2, 0}, Vec3i{5, 4, 0}}) m.RemoveFarmTile(*m.GetFarmTileAt(c.x, c.y), PondRecord(), true);
    ASSERT_EQ(ponds.allPonds.size(), 2u);
    EXPECT_EQ(CellsOf(*ponds.allPonds[0]), (std::vector<Vec3i>{{4, 4, 0}, {4, 3, 0}, {4, 2, 0}}));
    EXPECT_EQ(CellsOf(*ponds.allPonds[1]), (std::vector<Vec3i>{{6, 4, 0}, {6, 3, 0}, {6, 2, 0}}));
    for (const auto& o : onJoin) {
        EXPECT_FALSE(o.ob->activeSelf());
        for (const auto& live : ponds.allSpawnedObjects) EXPECT_NE(live.ob, o.ob);
    }
    EXPECT_FALSE(pad.ob->activeSelf()) << "the centre's pads went with it";
}

TEST(PondScenario, TheSceneWantsSixDecorations) {
    TinyFarm farm({.startFarm = false});
    PondDetailManager& ponds = *PondDetailManager::Instance();
    ASSERT_EQ(ponds.allPrefabPondDetails.size(), 6u);
    EXPECT_EQ(ponds.allPrefabPondDetails[0].storedID, "reed_0");
    EXPECT_EQ(ponds.allPrefabPondDetails[5].storedID, "lily_2");
    EXPECT_NO_THROW(CheckPondTemplates(ponds));
    ponds.allPrefabPondDetails.pop_back();
    try {
        CheckPondTemplates(ponds);
        FAIL() << "five decorations passed";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("PondDetailManager"), std::string::npos) << e.what();
    }
    // A template index past a short list places nothing rather than reading past it.
    ponds.CheckPondTile({4, 3, 0});
    ponds.TryCreateObject(*ponds.allPonds.back(), {4, 3, 0}, 5);
    EXPECT_TRUE(ponds.allSpawnedObjects.empty());
}

}  // namespace
