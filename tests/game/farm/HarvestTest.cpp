// Harvesting: what a harvest does to producers, regrowing and spent crops, clearing a marked
// unripe crop for organics, its side effects on the cell, pulling weeds, and replanting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/effects/ParticleEmitRecorder.h"
#include "engine/math/Random.h"
#include "engine/math/ScriptedRandom.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/production/TreeTapController.h"
#include "game/shared/BuildingData.h"
#include "tests/game/farm/HarvestFarm.h"

using engine::Vec2i;
using engine::Vec3;
using Tile = Manager::FarmTileData;

namespace {

// A crop whose yields are fixed: 2 wheat, 1 organics (secondary), 1 cabbage as produce.
PlantData TestCrop(bool producer, int produceAmount, int regrowths, bool infinite) {
    // The base record comes from MakePlant, and only the fields that a harvest reads in these
    // tests are changed here. Tests that need something else alter the returned copy afterwards.
    PlantData p = MakePlant("Plant_Lifecycle", 4, 10.0f);
    p.producer = producer;
    p.produceAmount = produceAmount;
    p.regrowthStages = regrowths;
    p.infiniteRegrow = infinite;
    p.output_Main = HarvestFarm::Ref("wheat");
    // Equal minimum and maximum leave no room for chance, so a harvest can be compared with exact
    // numbers: a main harvest is 2 wheat, and the secondary yield is 1 organics.
    p.yield_Main_Min = p.yield_Main_Max = 2;
    p.output_Secondary = HarvestFarm::Ref("organics");
    p.yield_Secondary_Min = p.yield_Secondary_Max = 1;
    // A plain crop keeps this output empty. Each output names a different item, so the item id
    // alone tells which yield a drop came from.
    if (producer) p.output_Produce = HarvestFarm::Ref("cabbage");
    return p;
}

// What one harvest dropped and left.
struct Outcome {
    // The three counts are items dropped by one action, told apart by item id: cabbage, wheat and
    // organics.
    int produce;
    int main;
    int secondary;
    // True when the cell still has its crop data after the action, whether the crop recharges or
    // regrows.
    bool stays;
    // Comparing the four fields together means that a right drop with a wrong fate for the crop
    // still fails.
    friend bool operator==(const Outcome&, const Outcome&) = default;
};
// GoogleTest prints both sides of a failed comparison through this operator. Without it the
// message would show raw bytes.
std::ostream& operator<<(std::ostream& o, const Outcome& c) {
    return o << "{produce " << c.produce << ", main " << c.main << ", secondary " << c.secondary
             << (c.stays ? ", stays}" : ", gone}");
}

// One ripe harvest, as the tick would leave it ripe again each time.
Outcome HarvestOnce(HarvestFarm& h, const std::shared_ptr<Tile>& cell, bool marked = false) {
    // The drop list is emptied first, so the counts returned below belong to this action and not
    // to earlier ones in the same farm.
    h.ClearDrops();
    cell->isHarvestable = true;
    // A producer gets both ripeness flags each time. The caller therefore learns from the drops
    // whether the harvest chose produce or the main yield, since the flags alone do not decide it.
    cell->isProducable = cell->cropData->producer;
    cell->isMarkedForHarvest = marked;
    // A non-fatal check is needed here: GoogleTest's ASSERT macros return without a value and so
    // do not compile in a function that returns an Outcome.
    EXPECT_TRUE(h.m().HarvestPlant(cell->tilePos, nullptr, cell, false));
    return {h.Dropped("cabbage"), h.Dropped("wheat"), h.Dropped("organics"), cell->cropData != nullptr};
}

}  // namespace

// Runs each plant through its whole life, one expected outcome per action. A producer with 3
// produces and no regrowth gives cabbage three times; the fourth action gives 2 wheat and 1
// organics and frees the cell.
TEST(Harvest, LifecycleOfProducersRegrowingAndSpentCrops) {
    constexpr Outcome P{1, 0, 0, true};       // a produce; the producer recharges
    constexpr Outcome H{0, 2, 0, true};       // a harvest; the crop regrows
    constexpr Outcome Final{0, 2, 1, false};  // the last harvest: the secondary yield, the crop goes
    struct Case {
        const char* name;
        PlantData plant;
        std::vector<Outcome> expected;
        // Marks only the last action of the list. The endlessly regrowing crop needs this to end,
        // since its three unmarked harvests leave it standing.
        bool markLast = false;
    };
    // The crop that regrows for ever has no counted regrowths left from the start, so it gives its
    // secondary yield at each harvest. The crop with 2 regrowths gives it only at the third, when
    // the count has run down to 0.
    const Case cases[] = {
        {"producer, 3 produces, no regrowth", TestCrop(true, 3, 0, false), {P, P, P, Final}},
        // Four counted actions are more than two produces: the crop regrows, keeping its
        // secondary yield for the harvest with no regrowths left.
        {"producer, 3 produces, 1 regrowth", TestCrop(true, 3, 1, false), {P, P, P, H, P, P, P, Final}},
        // Two counted actions are not more than two: removed although regrowths are left.
        {"producer, 1 produce, 2 regrowths", TestCrop(true, 1, 2, false), {P, {0, 2, 0, false}}},
        {"crop, 2 regrowths", TestCrop(false, 0, 2, false), {H, H, Final}},
        {"crop regrowing for ever, marked at last",
         TestCrop(false, 0, 0, true),
         {{0, 2, 1, true}, {0, 2, 1, true}, {0, 2, 1, true}, Final},
         true},
    };
    for (const Case& c : cases) {
        // A new farm for each case keeps the plant lists to this one crop, which lets the end of
        // the case demand that they are empty.
        HarvestFarm h;
        const auto cell = h.Ripe(3, 3, c.plant);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            // The index starts at 0, so the last of four actions is i = 3, where i + 1 equals the
            // size.
            const bool marked = c.markLast && i + 1 == c.expected.size();
            EXPECT_EQ(HarvestOnce(h, cell, marked), c.expected[i]) << c.name << ", action " << i + 1;
        }
        // Gone: the cell is free, its object and list entry with it.
        h.farm.Step();
        // Read after one more farm step, so the checks describe the settled farm and not the
        // moment inside the harvest call.
        EXPECT_EQ(cell->cropData, nullptr) << c.name;
        EXPECT_FALSE(cell->isPlanted) << c.name;
        EXPECT_EQ(cell->objectRef, nullptr) << c.name;
        EXPECT_TRUE(h.m().allPlants.empty()) << c.name;
        // The transforms and positions are kept in lists beside the plants. An entry has to leave
        // the three together, or the same index would mean different plants.
        EXPECT_TRUE(h.m().tran_allPlants.empty() && h.m().pos_allPlants.empty()) << c.name;
    }
}

// Sets the two ways of staying side by side: a recharge clears the produce state and leaves the
// plant grown, while a regrowth sends the crop back to its first stage.
TEST(Harvest, RechargeAndRegrowthResetTheCrop) {
    HarvestFarm h;
    const PlantData producer = TestCrop(true, 3, 0, false);
    const auto p = h.Ripe(3, 3, producer);
    // A value other than 0 is planted here, so the 0 read after the harvest shows a real reset.
    p->produceTime = 7.0f;
    ASSERT_TRUE(h.m().HarvestPlant(p->tilePos, nullptr, p, false));
    EXPECT_FALSE(p->isProducable);
    EXPECT_EQ(p->produceTime, 0.0f);
    EXPECT_TRUE(p->isHarvestable) << "a recharging producer stays grown";
    EXPECT_EQ(p->producedXTimes, 1);

    const PlantData crop = TestCrop(false, 0, 2, false);
    const auto c = h.Ripe(4, 3, crop);
    ASSERT_TRUE(h.m().HarvestPlant(c->tilePos, nullptr, c, false));
    // Here the ripeness flag does fall, unlike the producer's above, because the crop has to grow
    // again before the next harvest.
    EXPECT_FALSE(c->isHarvestable);
    EXPECT_EQ(c->growthAmount, 0.0f);
    // Started at 2 regrowths; this harvest used one.
    EXPECT_EQ(c->regrowthsLeft, 1);
    EXPECT_TRUE(c->isPlanted);
    // The picture must go back together with the growth amount, otherwise an unripe crop would
    // still look ripe.
    EXPECT_EQ(c->objectRef->sprite(), crop.growthSprites.front());
}

// A refused harvest must still clear currentlyTargeted. If it stayed set, the cell would remain
// claimed although nothing was taken from it.
TEST(Harvest, UnripeCropIsNotHarvestedAndItsClaimIsReleased) {
    HarvestFarm h;
    const PlantData crop = TestCrop(false, 0, 0, false);
    const PlantData producer = TestCrop(true, 3, 0, false);
    int x = 3;
    for (const PlantData* plant : {&crop, &producer}) {
        // The column moves on with each plant, so the crop stands at (3, 3) and the producer at
        // (4, 3) of the same farm.
        const auto cell = h.Ripe(x++, 3, *plant);
        cell->isHarvestable = false;
        cell->isProducable = false;
        cell->currentlyTargeted = true;
        // No cell is passed, only its position, so the harvest has to look the record up itself.
        // The claim released on this very cell shows that it found the right one.
        EXPECT_FALSE(h.m().HarvestPlant(cell->tilePos, nullptr, nullptr, false)) << plant->producer;
        EXPECT_FALSE(cell->currentlyTargeted);
        EXPECT_NE(cell->cropData, nullptr);
        EXPECT_TRUE(h.Drops().empty());
    }
    // Nothing to harvest: no record, or no crop.
    EXPECT_FALSE(h.m().HarvestPlant(Vec2i(100, 100), nullptr, nullptr, false));
    // The loop planted only (3, 3) and (4, 3), so this cell has a record but no crop.
    EXPECT_FALSE(h.m().HarvestPlant(Vec2i(4, 4), nullptr, nullptr, false));
}

// The organics count is one more than k after rounding: k 1 gives 2, k 0.5 gives 1 and k 1.5 gives
// 3. A tie goes to the even neighbour, which is why 0.5 falls and 1.5 rises. Even a crop with no
// growth leaves one organics.
TEST(Harvest, MarkedUnripeCropIsClearedForOrganicsRoundedHalfToEven) {
    struct Case {
        float growth;
        float r;
        int organics;
    };
    const Case cases[] = {
        {100.0f, 100.0f, 2},                      // k 1
        {0.0f, 90.0f, 1},    {50.0f, 100.0f, 1},  // k 0.5 rounds to 0, not 1
        {150.0f, 100.0f, 3},                      // k 1.5 rounds to 2
        {1.0e6f, 120.0f, 3},                      // at most 3
    };
    for (const Case& c : cases) {
        HarvestFarm h;
        PlantData plant = TestCrop(false, 0, 2, false);
        // The clearing itself drops organics. Giving the secondary yield another item keeps the
        // two counts apart.
        plant.output_Secondary = HarvestFarm::Ref("kale_seed");
        plant.yield_Secondary_Min = plant.yield_Secondary_Max = 2;
        const auto cell = h.Ripe(3, 3, plant);
        // Unripe and marked together select the clearing; without the mark the harvest would be
        // refused.
        cell->isHarvestable = false;
        cell->growthAmount = c.growth;
        cell->isMarkedForHarvest = true;
        engine::ScriptedRandom random(7);
        // This is the float that the clearing draws as r. It is queued, and the source put in
        // force, before the harvest, so the expected count does not depend on chance.
        random.PushFloat(c.r);
        engine::ScopedRandomSource scoped(random);
        ASSERT_TRUE(h.m().HarvestPlant(cell->tilePos, nullptr, cell, false));
        EXPECT_EQ(h.Dropped("organics"), c.organics) << "growth " << c.growth << ", r " << c.r;
        EXPECT_EQ(h.Dropped("kale_seed"), 2) << "the secondary yield";
        EXPECT_EQ(h.Dropped("wheat"), 0) << "no main yield";
        // Drops of a plant appear at the middle of the cell's width and 0.7 up its height: cell
        // (3, 3) gives (3.5, 3.7).
        for (const Drop& d : h.Drops()) EXPECT_EQ(d.at, Vec3(3.5f, 3.7f, 0.0f));
        // The plant still had 2 regrowths, and the mark overrides them.
        EXPECT_EQ(cell->cropData, nullptr) << "a marked crop is always the final harvest";
        // Clearing an unripe crop does not count towards the harvest statistic.
        EXPECT_EQ(h.journal->Count(AchievementStat::totalHarvests), 0);
    }
}

// A cell can hold a tree tap beside its plant. Clearing the plant must first give up the tap's
// item, tell its controller, and then remove the tap's building.
TEST(Harvest, MarkedClearingTakesOffTheTreeTap) {
    HarvestFarm h;
    // Counts the calls instead of doing the controller's own work, so the test can see that the
    // tap was told exactly once.
    struct Tap : TreeTapController {
        int harvested = 0;
        void HarvestTap() override { ++harvested; }
    };
    BuildingData tapRecord;
    tapRecord.name = "TreeTap";
    tapRecord.specialBuildingType = SpecialBuildingType::TreeTap;
    tapRecord.linkedItem = HarvestFarm::Ref("sap");
    const PlantData plant = TestCrop(false, 0, 0, false);
    const auto cell = h.Ripe(3, 3, plant);
    auto& tapOb = h.farm.scene().CreateObject("TreeTap");
    Tap& tap = tapOb.AddComponent<Tap>();
    // The cell knows its building in two ways, by record and by scene transform. Both are set,
    // since the record gives the item to drop and the transform leads to the Tap component.
    cell->buildingData =
        std::make_shared<Manager::BuildingRefInTile>(Manager::BuildingRefInTile{&tapRecord, "", ""});
    cell->buildRef = engine::Ref<engine::Transform>(tapOb.transform());
    cell->isHarvestable = false;
    cell->isMarkedForHarvest = true;
    ASSERT_TRUE(h.m().HarvestPlant(cell->tilePos, nullptr, cell, false));
    EXPECT_EQ(h.Dropped("sap"), 1);
    for (const Drop& d : h.Drops()) {
        // The clearing drops organics too, at the plant's own drop point. Only the sap is expected
        // at the centre of the cell.
        if (d.id == "sap") {
            EXPECT_EQ(d.at, Vec3(3.5f, 3.5f, 0.0f));
        }
    }
    EXPECT_EQ(tap.harvested, 1);
    EXPECT_EQ(h.m().HookCount("RemoveBuildingObj"), 1);
}

TEST(Harvest, SideEffectsOnTheCell) {
    struct Case {
        bool rainy;
        bool fertilized;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        HarvestFarm h;
        // With regrowths left the crop stays, so the side effects are seen on a cell that is still
        // in use.
        const PlantData plant = TestCrop(false, 0, 3, false);
        const auto cell = h.Ripe(2, 2, plant);
        h.m().WaterTile(cell->tilePos);
        // Set after WaterTile, so that the amount is a known 4 whatever the watering stored.
        cell->waterAmount = 4;
        cell->currentlyTargeted = true;
        Item fertilizerItem;
        fertilizerItem.Id = "test_fertilizer";
        fertilizerItem.fertilizerType = FertilizerType::highQuality;
        BuildingData fertilizer;
        fertilizer.linkedItem = engine::ContentRef<Item>::To(&fertilizerItem);
        if (c.fertilized) {
            cell->isFertilized = true;
            cell->fertilizerData =
                std::make_shared<Manager::BuildingRefInTile>(Manager::BuildingRefInTile{&fertilizer, "", ""});
        }
        h.m().rainy = c.rainy;
        // Has to exist before the harvest, as it counts the particles emitted while it is alive.
        engine::ParticleEmitRecorder particles;
        ASSERT_TRUE(h.m().HarvestPlant(cell->tilePos, nullptr, cell, false));
        EXPECT_EQ(particles.EmittedCount(*h.m().particle_HarvestDust), 9);
        // The stored water goes even in rain; only the watered flag depends on the weather.
        EXPECT_EQ(cell->waterAmount, 0);
        EXPECT_EQ(cell->isWatered, c.rainy) << "dried unless it rains";
        EXPECT_FALSE(cell->currentlyTargeted);
        // A use is counted only when the cell has fertilizer, so the other two cases stay at 0.
        EXPECT_EQ(cell->fertilizerUseCount, c.fertilized ? 1 : 0);
        EXPECT_EQ(h.journal->Count(AchievementStat::totalHarvests), 1);
    }
}

TEST(Harvest, ACropYieldsItsWholeRangeAtTheDropPoint) {
    // A crop that regrows for ever can be harvested forty times in one cell without being planted
    // again.
    PlantData plant = TestCrop(false, 0, 0, true);
    plant.yield_Main_Min = 2;
    plant.yield_Main_Max = 4;
    plant.output_Secondary = {};
    HarvestFarm h;
    const auto cell = h.Ripe(3, 3, plant);
    // Indexed by the yield itself, so it needs places 0 to 4.
    std::vector<bool> seen(5, false);
    for (int i = 0; i < 40; ++i) {
        const int n = HarvestOnce(h, cell).main;
        // The range is asserted before the number is used as an index; a yield of 5 would
        // otherwise write past the end of the vector.
        ASSERT_GE(n, 2);
        ASSERT_LE(n, 4);
        seen[static_cast<std::size_t>(n)] = true;
        for (const Drop& d : h.Drops()) EXPECT_EQ(d.at, Vec3(3.5f, 3.7f, 0.0f));
    }
    // If the three yields are equally likely, the chance that forty harvests miss one is below one
    // in a million.
    EXPECT_TRUE(seen[2] && seen[3] && seen[4]);
}

// Empties the outputs one after another. With produce and main both gone, the producer still drops
// organics, so an action that succeeds never leaves the player with nothing in these cases.
TEST(Harvest, ProduceFallsBackToTheMainYieldThenOrganics) {
    struct Case {
        bool produce;
        bool main;
        const char* dropped;
    };
    for (const Case c :
         {Case{true, true, "cabbage"}, Case{false, true, "wheat"}, Case{false, false, "organics"}}) {
        HarvestFarm h;
        PlantData plant = TestCrop(true, 3, 0, false);
        if (!c.produce) plant.output_Produce = {};
        if (!c.main) plant.output_Main = {};
        // Removes the secondary output, so the organics in the third case can come only from the
        // fallback.
        plant.output_Secondary = {};
        const auto cell = h.Ripe(3, 3, plant);
        ASSERT_TRUE(h.m().HarvestPlant(cell->tilePos, nullptr, cell, false));
        // Asserted, because the next line reads the first drop and must not do so on an empty
        // list.
        ASSERT_EQ(h.Drops().size(), 1u) << c.dropped;
        EXPECT_EQ(h.Drops().front().id, c.dropped);
        // Taking produce counts as a harvest in the statistic, whichever item it fell back to.
        EXPECT_EQ(h.journal->Count(AchievementStat::totalHarvests), 1);
    }
}

TEST(Harvest, AHolderMissingFromItsListsIsSkippedWithAWarning) {
    HarvestFarm h;
    const PlantData plant = TestCrop(false, 0, 0, false);
    const auto other = h.Ripe(4, 3, plant);
    // Planted second on purpose: its entries are then the last ones, which pop_back removes below.
    const auto cell = h.Ripe(3, 3, plant);
    // The second crop's entry goes missing from the lists.
    h.m().allPlants.pop_back();
    // The three lists are shortened together, so the remaining crop's entries still line up.
    h.m().tran_allPlants.pop_back();
    h.m().pos_allPlants.pop_back();
    engine::LogCapture log;
    ASSERT_TRUE(h.m().HarvestPlant(cell->tilePos, nullptr, cell, false));
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Warning, "not in the farm lists"));
    // A search that finds nothing must not end in removing some other index. The neighbour's entry
    // is the one that would be lost.
    ASSERT_EQ(h.m().allPlants.size(), 1u) << "the other crop keeps its entry";
    EXPECT_EQ(h.m().allPlants.front()->dataRef, other);
}

TEST(Harvest, AReplantedProducerStartsWithoutProduce) {
    HarvestFarm h;
    const PlantData& kale = CropFarm::PlantNamed("Plant_Kale");
    const auto cell = h.Ripe(3, 3, kale);
    // Puts the count beyond the produce limit, so the next harvest is the final one and the test
    // need not pick each produce first.
    cell->producedXTimes = kale.produceAmount + 1;
    cell->produceTime = 30.0f;
    ASSERT_TRUE(h.m().HarvestPlant(cell->tilePos, nullptr, cell, false));
    ASSERT_EQ(cell->cropData, nullptr);
    EXPECT_TRUE(cell->isProducable) << "the final harvest keeps the flag";
    // The same cell record is used again, so planting has to clear the produce flag and timer left
    // by the old plant. Otherwise the new seedling could be picked at once.
    h.m().CreateSeedObject(cell, &kale, Vec3(3.5f, 3.5f, 0.0f), true, 0.02f, false, nullptr);
    EXPECT_FALSE(cell->isProducable);
    EXPECT_EQ(cell->produceTime, 0.0f);
    EXPECT_FALSE(Manager::SickleHarvestable(cell.get()));
}

// A plain crop is judged by isHarvestable and a producer by isProducable. Each row sets the two
// flags to opposite values, so reading the wrong one gives the wrong answer.
TEST(Harvest, SickleRipeness) {
    struct Case {
        bool producer;
        bool harvestable;
        bool producable;
        bool ripe;
    };
    const Case cases[] = {
        {false, true, false, true},
        {false, false, true, false},
        {true, true, false, false},
        {true, false, true, true},
    };
    const PlantData crop = TestCrop(false, 0, 0, false);
    const PlantData producer = TestCrop(true, 3, 0, false);
    for (const Case& c : cases) {
        Tile t;
        t.cropData = c.producer ? &producer : &crop;
        t.isHarvestable = c.harvestable;
        t.isProducable = c.producable;
        EXPECT_EQ(Manager::SickleHarvestable(&t), c.ripe) << c.producer << c.harvestable << c.producable;
    }
    Tile empty;
    // The flag alone is not enough: a cell without crop data is not ripe, and a null cell is
    // accepted and also refused.
    empty.isHarvestable = true;
    EXPECT_FALSE(Manager::SickleHarvestable(&empty));
    EXPECT_FALSE(Manager::SickleHarvestable(nullptr));
}

// The weed shares its cell with a crop. Pulling it must take away only the weed's object, state
// and list entry, thirty times over on the same cell.
TEST(HarvestWeed, PullsTheWeedDroppingItsYieldAndKeepsTheWeedTimer) {
    HarvestFarm h;
    PlantData weed = MakePlant("Weed_Test", 3, 10.0f);
    weed.output_Main = HarvestFarm::Ref("organics");
    weed.yield_Main_Min = 1;
    weed.yield_Main_Max = 2;
    const PlantData crop = TestCrop(false, 0, 0, false);
    const auto cell = h.Ripe(3, 3, crop);
    std::vector<bool> seen(3, false);
    for (int i = 0; i < 30; ++i) {
        h.ClearDrops();
        cell->isWeed = true;
        // The first flag is false for a weed, where planting a crop passes true. It fills the
        // weed's fields of the cell and leaves the crop's alone.
        h.m().CreateSeedObject(cell, &weed, Vec3(3.5f, 3.5f, 0.0f), false, 0.02f, false, nullptr);
        cell->weedGrowth = 4.0f;
        // A fraction that no reset would produce, so finding it again shows that the pull left the
        // timer untouched.
        cell->timeSinceWeedCheck = 1.25f;
        cell->currentlyTargeted = true;
        // Fetched before the pull, while the cell still refers to it. It can be read afterwards
        // because the object is only marked for destruction and no farm step runs inside the loop.
        engine::SpriteRenderer* weedObject = cell->weedObjectRef.Get();
        ASSERT_EQ(h.m().allPlants.size(), 2u);

        engine::ParticleEmitRecorder particles;
        ASSERT_TRUE(h.m().HarvestWeed(cell->tilePos));
        const int n = h.Dropped("organics");
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 2);
        seen[static_cast<std::size_t>(n)] = true;
        for (const Drop& d : h.Drops()) EXPECT_EQ(d.at, Vec3(3.5f, 3.7f, 0.0f));
        EXPECT_EQ(particles.EmittedCount(*h.m().particle_HarvestDust), 9);
        EXPECT_FALSE(cell->isWeed);
        EXPECT_EQ(cell->weedData, nullptr);
        EXPECT_EQ(cell->weedGrowth, 0.0f);
        EXPECT_FALSE(cell->currentlyTargeted);
        EXPECT_EQ(cell->timeSinceWeedCheck, 1.25f);
        EXPECT_EQ(h.journal->Count(AchievementStat::weedsPulled), i + 1);
        ASSERT_EQ(h.m().allPlants.size(), 1u) << "the crop keeps its entry";
        // Of the two entries, the one that remains must be the crop's.
        EXPECT_FALSE(h.m().allPlants.front()->isWeed);
        EXPECT_EQ(h.m().tran_allPlants.size(), 1u);
        EXPECT_EQ(h.m().pos_allPlants.size(), 1u);
        EXPECT_TRUE(weedObject->object().IsPendingDestroy());
        EXPECT_NE(cell->cropData, nullptr) << "the crop stays";
        EXPECT_FALSE(h.m().HarvestWeed(cell->tilePos)) << "no weed left";
    }
    // If both yields are equally likely, thirty pulls miss one of them about twice in a billion
    // runs.
    EXPECT_TRUE(seen[1] && seen[2]);
}
