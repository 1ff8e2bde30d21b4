// The area drag as the player makes it, frame by frame through the click dispatch: where a press
// starts one, a single click, the pop-up and a press elsewhere, a release off the farm, Return
// and Escape, switching area planting off mid-drag, and the pergola drag with its preview,
// refusals and charges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/InputScript.h"
#include "engine/effects/LineRenderer.h"
#include "engine/render/Tilemap.h"
#include "game/shared/PlantData.h"
#include "tests/game/farm/AreaFarm.h"

namespace {

using engine::InputScript;
using engine::KeyCode;
using engine::Vec2i;
using engine::Vec3;
using engine::Vec3i;

// Area planting on, a stack of wheat seed in hand, the pointer resting on the farm.
AreaFarm& Planting(AreaFarm& a, int seeds) {
    // The seed count matters to the callers: they compare the stack, or the amount in use, with it
    // after planting.
    a.HoldSeeds("wheat_seed", seeds);
    a.m().areaPlant = true;
    // Cell (6, 6) is owned grass, where a primary press starts no drag, so resting there for a
    // frame leaves the drag state untouched before the test's own press.
    AreaFarm::PointAt(6, 6);
    a.Step();
    return a;
}

bool PopupShown(AreaFarm& a) { return a.m().ap_confirmationPopup->activeSelf(); }

// The overlay's preview cells, or the red ones among them; the pergolas standing.
std::vector<Vec2i> Preview(AreaFarm& a, bool redOnly = false) {
    const engine::Tilemap& overlay = *a.m().overlayTilemap;
    // Cells come back column by column, x before y, and the expected lists in the tests are
    // written in that order because vectors compare element by element.
    return AreaFarm::TiledCells(overlay, [&](Vec3i c) {
        // Red is matched exactly on all four channels, so a tint that is merely close to red would
        // not count as a refusal.
        return !redOnly || overlay.GetColor(c) == engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    });
}
std::vector<Vec2i> Pergolas(AreaFarm& a) { return AreaFarm::TiledCells(*a.m().pergolaTilemap); }

// Choosing the building and setting placingPergola are both done here, then one frame runs with
// the pointer at rest, so the press that follows already meets the placing mode.
void ChoosePergola(AreaFarm& a) {
    a.Choose("Pergola");
    a.m().placingPergola = true;
    AreaFarm::PointAt(6, 6);
    a.Step();
}

}  // namespace

TEST(AreaDragFrames, APrimaryPressStartsADragOnlyOnOwnedSoil) {
    struct Case {
        const char* what;
        Vec2i cell;
        bool starts;
    };
    // Each case builds its own farm, so a drag started on soil can't leak into the grass and
    // forest cases.
    for (const Case& c : {Case{"soil", {3, 3}, true}, Case{"owned grass", {6, 6}, false}, Case{"forest", {0, 5}, false}}) {
        AreaFarm a;
        Planting(a, 3);
        a.PressAt(c.cell.x, c.cell.y);
        EXPECT_EQ(a.m().ap_startedDrag, c.starts) << c.what;
        EXPECT_EQ(a.m().holdingDownSeedPlace, c.starts) << c.what << ": the camera keeps still";
        // The start cell is compared only when a drag began; without one the field says nothing
        // about this press.
        if (c.starts) {
            EXPECT_EQ(a.m().ap_startPos, Vec3i(c.cell.x, c.cell.y, 0)) << c.what;
        }
    }
}

TEST(AreaDragFrames, ASingleClickPlantsAtOnceAndInDestructionModeListsTheCell) {
    AreaFarm a;
    Planting(a, 3);
    AreaFarm::PointAt(3, 3);
    // Press and release both fall before the single step, so this covers a click with no frame in
    // between; the destruction half below uses a separate press and release instead.
    InputScript::ClickMouse(0);
    a.Step();
    EXPECT_FALSE(PopupShown(a));
    EXPECT_FALSE(a.m().ap_waitingForConfirm);
    // Planting is given 0.3 s to finish before the cells are read. One seed of three is then gone,
    // leaving 2 in the stack.
    a.RunFor(0.3f);
    EXPECT_EQ(a.CellsWithPlants(2, 2, 5, 4), (std::vector<Vec2i>{{3, 3}}));
    EXPECT_EQ(a.m().plantToPlant->amountInStack, 2);

    AreaFarm d;
    d.m().DestructionModeButton();
    ASSERT_TRUE(d.m().destructionMode);
    AreaFarm::PointAt(6, 6);
    d.Step();
    d.PressAt(4, 2);
    d.ReleaseButton();
    ASSERT_EQ(d.m().destructionList.size(), 1u);
    // Compared with the cell's own data, not by position, so the entry must refer to the very cell
    // that was clicked.
    EXPECT_EQ(d.m().destructionList[0]->data, d.Cell(4, 2));
}

TEST(AreaDragFrames, ADragOpensThePopupAndAPressElsewhereStartsAnew) {
    AreaFarm a;
    a.EnableSound();
    Planting(a, 3);
    a.PressAt(2, 2);
    a.DragTo(3, 3);
    a.DragTo(4, 3);
    // One sound for each move to a new cell, (3, 3) and then (4, 3); the press on (2, 2) adds
    // none.
    EXPECT_EQ(a.SoundedCount("areaDragSounds"), 2);
    EXPECT_TRUE(a.m().ap_markedArea->enabled());
    a.ReleaseButton();
    EXPECT_TRUE(a.m().ap_waitingForConfirm);
    EXPECT_EQ(a.m().ap_endPos, Vec3i(4, 3, 0));
    EXPECT_TRUE(PopupShown(a));

    // The first rectangle is still waiting here. The new press must drop it and put both corners
    // on (5, 4), otherwise the old end (4, 3) would stretch the new drag.
    a.PressAt(5, 4);
    EXPECT_TRUE(a.m().ap_startedDrag);
    EXPECT_FALSE(a.m().ap_waitingForConfirm);
    EXPECT_EQ(a.m().ap_startPos, Vec3i(5, 4, 0));
    EXPECT_EQ(a.m().ap_endPos, Vec3i(5, 4, 0));
    EXPECT_FALSE(PopupShown(a));
    a.ReleaseButton();
    EXPECT_FALSE(a.m().ap_waitingForConfirm) << "a single click there plants at once";
}

TEST(AreaDragFrames, AReleaseOffTheFarmEndsTheDragAtItsLastFarmCell) {
    AreaFarm a;
    Planting(a, 3);
    a.PressAt(2, 2);
    a.DragTo(3, 3);
    // This point lies off the farm while the button is still held. The drag has to survive the
    // frame and keep (3, 3) as its end, as no farm cell replaces it.
    AreaFarm::PointAtWorld({14.5f, 8.5f});
    a.Step();
    EXPECT_TRUE(a.m().ap_startedDrag);
    a.ReleaseButton();
    EXPECT_FALSE(a.m().ap_startedDrag);
    EXPECT_TRUE(a.m().ap_waitingForConfirm);
    EXPECT_EQ(a.m().ap_endPos, Vec3i(3, 3, 0));
    EXPECT_TRUE(PopupShown(a));
}

TEST(AreaDragFrames, ReturnConfirmsUnlessANameFieldHasTheKeysAndEscapeDenies) {
    AreaFarm a;
    a.EnableSound();
    Planting(a, 4);
    a.PressAt(2, 2);
    a.DragTo(3, 3);
    a.ReleaseButton();
    ASSERT_TRUE(PopupShown(a));
    // With the name field selected, the same Return key is tried first as typing and then, after
    // the field is left, as the confirmation. The rectangle has to outlast the first one.
    a.m().SelectLittleGuyNameInput();
    InputScript::Tap(KeyCode::Return);
    a.Step();
    EXPECT_TRUE(a.m().ap_waitingForConfirm) << "a Return typed into a name plants nothing";
    a.m().EndLittleGuyNameInput();
    InputScript::Tap(KeyCode::Return);
    a.Step();
    EXPECT_FALSE(a.m().ap_waitingForConfirm);
    // The rectangle (2, 2) to (3, 3) holds 2 x 2 = 4 cells, which uses all four seeds.
    EXPECT_EQ(a.m().plantToPlant_CurrentInUseAmount, 4);
    EXPECT_EQ(a.SoundedCount("toy_dingSounds"), 1);

    a.PressAt(4, 2);
    a.DragTo(5, 3);
    a.ReleaseButton();
    ASSERT_TRUE(PopupShown(a));
    InputScript::Tap(KeyCode::Escape);
    a.Step();
    EXPECT_FALSE(a.m().ap_waitingForConfirm);
    EXPECT_EQ(a.SoundedCount("toy_bwompSounds"), 1);
    // The waiting flag falls in the frame of the Escape; the pop-up and the marked area are
    // checked one frame later.
    a.Step();
    EXPECT_FALSE(PopupShown(a));
    EXPECT_FALSE(a.m().ap_markedArea->enabled());
    EXPECT_EQ(a.m().plantToPlant_CurrentInUseAmount, 4) << "nothing more was planted";
}

TEST(AreaDragFrames, SwitchingAreaPlantingOffEndsAPrimaryDragAndLetsASecondaryOneMarkOnRelease) {
    AreaFarm a;
    Planting(a, 3);
    a.PressAt(2, 2);
    a.DragTo(3, 3);
    InputScript::Tap(KeyCode::P);
    a.Step();
    a.Step();
    EXPECT_FALSE(a.m().areaPlant);
    EXPECT_FALSE(a.m().ap_startedDrag || a.m().ap_waitingForConfirm);
    EXPECT_FALSE(a.m().ap_markedArea->enabled());
    // The primary button was held through the switch, so its late release must not bring the
    // pop-up back for a drag that has ended.
    a.ReleaseButton();
    EXPECT_FALSE(PopupShown(a));

    a.GrowRipeWheat(2, 2);
    a.GrowRipeWheat(2, 3);
    InputScript::Tap(KeyCode::P);
    a.Step();
    ASSERT_TRUE(a.m().areaPlant);
    // The last argument is the mouse button: 1 is the secondary one, and the release below has to
    // name the same button.
    a.PressAt(2, 2, 1);
    a.DragTo(2, 3);
    InputScript::Tap(KeyCode::P);
    a.Step();
    EXPECT_FALSE(a.m().areaPlant);
    EXPECT_TRUE(a.m().ap_startedDrag) << "the secondary drag waits for its release";
    a.ReleaseButton(1);
    EXPECT_TRUE(a.Cell(2, 2)->isMarkedForHarvest);
    EXPECT_TRUE(a.Cell(2, 3)->isMarkedForHarvest);
    EXPECT_FALSE(a.m().ap_startedDrag || a.m().ap_waitingForConfirm);
}

TEST(AreaDragFrames, APergolaDragPreviewsTheCurrentRectangleAndPaysOnlyForNewPergolas) {
    AreaFarm a(100);
    ChoosePergola(a);
    a.PressAt(2, 6);
    a.DragTo(5, 8);
    // Columns 2 to 5 by rows 6 to 8: 4 x 3 = 12 cells.
    EXPECT_EQ(Preview(a).size(), 12u);
    // Shrinking leaves no tile outside the rectangle.
    a.DragTo(4, 7);
    EXPECT_EQ(Preview(a), (std::vector<Vec2i>{{2, 6}, {2, 7}, {3, 6}, {3, 7}, {4, 6}, {4, 7}}));
    EXPECT_EQ(Preview(a, true), std::vector<Vec2i>{});
    a.ReleaseButton();
    EXPECT_EQ(Pergolas(a), (std::vector<Vec2i>{{2, 6}, {2, 7}, {3, 6}, {3, 7}, {4, 6}, {4, 7}}));
    // Six cells at 8 gold each cost 48, leaving 52. The second drag adds one new cell, so the
    // total becomes 7 x 8 = 56 and 44 remain.
    EXPECT_EQ(a.m().GoldCurrency(), 100 - 6 * 8);
    EXPECT_EQ(Preview(a), std::vector<Vec2i>{});
    EXPECT_TRUE(a.Cell(3, 7)->isCovered);

    // Over a standing pergola and the free cell beside it: one cell's cost.
    a.PressAt(4, 7);
    a.DragTo(5, 7);
    // The standing pergola at (4, 7) gets no preview tile, so the preview shows just the cells
    // that will be paid for.
    EXPECT_EQ(Preview(a), (std::vector<Vec2i>{{5, 7}}));
    a.ReleaseButton();
    EXPECT_EQ(a.m().GoldCurrency(), 100 - 7 * 8);
    EXPECT_TRUE(a.m().pergolaTilemap->HasTile(Vec3i(5, 7, 0)));
}

TEST(AreaDragFrames, ALockedOrTreeCellOrTooLittleGoldTurnsThePergolaAreaRedAndPlacesNothing) {
    struct Case {
        const char* what;
        int gold;
        bool locked;
        bool tree;
        std::string refusal;
    };
    // Each area below is three cells, 24 gold at 8 a cell: 100 covers it, while 16 pays for two
    // and must be refused as a whole.
    const Case cases[] = {
        {"a locked cell", 100, true, false, "error.cantplaceunowned"},
        {"a tree", 100, false, true, "error.cantplaceabovetree"},
        {"gold for two of three", 16, false, false, "error.cantplacenomoney"},
    };
    for (const Case& c : cases) {
        AreaFarm a(c.gold);
        auto middle = a.Cell(3, 6);
        PlantData tree = AreaFarm::PlantNamed("Tree_Oak");
        if (c.locked) middle->locked = true;
        if (c.tree) middle->cropData = &tree;
        ChoosePergola(a);
        a.PressAt(2, 6);
        a.DragTo(4, 6);
        // Too little gold turns the whole area red, since no single cell is to blame; a locked or
        // tree cell reddens only itself, here the middle one at (3, 6).
        const std::vector<Vec2i> red = c.gold < 24 ? std::vector<Vec2i>{{2, 6}, {3, 6}, {4, 6}} : std::vector<Vec2i>{{3, 6}};
        EXPECT_EQ(Preview(a, true), red) << c.what;
        a.ReleaseButton();
        EXPECT_EQ(a.MessageKey(), c.refusal) << c.what;
        EXPECT_EQ(Pergolas(a), std::vector<Vec2i>{}) << c.what;
        EXPECT_EQ(a.m().GoldCurrency(), c.gold) << c.what;
        EXPECT_EQ(Preview(a), std::vector<Vec2i>{}) << c.what;
        EXPECT_FALSE(a.m().ap_waitingForConfirm) << c.what;
        // The tree is a local declared after the farm and so is destroyed before it. Clearing the
        // pointer keeps the cell from referring to dead data while the farm is torn down.
        middle->cropData = nullptr;
    }
}

TEST(AreaDragFrames, AbandoningThePergolaMidDragLeavesNeitherPreviewNorRectangle) {
    AreaFarm a(100);
    ChoosePergola(a);
    a.PressAt(2, 6);
    a.DragTo(4, 7);
    ASSERT_FALSE(Preview(a).empty());
    // The secondary button lets go of the chosen building.
    InputScript::PressMouse(1);
    a.Step();
    a.Step();
    EXPECT_FALSE(a.m().placingPergola);
    EXPECT_EQ(Preview(a), std::vector<Vec2i>{});
    EXPECT_FALSE(a.m().ap_startedDrag || a.m().ap_waitingForConfirm);
    EXPECT_FALSE(a.m().ap_markedArea->enabled());
    InputScript::ReleaseMouse(1);
    // The primary button was down all along. Letting it go after the building was dropped must
    // place nothing and charge nothing.
    a.ReleaseButton();
    EXPECT_EQ(Pergolas(a), std::vector<Vec2i>{});
    EXPECT_EQ(a.m().GoldCurrency(), 100);
}

TEST(AreaDragFrames, OneEscapeDeniesAWaitingRectangleThenPutsTheDrawersAndToolsAway) {
    AreaFarm a;
    a.EnableSound();
    // The state is set by hand and EscapePressed is called directly, with no key or frame
    // involved, so everything checked below comes from that one call.
    a.m().areaPlant = true;
    a.m().ap_waitingForConfirm = true;
    a.m().EnableSubAreaDrag();
    a.m().sickleTool = true;
    a.m().EscapePressed();
    EXPECT_FALSE(a.m().ap_waitingForConfirm);
    EXPECT_EQ(a.SoundedCount("toy_bwompSounds"), 1);
    EXPECT_FALSE(a.m().subAreaDragMode);
    EXPECT_FALSE(a.m().subDragModeChildMenu->activeSelf());
    EXPECT_FALSE(a.m().sickleTool || a.m().axeTool);
    // In destruction mode Escape leaves the mode and nothing else.
    a.m().DestructionModeButton();
    // Set after entering the mode, so that the tool still being out after Escape shows the call
    // stopped at leaving destruction mode.
    a.m().axeTool = true;
    a.m().EscapePressed();
    EXPECT_FALSE(a.m().destructionMode);
    EXPECT_TRUE(a.m().axeTool);
}
