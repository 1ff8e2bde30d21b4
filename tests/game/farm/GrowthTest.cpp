// The growth tick: growth steps with weeds and fertiliser, drying, the weed roll, producers,
// fertiliser wear, tree taps, trunks and shadows, broken cells, boosts and watering.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/content/ContentRef.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/ParticleEmitRecorder.h"
#include "engine/math/ScriptedRandom.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/production/TreeTapController.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "tests/game/farm/CropFarm.h"

using engine::LogLevel;
using engine::Vec2i;
using engine::Vec3;
using Tile = Manager::FarmTileData;

namespace {

// Half a second is exact in binary, so repeated ticks add up without rounding: ten of them at the
// plain rate give exactly 5.0. That is what lets most growth checks below compare floats with
// EXPECT_EQ; a step such as 0.1 would break them.
constexpr float kTick = 0.5f;

// A farm with one test crop kind, planted on the dry soil cell (3, 2) of the tiny layout.
struct GrowthFarm {
    // The manager and its cells keep pointers to the two records below, not copies, so a test may
    // change crop after planting and the cell sees it. The struct must therefore stay where it was
    // built.
    CropFarm farm;
    PlantData crop = MakePlant("Plant_Test", 4, 10.0f);
    PlantData weed = MakePlant("Weed_Test", 4, 10.0f);

    // With a single possible weed the kind a winning roll picks is known in advance. Rain is
    // turned off because it stops soil from drying, which many tests measure.
    GrowthFarm() {
        farm.m().allPossibleWeeds = {&weed};
        farm.m().rainy = false;
    }
    Manager& m() { return farm.m(); }

    // Places (and by default plants) the crop on soil at (x, y); the weed roll is put off.
    std::shared_ptr<Tile> Place(int x, int y, bool planted = true, const PlantData* kind = nullptr) {
        // The weed timer falls by the tick's length, so 1000 lasts 2000 ticks and no test meets a
        // roll unless it resets the timer. The seed object is created before PlantSeed is called;
        // with planted false the cell stays a placed seed that waits and does not grow. A record
        // passed as kind must live as long as the cell is used.
        std::shared_ptr<Tile> t = farm.Cell(x, y);
        t->isDirt = true;
        t->timeSinceWeedCheck = 1000.0f;
        m().CreateSeedObject(t, kind ? kind : &crop, Vec3(x + 0.5f, y + 0.5f, 0.0f), true, 0.0f, false, nullptr);
        if (planted) m().PlantSeed(Vec2i(x, y), t);
        return t;
    }
    void AddWeed(const std::shared_ptr<Tile>& t) {
        // This skips the random roll and puts the weed straight on the cell. The false after the
        // position makes CreateSeedObject fill the weed's side of the cell, where Place passes
        // true for the crop's side.
        t->isWeed = true;
        m().CreateSeedObject(t, &weed, Vec3(t->tilePos.x + 0.5f, t->tilePos.y + 0.5f, 0.0f), false, 0.0f, false, nullptr);
    }
    void Tick(int times = 1) {
        // The growth handler is called directly instead of stepping the scene, so each pass gets
        // exactly kTick whatever the frame rate.
        for (int i = 0; i < times; ++i) m().Update_PlantGrowthHandler(kTick);
    }
};

// A fertiliser of that quality laid on the cell.
struct Fertilizer {
    // A tile points to building, and building's link points to item, so a Fertilizer must outlive
    // its use on the tile and must not be copied or moved after construction.
    Item item;
    BuildingData building;
    explicit Fertilizer(FertilizerType quality) {
        item.Id = "test_fertilizer";
        item.fertilizerType = quality;
        building.name = "Test Fertilizer";
        building.linkedItem = engine::ContentRef<Item>::To(&item);
    }
    void LayOn(Tile& t) const {
        // The flag, the record and the use count belong together: wear later clears all three, so
        // they are also set together here.
        t.isFertilized = true;
        t.fertilizerData = std::make_shared<Manager::BuildingRefInTile>(Manager::BuildingRefInTile{&building, "", ""});
        t.fertilizerUseCount = 0;
    }
};

}  // namespace

// Growth per tick is the fertiliser's factor times the weed's half times the tick. Low quality
// with a weed gives 1.16 x 0.5 x 0.5 = 0.29, and high quality with a weed gives 2 x 0.5 x 0.5 =
// 0.5, the same as a bare crop without a weed.
TEST(Growth, OneTickGrowsByFertiliserAndWeedFactors) {
    struct Case {
        FertilizerType quality;
        bool weed;
        float expected;
    };
    const Case cases[] = {
        {FertilizerType::none, false, 1.0f * 1.0f * kTick},        {FertilizerType::none, true, 1.0f * 0.5f * kTick},
        {FertilizerType::lowQuality, false, 1.16f * 1.0f * kTick}, {FertilizerType::lowQuality, true, 1.16f * 0.5f * kTick},
        {FertilizerType::mediumQuality, false, 1.5f * kTick},      {FertilizerType::mediumQuality, true, 1.5f * 0.5f * kTick},
        {FertilizerType::highQuality, false, 2.0f * kTick},        {FertilizerType::highQuality, true, kTick},
    };
    for (const Case& c : cases) {
        // A new farm for each case keeps growth, water and weeds from carrying over into the next
        // one.
        GrowthFarm g;
        auto t = g.Place(3, 2);
        g.m().WaterTile(Vec2i(3, 2));
        t->waterAmount = 10;  // no drying within one tick
        Fertilizer f(c.quality);
        if (c.quality != FertilizerType::none) f.LayOn(*t);
        if (c.weed) g.AddWeed(t);
        g.Tick();
        EXPECT_EQ(t->growthAmount, c.expected) << static_cast<int>(c.quality) << " weed " << c.weed;
    }
}

// Drying is the factor times the tick: low quality takes 0.9 x 0.5 = 0.45 off the timer, leaving
// 99.55. Against the bare chance of 0.00075, low quality raises the weed chance by 1.33, medium
// leaves it alone and high cuts it to 0.6 of it.
TEST(Growth, FertiliserSlowsTheDryingOfAWaitingSeedAndSetsTheWeedChance) {
    struct Case {
        FertilizerType quality;
        float drying;
        float weedChance;
    };
    const Case cases[] = {
        {FertilizerType::none, 1.0f, 0.00075f},
        {FertilizerType::lowQuality, 0.9f, 0.0009975f},
        {FertilizerType::mediumQuality, 0.75f, 0.00075f},
        {FertilizerType::highQuality, 0.5f, 0.00045f},
    };
    for (const Case& c : cases) {
        GrowthFarm g;
        auto t = g.Place(3, 2, false);  // placed, waiting for a worker
        g.m().WaterTile(Vec2i(3, 2));
        // Watering leaves a time somewhere from 130 to 150, so a fixed value replaces it to make
        // the subtraction checkable.
        t->waterEvaporationTime = 100.0f;
        t->timeSinceWeedCheck = 0.0f;
        Fertilizer f(c.quality);
        if (c.quality != FertilizerType::none) f.LayOn(*t);
        // The scripted source is put in place after the cell has been set up and watered, so the
        // values pushed below go to the weed rolls of the ticks.
        engine::ScriptedRandom random(3);
        engine::ScopedRandomSource use(random);

        // The comparison is strict. A roll equal to the chance fails, and the next smaller float
        // wins, so the two ticks together pin the chance exactly.
        random.PushFloat(c.weedChance);  // not below the chance: no weed
        g.Tick();
        EXPECT_EQ(t->waterEvaporationTime, 100.0f - c.drying * kTick) << static_cast<int>(c.quality);
        EXPECT_FALSE(t->isWeed) << static_cast<int>(c.quality);
        EXPECT_EQ(t->timeSinceWeedCheck, 2.0f);

        // The failed roll restarted the timer at 2. Without this reset the second tick would only
        // count down to 1.5 and would not roll.
        t->timeSinceWeedCheck = 0.0f;
        random.PushFloat(std::nextafter(c.weedChance, 0.0f));  // just below it: a weed
        g.Tick();
        EXPECT_TRUE(t->isWeed) << static_cast<int>(c.quality);
        EXPECT_EQ(t->growthAmount, 0.0f);  // nothing planted, nothing grows
    }
}

TEST(Growth, OnlyAPlantedCropOnWetSoilGrows) {
    GrowthFarm g;
    auto dry = g.Place(3, 2);                   // planted, dry
    auto waiting = g.Place(2, 2, false);        // placed only, on the wet cell
    // The layout's own starting time is read rather than assumed, and the checks below are
    // relative to it.
    const float evaporation = waiting->waterEvaporationTime;
    g.Tick();
    EXPECT_EQ(dry->growthAmount, 0.0f);
    EXPECT_EQ(waiting->growthAmount, 0.0f);
    // The waiting seed's soil dries by its timer, not while it rains.
    EXPECT_EQ(waiting->waterEvaporationTime, evaporation - kTick);
    g.m().rainy = true;
    g.Tick();
    EXPECT_EQ(waiting->waterEvaporationTime, evaporation - kTick);
    g.m().rainy = false;
    // Less than one tick is left, so the timer runs past its end within the tick. It must stop at
    // 0, not at -0.25, and the soil must turn dry in that same tick.
    waiting->waterEvaporationTime = 0.25f;
    g.Tick();
    EXPECT_FALSE(waiting->isWatered);
    EXPECT_EQ(waiting->waterEvaporationTime, 0.0f);
    EXPECT_EQ(g.m().farmTilemap->GetTile(engine::Vec3i(2, 2, 0)), g.m().farm_Unwatered.get());
}

// Drying of a planted crop is tied to growth, not to the evaporation timer. The threshold moves
// with the watering counter, which rises both when the cell is watered and when the threshold is
// passed, so the second watering lands beyond full growth and lasts to the harvest.
TEST(Growth, ACropThatNeedsOneWateringDriesAtHalfGrowthOnly) {
    GrowthFarm g;
    g.crop.waterAmount = 1;
    auto t = g.Place(3, 2);
    g.m().WaterTile(Vec2i(3, 2));  // counter 1: the threshold is 10 / 2 x 1 = 5
    // Ten ticks bring growth to exactly 5.0. Reaching the threshold is not enough to dry the soil;
    // it has to be passed.
    g.Tick(10);
    EXPECT_EQ(t->growthAmount, 5.0f);
    EXPECT_TRUE(t->isWatered);
    g.Tick();  // growth 5.5 passes the threshold
    EXPECT_FALSE(t->isWatered);
    EXPECT_EQ(t->waterAmount, 2);
    g.Tick(3);
    EXPECT_EQ(t->growthAmount, 5.5f);  // dry: no growth
    g.m().WaterTile(Vec2i(3, 2));      // counter 3: threshold 15, beyond full growth
    // From 5.5 nine ticks reach 10. The eleven ticks after that show that growth stays at its full
    // value.
    g.Tick(20);
    EXPECT_TRUE(t->isWatered);
    EXPECT_TRUE(t->isHarvestable);
    EXPECT_EQ(t->growthAmount, 10.0f);
}

// Twelve ticks give growth 6, past the first threshold, so the counter goes from 1 to 2 exactly as
// it would in dry weather. Only the drying itself is left out.
TEST(Growth, RainKeepsTheSoilWetWhileTheCounterRises) {
    GrowthFarm g;
    auto t = g.Place(3, 2);
    g.m().WaterTile(Vec2i(3, 2));
    g.m().rainy = true;
    g.Tick(12);  // passes the threshold of 5
    EXPECT_TRUE(t->isWatered);
    EXPECT_EQ(t->waterAmount, 2);
}

TEST(Growth, WeedRollsAfterTheTimerRunsDownAndOnlyBesideACrop) {
    GrowthFarm g;
    auto t = g.Place(3, 2);
    t->timeSinceWeedCheck = 0.0f;
    auto bare = g.farm.Cell(1, 2);  // no crop: never rolls
    bare->isDirt = true;
    bare->timeSinceWeedCheck = 0.0f;
    engine::ScriptedRandom random(7);
    engine::ScopedRandomSource use(random);
    // A roll of 1 is never below the chance. The emptied queue proves that a roll took place, and
    // the timer then restarts at 2.
    random.PushFloat(1.0f);  // a failed roll
    g.Tick();
    EXPECT_EQ(random.pendingFloats(), 0u);
    EXPECT_EQ(t->timeSinceWeedCheck, 2.0f);
    random.PushFloat(0.0f);  // wins, but only when the timer has run down
    // The timer goes 1.5, 1.0, 0.5, 0. The tick that brings it to 0 does not roll yet, so the
    // winning value is still waiting in the queue.
    g.Tick(4);
    EXPECT_EQ(random.pendingFloats(), 1u);
    EXPECT_EQ(t->timeSinceWeedCheck, 0.0f);
    EXPECT_FALSE(t->isWeed);
    g.Tick();  // the fifth tick rolls
    EXPECT_EQ(random.pendingFloats(), 0u);
    EXPECT_TRUE(t->isWeed);
    EXPECT_EQ(t->weedData, &g.weed);
    ASSERT_NE(t->weedObjectRef.Get(), nullptr);
    EXPECT_TRUE(t->weedObjectRef->object().GetComponent<PlantDataHolder>()->isWeed);
    // The bare cell's timer was at 0 from the start, so only the lack of a crop keeps it from
    // getting a weed.
    EXPECT_FALSE(bare->isWeed);

    // The weed grows without water; once pulled, the next tick rolls at once.
    EXPECT_FALSE(t->isWatered);
    g.Tick();
    // A single tick of growth after two ticks means that the tick which rolled the weed did not
    // also grow it.
    EXPECT_EQ(t->weedGrowth, kTick);
    t->isWeed = false;
    t->weedData = nullptr;
    // A winning roll does not restart the timer, which is why the value is used at once here and
    // not after another two seconds.
    random.PushFloat(1.0f);
    g.Tick();
    EXPECT_EQ(random.pendingFloats(), 0u);
}

TEST(Growth, AProducerIsReadyAtFullGrowthThenRechargesThroughItsLaterPictures) {
    GrowthFarm g;
    PlantData producer = MakePlant("Plant_Producer", 4, 2.0f);
    producer.producer = true;
    producer.produceTimeInSeconds = 1.5f;
    producer.growthIndexToHopBackToOnProduce = 2;
    auto t = g.Place(3, 2, true, &producer);
    g.m().WaterTile(Vec2i(3, 2));
    // Three ticks give 1.5 of the 2 seconds needed, and the fourth completes them.
    g.Tick(3);
    EXPECT_FALSE(t->isProducable);
    g.Tick();  // growth reaches 2
    EXPECT_TRUE(t->isProducable);
    g.Tick();
    EXPECT_TRUE(t->isHarvestable);
    // The recharge does not run while produce is waiting to be taken.
    EXPECT_EQ(t->produceTime, 0.0f);

    // Taken: it recharges by the raw tick, showing the pictures from the hop-back index on.
    t->isProducable = false;
    // The best fertiliser is laid to prove that it has no effect here. At double speed the
    // recharge would pass 1.5 on the second tick instead of reaching it on the third.
    Fertilizer high(FertilizerType::highQuality);
    high.LayOn(*t);
    // The produce time goes 0.5, 1.0, 1.5. The picture stays at the hop-back index 2 until the
    // whole time is up, and only then becomes the last one, 3.
    const int expected[] = {2, 2, 3};
    for (int i : expected) {
        g.Tick();
        EXPECT_EQ(t->lastCropSpriteIndex, i);
        EXPECT_EQ(t->objectRef->sprite(), producer.growthSprites[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(t->produceTime, 1.5f);
    // The tick that fills the time does not make the produce ready; the one after it does.
    g.Tick();
    EXPECT_TRUE(t->isProducable);
    EXPECT_TRUE(t->wasFullGrown);
}

TEST(Growth, ARechargingProducerNeverPicksBeforeTheFirstPicture) {
    GrowthFarm g;
    PlantData producer = MakePlant("Plant_BadHopBack", 4, 2.0f);
    producer.producer = true;
    // With no produce time gathered, the picture would be the hop-back index itself, here -3, so
    // the index has to be held at 0 before it reaches the picture list.
    producer.growthIndexToHopBackToOnProduce = -3;  // a record made in code, not checked by the load
    auto t = g.Place(3, 2, true, &producer);
    t->growthAmount = 2.0f;
    t->isHarvestable = true;
    t->produceTime = 0.0f;
    bool different = false;
    // The two flags choose the weed instead of the crop and the recharge instead of the growth.
    // Besides returning the picture, the call writes the last picture index on the cell.
    EXPECT_EQ(g.m().SetGrowthSprite(*t, false, true, different), producer.growthSprites[0]);
    EXPECT_EQ(t->lastCropSpriteIndex, 0);
}

TEST(Growth, FertiliserWearsOutAfterTheUsesOfItsQuality) {
    struct Case {
        FertilizerType quality;
        int uses;
    };
    for (const Case c : {Case{FertilizerType::lowQuality, 10}, Case{FertilizerType::mediumQuality, 20},
                         Case{FertilizerType::highQuality, 30}, Case{FertilizerType::none, 1}}) {
        GrowthFarm g;
        auto t = g.farm.Cell(3, 2);
        Fertilizer f(c.quality);
        f.LayOn(*t);
        const engine::Vec3i cell(3, 2, 0);
        // Any tile will do here; it only has to be there so that its removal can be seen.
        g.m().fertilizerTilemap->SetTile(cell, g.m().farm_Watered);
        // This stops one use short of the limit, so the next call is the one that wears the
        // fertiliser out. For quality none the loop does not run and the first use already removes
        // it.
        for (int i = 1; i < c.uses; ++i) g.m().AddAndCheckFertilizedCount(*t);
        EXPECT_TRUE(t->isFertilized) << c.uses;
        EXPECT_EQ(t->fertilizerUseCount, c.uses - 1);
        g.m().AddAndCheckFertilizedCount(*t);
        EXPECT_FALSE(t->isFertilized) << c.uses;
        EXPECT_EQ(t->fertilizerData, nullptr);
        EXPECT_EQ(t->fertilizerUseCount, 0);
        EXPECT_EQ(g.m().fertilizerTilemap->GetTile(cell), nullptr);
    }
}

namespace {
class CountingTap : public TreeTapController {
public:
    int stopsWaiting = 0;
    void SetWaitingForTree(bool waiting, bool fromStart) override {
        // Only a stop during play counts, not one made at the start. The call is still passed on
        // to the base class, because the test also reads the flag that the base changes.
        if (!waiting && !fromStart) ++stopsWaiting;
        TreeTapController::SetWaitingForTree(waiting, fromStart);
    }
};
}  // namespace

TEST(Growth, ATreeUnderATreeTapGrowsAndStopsTheTapWaitingOnce) {
    GrowthFarm g;
    PlantData tree = MakePlant("Tree_Test", 4, 2.0f);
    tree.pollenType = PollenType::Tree;
    tree.waterAmount = 0;
    auto t = g.Place(3, 2, true, &tree);
    g.m().WaterTile(Vec2i(3, 2));
    BuildingData tapRecord;
    tapRecord.name = "Tree Tap";
    tapRecord.specialBuildingType = SpecialBuildingType::TreeTap;
    engine::SceneObject& tapOb = g.farm.scene().CreateObject("TreeTap");
    auto& tap = tapOb.AddComponent<CountingTap>();
    tap.waitingForTreeToGrow = true;
    t->isOccupied = true;
    t->buildingData = std::make_shared<Manager::BuildingRefInTile>(Manager::BuildingRefInTile{&tapRecord, "", ""});
    // The record tells what kind of building stands on the cell, while this reference leads to the
    // object that carries the tap. Both are needed for the tree to grow and for the tap to be
    // told.
    t->buildRef = engine::Ref<engine::Transform>(tapOb.transform());

    g.Tick(3);
    EXPECT_EQ(t->growthAmount, 1.5f);
    EXPECT_EQ(tap.stopsWaiting, 0);
    // The first of these four ticks completes the growth of 2. The other three would raise the
    // count further if a grown tree told its tap again on each tick.
    g.Tick(4);
    EXPECT_TRUE(t->isHarvestable);
    EXPECT_EQ(tap.stopsWaiting, 1);
    EXPECT_FALSE(tap.waitingForTreeToGrow);

    // Any other building stops growth on its cell.
    tapRecord.specialBuildingType = SpecialBuildingType::Keg;
    // This cell gets a watered crop and shares the record that has just been turned into a Keg, so
    // the building is the one thing that can hold its growth back.
    auto other = g.Place(1, 2);
    g.m().WaterTile(Vec2i(1, 2));
    other->isOccupied = true;
    other->buildingData = t->buildingData;
    g.Tick();
    EXPECT_EQ(other->growthAmount, 0.0f);
}

// A picture begins at each quarter of the growth time from the second one on: 2.5 of 4 seconds is
// picture 1 and 3.0 is picture 2. Trunk and shadow appear when the picture reaches the hop-back
// index.
TEST(Growth, ATreeGetsItsTrunkAndShadowFromTheHopBackPicture) {
    GrowthFarm g;
    PlantData tree = MakePlant("Tree_Oakish", 4, 4.0f);
    tree.pollenType = PollenType::Tree;
    tree.growthIndexToHopBackToOnProduce = 2;
    tree.treeTrunkSprite = engine::Sprite::Placeholder("Tree_Oakish_Trunk");
    tree.treeShadowSprite = engine::Sprite::Placeholder("Tree_Shadow");
    auto t = g.Place(3, 2, true, &tree);
    t->locked = true;  // a forest tree grows without water
    g.Tick(3);         // growth 1.5: picture 0
    EXPECT_FALSE(t->hasTreeTrunk);
    g.Tick(2);  // growth 2.5: picture 1
    EXPECT_FALSE(t->hasTreeTrunk);
    g.Tick();  // growth 3.0: picture 2
    ASSERT_TRUE(t->hasTreeTrunk);
    ASSERT_TRUE(t->hasTreeShadow);
    EXPECT_EQ(t->trunkTrans->object().name(), "Tree_Oakish_Trunk");
    EXPECT_EQ(t->treeTrunk->sprite(), tree.treeTrunkSprite);
    EXPECT_EQ(t->treeShadow->sortingLayerName(), "Ground");
    EXPECT_EQ(t->treeShadow->sortingOrder(), 1);
    // The shadow is mirrored together with the tree and shares its position and parent, so the two
    // line up.
    EXPECT_EQ(t->treeShadow->flipX(), t->objectRef->flipX());
    EXPECT_EQ(t->shadowTrans->position(), t->objectTrans->position());
    EXPECT_EQ(t->shadowTrans->parent(), t->objectTrans->parent());
}

TEST(Growth, CropAndWeedOnOneCellEachKeepTheirOwnPicture) {
    GrowthFarm g;
    auto t = g.Place(3, 2);
    g.m().WaterTile(Vec2i(3, 2));
    t->waterAmount = 10;
    g.AddWeed(t);
    bool different = false;
    // With four pictures over 10 seconds, picture 2 starts at 7.5, so 7.4 is just short of it.
    t->growthAmount = 7.4f;  // crop picture 1
    // The picture is set through SetGrowthSprite so that the last index on the cell agrees with
    // what the renderer shows before the tick.
    t->objectRef->SetSprite(g.m().SetGrowthSprite(*t, false, false, different));
    t->weedGrowth = 7.5f;  // weed picture 2
    t->weedObjectRef->SetSprite(g.m().SetGrowthSprite(*t, true, false, different));
    ASSERT_EQ(t->lastCropSpriteIndex, 1);
    ASSERT_EQ(t->lastWeedSpriteIndex, 2);
    // The crop moves by 0.25 to 7.65 and needs picture 2, the index the weed already has. If both
    // shared one last index, the crop's change would look like no change and its renderer would
    // keep the old picture.
    g.Tick();  // the crop (at half speed) reaches picture 2, the weed's picture
    EXPECT_FLOAT_EQ(t->growthAmount, 7.65f);
    EXPECT_EQ(t->objectRef->sprite(), g.crop.growthSprites[2]);
    EXPECT_EQ(t->weedObjectRef->sprite(), g.weed.growthSprites[2]);
}

TEST(Growth, ABrokenCellIsLoggedAndTheTickGoesOnWithTheNextCells) {
    GrowthFarm g;
    PlantData noTime = MakePlant("Plant_NoTime", 4, 0.0f);
    PlantData noPictures = MakePlant("Plant_NoPictures", 4, 5.0f);
    auto gone = g.Place(1, 2);   // its object is destroyed below
    auto zero = g.Place(2, 2, true, &noTime);
    auto bare = g.Place(2, 3);
    // The cell is planted with the good record first and only then switched to the one without
    // pictures, so the fault is met by the tick and not by the planting.
    bare->cropData = &noPictures;
    noPictures.growthSprites.clear();
    auto healthy = g.Place(4, 2);  // scanned after all of them
    // All four cells are wet, so a cell that does not grow is held back by its fault and not by
    // dry soil.
    for (int x : {1, 2, 4}) g.m().WaterTile(Vec2i(x, 2));
    g.m().WaterTile(Vec2i(2, 3));
    healthy->waterAmount = 10;
    engine::Destroy(gone->objectRef->object());
    // Destruction is completed by a step, so the object is really gone when the tick reads the
    // cell.
    g.farm.Step();

    // Capturing starts after the setup, so the count below holds only what this one tick logs: one
    // error for each broken cell.
    engine::LogCapture log;
    g.Tick();
    EXPECT_EQ(healthy->growthAmount, kTick);
    EXPECT_EQ(gone->growthAmount, 0.0f);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Update_PlantGrowthHandler() : Error, cell (1, 2): the crop object is gone"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Plant_NoTime has a growth time of 0"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Plant_NoPictures has no growth pictures"));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST(Growth, TheMarkForHarvestHintComesWithAFullGrownEverRegrowingCrop) {
    GrowthFarm g;
    auto& spy = g.farm.m();
    g.crop.infiniteRegrow = true;
    auto t = g.Place(3, 2);
    g.m().WaterTile(Vec2i(3, 2));
    t->waterAmount = 10;
    g.Tick(18);  // growth 9: picture 2
    EXPECT_EQ(spy.markForHarvestHints, 0);
    // Growth goes from 9 to the full 10, and the hint comes with it.
    g.Tick(2);
    EXPECT_GT(spy.markForHarvestHints, 0);
    g.m().tutorial_markForHarvestDone = true;
    // The count is compared with its value from before the call, because the ticks above may have
    // raised it more than once. With the tutorial done, the same full-grown crop raises no further
    // hint.
    const int before = spy.markForHarvestHints;
    bool different = false;
    g.m().SetGrowthSprite(*t, false, false, different);
    EXPECT_EQ(spy.markForHarvestHints, before);
}

TEST(Growth, BoostsAddTimeToPlantedWetCropsWithABurstOfParticles) {
    GrowthFarm g;
    auto t = g.Place(3, 2);
    // A cell outside the grid gives Null, while a cell inside it without a crop gives Base, so
    // callers can tell the two apart.
    EXPECT_EQ(g.m().PollinatePlant(Vec2i(40, 40)), PollenType::Null);
    EXPECT_EQ(g.m().PollinatePlant(Vec2i(4, 2)), PollenType::Base);  // no crop
    g.m().BoostPlant(Vec2i(3, 2));                                   // dry: nothing
    EXPECT_EQ(t->growthAmount, 0.0f);

    g.m().WaterTile(Vec2i(3, 2));
    t->waterAmount = 10;
    g.crop.pollenType = PollenType::Wildflower;
    engine::ParticleEmitRecorder recorder;
    EXPECT_EQ(g.m().PollinatePlant(Vec2i(3, 2)), PollenType::Wildflower);
    // Pollinating adds 3.5 seconds and a boost 0.25, which makes 3.75 after both.
    EXPECT_EQ(t->growthAmount, 3.5f);
    g.m().BoostPlant(Vec2i(3, 2));
    EXPECT_EQ(t->growthAmount, 3.75f);
    const auto bursts = recorder.Emits();
    ASSERT_EQ(bursts.size(), 2u);
    // Each successful call makes one burst of 5 to 8 particles at the centre of the cell, which
    // for (3, 2) is (3.5, 2.5).
    for (const auto& b : bursts) {
        EXPECT_EQ(b.emitter, g.m().particle_PlantBoost);
        EXPECT_GE(b.count, 5);
        EXPECT_LE(b.count, 8);
        EXPECT_EQ(b.worldPoint, Vec3(3.5f, 2.5f, 0.0f));
    }
    EXPECT_FALSE(t->isHarvestable);  // the next tick decides that

    // A grown producer's boost goes to its produce time.
    t->isHarvestable = true;
    // The record is changed after planting, and the flag set above marks the crop as grown, so the
    // boost has no growth left to add to.
    g.crop.producer = true;
    g.m().BoostPlant(Vec2i(3, 2));
    EXPECT_EQ(t->produceTime, 0.25f);
}

TEST(Growth, WateringAndDryingChangeTheCellAndItsTile) {
    GrowthFarm g;
    // A cell outside the grid is refused with false rather than by an error.
    EXPECT_FALSE(g.m().WaterTile(Vec2i(-5, 0)));
    auto t = g.farm.Cell(3, 2);
    t->currentlyTargeted = true;
    ASSERT_TRUE(g.m().WaterTile(Vec2i(3, 2)));
    EXPECT_TRUE(t->isWatered);
    EXPECT_FALSE(t->currentlyTargeted);
    EXPECT_EQ(t->waterAmount, 1);
    EXPECT_GE(t->waterEvaporationTime, 130.0f);
    EXPECT_LE(t->waterEvaporationTime, 150.0f);
    EXPECT_EQ(g.m().farmTilemap->GetTile(engine::Vec3i(3, 2, 0)), g.m().farm_Watered.get());

    g.m().rainy = true;
    // Drying is refused while it rains, and below for a forest cell as well. Only the last call,
    // on owned soil in dry weather, changes the flag and the tile.
    g.m().ResetTileWater(*t);
    EXPECT_TRUE(t->isWatered);
    g.m().rainy = false;
    auto forest = g.farm.Cell(0, 0);
    forest->isWatered = true;
    g.m().ResetTileWater(*forest);
    EXPECT_TRUE(forest->isWatered);
    g.m().ResetTileWater(*t);
    EXPECT_FALSE(t->isWatered);
    EXPECT_EQ(g.m().farmTilemap->GetTile(engine::Vec3i(3, 2, 0)), g.m().farm_Unwatered.get());
}

TEST(Growth, TheMenuForestGrowsWithoutFertiliser) {
    GrowthFarm g;
    PlantData tree = MakePlant("Tree_Menu", 4, 4.0f);
    auto record = std::make_shared<Tile>();
    record->valuesSet = true;
    // A locked cell grows without water, so the record is never watered here.
    record->locked = true;
    record->tilePos = Vec2i(-10, 0);
    g.m().CreateSeedObject(record, &tree, Vec3(-9.5f, 0.5f, 0.0f), true, 0.0f, true, nullptr);
    // This record lies outside the farm's grid and is reached only through this list, which has
    // its own handler. It grows at the plain rate, one tick's worth.
    g.m().menuTreeData = {record};
    g.m().Update_MenuGrowthHandler(kTick);
    EXPECT_EQ(record->growthAmount, kTick);
}

TEST(Growth, AProduceTimeOfZeroIsAnErrorNotADivision) {
    GrowthFarm g;
    PlantData instant = MakePlant("Plant_Instant", 4, 2.0f);
    instant.producer = true;
    instant.produceTimeInSeconds = 0.0f;
    auto t = g.Place(3, 2, true, &instant);
    t->growthAmount = 2.0f;
    t->isHarvestable = true;  // grown and recharging
    bool different = false;
    EXPECT_THROW(g.m().SetGrowthSprite(*t, false, true, different), std::runtime_error);
    // The error is thrown before any picture is recorded, so the index still has its starting
    // value of -1.
    EXPECT_EQ(t->lastCropSpriteIndex, -1);
}
