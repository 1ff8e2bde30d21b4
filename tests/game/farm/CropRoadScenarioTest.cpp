// The crop road so far, played headless on the tiny farm: buy seeds in the shop, hold and place
// one, plant it, water it (again whenever it dries, as a worker would), and let the physics steps
// grow it to harvest through every picture of its record.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/farm/Manager.h"
#include "game/workers/ItemHeld.h"
#include "tests/game/TinyFarm.h"
#include "tests/game/farm/CropFarm.h"

using engine::Vec2i;
using engine::Vec3;

TEST(CropRoadScenario, BoughtSeedIsPlacedPlantedWateredAndGrowsToHarvest) {
    TinyFarm farm;
    Manager& m = farm.manager();
    const Item& seed = CropFarm::ItemById("wheat_seed");
    const PlantData& wheat = *seed.FirstLinkedPlant();
    m.SetGoldCurrency(10);

    // Three seeds bought from the shop's wheat entry: the gold falls by their cost, they are
    // stocked and the seed is in hand.
    engine::SceneObject* entry = nullptr;
    for (std::size_t i = 0; i < m.shopItems.size(); ++i) {
        if (m.shopItems[i].itemRef == &seed) entry = m.shopSlots[i].Get();
    }
    ASSERT_NE(entry, nullptr) << "a new farm's shop sells wheat seeds";
    m.ChangeAmountToBuy(2);
    entry->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(m.GoldCurrency(), 10 - 3 * seed.cost);
    EXPECT_TRUE(m.goldSpend);
    ASSERT_NE(m.FindStack(&seed), nullptr);
    EXPECT_EQ(m.FindStack(&seed)->amountInStack, 3);
    EXPECT_EQ(m.plantToPlant, m.FindStack(&seed));

    // Place one on the dry soil at (3, 2).
    const auto cell = m.GetFarmTileAt(3, 2);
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
