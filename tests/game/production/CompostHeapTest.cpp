// The compost heap: its pictures as deliveries arrive, recipes of one item, the recipe arrows,
// removal, and the default batch.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/farm/BuildingRef.h"
#include "game/production/CompostHeap.h"
#include "tests/game/production/MachineFarm.h"

namespace {

class CompostHeapTest : public ::testing::Test {
protected:
    MachineFarm f;
    CompostHeap* heap = nullptr;
    void SetUp() override { heap = &f.Put<CompostHeap>("Compost Heap", 2, 3); }
    CompostHeap& h() { return *heap; }
    // One recipe of the given ingredients.
    void Only(std::vector<std::pair<const char*, int>> items) {
        CompostHeap::NeededItems r;
        r.outputCompost = BuildingFarm::ItemOf("fertilizer_low");
        for (auto [id, n] : items) r.items.push_back({BuildingFarm::ItemOf(id), n, {}, {}});
        h().neededItemsPerCompostBag = {r};
        h().SelectNextOutput(0);
    }
    void Deliver(const char* id) {
        h().AddMaterial(MachineFarm::Held(id));
        f.b.Step();
    }
    // The index of the shown sprite in the heap's list. A sprite that isn't in the list gives the
    // list's size, which matches no expected picture.
    std::size_t Picture() {
        const engine::SpriteRenderer& r = h().spriteRenderer.Deref();
        const auto& all = h().compostHeapSprites;
        return static_cast<std::size_t>(std::find(all.begin(), all.end(), r.sprite()) - all.begin());
    }
    bool Producing() { return h().myRef.Deref().isProducing; }
};

// With five items needed and six pictures, each delivery moves the picture on by one, from 0 when
// empty to 5 when full. Requests are counted per ingredient, two here, not per item. Four
// deliveries leave the batch waiting; the fifth starts it.
TEST_F(CompostHeapTest, ThePictureGrowsWithTheDeliveriesAndTheLastStartsTheBatch) {
    ASSERT_EQ(h().compostHeapSprites.size(), 6u);
    Only({{"wheat", 3}, {"oats", 2}});
    h().LockIn();
    EXPECT_EQ(h().totalItemNumberNeeded, 5);
    EXPECT_EQ(f.m().itemsRequested.size(), 2u);
    Deliver("wheat");
    EXPECT_EQ(Picture(), 1u);
    Deliver("wheat");
    EXPECT_EQ(Picture(), 2u);
    Deliver("wheat");
    Deliver("oats");
    EXPECT_FALSE(Producing());
    Deliver("oats");
    EXPECT_EQ(Picture(), 5u);
    EXPECT_TRUE(Producing());
}

TEST_F(CompostHeapTest, ARecipeOfOneItemProduces) {
    Only({{"wheat", 1}});
    h().LockIn();
    Deliver("wheat");
    EXPECT_TRUE(Producing());
}

TEST_F(CompostHeapTest, TheArrowsShowOnlyWithMoreRecipesAndWrapBothWays) {
    // With nothing unlocked only recipe 0 can be chosen, so a step of 1 stays there. After the
    // three unlocks the highest index is 2: 0 + 2 gives 2, one more wraps to 0, and one back from
    // 0 gives 2.
    f.m().allUnlockedItems.clear();
    h().highestAvailableRecipe = 0;
    h().SelectNextOutput(1);
    EXPECT_EQ(h().currentIndex, 0);
    EXPECT_FALSE(h().recipeSwapButtons->activeSelf());
    f.Unlock("organics");
    f.Unlock("wheat");
    f.Unlock("sap");
    h().SelectNextOutput(0);
    EXPECT_EQ(h().highestAvailableRecipe, 2);
    EXPECT_TRUE(h().recipeSwapButtons->activeSelf());
    h().SelectNextOutput(2);
    EXPECT_EQ(h().currentIndex, 2);
    h().SelectNextOutput(1);
    EXPECT_EQ(h().currentIndex, 0);
    h().SelectNextOutput(-1);
    EXPECT_EQ(h().currentIndex, 2) << "a step back from the first wraps to the last";
    EXPECT_EQ(h().compostType, 2);
}

TEST_F(CompostHeapTest, RemovalDropsWhatWasDeliveredAndNothingAfterABatch) {
    Only({{"wheat", 3}, {"oats", 2}});
    h().LockIn();
    // Three of the five needed items arrive, so no batch has started and all three are still the
    // heap's to give back.
    for (const char* id : {"wheat", "wheat", "oats"}) Deliver(id);
    h().EjectMaterials();
    f.b.Step();
    EXPECT_EQ(f.Dropped("wheat") + f.Dropped("oats"), 3);
    EXPECT_TRUE(h().itemsAdded.empty());
}

TEST_F(CompostHeapTest, TheDefaultRecipeGivesTenAfterFiveSeconds) {
    h().SelectNextOutput(0);
    const CompostHeap::NeededItems& r = h().neededItemsPerCompostBag.front();
    EXPECT_EQ(r.produceTime, 5.0f);
    EXPECT_EQ(r.amountToCreate, 10);
    h().LockIn();
    // The amount is read from the recipe, so the loop delivers just enough to start the batch.
    for (int i = 0; i < r.items.front().amountInStack; ++i) Deliver("organics");
    ASSERT_TRUE(Producing());
    // The batch takes 5 s: at 4.8 s nothing is made yet, at 5.3 s all ten are.
    f.Run(4.8f);
    EXPECT_EQ(f.Made("fertilizer_low"), 0);
    f.Run(0.5f);
    EXPECT_EQ(f.Made("fertilizer_low"), 10);
    EXPECT_FALSE(h().waitingForItems);
    EXPECT_FALSE(Producing());
    EXPECT_EQ(Picture(), 0u);
    h().EjectMaterials();
    f.b.Step();
    EXPECT_EQ(f.Dropped("organics"), 0) << "a finished batch leaves nothing to drop";
}

}  // namespace
