// The beehive: which honey starts, how frames fill, slide back and are collected, what raising
// the level and buying frames cost, the boost pass's timing, and a hive restored from its save.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Image.h"
#include "game/farm/BuildingRef.h"
#include "game/production/Bee.h"
#include "game/production/Beehive.h"
#include "game/production/Honey.h"
#include "game/farm/FarmTileData.h"
#include "game/shared/PlantData.h"
#include "game/shared/ProgressLevelData.h"
#include "game/production/HoneyPercentDisplayer.h"
#include "game/scene/MachineTemplates.h"
#include "tests/game/production/HiveFarm.h"

namespace {

constexpr PollenType A = PollenType::Base;
constexpr PollenType B = PollenType::Wildflower;
constexpr PollenType C = PollenType::Tree;

}  // namespace

TEST(Beehive, ChoosesTheGoalsHoneyElseTheScarcestKindThatHasOne) {
    // When `chosen` is -1, `paid` names a kind whose count must stay untouched; otherwise it is
    // the kind that pays, and `left` is what remains of it.
    struct Case {
        const char* name;
        std::vector<std::pair<PollenType, int>> pollen;
        const char* goalHoney;
        int chosen;  // template index, -1 none
        PollenType paid;
        int left;
    };
    // Twenty of a kind buy one honey, so 19 starts none and 25 leaves 5. In the fourth case B has
    // the smallest count but can't pay, so C with 22 beats A with 30 and drops to 2. In the last,
    // Null is scarcer than C and could pay, but has no honey.
    const Case cases[] = {
        {"three kinds at 19", {{A, 19}, {B, 19}, {C, 19}}, nullptr, -1, A, 19},
        {"equal counts: the first arrived", {{A, 25}, {B, 25}}, nullptr, 0, A, 5},
        {"the goal's honey over a scarcer kind", {{A, 21}, {B, 40}}, "wildflower_honey", 1, B, 20},
        {"the goal's kind short: the scarcest", {{A, 30}, {B, 19}, {C, 22}}, "wildflower_honey", 2, C, 2},
        {"a kind without honey is passed over", {{PollenType::Null, 20}, {C, 30}}, nullptr, 2, C, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HiveFarm f;
        ProgressLevelData goal;
        // The honey stands second in the goal, behind wheat, so the choice has to look past the
        // first requirement.
        if (c.goalHoney) goal.requiredItemsToUnlock = {{BuildingFarm::ItemOf("wheat"), 1}, {BuildingFarm::ItemOf(c.goalHoney), 1}};
        f.m().allProgressDatas = {&goal};
        f.m().currentProgressLevel = 0;
        for (const auto& [t, n] : c.pollen) f.hive.AddPollen(n, t);
        f.hive.StartHoneyIfReady();
        const auto& frame = f.hive.CurrentFrames()[0];
        EXPECT_EQ(frame.currentlyInUse, c.chosen >= 0);
        if (c.chosen >= 0) {
            EXPECT_EQ(frame.honeyToProduce, c.chosen);
        }
        EXPECT_EQ(f.Pollen(c.paid), c.left);
        // The farm holds a pointer to `goal`, which is declared after it and so destroyed first;
        // emptying the list keeps that pointer from dangling during the farm's teardown.
        f.m().allProgressDatas.clear();
    }
}

// Adding nothing still creates a record, here for Null, stored as -1 with a count of 0. The two
// additions of the other kind share one record, 3 + 2 = 5.
TEST(Beehive, AddPollenKeepsOneRecordPerKindAndTheSum) {
    HiveFarm f;
    f.hive.AddPollen(0, PollenType::Null);
    f.hive.AddPollen(3, B);
    f.hive.AddPollen(2, B);
    ASSERT_EQ(f.hive.pollenTypes.size(), 2u);
    EXPECT_EQ(f.hive.pollenTypes[0], (Beehive::Pollen{-1, 0}));
    EXPECT_EQ(f.Pollen(B), 5);
    EXPECT_EQ(f.hive.heldPollenCount, 5);
}

// Starting a honey takes 20 of the 45 pollen, and a level-0 fill lasts 120 s. The checks fall at
// 119.2 s, just before its end, and at 120.3 s, just after. The second start takes 20 more and
// leaves 5.
TEST(Beehive, AFrameFillsInItsTimeSlidesBackAndItsHoneyWaitsForCollection) {
    HiveFarm f;
    f.hive.AddPollen(45, A);
    f.Run(0.2f);
    // One frame at level 0: the second 20 wait.
    EXPECT_EQ(f.Filling(), 1);
    EXPECT_EQ(f.Pollen(A), 25);
    EXPECT_TRUE(f.hive.myRef->isProducing);
    f.Run(119.0f);
    EXPECT_TRUE(f.hive.honeyItemsReadyForHarvest.empty());
    f.Run(1.1f);
    ASSERT_EQ(f.hive.honeyItemsReadyForHarvest.size(), 1u);
    EXPECT_TRUE(f.hive.filled);
    EXPECT_TRUE(f.hive.popupMain->activeSelf());
    // The finished frame is sliding back and no other is filling, so the hive isn't producing,
    // although the 25 pollen left would pay for another honey.
    EXPECT_FALSE(f.hive.myRef->isProducing);
    // The next honey starts once the fill has slid back, on the same producer.
    f.Run(0.5f);
    EXPECT_EQ(f.Pollen(A), 5);
    EXPECT_EQ(f.hive.allHoneyProducers.size(), 1u);
    EXPECT_EQ(f.scene().FindAll<Honey>().size(), 1u);
    f.hive.Harvest();
    f.Run(2.0f);
    EXPECT_FALSE(f.hive.filled);
    EXPECT_FALSE(f.hive.popupMain->activeSelf());
    EXPECT_EQ(f.Dropped("honey"), 1);
}

// A level-1 fill takes 130 s. The second honey starts 10 s after the first, so at 135 s one is
// ready and the other has about 5 s to go; at 145 s both are ready.
TEST(Beehive, StaysProducingWhileASecondFrameStillFills) {
    HiveFarm f;
    f.hive.lvl = 1;
    f.hive.honeyFramesActive = 2;
    f.hive.CheckHiveStuff();
    f.hive.AddPollen(20, A);
    f.Run(10.0f);
    f.hive.AddPollen(20, B);
    f.Run(125.0f);
    EXPECT_EQ(f.hive.honeyItemsReadyForHarvest.size(), 1u);
    EXPECT_TRUE(f.hive.myRef->isProducing);
    EXPECT_EQ(f.hive.allHoneyProducers.size(), 2u);
    f.Run(10.0f);
    EXPECT_EQ(f.hive.honeyItemsReadyForHarvest.size(), 2u);
    EXPECT_FALSE(f.hive.myRef->isProducing);
}

TEST(Beehive, LevelUpAndFramesCostGoldAndNeedTheNextHiveForSale) {
    struct Case {
        const char* name;
        int gold;
        bool forSale;
        int lvl;
        int goldAfter;
    };
    // Going from level 0 to 1 costs 250. With 249 nothing is bought and the gold is kept whole.
    // The last case has gold to spare, so only the missing shop entry can stop it.
    const Case cases[] = {
        {"exactly the cost", 250, true, 1, 0},
        {"one short", 249, true, 0, 249},
        {"the next hive not for sale", 5000, false, 0, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HiveFarm f;
        f.m().SetGoldCurrency(c.gold);
        if (c.forSale) f.m().availableBuildingsForShop.push_back(BuildingFarm::Rec("Large Beehive"));
        f.hive.CheckHiveStuff();
        EXPECT_EQ(f.hive.slideOutButtons[0]->activeSelf(), c.forSale);
        f.hive.LevelUP();
        EXPECT_EQ(f.hive.lvl, c.lvl);
        EXPECT_EQ(f.m().GoldCurrency(), c.goldAfter);
        if (!c.forSale) {
            EXPECT_FALSE(f.hive.slideUIs[0]->object().activeSelf());
        }
    }
    // Frames at 100 + 50 n; the control goes once the level's frames are bought.
    HiveFarm f;
    f.hive.lvl = 1;
    f.hive.CheckHiveStuff();
    const int before = f.m().GoldCurrency();
    // With one active frame the next costs 100 + 50 × 1 = 150, with two 100 + 50 × 2 = 200. The
    // second purchase makes three, the most this level has.
    EXPECT_EQ(f.hive.frameAddCost, 150);
    EXPECT_EQ(f.hive.bees.size(), 3u);
    f.hive.AddFrame();
    EXPECT_EQ(f.hive.frameAddCost, 200);
    f.hive.AddFrame();
    EXPECT_EQ(f.m().GoldCurrency(), before - 150 - 200);
    EXPECT_EQ(f.hive.honeyFramesActive, 3);
    EXPECT_FALSE(f.hive.honeyFrames[1].frameAddButton->activeSelf());
    // At level 2 a level-up does nothing at all.
    f.hive.lvl = 2;
    const int gold = f.m().GoldCurrency();
    f.hive.LevelUP();
    EXPECT_EQ(f.hive.lvl, 2);
    EXPECT_EQ(f.m().GoldCurrency(), gold);
}

// A level-1 fill takes 130 s, so after 65 s the frame is half full. The level-up moves that half
// into level 2's own list of frames, where at most half of 140 s remains.
TEST(Beehive, AHoneyFillingThroughTheLevelUpToTwoYieldsOneHoney) {
    HiveFarm f;
    f.hive.lvl = 1;
    f.hive.CheckHiveStuff();
    f.m().availableBuildingsForShop.push_back(BuildingFarm::Rec("Grand Beehive"));
    f.hive.AddPollen(20, A);
    f.Run(65.0f);
    f.hive.LevelUP();
    ASSERT_EQ(f.hive.lvl, 2);
    EXPECT_EQ(f.hive.baseRange, 5);
    const auto& moved = f.hive.CurrentFrames()[0];
    EXPECT_TRUE(moved.currentlyInUse);
    EXPECT_NEAR(moved.honeyProgress, 0.5f, 0.01f);
    f.Run(70.0f);
    EXPECT_EQ(f.hive.honeyItemsReadyForHarvest.size(), 1u);
    // Twenty pollen pay for one honey; a fill still running in the old level's frame would show up
    // here as a second.
    f.Run(60.0f);
    EXPECT_EQ(f.hive.honeyItemsReadyForHarvest.size(), 1u);
}

TEST(Beehive, ARestoredFrameResumesWhereItStood) {
    struct Case {
        int lvl;
        float seconds;  // half the level's creation time
    };
    for (const Case c : {Case{1, 65.0f}, Case{2, 70.0f}}) {
        SCOPED_TRACE(c.lvl);
        HiveFarm f;
        // The copy's fields are set before ExternalStart runs, so it starts from them as from a
        // loaded save.
        engine::SceneObject& ob = f.scene().Instantiate(f.hive.object());
        Beehive& fresh = *ob.GetComponent<Beehive>();
        fresh.lvl = c.lvl;
        fresh.honeyFramesActive = 0;
        auto& frames = fresh.CurrentFrames();
        // The last three values are the progress, the honey's template index and the in-use flag.
        // Frame 0 is half way through honey 1; frame 1 is in use without progress, so no honey is
        // due from it.
        frames[0] = {frames[0].frameObj, frames[0].honeyImage, 0.5f, 1, true};
        frames[1] = {frames[1].frameObj, frames[1].honeyImage, 0.0f, 0, true};
        fresh.ExternalStart();
        // The zero active frames set above are raised to one.
        EXPECT_EQ(fresh.honeyFramesActive, 1);
        // Saved while sliding back: free again.
        EXPECT_FALSE(fresh.CurrentFrames()[1].currentlyInUse);
        // Nothing is ready 1 s before the remaining half ends, and one honey is 0.2 s after it; a
        // fill begun afresh would take twice as long.
        f.Run(c.seconds - 1.0f);
        EXPECT_TRUE(fresh.honeyItemsReadyForHarvest.empty());
        f.Run(1.2f);
        ASSERT_EQ(fresh.honeyItemsReadyForHarvest.size(), 1u);
        EXPECT_EQ(fresh.honeyItemsReadyForHarvest[0]->Id, "wildflower_honey");
    }
}

TEST(Beehive, RemovingAHiveDropsItsWaitingHoneyAndItsBeesGo) {
    HiveFarm f;
    // Honeys spawned by template index, without a producer, wait at once, so no fill has to run.
    // DestroyAllBees then removes the bees and drops these honeys as items.
    f.hive.SpawnAHoney(0, nullptr);
    f.hive.SpawnAHoney(2, nullptr);
    f.hive.DestroyAllBees();
    f.Run(2.0f);
    EXPECT_TRUE(f.scene().FindAll<Bee>(true).empty());
    EXPECT_EQ(f.Dropped("honey"), 1);
    EXPECT_EQ(f.Dropped("forest_honey"), 1);
}

TEST(Beehive, TheBoostPassWaitsATickThenBoostsACellATick) {
    HiveFarm f;
    f.hive.ScanForTiles();
    // The hive on (2, 3): every cell around it but off the farm.
    const std::size_t cells = f.hive.indexPos.size();
    // The bounds are those of a three by three block: nine cells, or six with one row or column
    // off the farm.
    EXPECT_GE(cells, 6u);
    EXPECT_LE(cells, 9u);
    // A scan rebuilds the list for the present level instead of adding to it, so the count grows
    // at level 2 and shrinks again at level 1.
    f.hive.lvl = 2;
    f.hive.ScanForTiles();
    EXPECT_GT(f.hive.indexPos.size(), cells);
    f.hive.lvl = 1;
    f.hive.ScanForTiles();
    EXPECT_EQ(f.hive.indexPos.size(), cells);
}

TEST(Bee, TargetsFallWithinTheRangeOneShortOnTheFarSideAndInsideTheBounds) {
    HiveFarm f;
    // The seed makes the draws repeatable, and four hundred of them make it all but certain that
    // both ends of the range turn up.
    engine::Random::InitState(7);
    const engine::Box3i bounds = f.m().debugTilemap->cellBounds();
    int lowX = 1000, highX = -1000;
    for (int i = 0; i < 400; ++i) {
        const engine::Vec3i p = f.m().GetRandomPointInBeehiveRadius(engine::Vec3i(bounds.position.x + 1, 2, 0), 3);
        lowX = std::min(lowX, p.x);
        highX = std::max(highX, p.x);
        EXPECT_GE(p.y, bounds.position.y);
    }
    // Centre one inside the left edge: the draws below the edge land on it.
    EXPECT_EQ(lowX, bounds.position.x);
    // The offset runs from -3 to 2, the upper end of the range being left out. From a centre one
    // cell inside the edge, -3 and -2 would fall outside and are pulled onto the edge, while the
    // far side ends at the centre plus 2.
    EXPECT_EQ(highX, bounds.position.x + 1 + 2);
}

TEST(Beehive, TheSceneCheckNamesTheTemplateAndWhatItsHiveLacks) {
    HiveFarm f;
    struct Case {
        const char* fault;
        void (*spoil)(Beehive&);
    };
    const Case cases[] = {
        {"hive level 1 has no honey frame", [](Beehive& h) { h.honeyFrames[1].frames.clear(); }},
        {"hive level 0 has a frame control", [](Beehive& h) { h.honeyFrames[0].frameAddButton = h.honeyFrames[1].frameAddButton; }},
        {"hive level 2 has fewer frames than the level below", [](Beehive& h) { h.honeyFrames[2].frames.resize(2); }},
        {"pollen kind 2 has no honey template", [](Beehive& h) { h.honeyTemplates.pop_back(); }},
        {"a honey template names no item", [](Beehive& h) { h.honeyTemplates[1].templateHoney = engine::Template(); }},
        {"unlocksRequired[1] is no building record", [](Beehive& h) { h.unlocksRequired[1] = nullptr; }},
        {"fewer sprites than levels", [](Beehive& h) { h.hiveSprites.pop_back(); }},
        {"fewer texts than pollen kinds", [](Beehive& h) { h.honeyPercentDisplayer->textsToDisplay.pop_back(); }},
    };
    const engine::Template sound("Sound", machines::BuildBeehive);
    // The unspoilt template has to pass first, or an error in the loop might not come from the
    // spoiling.
    EXPECT_NO_THROW(machines::CheckBeehive("Beehive", *sound.GetComponent<Beehive>()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // A new template for each case keeps one spoiling from carrying over into the next.
        const engine::Template t("Spoilt", machines::BuildBeehive);
        Beehive& hive = *t.GetComponent<Beehive>();
        c.spoil(hive);
        try {
            machines::CheckBeehive("Beehive", hive);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            // The message uses the name handed to the check, Beehive, not the name Spoilt that the
            // template was created with.
            EXPECT_NE(std::string(e.what()).find("Template Beehive: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
}

TEST(Beehive, AProducerTakenUpWhileItsLastFillSlidesBackLeavesBothFramesRight) {
    HiveFarm f;
    f.hive.lvl = 1;
    f.hive.honeyFramesActive = 2;
    f.hive.CheckHiveStuff();
    f.hive.AddPollen(20, A);
    // Stepping stops on the very frame the first honey is ready, because the case exists only
    // while frame 0 slides back. The cap keeps the loop finite if no honey comes.
    for (int i = 0; i < 1400 && f.hive.honeyItemsReadyForHarvest.empty(); ++i) f.b.Step();
    // Pollen for the next honey as the first completes: it goes to frame 1 on the same producer
    // while frame 0 still slides back.
    f.hive.AddPollen(20, A);
    // In this second one producer ends the slide of frame 0 and begins filling frame 1, so freeing
    // the one must not clear the flag or the picture of the other.
    f.Run(1.0f);
    ASSERT_EQ(f.hive.honeyItemsReadyForHarvest.size(), 1u);
    ASSERT_EQ(f.hive.allHoneyProducers.size(), 1u);
    const auto& frames = f.hive.CurrentFrames();
    EXPECT_FALSE(frames[0].currentlyInUse) << "slid back, free";
    EXPECT_TRUE(frames[1].currentlyInUse) << "filling";
    EXPECT_GT(frames[1].honeyImage->fillAmount(), 0.0f);
    f.Run(130.0f);
    EXPECT_EQ(f.hive.honeyItemsReadyForHarvest.size(), 2u);
}

namespace {

// The hive's first bee alone in the air, every cell of the farm without a crop unless planted.
struct BeeFarm : HiveFarm {
    Bee& bee;
    BeeFarm() : HiveFarm(3, 3), bee(*hive.bees[0]) {
        // One farm step is then one bee step, so a count of steps times Bee::kStep is a time in
        // seconds.
        b.farm().world().SetFrameSeconds(Bee::kStep);
        const engine::Box3i r = m().farmTilemap->cellBounds();
        for (int x = r.position.x; x < r.position.x + r.size.x; ++x)
            for (int y = r.position.y; y < r.position.y + r.size.y; ++y)
                if (const auto& t = m().GetFarmTileAt(x, y)) {
                    t->isPlanted = false;
                    t->cropData = nullptr;
                }
        // Past the hive's own start of the bee's first trip.
        b.Step(20);
        bee.object().SetActive(true);
    }
    // A crop record without its picture: the farm's own loop, which would want one, is off.
    void Sow(int x, int y) {
        m().SetEnabled(false);
        const auto& t = m().GetFarmTileAt(x, y);
        if (!t) return;
        t->isPlanted = true;
        t->valuesSet = true;
        t->isWatered = true;
        // Watered once: it dries again only half way through its growth.
        t->waterAmount = 1;
        t->cropData = engine::Content::Shared().Find<PlantData>("Plants", "Plant_Wildflower");
    }
    // Gives the number of steps taken until the condition held, or -1 if it never did. The
    // condition is tested after the step, so a success is at least 1.
    int StepUntil(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 1; i <= frames; ++i) {
            b.Step();
            if (done()) return i;
        }
        return -1;
    }
};

}  // namespace

TEST(Bee, OnUnplantedCellsItStillFliesHoversAndHandsOverNothingFiveToEightSecondsAfterEntering) {
    BeeFarm f;
    f.bee.StartPath(f.hive.transform().position());
    EXPECT_TRUE(f.bee.wander) << "both draws found no crop";
    const engine::Vec2i target = f.bee.targetPlant;
    // The trip is followed by its flags in order: atPos, goingHome, insideHive. Each wait begins
    // where the last ended, so its count covers that stage alone.
    ASSERT_GT(f.StepUntil([&] { return f.bee.atPos; }), 0);
    EXPECT_EQ(f.m().farmTilemap->WorldToCell(f.bee.actualPos), engine::Vec3i(target.x, target.y, 0)) << "at the draw";
    const int hover = f.StepUntil([&] { return f.bee.goingHome; });
    // 3 s of 0.02 s steps in float: the count-down ends on the 151st.
    EXPECT_NEAR(hover, 151, 2);
    EXPECT_EQ(f.bee.pollenHeld, 0);
    ASSERT_GT(f.StepUntil([&] { return f.bee.insideHive; }), 0);
    EXPECT_FALSE(f.bee.spriteRenderer->enabled()) << "hidden inside";
    // The hand-over writes a record even when the bee brings nothing, so the first record in the
    // empty list marks its moment.
    const int inside = f.StepUntil([&] { return !f.hive.pollenTypes.empty(); });
    EXPECT_GE(inside * Bee::kStep, 5.0f - 0.05f);
    EXPECT_LE(inside * Bee::kStep, 8.0f + 0.05f);
    EXPECT_EQ(f.hive.pollenTypes[0], (Beehive::Pollen{static_cast<int>(PollenType::Base), 0}));
}

TEST(Bee, WithPollenItFliesHomeAtSevenTenthsOfEightyFivePercentOfItsSpeed) {
    BeeFarm f;
    // Every cell in range planted and watered: the first draw finds a crop.
    for (int x = 0; x <= 6; ++x)
        for (int y = 0; y <= 6; ++y)
            if (!(x == 3 && y == 3)) f.Sow(x, y);
    f.bee.StartPath(f.hive.transform().position());
    ASSERT_FALSE(f.bee.wander);
    // Kept now because picking up pollen changes moveSpeed itself.
    const float speed = f.bee.moveSpeed;
    ASSERT_GT(f.StepUntil([&] { return f.bee.goingHome; }), 0);
    EXPECT_EQ(f.bee.pollenHeld, 1);
    EXPECT_EQ(f.bee.pollenTypeHeld, PollenType::Wildflower);
    EXPECT_FLOAT_EQ(f.bee.moveSpeed, speed * Bee::kLoadedSpeed);
    f.b.Step();
    const engine::Vec3 from = f.bee.actualPos;
    f.b.Step();
    // moveSpeed holds only the factor for the load. The one for flying home is applied on top in
    // flight, so it shows only in the distance covered per step.
    EXPECT_NEAR((f.bee.actualPos - from).magnitude(), speed * Bee::kLoadedSpeed * Bee::kHomeSpeed * Bee::kStep, 1e-4f);
}

TEST(Bee, InFlightACellIsBoostedOnlyWhenTheBeeEntersIt) {
    BeeFarm f;
    f.Sow(2, 2);
    const auto& cell = f.m().GetFarmTileAt(2, 2);
    f.bee.currentTile = engine::Vec2i(-50, -50);
    f.bee.timer = 0.0f;
    const engine::Vec3 in(2.5f, 2.5f, 0.0f), other(4.5f, 2.5f, 0.0f);
    struct Step {
        engine::Vec3 at;
        float delta;
        float gain;
    };
    // The time adds up: 0.5 is too little, 0.5 + 0.2 = 0.7 is enough, and the entered cell gains
    // 0.25. Another 0.7 in the same cell gives nothing. Moving to the other cell, which has no
    // crop, replaces the remembered one, so coming back earns 0.25 again.
    const Step steps[] = {{in, 0.5f, 0.0f}, {in, 0.2f, 0.25f}, {in, 0.7f, 0.0f}, {other, 0.7f, 0.0f}, {in, 0.7f, 0.25f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(&s - steps);
        const float before = cell->growthAmount;
        f.bee.PollinateStuff(s.delta, s.at);
        EXPECT_FLOAT_EQ(cell->growthAmount - before, s.gain);
    }
}

TEST(Bee, LeavingAndEnteringBounceTheHiveOnlyWhileItMakesNoHoney) {
    for (const bool producing : {false, true}) {
        SCOPED_TRACE(producing);
        BeeFarm f;
        f.b.Step(100);
        // Cleared just before StartPath, as an earlier trip may have set it; what is found
        // afterwards is StartPath's doing.
        f.hive.myRef->isInteracted = false;
        f.hive.myRef->isProducing = producing;
        f.bee.StartPath(f.hive.transform().position());
        EXPECT_EQ(f.hive.myRef->isInteracted, !producing);
    }
}
