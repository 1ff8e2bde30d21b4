// Planting and the held seed: plant, weed and forest objects, planting a placed seed, the
// placement rule, the two appear routines and stepping through the seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/content/ContentRef.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/ParticleEmitRecorder.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/save/SaveManager.h"
#include "game/shared/Item.h"
#include "game/workers/ItemHeld.h"
#include "tests/game/farm/CropFarm.h"

using engine::Vec2i;
using engine::Vec3;
using Tile = Manager::FarmTileData;

namespace {

struct PlantingFarm {
    CropFarm farm;
    // A record for this farm alone, so a test may change it. Cells keep its address, and the tests
    // compare cropData with &crop.
    PlantData crop = MakePlant("Plant_Test", 4, 10.0f);
    Manager& m() { return farm.m(); }
    // Sets the flag on the farm's own cell record and paints no tile. The change is seen by
    // everything that looks the cell up.
    std::shared_ptr<Tile> Soil(int x, int y) {
        auto t = farm.Cell(x, y);
        t->isDirt = true;
        return t;
    }
    // Offers the first n starter seeds in the shop, so the held seed steps through them.
    void OfferSeeds(int n) {
        // Three ids only, so n may be 0 to 3; a larger n would read past the end of the array.
        const char* ids[] = {"wheat_seed", "barley_seed", "oats_seed"};
        m().availableItemsForShop.clear();
        for (int i = 0; i < n; ++i) m().availableItemsForShop.push_back(&CropFarm::ItemById(ids[i]));
        // Emptying the list and clearing checkAvailable makes the next GrabPlant build the list
        // again from the shop items set above.
        m().availableSeeds.clear();
        m().checkAvailable = false;
        // emptyNum is the saved index that stands for the empty hand.
        m().saveSeedIndex = m().emptyNum;
        m().EmptyHand();
    }
    // The held seed's position: its index, or -1 for an empty hand.
    int Held() {
        // A held stack that is missing from the list gives -2, which no test expects, so it cannot
        // be mistaken for the empty hand.
        if (!m().plantToPlant) return -1;
        const auto& list = m().availableSeeds;
        const auto it = std::find(list.begin(), list.end(), m().plantToPlant);
        return it == list.end() ? -2 : static_cast<int>(it - list.begin());
    }
};

}  // namespace

TEST(HeldSeed, NextAndPreviousStepThroughTheSeedsAndTheEmptyHand) {
    struct Case {
        int seeds;
        int start;  // -1: empty hand
        int dir;
        int expected;
    };
    // The seeds and the empty hand form a ring; three seeds make four places. One step on from
    // seed 2 is the empty hand, and two steps on from the empty hand is seed 1. With no seeds the
    // ring is the empty hand alone, so a step stays there.
    const Case cases[] = {
        {3, -1, 1, 0}, {3, -1, -1, 2}, {3, 2, 1, -1}, {3, 0, -1, -1}, {3, -1, 2, 1}, {3, 0, 1, 1}, {0, -1, 1, -1},
    };
    for (const Case& c : cases) {
        // A new farm for each case, so that no held seed or index is carried over from the one
        // before.
        PlantingFarm p;
        p.OfferSeeds(c.seeds);
        p.m().GrabPlant(0);  // builds the list, keeps the empty hand
        ASSERT_EQ(static_cast<int>(p.m().availableSeeds.size()), c.seeds);
        if (c.start >= 0) {
            // The index and the held stack are set together, since stepping starts from the index
            // while Held() looks at the stack.
            p.m().saveSeedIndex = c.start;
            p.m().SetSeed(c.start);
        }
        // Any position on the map will do. It only has to differ from the reset value, to show
        // that GrabPlant clears it.
        p.m().lastCheckedPos = engine::Vec3i(1, 1, 0);
        p.m().GrabPlant(c.dir);
        EXPECT_EQ(p.Held(), c.expected) << c.seeds << " seeds, from " << c.start << " by " << c.dir;
        EXPECT_EQ(p.m().cs_Empty, c.expected < 0);
        EXPECT_EQ(p.m().saveSeedIndex, c.expected < 0 ? p.m().emptyNum : c.expected);
        // The reset makes the cell under the pointer count as new, so it is judged again with the
        // new seed in hand.
        EXPECT_EQ(p.m().lastCheckedPos, engine::Vec3i(-999, -999, 0));
    }
}

TEST(HeldSeed, PickingAnUnownedSeedAddsOneZeroStackOnly) {
    PlantingFarm p;
    p.OfferSeeds(2);
    p.m().GrabPlant(1);
    // Back to the empty hand, so that seed 0 is picked twice and has a second chance to add a
    // stack.
    p.m().GrabPlant(-1);
    p.m().GrabPlant(1);  // seed 0 again
    const Item& wheat = CropFarm::ItemById("wheat_seed");
    // Matches by item and not by pointer, so a second stack of the same item would be counted.
    const auto stacks = std::count_if(p.m().inventory.begin(), p.m().inventory.end(),
                                      [&](const auto& s) { return s->itemRef->Equals(&wheat); });
    EXPECT_EQ(stacks, 1);
    EXPECT_EQ(p.Held(), 0);
    EXPECT_EQ(p.m().plantToPlant, p.m().FindStack(&wheat));
    // Picking a seed the player does not own must not give one away.
    EXPECT_EQ(p.m().plantToPlant->amountInStack, 0);
    EXPECT_TRUE(p.m().noExcess);
}

TEST(HeldSeed, SeedsBoughtAfterTheListWasMadeAreTheStackThatIsHeld) {
    PlantingFarm p;
    p.OfferSeeds(2);
    p.m().GrabPlant(0);  // the list holds zero stacks of both seeds
    const Item& barley = CropFarm::ItemById("barley_seed");
    // Bought while the list still holds the zero stack, the case in which the hand could keep
    // pointing at the wrong stack.
    p.m().AddItems({ItemHeld{&barley, {}}}, true, 3);
    const auto bought = p.m().FindStack(&barley);
    ASSERT_NE(bought, nullptr);
    p.m().GrabPlant(1);
    p.m().GrabPlant(1);  // position 1: barley
    // Compared by pointer: a stack of the same item would not do, since planting takes its units
    // from the one in hand.
    EXPECT_EQ(p.m().plantToPlant, bought);
    EXPECT_EQ(p.m().availableSeeds[1], bought);
    EXPECT_EQ(p.m().plantToPlant->amountInStack, 3);
    const auto barleyStacks = std::count_if(p.m().inventory.begin(), p.m().inventory.end(),
                                            [&](const auto& s) { return s->itemRef->Equals(&barley); });
    EXPECT_EQ(barleyStacks, 1);  // no zero stack of barley beside it

    // Taking the stack by its row keeps a valid position for the save.
    p.m().EmptyHand();
    // Chosen directly and not by stepping, so the index has to be found from the stack: barley is
    // at 1.
    p.m().SelectPlant(bought);
    EXPECT_EQ(p.m().saveSeedIndex, 1);
    auto other = std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{&CropFarm::ItemById("kale_seed"), 2, {}, {}});
    p.m().SelectPlant(other);
    // Kale was not offered, so it is added behind the two listed seeds and gets index 2.
    EXPECT_EQ(p.m().saveSeedIndex, 2);
    EXPECT_EQ(p.m().availableSeeds[2], other);
}

TEST(HeldSeed, SettingASeedWithNoSeedsLeavesTheHandEmpty) {
    PlantingFarm p;
    p.OfferSeeds(0);
    p.m().GrabPlant(0);
    // With an empty list even index 0 is out of range, so both calls have to leave the hand empty.
    p.m().SetSeed(0);
    p.m().SetSeed(5);
    EXPECT_EQ(p.m().plantToPlant, nullptr);
    EXPECT_TRUE(p.m().cs_Empty);
    // A loaded position past the end is clamped.
    p.OfferSeeds(3);
    p.m().GrabPlant(0);
    // Seven is past the end of three seeds, as can happen when fewer seeds are offered than when
    // the index was saved.
    p.m().saveSeedIndex = 7;
    // A step of 0 moves nothing but still brings the index into range: 7 becomes 2.
    p.m().GrabPlant(0);
    EXPECT_EQ(p.Held(), 2);
    EXPECT_EQ(p.m().saveSeedIndex, 2);
    // The step starts from the clamped 2, so one step on reaches the empty hand.
    p.m().GrabPlant(1);
    EXPECT_EQ(p.Held(), -1);
}

TEST(Planting, APlacedSeedNeedsFreeSoilAndACoverTakesNoTreeAndNoEmptyHand) {
    PlantingFarm p;
    PlantData tree = MakePlant("Tree_Test", 4, 10.0f);
    // Marks the record as a tree for the cover rule.
    tree.pollenType = PollenType::Tree;
    Item treeSeed;
    treeSeed.Id = "tree_seed";
    treeSeed.forPlanting = true;
    // Refers to the local tree record, so tree has to stay alive as long as the seed is used.
    treeSeed.linkedPlant = {engine::ContentRef<PlantData>::To(&tree)};
    const Item& cropSeed = CropFarm::ItemById("wheat_seed");

    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*adjust)(Tile&);
        bool plantable;
    };
    const Case cases[] = {
        {"free soil", [](Tile&) {}, true},
        {"forest", [](Tile& t) { t.locked = true; }, false},
        {"not soil", [](Tile& t) { t.isDirt = false; }, false},
        {"a building", [](Tile& t) { t.isOccupied = true; }, false},
        {"a floor", [](Tile& t) { t.isDetailed = true; }, false},
    };
    for (const Case& c : cases) {
        Tile t;
        t.isDirt = true;
        // Each row changes at most one thing on free soil, so a refusal has one possible cause.
        c.adjust(t);
        EXPECT_EQ(Manager::IsSeedable(&t, &cropSeed), c.plantable) << c.what;
    }
    EXPECT_FALSE(Manager::IsSeedable(nullptr, &cropSeed));

    // The table only covers flags; a seed already placed is tested on a real cell, because
    // CreateSeedObject needs one.
    auto withSeed = p.Soil(3, 2);
    p.m().CreateSeedObject(withSeed, &p.crop, Vec3(3.5f, 2.5f, 0.0f), true, 0.0f, false, nullptr);
    EXPECT_FALSE(Manager::IsSeedable(withSeed.get(), &cropSeed));

    Tile covered;
    covered.isDirt = true;
    covered.isCovered = true;
    EXPECT_TRUE(Manager::IsSeedable(&covered, &cropSeed));
    EXPECT_FALSE(Manager::IsSeedable(&covered, &treeSeed));
    // Without a seed there is nothing to judge, so the answer is no even where a crop would fit.
    EXPECT_FALSE(Manager::IsSeedable(&covered, nullptr));

    // The held seed is the player's; a drone's seed is judged by itself.
    p.m().plantToPlant = std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{&treeSeed, 1, {}, {}});
    // IsPlantable judges the seed in hand, here a tree, while IsSeedable judges the seed it is
    // given. So the same cell gives different answers.
    EXPECT_FALSE(p.m().IsPlantable(&covered));
    EXPECT_TRUE(Manager::IsSeedable(&covered, &cropSeed));
    p.m().plantToPlant.reset();
    // The empty hand plants nothing, even on soil that took a crop seed above.
    EXPECT_FALSE(p.m().IsPlantable(&covered));
}

TEST(Planting, APlacedSeedIsAHalfClearPlantObjectOnItsCell) {
    PlantingFarm p;
    // Switched on before the seed is made, so that its one sound is counted.
    engine::AudioSource& sound = p.farm.EnableSound();
    p.crop.regrowthStages = 2;
    auto t = p.Soil(3, 2);
    // A leftover from an earlier crop, which the new seed has to reset to 0.
    t->producedXTimes = 4;
    const int refreshes = p.farm.m().heldItemRefreshes;
    // The start already plants a forest, so these lists are compared with their size before the
    // call and not with 0.
    const std::size_t forestTrees = p.m().plantsInForest.size();
    const std::size_t bouncing = p.m().scaleBounceRoutines.size();
    p.m().CreateSeedObject(t, &p.crop, Vec3(3.5f, 2.5f, 0.0f), true, 0.0f, false, nullptr);

    engine::SpriteRenderer& r = *t->objectRef;
    engine::SceneObject& ob = r.object();
    EXPECT_EQ(ob.name(), "Plant_Test Plant");
    EXPECT_EQ(ob.tag(), "Wiggler");
    // Half clear marks a seed that is placed but not yet planted; PlantSeed makes it solid.
    EXPECT_EQ(r.color().a, 0.5f);
    EXPECT_EQ(r.sprite(), p.crop.growthSprites.front());
    EXPECT_EQ(r.spriteSortPoint(), engine::SpriteSortPoint::Pivot);
    auto* collider = ob.GetComponent<engine::CircleCollider>();
    ASSERT_NE(collider, nullptr);
    // The trigger is there from the start but switched off until the seed is planted.
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(collider->isTrigger());
    auto* holder = ob.GetComponent<PlantDataHolder>();
    ASSERT_NE(holder, nullptr);
    // The way back from the object to its cell, and it must be the same record, not a copy.
    EXPECT_EQ(holder->dataRef, t);
    EXPECT_FALSE(holder->isWeed);
    EXPECT_EQ(t->cropData, &p.crop);
    EXPECT_EQ(t->producedXTimes, 0);
    // Taken from regrowthStages, which was set to 2 above.
    EXPECT_EQ(t->regrowthsLeft, 2);

    // Listed in the farm lists with the unmoved position; the object sits within 0.1 of it.
    ASSERT_EQ(p.m().allPlants.size(), 1u);
    EXPECT_EQ(p.m().allPlants[0], holder);
    // The list keeps the exact point that was passed in, although the object itself is moved a
    // little at random.
    EXPECT_EQ(p.m().pos_allPlants[0], Vec3(3.5f, 2.5f, 0.0f));
    EXPECT_EQ(p.m().plantsInForest.size(), forestTrees);
    const Vec3 pos = ob.transform().position();
    EXPECT_LE(std::abs(pos.x - 3.5f), 0.1f);
    EXPECT_LE(std::abs(pos.y - 2.5f), 0.1f);
    const float scale = ob.transform().localScale().x;
    // The object starts at 0.75 of its final size, which is itself between 0.95 and 1.05. That
    // gives a start between 0.7125 and 0.7875.
    EXPECT_GE(scale, 0.75f * 0.95f);
    EXPECT_LE(scale, 0.75f * 1.05f);
    EXPECT_EQ(p.m().scaleBounceRoutines.size(), bouncing + 1);
    EXPECT_EQ(sound.oneShotCount(), 1);
    EXPECT_EQ(p.farm.m().heldItemRefreshes, refreshes + 1);
}

TEST(Planting, WeedsAndForestTreesMakeNoSoundAndForestTreesNoTrigger) {
    PlantingFarm p;
    engine::AudioSource& sound = p.farm.EnableSound();
    auto soil = p.Soil(3, 2);
    // The first false makes it a weed: it fills weedData and weedObjectRef and leaves the crop
    // fields alone.
    p.m().CreateSeedObject(soil, &p.crop, Vec3(3.5f, 2.5f, 0.0f), false, 0.0f, false, nullptr);
    EXPECT_EQ(soil->cropData, nullptr);
    EXPECT_EQ(soil->weedData, &p.crop);
    ASSERT_NE(soil->weedObjectRef.Get(), nullptr);
    EXPECT_TRUE(soil->weedObjectRef->object().GetComponent<PlantDataHolder>()->isWeed);
    // Weeds share the list with crops, so code that walks allPlants has to look at isWeed.
    EXPECT_EQ(p.m().allPlants.size(), 1u);

    // The forest the start planted, and one more tree.
    const std::size_t forestTrees = p.m().plantsInForest.size();
    ASSERT_GT(forestTrees, 0u);
    auto forest = p.farm.Cell(0, 0);
    // The second true makes it a forest tree, which goes into the forest lists and not into
    // allPlants.
    p.m().CreateSeedObject(forest, &p.crop, Vec3(0.5f, 0.5f, 0.0f), true, 0.0f, true, nullptr);
    EXPECT_EQ(forest->objectRef->object().GetComponent<engine::CircleCollider>(), nullptr);
    EXPECT_EQ(p.m().plantsInForest.size(), forestTrees + 1);
    EXPECT_EQ(p.m().allPlants.size(), 1u);
    EXPECT_EQ(sound.oneShotCount(), 0);

    // While the main menu shows, menu trees stay out of the forest lists.
    p.m().mainMenu->SetActive(true);
    p.m().CreateSeedObject(p.farm.Cell(0, 1), &p.crop, Vec3(0.5f, 1.5f, 0.0f), true, 0.0f, true, nullptr);
    EXPECT_EQ(p.m().plantsInForest.size(), forestTrees + 1);
    // The three forest lists must keep the same length, so a menu tree has to stay out of all of
    // them.
    EXPECT_EQ(p.m().tran_plantsInForest.size(), forestTrees + 1);
    EXPECT_EQ(p.m().pos_plantsInForest.size(), forestTrees + 1);
}

TEST(Planting, TheFirstPlacedSeedEndsTheFirstTutorialAndSchedulesTheSeedHint) {
    {
        // The inner scope ends this farm before the next one is made, and the save is fetched
        // again from the instance there.
        PlantingFarm p;
        SaveManager& save = *SaveManager::instance;
        // One entry, active and not finished.
        save.tutorials.assign(1, SaveManager::Tutorials{true, false});
        p.m().CreateSeedObject(p.Soil(3, 2), &p.crop, Vec3(3.5f, 2.5f, 0.0f), true, 0.0f, false, nullptr);
        EXPECT_TRUE(save.tutorials[0].finished);
        EXPECT_FALSE(save.tutorials[0].currentlyActive);
        // The hint is only scheduled by the call; no frame is stepped here, so it has not been
        // shown yet.
        EXPECT_TRUE(p.m().IsInvoking("SeedPopupTutorial"));
    }
    {
        // A weed leaves the tutorials alone.
        PlantingFarm q;
        SaveManager& save = *SaveManager::instance;
        save.tutorials.assign(1, SaveManager::Tutorials{true, false});
        q.m().CreateSeedObject(q.Soil(3, 2), &q.crop, Vec3(3.5f, 2.5f, 0.0f), false, 0.0f, false, nullptr);
        EXPECT_FALSE(save.tutorials[0].finished);
        EXPECT_FALSE(q.m().IsInvoking("SeedPopupTutorial"));
    }
}

TEST(Planting, PlantingMakesTheSeedSolidAndAlwaysReleasesTheClaim) {
    PlantingFarm p;
    // No crop record: false, and the worker's claim is released anyway.
    auto empty = p.Soil(1, 2);
    empty->currentlyTargeted = true;
    // No cell is passed, so it has to be found by its position; the claim on (1, 2) is released
    // all the same. A claim left behind would keep the cell marked as targeted.
    EXPECT_FALSE(p.m().PlantSeed(Vec2i(1, 2), nullptr));
    EXPECT_FALSE(empty->currentlyTargeted);
    EXPECT_FALSE(empty->isPlanted);
    // A position without a cell is refused quietly.
    EXPECT_FALSE(p.m().PlantSeed(Vec2i(-20, -20), nullptr));

    // A record whose object is gone: false, left marked planted, claim released.
    auto gone = p.Soil(2, 2);
    p.m().CreateSeedObject(gone, &p.crop, Vec3(2.5f, 2.5f, 0.0f), true, 0.0f, false, nullptr);
    engine::Destroy(gone->objectRef->object());
    // Lets the destruction take effect, so that the cell's objectRef is empty when PlantSeed reads
    // it.
    p.farm.Step();
    gone->currentlyTargeted = true;
    EXPECT_FALSE(p.m().PlantSeed(Vec2i(2, 2), gone));
    EXPECT_TRUE(gone->isPlanted);
    EXPECT_FALSE(gone->currentlyTargeted);

    engine::AudioSource& sound = p.farm.EnableSound();
    auto t = p.Soil(3, 2);
    p.m().CreateSeedObject(t, &p.crop, Vec3(3.5f, 2.5f, 0.0f), true, 0.0f, false, nullptr);
    p.farm.Step(2);  // the placing sound is over the throttle
    const int before = sound.oneShotCount();
    t->currentlyTargeted = true;
    // Created after the seed was placed, so it records only what the planting emits.
    engine::ParticleEmitRecorder recorder;
    ASSERT_TRUE(p.m().PlantSeed(Vec2i(3, 2), t));
    EXPECT_TRUE(t->isPlanted);
    EXPECT_FALSE(t->currentlyTargeted);
    // Up from the 0.5 of a placed seed.
    EXPECT_EQ(t->objectRef->color().a, 1.0f);
    EXPECT_EQ(t->objectRef->sortingLayerName(), "Default");
    EXPECT_TRUE(t->objectRef->object().GetComponent<engine::CircleCollider>()->enabled());
    EXPECT_EQ(sound.oneShotCount(), before + 1);
    ASSERT_EQ(recorder.Emits().size(), 1u);
    EXPECT_EQ(recorder.Emits()[0].count, 5);
    EXPECT_EQ(recorder.Emits()[0].worldPoint, Vec3(3.5f, 2.5f, 0.0f));
    EXPECT_TRUE(Manager::IsAPlant(t.get()));
    // This cell is still marked planted, so the mark alone does not make a plant; its object is
    // gone.
    EXPECT_FALSE(Manager::IsAPlant(gone.get()));
}

TEST(Planting, ADelayedSeedHoldsItsCellUntilItIsMadeAndUsesOneSeed) {
    PlantingFarm p;
    auto stack = std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{&CropFarm::ItemById("wheat_seed"), 5, {}, {}});
    p.m().inventory.push_back(stack);
    p.m().plantToPlant = stack;
    // The count in use runs beside the stack's own amount, and both have to fall by one when the
    // seed is made.
    p.m().plantToPlant_CurrentInUseAmount = 5;
    auto t = p.Soil(3, 2);
    p.m().StartRoutine(p.m().DelayedSeedCreate(t, &p.crop, Vec3(3.5f, 2.5f, 0.0f), true, 0.1f, stack, 0.0f, false));
    // Taken as soon as the routine starts, before any frame, so nothing else can use the cell
    // during the delay.
    EXPECT_TRUE(t->isOccupied);
    EXPECT_EQ(t->objectRef.Get(), nullptr);
    // Three frames are still inside the 0.1 second delay; the six after them take it past the end.
    p.farm.Step(3);
    EXPECT_TRUE(t->isOccupied);
    p.farm.Step(6);
    // Freed once the seed object exists, since from then on the crop on the cell keeps others out.
    EXPECT_FALSE(t->isOccupied);
    EXPECT_NE(t->objectRef.Get(), nullptr);
    EXPECT_EQ(stack->amountInStack, 4);
    EXPECT_EQ(p.m().plantToPlant_CurrentInUseAmount, 4);
}

TEST(Planting, ADelayedSeedWithoutACellIsALoggedErrorAndUsesNoSeed) {
    PlantingFarm p;
    auto stack = std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{&CropFarm::ItemById("wheat_seed"), 5, {}, {}});
    p.m().plantToPlant_CurrentInUseAmount = 5;
    engine::LogCapture log;
    p.m().StartRoutine(p.m().DelayedSeedCreate(nullptr, &p.crop, Vec3(3.5f, 2.5f, 0.0f), true, 0.0f, stack, 0.0f, false));
    p.farm.Step(2);
    // A missing cell is reported and the routine stops there, so neither count goes down.
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "the cell record"));
    EXPECT_EQ(stack->amountInStack, 5);
    EXPECT_EQ(p.m().plantToPlant_CurrentInUseAmount, 5);
}

TEST(Planting, ANewPlantGrowsExactlyToItsSizeAndStopsWhenItIsGone) {
    PlantingFarm p;
    engine::SceneObject& ob = p.farm.scene().CreateObject("Sprout");
    ob.transform().SetLocalScale(Vec3(0.75f * 0.95f, 0.75f * 0.95f, 0.75f * 0.95f));
    // Entered by hand, because no CreateSeedObject call did it; the routine has to take the entry
    // out when it ends.
    p.m().scaleBounceRoutines.emplace_back(ob.transform());
    p.m().StartRoutine(p.m().ScalePlantBounce(engine::Ref<engine::Transform>(ob.transform()), 0.95f));
    p.farm.Step(10);
    // Exactly the target size with no tolerance, so the last step must set the size and not just
    // come near it.
    EXPECT_EQ(ob.transform().localScale(), Vec3(0.95f, 0.95f, 0.95f));
    EXPECT_TRUE(p.m().scaleBounceRoutines.empty());

    engine::SceneObject& other = p.farm.scene().CreateObject("Sprout2");
    other.transform().SetLocalScale(Vec3(0.1f, 0.1f, 0.1f));
    p.m().StartRoutine(p.m().ScalePlantBounce(engine::Ref<engine::Transform>(other.transform()), 1.0f));
    // Two frames leave the growth unfinished, so the object is destroyed while the routine still
    // holds a reference to it.
    p.farm.Step(2);
    engine::Destroy(other);
    p.farm.Step(20);  // the routine ends quietly
    // Getting this far is the check: the routine must stop at the lost object and not use it.
    SUCCEED();
}
