// The hovered cell and its judgement, the highlighter's easing, the buyable tint, the hive range
// overlay, the held sprite at the cursor with the seed keys, and the selected-item box.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/math/Color.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "tests/game/farm/CropFarm.h"
#include "tests/game/farm/PointerFarm.h"

using engine::Color;
using engine::InputScript;
using engine::KeyCode;
using engine::Vec2;
using engine::Vec3;

namespace {

// One frame at 60 frames a second, used where a test hands the time step over itself.
constexpr float kDt = 1.0f / 60.0f;
// A grey that none of the expected tints uses. Finding it after a judgement means that the
// highlighter's colour was left alone.
const Color kMarker{0.5f, 0.5f, 0.5f, 1.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

const Item& SeedItem(const char* id) { return CropFarm::ItemById(id); }

// The stack holds a pointer to the item, so the item must outlive it.
std::shared_ptr<Manager::InventoryItem> Stack(const Item& item, int amount) {
    return std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{&item, amount, {}, {}});
}

BuildingData Building(const std::string& name, SpecialBuildingType special = SpecialBuildingType::None, int cost = 0) {
    BuildingData d;
    d.name = name;
    d.specialBuildingType = special;
    d.cost = cost;
    // The picture is named after the building, which gives a test something definite to compare
    // the held sprite with.
    d.sprite = engine::Sprite::Placeholder("Icon_" + name);
    return d;
}

// The highlighter's tinted part: its child 1.
engine::SpriteRenderer& TintedPart(PointerFarm& p) {
    return *p.m().highlighterObject->GetChild(1).GetComponent<engine::SpriteRenderer>();
}

// Judges one cell as the pointer's entering it would, with the highlighter's tint reset to a
// marker colour first.
void Judge(PointerFarm& p, int x, int y) {
    // Setting the cell directly leaves out the pointer tracking, so exactly one judgement runs,
    // and it runs at once.
    p.m().hoveredData = p.Cell(x, y);
    TintedPart(p).SetColor(kMarker);
    p.m().CheckTile();
}

}  // namespace

// Follows the pointer through whole frames: a move inside a cell does nothing, while a move into
// the next one judges it and restarts the highlighter's scale.
TEST(HoverCell, OnlyANewCellIsJudgedAndItPopsTheHighlighterWhichGrowsBackAfterATenthOfASecond) {
    PointerFarm p;
    // Both this point and (2.8, 2.7) below lie in cell (2, 2), since the cell is the whole part of
    // each coordinate.
    p.PointAt({2.2f, 2.3f});
    p.Step();
    ASSERT_EQ(p.m().hoveredData, p.Cell(2, 2));
    EXPECT_EQ(p.m().lastHoveredTile, engine::Vec2i(2, 2));
    p.m().calls.clear();
    // Lowered by hand, so that it can be seen staying down within the cell and rising again on
    // entering a new one.
    p.m().subDragAbleToCheck = false;

    p.PointAt({2.8f, 2.7f});
    p.Step();
    EXPECT_EQ(p.m().Count("CheckTile"), 0) << "the same cell";
    EXPECT_FALSE(p.m().subDragAbleToCheck);

    // Dry dirt: the highlighter is wanted whole. It pops to 0.8 on entry and waits 0.1 s.
    p.m().currentHighScale = 1.0f;
    p.PointAt({3.5f, 2.5f});
    p.Step();
    EXPECT_EQ(p.m().Count("CheckTile"), 1);
    EXPECT_TRUE(p.m().subDragAbleToCheck);
    EXPECT_EQ(p.m().targetHighScale, 1.0f);
    int frames = 1;
    // The exact comparison is sound because the scale stays at the very value it was given until
    // the wait ends. The limit of 30 stops the loop if it never grows.
    while (p.m().currentHighScale == 0.8f && frames < 30) {
        EXPECT_EQ(p.m().highlighterObject->transform().localScale(), Vec3(0.8f, 0.8f, 0.8f));
        p.Step();
        ++frames;
    }
    // The entry frame counts: six frames of 1/60 s reach the 0.1 s wait.
    EXPECT_EQ(frames, 6);
    // The frame that completes the wait already grows: 5 a second for 1/60 s adds about 0.083, so
    // the scale is about 0.883.
    EXPECT_NEAR(p.m().currentHighScale, 0.8f + 5.0f * kDt, 1e-6f);
    EXPECT_EQ(p.m().highlighterObject->transform().localScale().x, p.m().currentHighScale);
}

// Leaving the grid still counts as a change of cell, so the judgement runs once with no cell and
// hides the details.
TEST(HoverCell, OffTheGridNothingIsJudgedTheDetailsHideAndNoPlacementRuns) {
    PointerFarm p;
    p.PointAt({3.5f, 2.5f});
    p.Step();
    p.m().calls.clear();
    p.PointAt({-3.5f, 2.5f});
    // The button is down while the pointer is outside, which would be the moment for a wrong
    // placement.
    InputScript::PressMouse(0);
    p.Step();
    EXPECT_EQ(p.m().hoveredData, nullptr);
    // The whole list is compared, so any placement call would show up as an extra entry.
    EXPECT_EQ(p.m().calls, (CallLog{"CheckTile", "ShowDetails:none"}));
    // The scripted input is shared by the tests, so a button left down would carry over into the
    // next one.
    InputScript::ReleaseMouse(0);
}

// Each row gives the state before the judgement and what must follow. A building is white or red
// by canPlace; a seed turns dirt white, and over grass the highlighter fades out and shrinks to
// 0.8 with its colour untouched.
TEST(CheckTile, JudgesTheCellTintsTheHighlighterAndSetsItsTargets) {
    const BuildingData keg = Building("Keg");
    struct Case {
        const char* what;
        engine::Vec2i cell;
        bool building = false;
        bool canPlace = false;
        bool axe = false;
        bool sickle = false;
        bool subArea = false;
        // From here on the fields are expected results. Their defaults describe a highlighter
        // fully shown at full size over owned land.
        bool placable = false;
        bool owned = true;
        bool purchasable = false;
        std::optional<Color> tint;  // none: unchanged
        float fade = 1.0f;
        float scale = 1.0f;
    };
    const Case cases[] = {
        {"building allowed", {4, 3}, true, true, false, false, false, true, true, false, kWhite},
        {"building refused on grass", {4, 3}, true, false, false, false, false, false, true, false, kRed},
        {"building refused on a buyable tree", {1, 0}, true, false, false, false, false, false, false, true, kRed},
        {"seed on dry dirt", {3, 2}, false, false, false, false, false, true, true, false, kWhite},
        {"seed on grass", {4, 3}, false, false, false, false, false, false, true, false, std::nullopt, 0.0f, 0.8f},
        {"axe over dirt", {3, 2}, false, false, true, false, false, false, true, false, kRed},
        {"sickle over dirt", {3, 2}, false, false, false, true, false, false, true, false, kRed},
        {"sub-area drawing over dirt", {3, 2}, false, false, false, false, true, false, true, false, kRed},
        {"axe over a buyable tree", {1, 0}, false, false, true, false, false, false, false, true, std::nullopt},
        {"a forest corner that touches no land", {0, 0}, false, false, true, false, false, false, false, false,
         std::nullopt, 0.0f, 0.8f},
    };
    for (const Case& c : cases) {
        PointerFarm p;
        p.m().buildingToPlace = c.building ? &keg : nullptr;
        p.m().canPlace = c.canPlace;
        // The tools make dirt unfit for placing: the same cell (3, 2) that is white for a seed
        // turns red, yet the highlighter stays visible.
        p.m().axeTool = c.axe;
        p.m().sickleTool = c.sickle;
        p.m().subAreaDragMode = c.subArea;
        p.m().calls.clear();
        Judge(p, c.cell.x, c.cell.y);
        EXPECT_EQ(p.m().building, c.building) << c.what;
        EXPECT_EQ(p.m().placable, c.placable) << c.what;
        EXPECT_EQ(p.m().overOwnedLand, c.owned) << c.what;
        EXPECT_EQ(p.m().overPurchasable, c.purchasable) << c.what;
        // The judgement itself must have found the tinted part; the pointer is asserted before its
        // colour is read.
        ASSERT_EQ(p.m().highlightRender, &TintedPart(p));
        EXPECT_EQ(p.m().highlightRender->color(), c.tint.value_or(kMarker)) << c.what;
        EXPECT_EQ(p.m().targetHighFade, c.fade) << c.what;
        EXPECT_EQ(p.m().targetHighScale, c.scale) << c.what;
        // Whether a building fits is asked only when one is chosen, and then once per judgement.
        EXPECT_EQ(p.m().Count("CanPlaceBuilding"), c.building ? 1 : 0) << c.what;
        // Showing the details comes last, after the cell has been judged.
        EXPECT_EQ(p.m().calls.back(), "ShowDetails:" + engine::ToText(c.cell)) << c.what;
    }
}

// The tint is put on a tree that belongs to the cell, so it has to be taken off when the pointer
// moves on. alteredPlant remembers which tree that is.
TEST(CheckTile, ABuyableTreeTintsWhileHoveredAndIsRestoredOnLeavingWithTheEditLayerAlphas) {
    for (const bool editLayers : {false, true}) {
        PointerFarm p;
        p.m().sorting = editLayers;
        // Cleared so that the search for buyable land has to run in this test, and its single call
        // can be counted.
        p.m().checkedPurchasable = false;
        p.m().calls.clear();
        // With the edit layers on, trees are nearly transparent: 0.15 while hovered and 0.1
        // otherwise, in place of 0.7 and 1.
        const float buyable = editLayers ? 0.15f : 0.7f;
        const float restored = editLayers ? 0.1f : 1.0f;
        engine::SpriteRenderer& tree = *p.Cell(1, 0)->objectRef;
        engine::SpriteRenderer& edgeTree = *p.Cell(0, 2)->objectRef;

        Judge(p, 1, 0);
        EXPECT_EQ(p.m().Count("CheckPurchasableLand"), 1) << "the first judgement finds the frontier";
        EXPECT_EQ(tree.color(), Color(0.3f, 0.1f, 0.75f, buyable));
        EXPECT_EQ(p.m().alteredPlant, &tree);
        Judge(p, 3, 2);
        EXPECT_EQ(tree.color(), Color(1.0f, 1.0f, 1.0f, restored));
        // An empty reference means that no tree is waiting to be restored, so the next judgement
        // cannot recolour this one again.
        EXPECT_FALSE(p.m().alteredPlant);
        EXPECT_EQ(p.m().Count("CheckPurchasableLand"), 1) << "only once";

        // A frontier tree at the grid's edge is restored when the pointer leaves the grid.
        Judge(p, 0, 2);
        EXPECT_EQ(edgeTree.color().a, buyable);
        // Without a cell there is nothing new to judge, but the tree remembered from the last one
        // must still get its colour back.
        p.m().hoveredData = nullptr;
        p.m().CheckTile();
        EXPECT_EQ(edgeTree.color(), Color(1.0f, 1.0f, 1.0f, restored));
    }
}

// Calls the easing directly with chosen time steps, so each speed can be checked by itself and
// without a pointer.
TEST(HighlighterPolish, GlidesFadesAndScalesTowardItsTargets) {
    PointerFarm p;
    PointerManager& m = p.m();
    Judge(p, 3, 2);  // finds the parts
    struct Case {
        Vec2 from;
        Vec3 target;
        float delta;
        Vec2 to;
    };
    // 20 units a second, times the distance beyond one unit.
    const Case cases[] = {
        {{0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, 0.01f, {0.2f, 0.0f}},
        {{0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}, 0.01f, {0.1f, 0.0f}},
        {{0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, 0.01f, {0.8f, 0.0f}},
        {{1.0f, 1.0f}, {1.0f, 1.0f, 0.0f}, 0.01f, {1.0f, 1.0f}},
    };
    // In 0.01 s the base step is 0.2. From 0.5 away it moves 0.2; from 4 away the step is
    // multiplied by 4 and becomes 0.8. From 0.1 away it stops on the target instead of passing it,
    // and at distance 0 it stays where it is.
    for (const Case& c : cases) {
        m.currentHighlightPos = c.from;
        m.HighlighterPolish(c.target, c.delta);
        EXPECT_NEAR(m.currentHighlightPos.x, c.to.x, 1e-5f);
        EXPECT_NEAR(m.currentHighlightPos.y, c.to.y, 1e-5f);
        EXPECT_EQ(m.highlighterObject->transform().position(), Vec3(m.currentHighlightPos.x, m.currentHighlightPos.y, 0.0f));
    }

    // The fade runs at 7.5 a second and every piece takes it as its alpha, keeping its colour.
    m.highlightRender->SetColor(kRed);
    // Starting from 0, a step of 0.1 s gives 0.75, still short of the target, so the speed is
    // visible in the result.
    m.currentHighFade = 0.0f;
    m.targetHighFade = 1.0f;
    m.HighlighterPolish({1.0f, 1.0f, 0.0f}, 0.1f);
    EXPECT_FLOAT_EQ(m.currentHighFade, 0.75f);
    ASSERT_EQ(m.highlightPieces.size(), 2u);
    EXPECT_EQ(m.highlightRender->color(), Color(1.0f, 0.0f, 0.0f, 0.75f));
    for (const auto& piece : m.highlightPieces) EXPECT_FLOAT_EQ(piece->color().a, 0.75f);

    // The scale waits highScaleWaitTime, then moves at 5 a second.
    m.currentHighScale = 0.8f;
    // Far enough away that a step of 0.25 is not cut off at the target.
    m.targetHighScale = 2.0f;
    m.highScaleTimer = 0.0f;
    // The first call brings the timer to 0.05 s, half of the wait, so the scale must not move. The
    // second reaches 0.1 s and moves by 5 times 0.05, to 1.05.
    m.HighlighterPolish({1.0f, 1.0f, 0.0f}, 0.05f);
    EXPECT_EQ(m.currentHighScale, 0.8f);
    m.HighlighterPolish({1.0f, 1.0f, 0.0f}, 0.05f);
    EXPECT_FLOAT_EQ(m.currentHighScale, 0.8f + 0.25f);
    EXPECT_FLOAT_EQ(m.highlighterObject->transform().localScale().y, 0.8f + 0.25f);
}

// A building is taken for a hive when it is one of the three records held by the manager; its name
// does not matter. The range is 6 and grows by 2 with each upgrade level, to 8 and 10.
TEST(HiveOverlay, ShowsTheRangeOfAHiveRecordAroundTheCellAndHidesForAnythingElse) {
    PointerFarm p;
    PointerManager& m = p.m();
    BuildingData hives[3] = {Building("Beehive", SpecialBuildingType::Upgraded),
                             Building("Large Beehive", SpecialBuildingType::Upgraded),
                             Building("Grand Beehive", SpecialBuildingType::Upgraded)};
    for (int i = 0; i < 3; ++i) hives[i].lvlOfUpgrade = i;
    m.beehive_0 = &hives[0];
    m.beehive_1 = &hives[1];
    m.beehive_2 = &hives[2];
    // Level 5 would give a range of 16 if the level were read, so the 6 expected below shows that
    // it is ignored.
    BuildingData plainHive = Building("Beehive");  // listed as a hive, not upgraded
    plainHive.lvlOfUpgrade = 5;
    const BuildingData keg = Building("Keg");
    struct Case {
        const BuildingData* record;
        const char* call;  // none: hidden
    };
    const Case cases[] = {
        {&hives[0], "CheckOnTiles:(2, 3, 0) True 6 False"},
        {&hives[1], "CheckOnTiles:(2, 3, 0) True 8 False"},
        {&hives[2], "CheckOnTiles:(2, 3, 0) True 10 False"},
        {&keg, nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Switched on before each case, so that a hidden overlay is the work of the call and not
        // what was left from the case before.
        p.overlay->object().SetActive(true);
        m.calls.clear();
        m.CheckBeehiveUIStuff(c.record, {2, 3, 0});
        EXPECT_EQ(p.overlay->object().activeSelf(), c.call != nullptr);
        EXPECT_EQ(m.calls, c.call ? CallLog{c.call} : CallLog{});
    }
    m.beehive_1 = &plainHive;
    m.calls.clear();
    m.CheckBeehiveUIStuff(&plainHive, {0, 0, 0});
    EXPECT_EQ(m.calls, (CallLog{"CheckOnTiles:(0, 0, 0) True 6 False"})) << "no upgrade level without Upgraded";
    // With no hive records at all, no building is taken for one.
    m.beehive_0 = m.beehive_1 = m.beehive_2 = nullptr;
    m.calls.clear();
    m.CheckBeehiveUIStuff(nullptr, {0, 0, 0});
    EXPECT_TRUE(m.calls.empty());
}

// Each row needs a fresh farm, because the held scale grows from frame to frame and its first step
// is what gets checked.
TEST(HeldSprite, ShowsWhatCanBePlacedHereAndHidesWhileTheCameraDragsOrAWorkerIsPressed) {
    const BuildingData keg = Building("Keg");
    const Item& wheat = SeedItem("wheat_seed");
    struct Case {
        const char* what;
        bool building;
        // At 0 the stack exists but is empty. It is still shown when the gold can pay for a seed,
        // so 0 and -1 must lead to different results.
        int seedAmount;  // -1: no seed held
        bool placable;
        engine::Vec2i cell;
        int gold;
        bool guyPressed;
        bool cameraDrag;
        engine::SpritePtr sprite;
        bool visible;
        float target;
    };
    const Case cases[] = {
        {"a placable building", true, -1, true, {4, 3}, 1, false, false, keg.sprite, true, 1.33f},
        {"a building refused here", true, -1, false, {4, 3}, 1, false, false, nullptr, false, 0.0f},
        {"a seed over soil", false, 3, true, {3, 2}, 1, false, false, wheat.displaySprite, true, 1.6f},
        {"a seed over a planted cell", false, 3, true, {2, 2}, 1, false, false, wheat.displaySprite, false, 1.6f},
        {"a zero stack the gold cannot pay", false, 0, true, {3, 2}, 0, false, false, nullptr, false, 0.0f},
        {"a zero stack the gold can pay", false, 0, true, {3, 2}, 1, false, false, wheat.displaySprite, true, 1.6f},
        {"a pressed worker", false, 3, true, {3, 2}, 1, true, false, nullptr, false, 0.0f},
        {"the camera dragged", false, 3, true, {3, 2}, 1, false, true, nullptr, false, 0.0f},
    };
    for (const Case& c : cases) {
        PointerFarm p;
        PointerManager& m = p.m();
        // Only the planted-cell row needs a crop. There the seed's picture stays assigned and only
        // the renderer is turned off.
        if (c.cell == engine::Vec2i(2, 2)) {
            PlantData crop = MakePlant("Plant_Held", 2, 5.0f);
            m.CreateSeedObject(p.Cell(2, 2), &crop, Vec3(2.5f, 2.5f, 0.0f), true, 0.0f, false, nullptr);
        }
        m.buildingToPlace = c.building ? &keg : nullptr;
        m.plantToPlant = c.seedAmount >= 0 ? Stack(wheat, c.seedAmount) : nullptr;
        m.SetGoldCurrency(c.gold);
        m.hoveredData = p.Cell(c.cell.x, c.cell.y);
        m.placable = c.placable;
        m.guySelected = c.guyPressed;
        if (c.cameraDrag) InputScript::PressMouse(2);
        // Hands the scripted button to the input before the refresh reads it.
        p.ApplyInput();
        engine::SpriteRenderer& held = *p.cursor->heldSpr;
        // Turned on first, so that being hidden afterwards is the result of this refresh.
        held.SetEnabled(true);
        m.RefreshHeldItem(kDt);
        EXPECT_EQ(held.enabled(), c.visible) << c.what;
        // These two rows only promise that the sprite is hidden; their sprite and target columns
        // are not compared. The button is released before moving on, so the next row starts
        // without a drag.
        if (c.guyPressed || c.cameraDrag) {
            InputScript::ReleaseMouse(2);
            p.ApplyInput();
            continue;
        }
        EXPECT_EQ(held.sprite(), c.sprite) << c.what;
        EXPECT_EQ(m.targetHeldPlacableScale, c.target) << c.what;
        if (c.sprite) {
            // It grows from three quarters of its size at 7.5 a second.
            EXPECT_FLOAT_EQ(m.currentHeldPlacableScale, 0.75f * c.target + 7.5f * kDt) << c.what;
            EXPECT_EQ(held.transform().localScale().x, m.currentHeldPlacableScale) << c.what;
        }
    }
}

// The interface hides the sprite only when it is under the pointer and not transparent. One farm
// runs through the five steps in order, so hiding and coming back are each seen after the other.
TEST(HeldSprite, HidesOverAnOpaqueInterfaceAndComesBackOffIt) {
    PointerFarm p;
    PointerManager& m = p.m();
    m.plantToPlant = Stack(SeedItem("wheat_seed"), 2);
    m.hoveredData = p.Cell(3, 2);
    m.placable = true;
    engine::SpriteRenderer& held = *p.cursor->heldSpr;
    struct Step {
        bool overUi;
        bool transparent;
        bool visible;
        bool wasHidden;
    };
    for (const Step s : {Step{false, false, true, false}, Step{true, false, false, true}, Step{true, true, true, false},
                         Step{true, false, false, true}, Step{false, false, true, false}}) {
        m.mouseOverUI = s.overUi;
        m.mouseOverTransparentUI = s.transparent;
        m.RefreshHeldItem(kDt);
        EXPECT_EQ(held.enabled(), s.visible) << s.overUi << s.transparent;
        // The flag remembers that the interface did the hiding, and it has to fall again as soon
        // as the sprite is back.
        EXPECT_EQ(m.cursorHeldSprWasHidden, s.wasHidden) << s.overUi << s.transparent;
    }
}

TEST(HeldSprite, MissingCursorOrHeldSpriteIsLoggedAndTheStepSkipped) {
    PointerFarm p;
    PointerManager& m = p.m();
    engine::LogCapture log;
    m.cursor.Reset();
    // Clearing the manager's reference alone would not be enough for this case, since the shared
    // instance could still supply the cursor.
    CursorHandler::instance.Reset();
    m.RefreshHeldItem(kDt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Cursor was Null"));
    ASSERT_TRUE(m.cursor) << "found for the next frame";
    // The cursor is there again, so this reaches the second check, for a cursor that has no held
    // sprite.
    m.cursor->heldSpr.Reset();
    m.RefreshHeldItem(kDt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CursorShowHeldItem()  :  Cursor.HeldSpr Is Somehow Null"));
}

// A weed appearing in the frame the seed key goes down refreshes the held sprite, but the seed
// steps once.
class WeedInTheLateFrame : public engine::Component {
public:
    Manager* m = nullptr;
    std::shared_ptr<Manager::FarmTileData> cell;
    const PlantData* weed = nullptr;
    // Runs late in the frame, after the key press has been handled, which gives the held sprite a
    // second reason to refresh while the key still counts as pressed.
    void OnLateFrame() override {
        if (!weed) return;
        m->CreateSeedObject(cell, weed, Vec3(4.5f, 3.5f, 0.0f), false, 0.0f, false, nullptr);
        // Makes the weed only once; otherwise each later frame would create another in the same
        // cell.
        weed = nullptr;
    }
};

// The key must be handled once per frame and not once per refresh of the held sprite.
TEST(SeedKeys, OneKeyPressStepsTheHeldSeedOnceEvenWhenAWeedAppearsInThatFrame) {
    PointerFarm p;
    PointerManager& m = p.m();
    m.availableSeeds = {Stack(SeedItem("wheat_seed"), 3), Stack(SeedItem("barley_seed"), 2)};
    m.checkAvailable = true;
    m.SetSeed(0);
    const PlantData weed = MakePlant("Weed_Key", 2, 5.0f);
    auto& late = p.scene().CreateObject("Weeds").AddComponent<WeedInTheLateFrame>();
    late.m = &m;
    late.cell = p.Cell(4, 3);
    late.weed = &weed;
    // Choosing the first seed may have been recorded too, so the list is emptied before the key
    // press.
    m.calls.clear();
    InputScript::Tap(KeyCode::E);
    p.Step();
    EXPECT_EQ(m.Count("GrabPlant"), 1);
    EXPECT_EQ(m.plantToPlant->itemRef, &SeedItem("barley_seed"));
    // Confirms the condition under test: without the new weed, a single step would prove nothing.
    EXPECT_TRUE(p.Cell(4, 3)->weedObjectRef) << "the weed was made in that frame";
    m.calls.clear();
    InputScript::Tap(KeyCode::Q);
    p.Step();
    // The other key steps back by one, and with no weed left to create this is an ordinary frame
    // with a single call.
    EXPECT_EQ(m.calls, (CallLog{"GrabPlant:-1"}));
}

// Dropping the building changes what the cell is judged for, so the cell is judged again although
// the pointer has not moved, and the highlighter pops to 0.8.
TEST(DeselectHeldBuilding, TheSecondaryButtonDropsTheChosenBuildingAndJudgesTheCellAgain) {
    PointerFarm p;
    PointerManager& m = p.m();
    const BuildingData keg = Building("Keg");
    m.hoveredData = p.Cell(3, 2);
    m.buildingToPlace = &keg;
    m.placingPergola = true;
    m.mm_SlideIn = true;
    InputScript::PressMouse(1);
    p.ApplyInput();
    m.calls.clear();
    m.Update_DeselectHeldBuilding();
    EXPECT_EQ(m.buildingToPlace, nullptr);
    EXPECT_FALSE(m.placingPergola);
    EXPECT_FALSE(m.mm_SlideIn);
    EXPECT_EQ(m.Count("CheckTile"), 1);
    EXPECT_EQ(m.currentHighScale, 0.8f);
    // The button is still down here. With no building chosen the call must do nothing, so holding
    // it does not judge the cell again each frame.
    m.Update_DeselectHeldBuilding();
    EXPECT_EQ(m.Count("CheckTile"), 1) << "nothing chosen";
    InputScript::ReleaseMouse(1);
    p.ApplyInput();
}
