// Area planting and harvest marking: what a confirmed rectangle schedules for the stack and the
// gold, the seeds' delays, seeds promised to an earlier rectangle, the pop-up's cost line and
// place, the outline, the harvest marks and taking placed seeds back, the mode switch and the
// buy-seeds check box.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/PlantDataHolder.h"
#include "game/interface/AreaPlantRefHolder.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "tests/game/farm/AreaFarm.h"

namespace {

using engine::InputScript;
using engine::Vec2;
using engine::Vec2i;
using engine::Vec3;
using engine::Vec3i;

// The cells of x0..x1, y0..y1 column by column, the first n of them.
std::vector<Vec2i> FirstCells(int x0, int y0, int x1, int y1, int n) {
    std::vector<Vec2i> out;
    // x runs on the outside and y on the inside, the order in which planting hands out seeds, so a
    // partial result can be compared cell by cell. With n = 5 over x 2..4, y 2..5 it gives (2,2)
    // to (2,5), then (3,2). An n of 0 gives an empty list, and an n beyond the rectangle gives the
    // whole of it.
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (static_cast<int>(out.size()) < n) out.emplace_back(x, y);
    return out;
}

// Cells held for a seed that is scheduled but not yet made, in the same column order as
// FirstCells. CellsWithPlants looks at objectRef instead, so the two together tell a promise from
// a seed that stands there. The cell is dereferenced without a check, so the rectangle must lie
// inside the grid.
std::vector<Vec2i> OccupiedCells(AreaFarm& a, int x0, int y0, int x1, int y1) {
    std::vector<Vec2i> out;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (a.Cell(x, y)->isOccupied) out.emplace_back(x, y);
    return out;
}

// A 3 x 4 rectangle of soil: the field's x 2..4, y 2..4 and a tilled row above it.
void SoilRectangle(AreaFarm& a) {
    // The field's soil ends at y 4, so the three cells of row 5 have to be tilled before the
    // rectangle offers 3 x 4 = 12 places.
    for (int x = 2; x <= 4; ++x) a.Till(x, 5);
    a.Rectangle(2, 2, 4, 5);
}

const std::string& CostLine(AreaFarm& a) { return a.m().ap_PopupRef->cost->text(); }

}  // namespace

// Twelve cells are on offer in each case, so the stack and the gold decide how many are filled.
// The checks come in two rounds: right after confirming, when cells and seeds are only reserved,
// and after the delays have run out, when the seeds exist and the reservations must be gone.
TEST(AreaPlanting, AConfirmedRectangleSchedulesWhatTheStackAndTheGoldPayForColumnByColumn) {
    struct Case {
        const char* what;
        int stack;
        int gold;
        bool buy;
        int scheduled;
        int goldAfter;
        std::string refusal;
    };
    // A wheat seed costs 1 gold here. Five in the stack leave 12 - 5 = 7 to buy, so 100 gold
    // becomes 93. With 3 gold the count stops at 5 + 3 = 8, and the purchase goes through even
    // though a refusal is shown as well.
    const Case cases[] = {
        {"five seeds, buying off: five and stop", 5, 100, false, 5, 100, ""},
        {"buying on with gold enough: seven bought", 5, 100, true, 12, 93, ""},
        {"gold for three: three bought, then out of money", 5, 3, true, 8, 0, "error.outofmoney"},
        {"an empty stack and gold below a seed's cost", 0, 0, true, 0, 0, "error.nomoney"},
    };
    for (const Case& c : cases) {
        AreaFarm a(c.gold);
        SoilRectangle(a);
        const auto stack = a.HoldSeeds("wheat_seed", c.stack);
        // Set by hand because the confirmation is called directly: no pop-up is shown here that
        // could turn buying on.
        a.m().ap_buySeeds = c.buy;
        a.m().AP_ConfirmPlant();

        // A scheduled seed holds its cell at once; bought seeds join the stack before they go.
        const std::vector<Vec2i> expected = FirstCells(2, 2, 4, 5, c.scheduled);
        EXPECT_EQ(OccupiedCells(a, 2, 2, 4, 5), expected) << c.what;
        // Confirming takes nothing out of the stack yet, it only adds what was bought. With buying
        // on, 5 seeds grow to max(5, 12) = 12; with buying off they stay at max(5, 5) = 5.
        EXPECT_EQ(stack->amountInStack, std::max(c.stack, c.scheduled)) << c.what;
        // The seeds spoken for are counted apart from the stack, so that a later rectangle can't
        // promise them a second time.
        EXPECT_EQ(a.m().plantToPlant_CurrentInUseAmount, c.scheduled) << c.what;
        EXPECT_EQ(a.m().GoldCurrency(), c.goldAfter) << c.what;
        EXPECT_EQ(a.MessageKey(), c.refusal) << c.what;
        EXPECT_FALSE(a.m().ap_waitingForConfirm) << c.what;

        // Twelve seeds need about 1.8 s: ten steps of 0.15 s and two slightly shorter ones. Three
        // seconds leave room for the last of them.
        a.RunFor(3.0f);
        EXPECT_EQ(a.CellsWithPlants(2, 2, 4, 5), expected) << c.what << ": a seed on each scheduled cell";
        // The hold on a cell is released once its seed is made; from then on objectRef is what
        // marks the cell as taken.
        EXPECT_EQ(OccupiedCells(a, 2, 2, 4, 5), std::vector<Vec2i>{}) << c.what;
        // Bought seeds are used up along with the others, so the difference is cut off at zero: 5
        // - 12 counts as 0, not -7.
        EXPECT_EQ(stack->amountInStack, std::max(0, c.stack - c.scheduled)) << c.what;
        EXPECT_EQ(a.m().plantToPlant_CurrentInUseAmount, 0) << c.what;
    }
}

TEST(AreaPlanting, SeedDelaysShortenFromTheEleventhSeedToAFloorFromTheNinetieth) {
    // Between the tenth and the ninetieth seed the step falls by 0.001375 s a seed. Seed 50 gets
    // 0.15 - 40 x 0.001375 = 0.095, and seed 90 gets 0.15 - 80 x 0.001375 = 0.04, where it stays.
    // The pairs sit on both sides of each bend to catch a shift by one.
    const std::pair<int, float> steps[] = {{1, 0.15f}, {10, 0.15f}, {11, 0.148625f}, {50, 0.095f},
                                           {89, 0.041375f}, {90, 0.04f}, {91, 0.04f}, {400, 0.04f}};
    for (const auto& [n, step] : steps) EXPECT_FLOAT_EQ(Manager::AreaSeedDelayStep(n), step) << "seed " << n;

    // The delays add up: the first seed comes after 0.15 s, the second 0.15 s later.
    AreaFarm a;
    a.HoldSeeds("wheat_seed", 2);
    a.Rectangle(2, 2, 2, 3);
    a.m().AP_ConfirmPlant();
    // Frames last 1/60 s, so 8 of them make 0.133 s, just short of the first seed. Two more make
    // 0.167 s, and nine after that 0.317 s, past the second seed at 0.30 s. The counts keep clear
    // of frames 9 and 18, which fall on the due times and would hang on rounding.
    a.Step(8);
    EXPECT_EQ(a.CellsWithPlants(2, 2, 2, 3), std::vector<Vec2i>{});
    a.Step(2);
    EXPECT_EQ(a.CellsWithPlants(2, 2, 2, 3), (std::vector<Vec2i>{{2, 2}}));
    a.Step(9);
    EXPECT_EQ(a.CellsWithPlants(2, 2, 2, 3), (std::vector<Vec2i>{{2, 2}, {2, 3}}));
}

TEST(AreaPlanting, SeedsPromisedToAnEarlierRectangleAreInUseAndTheirCellsAreNotFree) {
    AreaFarm a(100);
    const auto stack = a.HoldSeeds("wheat_seed", 5);
    // Three cells for five seeds, which leaves two seeds unpromised.
    a.Rectangle(2, 2, 2, 4);
    a.m().AP_ConfirmPlant();
    EXPECT_EQ(a.m().plantToPlant_CurrentInUseAmount, 3);
    EXPECT_EQ(a.m().AP_CheckForEmpty(), 0) << "cells under a pending seed";

    // Confirmed before the first rectangle's seeds are made: two seeds are left for it.
    a.Rectangle(3, 2, 5, 4);
    // No frame has run since the first confirmation, so the stack still reads 5 and only the
    // in-use count of 3 shows that 5 - 3 = 2 are left. Without subtracting it, this rectangle of
    // nine cells would promise five more seeds than exist. The two go to the head of the first
    // column, (3,2) and (3,3).
    a.m().AP_ConfirmPlant();
    EXPECT_EQ(OccupiedCells(a, 2, 2, 5, 4), (std::vector<Vec2i>{{2, 2}, {2, 3}, {2, 4}, {3, 2}, {3, 3}}));
    EXPECT_EQ(a.m().plantToPlant_CurrentInUseAmount, 5);
    // Even five steps of 0.15 s in a row take only 0.75 s, so both rectangles are finished well
    // within this time.
    a.RunFor(2.0f);
    EXPECT_EQ(a.CellsWithPlants(2, 2, 5, 4).size(), 5u);
    EXPECT_EQ(stack->amountInStack, 0);
    EXPECT_EQ(a.m().plantToPlant_CurrentInUseAmount, 0);
}

// The line prices the seeds that the stack lacks for the free cells. It has one form on the frame
// the pop-up opens and another from the next frame on, differing in where the colour tags close,
// so both are compared as exact strings.
TEST(AreaPlanting, TheCostLineOffersTheMissingSeedsInTheOpeningFormThenTheSteadyOne) {
    struct Case {
        const char* what;
        int cost;
        int stack;
        int gold;
        std::string opening;
        std::string steady;
    };
    // The rectangle has 12 free cells, so a stack of 5 lacks 7, and at 3 gold each that is 21.
    // With 15 gold only 5 can be paid for: the full price is struck out and 15 follows. The number
    // in brackets is the price of one seed. A price of 0 must still give a cost line, not the
    // message about missing money.
    const Case cases[] = {
        {"30 gold pays for the 7 missing", 3, 5, 30, "Cost: <color=green>21</color>(3)<sprite=0>",
         "Cost: <color=green>21(3)</color><sprite=0>"},
        {"15 gold pays for 5 of them", 3, 5, 15, "Cost: <color=red><s>21</s></color> <color=green>15</color>(3)<sprite=0>",
         "Cost: <color=red><s>21</s></color> 15(3)<sprite=0>"},
        {"the stack covers the area", 3, 12, 0, "Extra Seeds Not Needed", "Extra Seeds Not Needed"},
        {"gold below one seed", 3, 5, 2, "Not Enough Money To Buy Seeds", "Not Enough Money To Buy Seeds"},
        {"free seeds", 0, 5, 0, "Cost: <color=green>0</color>(0)<sprite=0>", "Cost: <color=green>0(0)</color><sprite=0>"},
    };
    for (const Case& c : cases) {
        AreaFarm a(c.gold);
        SoilRectangle(a);
        // A copy, so that changing the cost leaves the shared wheat seed as it was for the other
        // cases and tests. The stack in hand points at this local item.
        Item seed = *BuildingFarm::ItemOf("wheat_seed");
        seed.cost = c.cost;
        a.HoldSeeds(&seed, c.stack);
        a.m().areaPlant = true;
        a.m().ap_buySeeds = true;
        // Marks buying as already chosen. The pop-up then leaves the choice alone, and switching
        // it off further down stays in force.
        a.m().ap_buySeedsAltered = true;
        a.m().ap_waitingForConfirm = true;
        // The first frame opens the pop-up and writes the opening form. The steady form needs a
        // second frame, so the text has to be read between the two steps.
        a.Step();
        ASSERT_TRUE(a.m().ap_confirmationPopup->activeSelf()) << c.what;
        EXPECT_TRUE(a.m().ap_PopupRef->cost->object().activeSelf()) << c.what;
        EXPECT_EQ(CostLine(a), c.opening) << c.what;
        a.Step();
        EXPECT_EQ(CostLine(a), c.steady) << c.what;
        // Without buying there is no cost line.
        a.m().ap_buySeeds = false;
        a.Step();
        EXPECT_FALSE(a.m().ap_PopupRef->cost->object().activeSelf()) << c.what;
    }
}

TEST(AreaPlanting, ThePopupNamesTheSeedAndHangsBelowARectangleHighOnTheFarmAboveOtherwise) {
    struct Case {
        int y0;
        bool below;
    };
    // Two rectangles one row apart, on either side of the switch: their centres lie at y = 11 and
    // y = 10.
    for (const Case c : {Case{10, true}, Case{9, false}}) {
        AreaFarm a;
        // These rows are grass, so both cells are tilled before the rectangle can offer any place
        // for a seed.
        for (int y = c.y0; y <= c.y0 + 1; ++y) a.Till(2, y);
        a.HoldSeeds("wheat_seed", 5);
        a.m().areaPlant = true;
        a.Rectangle(2, c.y0, 2, c.y0 + 1);
        a.m().ap_waitingForConfirm = true;
        a.Step();
        engine::SceneObject& popup = *a.m().ap_confirmationPopup;
        ASSERT_TRUE(popup.activeSelf());
        EXPECT_EQ(a.m().ap_PopupRef->title->text(), "Plant <color=yellow>Wheat Seed</color>");
        // The first pop-up turns buying on.
        EXPECT_TRUE(a.m().ap_buySeeds && a.m().ap_buySeedsAltered);
        // Cells reach one unit beyond their index. Column 2 spans x 2 to 3, with its middle at
        // 2.5, and rows 10 and 11 span y 10 to 12, with their middle at 11.
        const Vec3 centre(2.5f, c.y0 + 1.0f, 0.0f);
        EXPECT_EQ(popup.transform().position(), centre);
        auto& rect = static_cast<engine::RectTransform&>(popup.transform());
        // A pivot outside 0..1 puts the whole panel to one side of the centre. At 1.25 the panel's
        // top edge is a quarter of its height below the point, and at -0.25 its bottom edge is the
        // same distance above it.
        EXPECT_FLOAT_EQ(rect.pivot().y, c.below ? 1.25f : -0.25f);
        engine::RectTransform& pointer = *a.m().ap_pointer;
        // The pointer sits on the edge facing the rectangle: the top edge when the panel hangs
        // below, the bottom edge otherwise. Its offset and its vertical scale change sign
        // together, so that it sticks out of the panel and points at the area either way.
        EXPECT_EQ(pointer.anchorMin(), Vec2(0.5f, c.below ? 1.0f : 0.0f));
        EXPECT_EQ(pointer.anchoredPosition(), Vec2(0.0f, c.below ? 16.54f : -16.54f));
        EXPECT_FLOAT_EQ(pointer.localScale().y, c.below ? 1.0f : -1.0f);
        EXPECT_EQ(a.m().ap_shadowPointer->object().activeSelf(), !c.below);
    }
}

TEST(AreaPlanting, TheOutlineStandsATenthOutsideTheCellsShowsLateOnceAndIsRedForMarking) {
    AreaFarm a;
    a.HoldSeeds("wheat_seed", 1);
    engine::LineRenderer& line = *a.m().ap_markedArea;
    // The corners are given from the upper right to the lower left, as a drag in that direction
    // leaves them, so the outline has to sort them. Cells x 2..4, y 2..3 cover 2 to 5 and 2 to 4,
    // and a margin of 0.1 gives 1.9 to 5.1 and 1.9 to 4.1.
    a.Rectangle(4, 3, 2, 2);
    a.m().ap_startedDrag = true;
    a.m().AP_SetMarkedArea();
    // A drag can ask for the outline again before it is visible. The second call must not schedule
    // a second turn-on, which the check after the line is switched off below would reveal.
    a.m().AP_SetMarkedArea();
    const std::vector<Vec3> corners{{1.9f, 1.9f, 0}, {1.9f, 4.1f, 0}, {5.1f, 4.1f, 0}, {5.1f, 1.9f, 0}};
    ASSERT_EQ(line.positionCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(line.GetPosition(i).x, corners[i].x, 1e-5f) << i;
        EXPECT_NEAR(line.GetPosition(i).y, corners[i].y, 1e-5f) << i;
    }
    EXPECT_EQ(line.startColor(), engine::Color::white());
    EXPECT_FALSE(a.m().ap_markForHarvest);
    EXPECT_FALSE(line.enabled()) << "not at its old place for a moment";
    EXPECT_TRUE(a.m().lateMarkCall);
    a.Step(2);
    EXPECT_TRUE(line.enabled());
    EXPECT_FALSE(a.m().lateMarkCall);
    // Scheduled once: nothing pending turns it on again.
    line.SetEnabled(false);
    a.Step(3);
    EXPECT_FALSE(line.enabled());
    EXPECT_FALSE(a.m().IsInvoking("AP_MarkedAreaEnableLate"));

    // The secondary button makes it a marking rectangle, in red.
    InputScript::PressMouse(1);
    // Moves only the input on, so that the press is seen by the direct call below without a whole
    // farm frame handling it first.
    engine::Input::NewFrame();
    a.m().AP_SetMarkedArea();
    EXPECT_EQ(line.startColor(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(line.endColor(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(a.m().ap_markForHarvest);
    InputScript::ReleaseMouse(1);
    a.Step(3);

    // Without a seed in hand there is nothing to outline.
    a.m().plantToPlant.reset();
    a.m().AP_SetMarkedArea();
    EXPECT_TRUE(a.m().ap_exitedArea);

    // The drawer's outline waits on a flag of its own: the area outline still shows late after it.
    a.HoldSeeds("wheat_seed", 1);
    a.m().ap_startedDrag = true;
    line.SetEnabled(false);
    a.m().subAreaDragMarkingRenderer->SetEnabled(false);
    // Leaves the drawer's delayed turn-on pending while the area outline asks for its own. If both
    // used one flag, the area outline would take its call as already scheduled and the line would
    // stay off.
    a.m().MarkDraggedArea();
    EXPECT_TRUE(a.m().subDragLateMarkCall);
    EXPECT_FALSE(a.m().lateMarkCall);
    a.m().AP_SetMarkedArea();
    a.Step(2);
    EXPECT_TRUE(line.enabled());
    EXPECT_FALSE(a.m().subDragLateMarkCall);
}

// Marking flips each crop in the rectangle instead of setting it, so two passes cancel out. The
// marks on screen are refreshed separately, on the next frame, which is why cell flags and mark
// objects are checked at different moments.
TEST(AreaPlanting, MarkingTwiceRestoresEveryMarkAndTheMarksFloatOverTheMarkedCrops) {
    AreaFarm a;
    // Twelve ripe crops, of which the rectangle covers nine. Column 5 stays outside, and the scan
    // below includes it so that a mark spilling over would be noticed.
    for (int x = 2; x <= 5; ++x)
        for (int y = 2; y <= 4; ++y) a.GrowRipeWheat(x, y);
    // One crop starts out marked, so the first pass has to clear it while marking the other eight.
    a.Cell(3, 3)->isMarkedForHarvest = true;
    a.Rectangle(2, 2, 4, 4);
    const auto marks = [&] {
        std::vector<Vec2i> out;
        for (int x = 2; x <= 5; ++x)
            for (int y = 2; y <= 4; ++y)
                if (a.Cell(x, y)->isMarkedForHarvest) out.emplace_back(x, y);
        return out;
    };
    a.m().AP_MarkPlantsForHarvest();
    std::vector<Vec2i> flipped = FirstCells(2, 2, 4, 4, 9);
    flipped.erase(std::find(flipped.begin(), flipped.end(), Vec2i(3, 3)));
    EXPECT_EQ(marks(), flipped);
    // Asks for the refresh of the mark objects; the next frame carries it out and clears the flag.
    EXPECT_TRUE(a.m().ap_wasMarked);

    a.Step();
    EXPECT_FALSE(a.m().ap_wasMarked);
    for (int x = 2; x <= 5; ++x) {
        for (int y = 2; y <= 4; ++y) {
            const Manager::FarmTileData& cell = *a.Cell(x, y);
            const engine::SceneObject* mark = cell.HarvestMark.Get();
            if (!cell.isMarkedForHarvest) {
                EXPECT_TRUE(!mark || !mark->activeSelf()) << x << "," << y;
                continue;
            }
            ASSERT_NE(mark, nullptr) << x << "," << y;
            EXPECT_TRUE(mark->activeSelf());
            EXPECT_EQ(mark->transform().parent(), &cell.objectRef->transform()) << "a child of the crop";
            EXPECT_NEAR(mark->transform().position().x, x + 0.5f, 1e-5f);
            // The crop stands at the cell's centre, y + 0.5, and its mark floats 0.3 above it.
            EXPECT_NEAR(mark->transform().position().y, y + 0.8f, 1e-5f);
        }
    }
    // Kept to show that a mark is hidden and reused. A new object for each marking would fail the
    // comparison after the third pass.
    const engine::SceneObject* firstMark = a.Cell(2, 2)->HarvestMark.Get();

    a.m().AP_MarkPlantsForHarvest();
    EXPECT_EQ(marks(), (std::vector<Vec2i>{{3, 3}}));
    a.Step();
    EXPECT_FALSE(firstMark->activeSelf()) << "an unmarked crop's mark hides";
    a.m().AP_MarkPlantsForHarvest();
    a.Step();
    EXPECT_EQ(a.Cell(2, 2)->HarvestMark.Get(), firstMark) << "and shows again";
    EXPECT_TRUE(firstMark->activeSelf());
}

TEST(AreaPlanting, AFailedMarkRefreshIsTriedAgainNextFrame) {
    AreaFarm a;
    a.GrowRipeWheat(2, 2);
    a.Cell(2, 2)->isMarkedForHarvest = true;
    const engine::Template good = a.m().harvestMarkerTemplate;
    // The template throws while the mark is being built, so the refresh breaks off halfway. The
    // frame has to catch this, log it and go on.
    a.m().harvestMarkerTemplate = engine::Template("Broken", [](engine::SceneObject&) { throw std::runtime_error("no mark"); });
    a.m().ap_wasMarked = true;
    engine::LogCapture log;
    a.Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnFrame().show marks on plants; : Error, no mark"));
    // The flag is cleared only after a refresh that went through. Clearing it beforehand would
    // leave this crop marked with nothing to show it.
    EXPECT_TRUE(a.m().ap_wasMarked);
    a.m().harvestMarkerTemplate = good;
    a.Step();
    EXPECT_FALSE(a.m().ap_wasMarked);
    EXPECT_NE(a.Cell(2, 2)->HarvestMark.Get(), nullptr);

    // With no plants at all the flag simply clears.
    a.m().allPlants.clear();
    a.m().ap_wasMarked = true;
    a.Step();
    EXPECT_FALSE(a.m().ap_wasMarked);
}

TEST(AreaPlanting, APlacedSeedIsTakenBackAsItsSeedItemAndItsCellIsFreed) {
    struct Case {
        const char* what;
        PollenType pollen;
        bool hasItem;
        std::string itemBack;  // empty: none
        const char* mainDrop = nullptr;  // the crop's own when none
    };
    // The first wildflower has its main drop replaced by oats_seed, which is a seed and comes back
    // itself. The second keeps wheat's own main drop, a product, so the second drop is given. The
    // last case has its second drop removed and nothing to fall back on.
    const Case cases[] = {
        {"a wildflower whose main drop is a seed gives it", PollenType::Wildflower, true, "oats_seed", "oats_seed"},
        {"a wildflower whose main drop is a product gives its seed", PollenType::Wildflower, true, "wheat_seed"},
        {"any other crop its second drop", PollenType::Base, true, "wheat_seed"},
        {"without that item the seed stays and it is logged", PollenType::Base, false, ""},
    };
    for (const Case& c : cases) {
        AreaFarm a;
        // A copy, so that the changed drops and pollen type don't reach the shared plant data or
        // the next case.
        PlantData plant = AreaFarm::PlantNamed("Plant_Wheat");
        plant.pollenType = c.pollen;
        if (c.mainDrop) plant.output_Main = engine::ContentRef<Item>::To(BuildingFarm::ItemOf(c.mainDrop));
        if (!c.hasItem) plant.output_Secondary = {};
        const auto cell = a.Cell(3, 3);
        // Unlike GrowRipeWheat, this doesn't go on to PlantSeed: the seed lies on the cell but
        // isn't planted yet. That is what makes the marking pass take it back instead of flagging
        // it for harvest.
        a.m().CreateSeedObject(cell, &plant, Vec3(3.5f, 3.5f, 0.0f), true, AreaFarm::kDt, false, nullptr);
        cell->currentlyTargeted = true;
        engine::SceneObject* seed = &cell->objectRef->object();
        // Used after the seed is gone, but only as an address to look for in the plant list; it
        // must not be dereferenced there.
        const PlantDataHolder* holder = seed->GetComponent<PlantDataHolder>();
        const std::size_t plants = a.m().allPlants.size();
        engine::LogCapture log;
        a.Rectangle(3, 3, 3, 3);
        a.m().AP_MarkPlantsForHarvest();
        a.Step();
        if (c.itemBack.empty()) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Missing Seed Object for Plant: Plant_Wheat")) << c.what;
            // With no item to give back, removing the seed would lose it for the player, so the
            // cell has to stay as it was.
            EXPECT_NE(cell->objectRef, nullptr) << c.what;
            continue;
        }
        const auto stack = a.m().FindStack(BuildingFarm::ItemOf(c.itemBack));
        ASSERT_NE(stack, nullptr) << c.what;
        EXPECT_EQ(stack->amountInStack, 1) << c.what;
        EXPECT_EQ(cell->objectRef, nullptr) << c.what << ": the seed object is gone";
        EXPECT_EQ(cell->objectTrans, nullptr) << c.what;
        EXPECT_EQ(cell->cropData, nullptr) << c.what;
        EXPECT_EQ(cell->regrowthsLeft, 0) << c.what;
        EXPECT_FALSE(cell->currentlyTargeted) << c.what << ": a worker on its way finds the cell free";
        EXPECT_FALSE(cell->isMarkedForHarvest) << c.what;
        // The plants, their transforms and their positions are kept in three lists, which have to
        // shrink together or their entries would no longer match.
        EXPECT_EQ(a.m().allPlants.size(), plants - 1) << c.what;
        EXPECT_EQ(a.m().tran_allPlants.size(), plants - 1) << c.what;
        EXPECT_EQ(a.m().pos_allPlants.size(), plants - 1) << c.what;
        EXPECT_TRUE(std::none_of(a.m().allPlants.begin(), a.m().allPlants.end(),
                                 [&](const auto& r) { return r.Get() == holder; }))
            << c.what;
        EXPECT_TRUE(a.m().IsPlantable(cell.get())) << c.what;
    }
}

TEST(AreaPlanting, SwitchingAreaPlantingOffDeniesWhatWaitsAndEndsAPrimaryDragButNotASecondaryOne) {
    AreaFarm a;
    a.EnableSound();
    a.HoldSeeds("wheat_seed", 3);
    a.m().areaPlant = true;
    a.Rectangle(2, 2, 3, 3);
    a.m().ap_waitingForConfirm = true;
    // The button flips the mode, so with area planting on this call turns it off. The waiting
    // rectangle is denied on the way, which is what makes the one sound.
    a.m().AreaPlantButton_Internal();
    EXPECT_FALSE(a.m().areaPlant);
    EXPECT_FALSE(a.m().ap_waitingForConfirm);
    EXPECT_EQ(a.SoundedCount("toy_bwompSounds"), 1);
    EXPECT_EQ(a.m().ap_areaPlantIcon->sprite(), a.m().ap_ButtonSprites[0]);
    EXPECT_EQ(a.m().ap_areaPlantButton->object().GetComponent<Translator>()->storeBaseKey, "ui.seedplacemode.individual");

    a.m().AreaPlantButton_Internal();
    EXPECT_TRUE(a.m().areaPlant);
    EXPECT_EQ(a.m().ap_areaPlantIcon->sprite(), a.m().ap_ButtonSprites[1]);
    EXPECT_EQ(a.m().ap_areaPlantButton->object().GetComponent<Translator>()->storeBaseKey, "ui.seedplacemode.area");

    // A running primary drag ends with the mode; nothing waits under its outline.
    a.m().StartAreaDrag(Vec3i(2, 2, 0), false);
    a.m().AreaPlantButton_Internal();
    EXPECT_FALSE(a.m().ap_startedDrag || a.m().ap_waitingForConfirm);
    // A secondary drag goes on to its release.
    a.m().AreaPlantButton_Internal();
    a.m().StartAreaDrag(Vec3i(2, 2, 0), true);
    a.m().AreaPlantButton_Internal();
    EXPECT_TRUE(a.m().ap_startedDrag);
}

TEST(AreaPlanting, TheModeButtonShowsItsHoverTextAtTheButtonAndTheCheckBoxFollowsBuying) {
    AreaFarm a;
    a.Step(5);  // the language is applied
    engine::Button& button = *a.m().ap_areaPlantButton;
    // Goes through the button's own click event, so the test also covers that the button is wired
    // to the mode switch.
    button.onClick.Invoke();
    EXPECT_TRUE(a.m().areaPlant);
    EXPECT_EQ(a.m().ap_butHover->hoverText, "(P) Area planting");
    EXPECT_EQ(a.m().dp_currentDescription, "(P) Area planting");
    EXPECT_TRUE(a.m().dp_descriptionPopupActive);
    EXPECT_FALSE(a.m().dp_set);
    EXPECT_EQ(a.m().dp_InWorldPos, button.transform().position());

    engine::Image& box = *a.m().ap_PopupRef->purchaseSeedsButtonSprite;
    engine::LogCapture log;
    a.m().AP_SetSeeds();
    EXPECT_TRUE(a.m().ap_buySeeds && a.m().ap_buySeedsAltered);
    EXPECT_EQ(box.sprite(), a.m().focusButtonCheckBoxes[1]);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Purchase Seed Display Active"));
    a.m().AP_SetSeeds();
    EXPECT_FALSE(a.m().ap_buySeeds);
    // Switching buying off leaves this set: it records that a choice was made, so that a later
    // pop-up doesn't turn buying on again by itself.
    EXPECT_TRUE(a.m().ap_buySeedsAltered);
    EXPECT_EQ(box.sprite(), a.m().focusButtonCheckBoxes[0]);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Purchase Seed Display In-Active"));
}
