// The game's own pointer on the tiny farm: its look from the game's modes, the tool looks'
// animation, the shrink on a press and the regrowth after a release, the crop name keys, and the
// hover panel: its lines, side, price colour, refresh and the scene's canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/FarmTileData.h"
#include "game/interface/CursorHandler.h"
#include "game/interface/LanguageHandler.h"
#include "game/interface/Translator.h"
#include "game/shared/PlantData.h"
#include "engine/content/Content.h"
#include "game/production/TreeTapController.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "engine/text/RichText.h"
#include "engine/ui/RectTransform.h"
#include "game/scene/FarmScene.h"
#include "tests/game/TinyFarm.h"

namespace {

// A tomato of 100 s planted on a cell: the crop most of the panel's cases tell.
PlantData Tomato() {
    PlantData tomato;
    tomato.name = "Seed_Tomato";
    tomato.growthTimeInSeconds = 100.0f;
    return tomato;
}

// The tile keeps the crop's address, so the PlantData passed in must stay alive as long as the
// tile is used. The tests hold it in a local of their own; a temporary would leave the pointer
// dangling.
std::shared_ptr<Manager::FarmTileData> PlantedTile(const PlantData& crop) {
    auto tile = std::make_shared<Manager::FarmTileData>();
    tile->cropData = &crop;
    tile->isPlanted = true;
    return tile;
}

struct CursorFarm {
    // Declared ahead of the two references, because members are built in this order: the manager
    // is taken from the farm, and the handler's instance is read after the farm has been set up.
    TinyFarm farm;
    Manager& m;
    CursorHandler& c;

    CursorFarm() : m(farm.manager()), c(*CursorHandler::instance) {
        // Frames of 0.02 s give the step counts in these tests their meaning, so changing this
        // value shifts the cases that wait for a refresh, a price colour or the regrowth of the
        // pointer.
        farm.world().SetFrameSeconds(0.02);
        farm.Step(2);
    }
};

// The look is asked for directly, with no frame stepped between the rows, so what decides it is
// the flags written in the loop.
TEST(CursorHandler, TheFirstRuleThatHoldsChoosesTheLook) {
    struct Case {
        const char* what;
        bool ui, sickle, axe, build, destroy, resize, move;
        SideGrabbed side;
        CursorType look;
    };
    // Most rows set a winner together with a rule that must lose to it, so the table pins the
    // order as well as the looks: the button beats the sickle, the sickle the axe, the axe build
    // mode, build mode destruction, destruction both border flags, and moving a window beats
    // resizing it. Swapping two rules in the handler breaks the row that holds both.
    const Case cases[] = {
        {"nothing", false, false, false, false, false, false, false, SideGrabbed::None, CursorType::Base},
        {"a shop button with the sickle on", true, true, false, false, false, false, false, SideGrabbed::None,
         CursorType::Hovering},
        {"sickle over axe", false, true, true, false, false, false, false, SideGrabbed::None, CursorType::SickleHarvest},
        {"axe over build", false, false, true, true, false, false, false, SideGrabbed::None, CursorType::AxeExpand},
        {"build over destruction", false, false, false, true, true, false, false, SideGrabbed::None,
         CursorType::BuildMove},
        {"destruction over a border", false, false, false, false, true, true, true, SideGrabbed::Top,
         CursorType::Destruction},
        {"resize Left", false, false, false, false, false, true, false, SideGrabbed::Left,
         CursorType::ResizeHorizontal},
        {"resize Right", false, false, false, false, false, true, false, SideGrabbed::Right,
         CursorType::ResizeHorizontal},
        {"resize Top", false, false, false, false, false, true, false, SideGrabbed::Top, CursorType::ResizeVertical},
        {"resize Bottom", false, false, false, false, false, true, false, SideGrabbed::Bottom,
         CursorType::ResizeVertical},
        {"move and resize", false, false, false, false, false, true, true, SideGrabbed::Top, CursorType::Moving},
        {"move only", false, false, false, false, false, false, true, SideGrabbed::None, CursorType::Moving},
    };
    CursorFarm f;
    for (const Case& k : cases) {
        // All eight inputs are written for each row, so nothing carries over from the row before.
        // A flag added to the struct has to be written here too.
        f.c.hoveringUI = k.ui;
        f.m.sickleTool = k.sickle;
        f.m.axeTool = k.axe;
        f.m.buildMode = k.build;
        f.m.destructionMode = k.destroy;
        f.m.mouseOverWindowBorder_Resize = k.resize;
        f.m.mouseOverWindowBorder_Move = k.move;
        f.m.resizeSideGrabbed = k.side;
        EXPECT_EQ(f.c.FindCursorTypeNeeded(f.m), k.look) << k.what;
    }
}

TEST(CursorHandler, TheSystemPointerHidesAndTheOwnOneShowsWithTheHeldIconOnIt) {
    CursorFarm f;
    EXPECT_FALSE(engine::Screen::cursorVisible());
    ASSERT_TRUE(f.c.cursorSpr && f.c.heldSpr);
    EXPECT_TRUE(f.c.cursorSpr->enabled());
    // As a child of the pointer's object, the held icon follows its position and scale without
    // code of its own.
    EXPECT_EQ(f.c.heldSpr->object().parent(), &f.c.cursorSpr->object());
    EXPECT_EQ(f.c.alreadySetType, CursorType::Base) << "chosen on the physics steps";
}

TEST(CursorHandler, AFrameLastsSevenStepsAndTheIndexCarriesOverALookChange) {
    CursorFarm f;
    CursorHandler& c = f.c;
    const engine::SpritePtr a = SpriteNamed("cursor"), b = SpriteNamed("highlighter"), d = SpriteNamed("ui_emptyHand");
    // Ten one-sprite lists make the indices 8 and 9 used below valid; those two are then given
    // longer lists.
    c.cursorSprites.assign(10, {a});
    c.cursorSprites[9] = {a, b, d};  // the sickle's three frames
    c.selectedSpriteType = 9;
    c.usedSpriteIndex = 0;
    c.paused = false;
    // The timer belongs to the test and is handed to each step, so the time gathered so far
    // carries from one call to the next.
    float timer = 0.0f;
    for (int i = 0; i < 6; ++i) c.AnimationStep(timer);
    EXPECT_EQ(c.usedSpriteIndex, 0) << "six 0.04 s steps stay below 0.24 in single precision";
    // The seventh step brings the timer to about 0.28 s, past the 0.24 s a frame lasts, and the
    // index goes from 0 to 1.
    c.AnimationStep(timer);
    EXPECT_EQ(c.usedSpriteIndex, 1);
    EXPECT_EQ(c.cursorSpr->sprite(), b);

    c.paused = true;
    // Twenty steps are 0.8 s, enough for several frame changes if the pause did not stop them.
    for (int i = 0; i < 20; ++i) c.AnimationStep(timer);
    EXPECT_EQ(c.usedSpriteIndex, 1) << "paused holds the frame";

    c.paused = false;
    for (int i = 0; i < 7; ++i) c.AnimationStep(timer);
    EXPECT_EQ(c.usedSpriteIndex, 2);
    EXPECT_EQ(c.cursorSpr->sprite(), d);

    // The index is still 2 from the three-frame look. Its next value, 3, lies beyond a list of
    // two, so it wraps to 0 and shows the first sprite instead of reading past the end.
    c.cursorSprites[8] = {a, b};  // a two-frame look: index 3 is past its end
    c.selectedSpriteType = 8;
    for (int i = 0; i < 7; ++i) c.AnimationStep(timer);
    EXPECT_EQ(c.usedSpriteIndex, 0);
    EXPECT_EQ(c.cursorSpr->sprite(), a);
}

// The checks are called by hand and the farm is not stepped, so the hovered cell stays the one
// given here and is not replaced by what lies under the real pointer.
TEST(CursorHandler, ToolLooksAnimateOnlyWhereTheToolWouldAct) {
    CursorFarm f;
    auto tile = std::make_shared<Manager::FarmTileData>();
    f.m.hoveredData = tile;
    f.m.axeTool = true;
    // This call switches to the axe look before the cases start, so the loop below tests the pause
    // flag alone and not a change of look.
    f.c.CheckCursorStuff(f.m);
    ASSERT_EQ(f.c.alreadySetType, CursorType::AxeExpand);
    struct Case {
        bool locked, purchasable;
        bool paused;
    };
    // The axe acts on land that is both locked and for sale. Owned land and locked land that
    // cannot be bought yet both hold the first frame.
    for (const Case& k : {Case{true, true, false}, Case{false, false, true}, Case{true, false, true}}) {
        tile->locked = k.locked;
        tile->purchasable = k.purchasable;
        f.c.CheckCursorStuff(f.m);
        EXPECT_EQ(f.c.paused, k.paused) << k.locked << k.purchasable;
    }
    f.m.hoveredData.reset();
    // The last case left the flag true. It is cleared by hand so that a call which paused for lack
    // of a cell would be noticed.
    f.c.paused = false;
    f.c.CheckCursorStuff(f.m);
    EXPECT_FALSE(f.c.paused) << "no hovered cell keeps the flag";

    f.m.axeTool = false;
    f.m.sickleTool = true;
    f.m.hoveredData = tile;
    f.c.CheckCursorStuff(f.m);
    ASSERT_EQ(f.c.alreadySetType, CursorType::SickleHarvest);
    struct Crop {
        bool planted, harvestable, producable;
        bool paused;
    };
    // Being ripe or having produce ready is enough for the sickle, but the cell must also be
    // planted: the last row has both flags set with no plant and still pauses.
    for (const Crop& k : {Crop{true, true, false, false}, Crop{true, false, true, false}, Crop{true, false, false, true},
                          Crop{false, true, true, true}}) {
        tile->isPlanted = k.planted;
        tile->isHarvestable = k.harvestable;
        tile->isProducable = k.producable;
        f.c.CheckCursorStuff(f.m);
        EXPECT_EQ(f.c.paused, k.paused) << k.planted << k.harvestable << k.producable;
    }
    f.m.sickleTool = false;
    f.m.buildMode = true;
    f.c.CheckCursorStuff(f.m);
    // The second call runs with the build look already in place, as the repeated checks during
    // play do.
    f.c.CheckCursorStuff(f.m);
    EXPECT_TRUE(f.c.paused) << "the build look shows its first sprite only";
}

// The scale is driven by hand in two parts: CheckCursorSize picks the target from the button and
// the strip, and StepCursorScale moves the current scale towards it by the time given.
TEST(CursorHandler, APressShrinksSlowlyAndAReleaseGrowsBackQuicklyAfterAPause) {
    CursorFarm f;
    CursorHandler& c = f.c;
    f.m.baseCursorSize = 0.75f;
    f.m.currentStripType = StripType::Horizontal;
    c.mouseDown = true;
    c.CheckCursorSize(f.m);
    // The pressed target is 0.75 x 0.84 = 0.63.
    EXPECT_FLOAT_EQ(c.targetCursorScale, 0.75f * 0.84f);
    // The flag is set against the coming move each time in this test: false before a shrink, true
    // before the regrowth.
    c.scalingDown = false;
    // One step takes off 2.5 x 0.02 = 0.05, from 0.75 to 0.70, still short of the 0.63 target.
    c.StepCursorScale(0.02f);
    EXPECT_FLOAT_EQ(c.currentCursorScale, 0.70f) << "2.5 a second";

    c.mouseDown = false;
    c.CheckCursorSize(f.m);
    c.scalingDown = true;
    // The wait is counted from zero: the first step reaches 0.02 s, below the 0.03 s pause, and
    // the second reaches 0.04 s and may grow.
    c.scaleTimer = 0.0f;
    c.StepCursorScale(0.02f);
    EXPECT_FLOAT_EQ(c.currentCursorScale, 0.70f) << "waits 0.03 s after the release";
    c.StepCursorScale(0.02f);
    // A step at this speed could cover 35 x 0.02 = 0.7 while 0.05 is missing, so the result has to
    // be held at the target. The comparison is exact because a near miss would leave the pointer
    // moving around its size.
    EXPECT_EQ(c.currentCursorScale, 0.75f) << "35 a second lands on the target exactly";
    EXPECT_EQ(c.cursorSpr->transform().localScale().x, 0.75f);

    c.mouseDown = true;
    c.CheckCursorSize(f.m);
    c.scalingDown = false;
    // The way down is 0.75, 0.70, 0.65 and then 0.63: a full third step would overshoot to 0.60,
    // so it is cut at the target.
    for (int i = 0; i < 3; ++i) c.StepCursorScale(0.02f);
    EXPECT_EQ(c.currentCursorScale, c.targetCursorScale) << "the shrink lands exactly too";

    f.m.currentStripType = StripType::Vertical;
    // The vertical strip multiplies by a further 0.8, giving 0.8 x 0.63 = 0.504. The target alone
    // is checked, with no scale step after it.
    c.CheckCursorSize(f.m);
    EXPECT_FLOAT_EQ(c.targetCursorScale, 0.8f * 0.75f * 0.84f);
}

// The same shrink and regrowth as above, but started by queued button events and run by the farm's
// own frames, which shows that the input reaches the handler.
TEST(CursorHandler, TheLeftButtonPressedOnTheFarmShrinksThePointer) {
    CursorFarm f;
    // A new farm starts in the full-screen strip, whose pointer is smaller; this is the horizontal one.
    f.m.currentStripType = StripType::Horizontal;
    f.m.baseCursorSize = 0.75f;
    engine::Input::QueueMouseButton(0, true);
    f.farm.Step(2);
    EXPECT_TRUE(f.c.mouseDown);
    // Just a smaller scale is asked for, since the exact value depends on how many scale steps fit
    // into the two frames.
    EXPECT_LT(f.c.cursorSpr->transform().localScale().x, 0.75f);
    engine::Input::QueueMouseButton(0, false);
    // Ten frames are 0.2 s, well beyond the 0.03 s pause and the quick growth after it, so the
    // exact base size can be expected.
    f.farm.Step(10);
    EXPECT_FALSE(f.c.mouseDown);
    EXPECT_EQ(f.c.cursorSpr->transform().localScale().x, 0.75f);
}

TEST(CursorHandler, CropNameKeys) {
    struct Case {
        const char* record;
        const char* base;
        const char* second;
    };
    // The key drops the prefix and is in lower case, as Seed_Tomato gives item.tomato. A tree also
    // yields label.tree as a second key, while other crops leave that empty. Habanero Pepper and
    // Coffee have keys that differ from their plain names, and a record with no prefix still
    // works.
    for (const Case& k : {Case{"Seed_Tomato", "item.tomato", ""}, Case{"Tree_Apple Tree_x", "item.apple", "label.tree"},
                          Case{"Seed_Habanero Pepper", "item.habanero", ""}, Case{"Seed_Coffee", "item.coffeebean", ""},
                          Case{"Pumpkin", "item.pumpkin", ""}}) {
        const auto [base, second] = CursorHandler::CropNameKeys(k.record);
        EXPECT_EQ(base, k.base) << k.record;
        EXPECT_EQ(second, k.second) << k.record;
    }
}

// Expected texts are read from the same language handler the game uses, so the tests check which
// key was chosen and do not depend on the wording.
std::string Tr(const char* key) { return LanguageHandler::Instance()->GetTranslation(key); }

TEST(CursorHandler, TheStageAndTimeLeftOfACell) {
    CursorFarm f;
    // One plant serves all the rows. Its address goes into each tile, and the loop rewrites its
    // producer flag before the tile is read.
    PlantData plant;
    plant.growthTimeInSeconds = 100.0f;
    plant.produceTimeInSeconds = 40.0f;
    struct Case {
        const char* what;
        bool planted, harvestable, producable, watered, producer;
        float growth, produce;
        const char* stage;
        float seconds;
    };
    // Time left is the growth or recharge time less what has passed, told in whole seconds: 100 -
    // 10.5 = 89.5 is shown as 90, and 40 - 30.2 = 9.8 as 10. A dry cell asks for water in place of
    // its growing or producing stage, yet its time is still told. A producer whose recharge has
    // reached 40 of 40 counts as ready even before its flag is set.
    const Case cases[] = {
        {"empty soil", false, false, false, false, false, 0, 0, "ui.inworld.waitingplant", 100},
        {"growing, watered", true, false, false, true, false, 10.5f, 0, "ui.inworld.growing", 90},
        {"growing, dry", true, false, false, false, false, 10, 0, "ui.inworld.water", 90},
        {"ripe", true, true, false, false, false, 100, 0, "ui.inworld.harvest", 0},
        {"a producer recharging, watered", true, true, false, true, true, 100, 30.2f, "ui.inworld.producing", 10},
        {"a producer recharging, dry", true, true, false, false, true, 100, 10, "ui.inworld.water", 30},
        {"a producer full", true, true, false, false, true, 100, 40, "ui.inworld.harvest", 0},
        {"a producer ready", true, true, true, false, true, 100, 0, "ui.inworld.harvest", 0},
    };
    for (const Case& k : cases) {
        // A fresh tile for each row keeps the fields not named in the table at their defaults.
        Manager::FarmTileData tile;
        plant.producer = k.producer;
        tile.cropData = &plant;
        tile.isPlanted = k.planted;
        tile.isHarvestable = k.harvestable;
        tile.isProducable = k.producable;
        tile.isWatered = k.watered;
        tile.growthAmount = k.growth;
        tile.produceTime = k.produce;
        EXPECT_EQ(CursorHandler::ShowGrowthStage(tile), Tr(k.stage)) << k.what;
        // Starting from -1 proves that the function writes the number itself, which matters for
        // the rows that expect 0.
        float seconds = -1.0f;
        EXPECT_EQ(CursorHandler::ShowGrowthTimeLeft(&tile, seconds), Manager::TimeFromSeconds(k.seconds)) << k.what;
        EXPECT_EQ(seconds, k.seconds) << k.what;
    }
    float seconds = -1.0f;
    EXPECT_EQ(CursorHandler::ShowGrowthTimeLeft(nullptr, seconds), "");
    EXPECT_EQ(seconds, 0.0f);
    Manager::FarmTileData bare;
    EXPECT_EQ(CursorHandler::ShowGrowthTimeLeft(&bare, seconds), "") << "no crop";
}

TEST(CursorHandler, TheShownLinesStackDownFromThePanelsTop) {
    CursorFarm f;
    engine::SceneObject& panel = *f.farm.scene().FindRoot("Canvas");
    CursorHandler& c = f.c;
    // The width of 320 must survive the sorting, while the height of 10 is a placeholder that the
    // stacked lines replace.
    c.resizableBackground = engine::Ref<engine::RectTransform>(&UiRect(panel, "Back", {0, 0}, {320, 10}));
    c.details.clear();
    const float heights[] = {40, 30, 30, 20};
    for (int i = 0; i < 4; ++i) {
        engine::RichText& line = UiText(panel, "Line" + std::to_string(i), {5, 5}, {300, heights[i]}, 20,
                                        engine::Color::white());
        c.details.emplace_back(&line);
    }
    c.details.emplace_back();  // a missing line is skipped
    // The third line, 30 high, is left out of the sum: had it counted, the panel would be 40
    // taller.
    c.details[2]->object().SetActive(false);
    c.SortDetailTexts();
    // S = 50 + (40 + 10) + (30 + 10) + (20 + 10) = 170; the first line at 170 - 25 - 50.
    EXPECT_EQ(c.resizableBackground->sizeDelta(), engine::Vec2(320, 170));
    // Each shown line sits lower than the one before by its own height plus 10: 95, then 95 - 40 =
    // 55, then 55 - 30 = 25. The last line thus ends 25 above the bottom, matching the 25 kept
    // free at the top.
    auto at = [&](int i) { return static_cast<engine::RectTransform&>(c.details[i]->transform()).anchoredPosition(); };
    EXPECT_EQ(at(0), engine::Vec2(0, 95));
    EXPECT_EQ(at(1), engine::Vec2(0, 55));
    EXPECT_EQ(at(2), engine::Vec2(5, 5)) << "a hidden line stays put";
    EXPECT_EQ(at(3), engine::Vec2(0, 25));
}

TEST(CursorHandler, ThePriceIsRedUntilThePlayerCanPay) {
    CursorFarm f;
    engine::SceneObject& canvas = *f.farm.scene().FindRoot("Canvas");
    f.c.details = {engine::Ref<engine::RichText>(), engine::Ref<engine::RichText>(&UiText(canvas, "Price", {0, 0}, {100, 30},
                                                                                        20, engine::Color::white()))};
    f.c.purchasePrice = 7;
    f.m.SetGoldCurrency(6);
    f.c.MoneyChangeColor();
    EXPECT_EQ(f.c.details[1]->color(), CursorHandler::kCannotAfford);
    // Having exactly the price is enough, so the colour turns at 7 and not at 8.
    f.m.SetGoldCurrency(7);
    f.c.MoneyChangeColor();
    EXPECT_EQ(f.c.details[1]->color(), CursorHandler::kCanAfford);
}

TEST(CursorHandler, ThePanelSitsAboveLowCellsWithItsEdgePiecesFlipped) {
    struct Side {
        float viewportY, worldY;
        bool above;
    };
    // The panel goes above when the cell is low both on the screen and in the world. The middle of
    // the screen, 0.5, no longer counts as low, and a cell at height 12 gets the panel below even
    // at 0.3.
    for (const Side& k : {Side{0.3f, 5, true}, Side{0.3f, 12, false}, Side{0.5f, 5, false}, Side{0.8f, 3, false}}) {
        EXPECT_EQ(CursorHandler::PanelAbove(k.viewportY, k.worldY), k.above) << k.viewportY << " " << k.worldY;
    }

    CursorFarm f;
    engine::RectTransform& panel = UiRect(*f.farm.scene().FindRoot("Canvas"), "Panel", {0, 0}, {300, 200});
    // The two edge pieces stand on either side of the background among the children, the same
    // order the scene's own panel has at children 0 and 2. They get different offsets, so the
    // order of creation matters here.
    engine::RectTransform& first = UiRect(panel.object(), "EdgeA", {0, 0}, {20, 20});
    UiRect(panel.object(), "Background", {0, 0}, {300, 200});
    engine::RectTransform& second = UiRect(panel.object(), "EdgeB", {0, 0}, {20, 20});
    struct Place {
        bool above;
        engine::Vec2 pivot;
        float y, flip;
        engine::Vec2 a, b;
    };
    // Above, the pivot is at the panel's bottom and it sits 185 up; below, the pivot is at its top
    // and it sits 185 down. The second row reuses the panel the first one flipped, so it also
    // shows that the edge pieces turn back.
    for (const Place& k : {Place{true, {0.5f, 0}, 185, -1, {0, -42.34f}, {0, -36.34f}},
                           Place{false, {0.5f, 1}, -185, 1, {0, 30.5f}, {0, 36.5f}}}) {
        CursorHandler::PlacePanel(panel, k.above);
        EXPECT_EQ(panel.pivot(), k.pivot) << k.above;
        EXPECT_EQ(panel.localPosition(), engine::Vec3(0, k.y, 0)) << k.above;
        for (engine::RectTransform* edge : {&first, &second}) {
            // The edge pieces are anchored at the same height as the panel's pivot, 0 or 1, and so
            // stay on the side that faces the cell.
            EXPECT_EQ(edge->anchorMin(), engine::Vec2(0.5f, k.pivot.y));
            EXPECT_EQ(edge->anchorMax(), engine::Vec2(0.5f, k.pivot.y));
            EXPECT_EQ(edge->localScale(), engine::Vec3(1, k.flip, 1)) << k.above;
        }
        EXPECT_EQ(first.anchoredPosition(), k.a) << k.above;
        EXPECT_EQ(second.anchoredPosition(), k.b) << k.above;
    }
}

// A detail canvas of the test's own: the panel with its background and seven lines.
engine::SceneObject& DetailCanvas(CursorFarm& f) {
    // The canvas belongs to the farm's scene and lives as long as it does. The handler is pointed
    // at it in place of the scene's own panel.
    engine::SceneObject& canvas = f.farm.scene().CreateObject<engine::RectTransform>("TestCursorCanvas");
    engine::RectTransform& panel = UiRect(canvas, "Panel", {0, 0}, {300, 200});
    UiRect(panel.object(), "EdgeA", {0, 0}, {20, 20});
    f.c.resizableBackground = engine::Ref<engine::RectTransform>(&UiRect(panel.object(), "Background", {0, 0}, {300, 200}));
    UiRect(panel.object(), "EdgeB", {0, 0}, {20, 20});
    for (int i = 0; i < 7; ++i) UiText(panel.object(), "Line" + std::to_string(i), {0, 0}, {280, 30}, 20, engine::Color::white());
    f.c.textParent = engine::Ref<engine::SceneObject>(&canvas);
    // The search comes last because it needs the text parent to be set and the seven lines to
    // exist. The lines' order of creation becomes their index in the details.
    f.c.FindDetailTexts();
    return canvas;
}

// The steps share one panel and run in order: crop, land without the axe, land with it, and then
// nothing. Each fill therefore also has to clear what the one before it left behind.
TEST(CursorHandler, ThePanelTellsAPlantedCropOrTheLandsPriceOrHides) {
    CursorFarm f;
    engine::SceneObject& canvas = DetailCanvas(f);
    CursorHandler& c = f.c;
    ASSERT_EQ(c.details.size(), 7u);
    auto shown = [&](int i) { return c.details[i]->object().activeSelf(); };

    const PlantData tomato = Tomato();
    auto tile = PlantedTile(tomato);
    tile->isWatered = true;
    tile->growthAmount = 10.0f;
    tile->regrowthsLeft = 2;
    c.ShowDetails(tile);
    EXPECT_TRUE(c.showDetails);
    EXPECT_TRUE(canvas.activeSelf());
    // The name line is bound to a key through a Translator and not given plain text, so the key is
    // what gets compared.
    const Translator* name = c.details[0]->object().GetComponent<Translator>();
    ASSERT_NE(name, nullptr) << "the name line gets a binding";
    EXPECT_EQ(name->storeBaseKey, "item.tomato");
    EXPECT_EQ(c.details[1]->text(), Tr("ui.inworld.growing"));
    EXPECT_TRUE(shown(2));
    EXPECT_EQ(c.details[2]->text(), Manager::TimeFromSeconds(90));
    EXPECT_TRUE(shown(3));
    EXPECT_EQ(c.details[3]->text(), Tr("ui.journal.regrowths") + "2") << "the first fill has no space";
    EXPECT_FALSE(shown(4)) << "not a producer";
    EXPECT_FALSE(shown(5));
    EXPECT_FALSE(shown(6));
    // The cell is remembered so that the later refreshes can read it again. Land for sale leaves
    // this null, as it has no growth to follow.
    EXPECT_EQ(c.continueData, tile);

    auto land = std::make_shared<Manager::FarmTileData>();
    land->locked = true;
    land->purchasable = true;
    c.ShowDetails(land);
    EXPECT_FALSE(c.showDetails) << "land for sale shows only with the axe";
    EXPECT_FALSE(canvas.activeSelf());

    f.m.axeTool = true;
    const int price = f.m.GetLandPurchasePrice();
    // One gold short of the price is the closest amount that must still show red.
    f.m.SetGoldCurrency(price - 1);
    c.ShowDetails(land);
    EXPECT_TRUE(c.showDetails) << "land for sale has no crop, yet tells its price";
    EXPECT_EQ(c.details[0]->text(), Tr("ui.inworld.purchaseland"));
    EXPECT_EQ(c.details[1]->text(), std::to_string(price) + " <sprite name=Money>");
    for (int i = 2; i <= 6; ++i) EXPECT_FALSE(shown(i)) << i;
    EXPECT_EQ(c.continueData, nullptr);
    // The colour is checked again on a repeating call, so a change of gold recolours the price
    // while the panel stays open, without another ShowDetails.
    EXPECT_TRUE(c.IsInvoking("MoneyChangeColor"));
    f.farm.Step(1);
    EXPECT_EQ(c.details[1]->color(), CursorHandler::kCannotAfford) << "red within 0.02 s";
    f.m.SetGoldCurrency(price);
    f.farm.Step(1);
    EXPECT_EQ(c.details[1]->color(), CursorHandler::kCanAfford) << "light after one more gold";
    f.m.axeTool = false;

    // Passing no cell closes the panel and must also stop the repeating colour check, which would
    // otherwise go on with nothing for sale.
    c.ShowDetails(nullptr);
    EXPECT_FALSE(c.showDetails);
    EXPECT_FALSE(canvas.activeSelf());
    EXPECT_FALSE(c.IsInvoking("MoneyChangeColor"));
    Manager::FarmTileData bare;
    c.ShowDetails(std::make_shared<Manager::FarmTileData>(bare));
    EXPECT_FALSE(c.showDetails) << "no crop and no fertiliser";
}


// The scene's own panel, picked up from the farm's cursor canvas on the first frame.
struct ScenePanel : CursorFarm {
    engine::SceneObject& canvas;
    // The base class is built first and has stepped two frames by now, so the manager's canvas is
    // there to be dereferenced.
    ScenePanel() : canvas(*m.mainCursorCanvas) {}
    bool Shown(int i) const { return c.details[i]->object().activeSelf(); }
    // One refresh: a quarter second and a frame.
    void Refresh() { farm.Step(14); }
};

TEST(CursorHandler, TheScenesPanelIsTheFarmsCursorCanvasWithSevenLines) {
    ScenePanel f;
    EXPECT_EQ(f.c.textParent.Get(), &f.canvas);
    ASSERT_EQ(f.c.details.size(), 7u);
    engine::SceneObject* panel = f.canvas.FirstChild();
    ASSERT_NE(panel, nullptr);
    ASSERT_GE(panel->childCount(), 3);
    EXPECT_EQ(f.c.resizableBackground.Get(), &panel->transform());
    // The edge pieces carry no text, so they add no lines to the seven found under the panel.
    for (int edge : {0, 2}) EXPECT_EQ(panel->GetChild(edge).GetComponentInChildren<engine::RichText>(true), nullptr) << edge;
    EXPECT_FALSE(f.canvas.activeSelf()) << "away until a cell has something to tell";
    // The price text names its coin as <sprite name=Money>, so the line's sheet has to hold an
    // entry of that name.
    const auto& sheet = f.c.details[1]->spriteSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->IndexOf("Money"), 0) << "the price's coin is the shop's own, entry 0";
}

TEST(CursorHandler, ThePanelHidesWhileThePauseMenuIsOpenAndScalesWithThePointer) {
    ScenePanel f;
    const PlantData tomato = Tomato();
    auto tile = PlantedTile(tomato);
    f.c.ShowDetails(tile);
    f.farm.Step(1);
    EXPECT_TRUE(f.canvas.activeSelf());
    // The panel's scale follows the pointer's by a small factor on top of a fixed part: a pointer
    // at 0.75 gives 0.75 x 0.0028 + 0.00625 = 0.00835.
    const float scale = f.c.currentCursorScale * 0.0028f + 0.00625f;
    EXPECT_EQ(f.canvas.transform().localScale(), engine::Vec3(scale, scale, scale));
    f.m.pauseMenuActive = true;
    f.farm.Step(1);
    EXPECT_FALSE(f.canvas.activeSelf());
    // Closing the menu brings the panel back with no new ShowDetails, so the pause hides the
    // canvas without forgetting the cell.
    f.m.pauseMenuActive = false;
    f.farm.Step(1);
    EXPECT_TRUE(f.canvas.activeSelf());
}

TEST(CursorHandler, TheRefreshOfASpentCropHidesItsTimeLineAtOnceAndEnds) {
    ScenePanel f;
    const PlantData tomato = Tomato();
    auto tile = PlantedTile(tomato);
    tile->isWatered = true;
    tile->growthAmount = 99.5f;
    f.c.ShowDetails(tile);
    ASSERT_TRUE(f.Shown(2)) << "a second left";
    EXPECT_TRUE(f.c.continuingGrowth);
    // Growth and the ripe flag are set together, as a finished crop has them. This crop is no
    // producer, so its time left is 0 from here on.
    tile->growthAmount = 100.0f;
    tile->isHarvestable = true;
    f.Refresh();
    EXPECT_FALSE(f.Shown(2)) << "hidden on the first refresh";
    EXPECT_EQ(f.c.details[1]->text(), Tr("ui.inworld.harvest"));
    EXPECT_FALSE(f.c.continuingGrowth) << "nothing can change any more";
    // Turning the growth back would leave 50 s to tell, so a refresh that was still running would
    // show the time line again.
    tile->growthAmount = 50.0f;
    f.Refresh();
    EXPECT_FALSE(f.Shown(2)) << "the ended refresh writes nothing";
}

TEST(CursorHandler, TheRefreshWritesRegrowthsAndTheProduceRunsLeftOfTheCropsOwnAmount) {
    ScenePanel f;
    PlantData berry;
    berry.name = "Seed_Berry";
    berry.growthTimeInSeconds = 100.0f;
    berry.producer = true;
    berry.produceAmount = 5;
    auto tile = std::make_shared<Manager::FarmTileData>();
    tile->cropData = &berry;
    tile->isPlanted = true;
    // Still growing, so the refresh goes on.
    tile->growthAmount = 50.0f;
    tile->producedXTimes = 5;
    // The first fill tells the crop's full amount of 5 although the cell has already given five
    // runs; the runs taken are subtracted from the first refresh on.
    f.c.ShowDetails(tile);
    EXPECT_TRUE(f.Shown(4));
    EXPECT_EQ(f.c.details[4]->text(), Tr("cursor.hover.produces") + " 5") << "the first fill shows the amount";
    f.Refresh();
    EXPECT_FALSE(f.Shown(4)) << "all five runs taken";
    tile->producedXTimes = 2;
    tile->regrowthsLeft = 2;
    f.Refresh();
    EXPECT_TRUE(f.Shown(4));
    EXPECT_EQ(f.c.details[4]->text(), Tr("cursor.hover.produces") + " 3") << "five less two";
    EXPECT_TRUE(f.Shown(3));
    // The refresh uses the hover panel's own key with a space before the number, unlike the first
    // fill, which uses the journal's key without one.
    EXPECT_EQ(f.c.details[3]->text(), Tr("cursor.hover.regrowths") + " 2");
    EXPECT_TRUE(f.c.continuingGrowth);
}

TEST(CursorHandler, TheTreeTapLineTellsItsFill) {
    ScenePanel f;
    PlantData oak;
    oak.name = "Tree_Oak";
    oak.growthTimeInSeconds = 100.0f;
    oak.pollenType = PollenType::Tree;
    BuildingData tapRecord;
    tapRecord.specialBuildingType = SpecialBuildingType::TreeTap;
    engine::SceneObject& tapOb = f.farm.scene().CreateObject("Tap");
    TreeTapController& tap = tapOb.AddComponent<TreeTapController>();
    auto tile = std::make_shared<Manager::FarmTileData>();
    tile->cropData = &oak;
    tile->isPlanted = true;
    // The tap is reached through the cell's building reference, while the building's record tells
    // whether it is a tap at all. Both are needed for the line to show.
    tile->buildRef = engine::Ref<engine::Transform>(tapOb.transform());
    tile->buildingData = std::make_shared<Manager::BuildingRefInTile>();
    tile->buildingData->data = &tapRecord;
    const std::string title = Tr("building.treetap.title") + ": ";
    struct Case {
        bool filled, grown;
        float timer;
        std::string text;
    };
    // The fill is counted against 900 s and cut down to a whole percent: 899 of 900 is 99.9 and
    // shows 99%, and 450 shows 50%. A filled tap is ready whatever its timer says, and a tree not
    // fully grown is waiting even with 450 on it.
    const Case cases[] = {
        {true, true, 10.0f, title + Tr("cursor.hover.treetapready")},
        {false, true, 899.0f, title + "99%"},
        {false, true, 450.0f, title + "50%"},
        {false, false, 450.0f, title + Tr("cursor.hover.treetapwaiting")},
    };
    for (const Case& k : cases) {
        tap.filled = k.filled;
        tap.timer = k.timer;
        tile->wasFullGrown = k.grown;
        f.c.ShowDetails(tile);
        ASSERT_TRUE(f.Shown(6)) << k.text;
        EXPECT_EQ(f.c.details[6]->text(), k.text);
    }
    oak.pollenType = PollenType::Base;
    f.c.ShowDetails(tile);
    EXPECT_FALSE(f.Shown(6)) << "not a tree";
    // The tree is restored first, so that the building's type is the one thing wrong in the last
    // check.
    oak.pollenType = PollenType::Tree;
    tapRecord.specialBuildingType = SpecialBuildingType::Keg;
    f.c.ShowDetails(tile);
    EXPECT_FALSE(f.Shown(6)) << "not a tap";
}

TEST(CursorHandler, EveryKeyThePanelBuildsForTheContentsCropsAndSeedsHasARow) {
    CursorFarm f;
    const auto& rows = LanguageHandler::Instance()->keys();
    // The key is lowered before the search because the rows are compared as plain strings, where a
    // capital letter would miss.
    const auto has = [&](const std::string& key) {
        return std::find(rows.begin(), rows.end(), engine::ToLowerInvariant(key)) != rows.end();
    };
    std::vector<std::string> keys = {"ui.inworld.purchaseland", "ui.inworld.waitingplant", "ui.inworld.harvest",
                                     "ui.inworld.producing",    "ui.inworld.water",        "ui.inworld.growing",
                                     "ui.journal.regrowths",    "cursor.hover.regrowths",  "cursor.hover.produces",
                                     "cursor.hover.fertilized", "cursor.hover.treetapready", "cursor.hover.treetapwaiting",
                                     "building.treetap.title"};
    const auto plants = engine::Content::Shared().LoadAll<PlantData>("Plants");
    std::vector<const PlantData*> crops(plants.begin(), plants.end());
    // Crops are also gathered through the seeds that plant them, by the first linked plant, so one
    // that is missing from the Plants folder is still covered. Items without such a link are
    // passed over. A crop found both ways is merely checked twice.
    for (const Item* item : engine::Content::Shared().LoadAll<Item>("Items")) {
        if (item->forPlanting && !item->linkedPlant.empty() && item->linkedPlant[0]) crops.push_back(item->linkedPlant[0].get());
    }
    // Without this, content that failed to load would leave the loop with nothing to check and the
    // test would pass.
    ASSERT_FALSE(crops.empty());
    for (const PlantData* crop : crops) {
        const auto [base, second] = CursorHandler::CropNameKeys(crop->name);
        keys.push_back(base);
        if (!second.empty()) keys.push_back(second);
    }
    for (const std::string& key : keys) EXPECT_TRUE(has(key)) << key;
}

}  // namespace
