// The crop road so far, played headless on the tiny farm: buy seeds, hold and place one, plant
// it, water it (again whenever it dries, as a worker would), and let the physics steps grow it
// to harvest through every picture of its record.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/workers/ItemHeld.h"
#include "tests/game/farm/CropFarm.h"

using engine::Vec2i;
using engine::Vec3;

TEST(CropRoadScenario, BoughtSeedIsPlacedPlantedWateredAndGrowsToHarvest) {
    CropFarm farm;
    Manager& m = farm.m();
    const Item& seed = CropFarm::ItemById("wheat_seed");
    const PlantData& wheat = *seed.FirstLinkedPlant();
    m.availableItemsForShop = {&seed};
    m.SetGoldCurrency(10);

    // Buy three seeds: the gold falls by their cost and they are stocked.
    const int before = m.GoldCurrency();
    m.SetGoldCurrency(m.GoldCurrency() - 3 * seed.cost);
    m.AddItems({ItemHeld{&seed, {}}}, true, 3);
    EXPECT_EQ(m.GoldCurrency(), before - 3 * seed.cost);
    EXPECT_TRUE(m.goldSpend);
    ASSERT_NE(m.FindStack(&seed), nullptr);
    EXPECT_EQ(m.FindStack(&seed)->amountInStack, 3);

    // Take the seed in hand and place one on the dry soil at (3, 2).
    m.GrabPlant(1);
    ASSERT_NE(m.plantToPlant, nullptr);
    EXPECT_EQ(m.plantToPlant, m.FindStack(&seed));
    const auto cell = farm.Cell(3, 2);
    ASSERT_TRUE(m.IsPlantable(cell.get()));
    m.CreateSeedObject(cell, &wheat, Vec3(3.5f, 2.5f, 0.0f), true, 0.02f, false, nullptr);
    m.RemoveItemFromInventory(&seed, 1, true);
    EXPECT_EQ(m.plantToPlant->amountInStack, 2);
    EXPECT_FALSE(m.IsPlantable(cell.get()));
    EXPECT_EQ(cell->objectRef->color().a, 0.5f);

    // A worker plants and waters it.
    ASSERT_TRUE(m.PlantSeed(cell->tilePos, cell));
    ASSERT_TRUE(m.WaterTile(cell->tilePos));
    EXPECT_EQ(cell->objectRef->color().a, 1.0f);

    // Physics steps grow it; each picture it shows is noted in order.
    std::vector<engine::SpritePtr> shown{cell->objectRef->sprite()};
    int waterings = 1;
    int frames = 0;
    while (!cell->isHarvestable && frames < 20000) {
        farm.world().StepFrames(1, 0.1);  // five physics steps a frame
        ++frames;
        if (!cell->isWatered) {
            m.WaterTile(cell->tilePos);
            ++waterings;
        }
        const engine::SpritePtr now = cell->objectRef->sprite();
        if (now != shown.back()) shown.push_back(now);
    }
    ASSERT_TRUE(cell->isHarvestable);
    EXPECT_EQ(cell->growthAmount, wheat.growthTimeInSeconds);
    EXPECT_EQ(shown, wheat.growthSprites);
    // It dried once at half growth and needed a second watering.
    EXPECT_EQ(waterings, 2);
    EXPECT_GE(cell->waterAmount, 3);
    // Sixty seconds of watered growth in 0.5 s ticks, with the dry spell before the rewatering.
    EXPECT_GE(frames * 0.1f, wheat.growthTimeInSeconds);
}
