#include "game/world/PondDetailManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"

using engine::Vec3i;
using Records = std::vector<PondDetailManager::InternalPondTile>;

namespace {

std::vector<Vec3i> Cells(const Records& records) {
    std::vector<Vec3i> cells;
    for (const auto& r : records) cells.push_back(r.tilePos);
    return cells;
}

struct PondFixture : ::testing::Test {
    engine::TestWorld world;
    PondDetailManager& ponds = world.scene().CreateObject("PondDetailManager").AddComponent<PondDetailManager>();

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

}  // namespace
