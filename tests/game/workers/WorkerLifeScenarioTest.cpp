// Scenarios on the tiny farm with its one Starter and the brain on: the worker levels up from
// planting and watering seeds placed by code, and the worker creator makes a second worker from
// what the first one brings it, after which the next costs more.
#include <gtest/gtest.h>

#include "engine/render/SortingGroup.h"
#include "game/shared/Motion.h"
#include "tests/game/workers/CreatorFarm.h"

namespace {

TEST(WorkerLifeScenario, AWorkerLevelsUpFromPlantingAndWatering) {
    LifeFarm f;
    LittleGuy& g = f.guy();
    const PlantData& wheat = CropFarm::PlantNamed("Plant_Wheat");
    for (const int x : {2, 3}) {
        auto cell = f.Cell(x, 2);
        f.m().CreateSeedObject(cell, &wheat, engine::Vec3(x + 0.5f, 2.5f, 0.0f), true, 0.02f, false, nullptr);
    }
    g.SetLevelUpExp(50);
    g.levelup_PreviousExpValue = 50;
    f.m().assignIdleWorkers = true;

    bool sawEase = false;
    int before = g.LevelUpExp();
    for (int frame = 0; frame < 6000 && g.LevelUpCurrentLevel() == 0; ++frame) {
        f.Step();
        const int now = g.LevelUpExp();
        if (now >= 54) {
            // The grant came after the worker's frame: the level follows in the next.
            const int surplus = now - 54;
            f.Step();
            EXPECT_EQ(g.LevelUpCurrentLevel(), 1);
            EXPECT_EQ(g.LevelUpExp(), surplus);
            break;
        }
        if (now != before) {
            // A grant below the target: the bar starts from the value before it and rises.
            f.Step();
            if (g.LevelUpExp() == now) {
                EXPECT_FLOAT_EQ(g.LevelUpSlowExp(), static_cast<float>(before) +
                                                        static_cast<float>(now - before) * motion::EaseOutCubic(0.02f / 0.45f));
                sawEase = true;
            }
        }
        before = g.LevelUpExp();
    }
    EXPECT_EQ(g.LevelUpCurrentLevel(), 1);
    EXPECT_TRUE(sawEase);
    EXPECT_TRUE(f.Cell(2, 2)->isPlanted || f.Cell(3, 2)->isPlanted);
}

TEST(WorkerLifeScenario, TheCreatorMakesAWorkerFromDeliveredMaterialsAndTheNextCostsMore) {
    CreatorFarm c;
    LifeFarm& f = c.f;
    PersonCreator& p = c.creator();
    f.Stock("wheat", 5);
    f.Stock("gear", 1);
    f.m().assignIdleWorkers = true;
    f.m().interactedWithFellaCreator = true;
    p.HoverCheck();
    p.LockIn();
    const auto requests = c.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]->itemRef->Id, "wheat");
    EXPECT_EQ(requests[0]->amountRequested, 5);
    EXPECT_EQ(requests[1]->itemRef->Id, "gear");

    ASSERT_GT(f.RunUntil([&] { return p.producingLittleGuy; }, 6000), 0);
    EXPECT_EQ(f.Stock("wheat"), 0);
    EXPECT_EQ(f.Stock("gear"), 0);
    ASSERT_GT(f.RunUntil([&] { return p.guyCreated; }, 200), 0);
    const int released = f.RunUntil([&] { return !p.guyCreated; }, 400);
    // 71 frames of claw, then 2 s of dangling.
    EXPECT_GE(released, 170);
    EXPECT_LE(released, 172);

    ASSERT_EQ(f.m().littleGuys.size(), 2u);
    LittleGuy& made = *f.m().littleGuys.back();
    EXPECT_FALSE(made.playerSetName.empty());
    EXPECT_EQ(made.type, GuyType::Wheat);
    EXPECT_FLOAT_EQ(made.walkSpeed, 1.5f);
    EXPECT_EQ(made.carryCapacity, 3);
    EXPECT_EQ(made.sortingGroup->sortingLayerName(), "Default");
    EXPECT_GT(f.RunUntil([&] { return made.doingTask; }, 1500), 0);

    p.LockIn();
    EXPECT_EQ(p.requiredResourceAmount, 10);
    EXPECT_EQ(c.Requests().front()->amountRequested, 10);
}

}  // namespace
