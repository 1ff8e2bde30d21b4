// Pastures and the decoration drawer: the animals a pasture is meant for, which rectangles are
// refused, its bounds, outline, corner tiles and fader, and the sub-area drag frame by frame
// (its endings, the decoration toggle, Escape, a release over the interface).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/effects/LineRenderer.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Pasture.h"
#include "tests/game/farm/AreaFarm.h"

namespace {

using engine::InputScript;
using engine::KeyCode;
using engine::Vec2;
using engine::Vec2i;
using engine::Vec3;
using engine::Vec3i;

// Gives null when there is no pasture, so callers can assert first. After a refused rectangle it
// still returns the earlier pasture, so check the count in that case.
Pasture* Newest(AreaFarm& a) { return a.m().pastures.empty() ? nullptr : a.m().pastures.back().Get(); }

// Goes straight to CreatePasture without a drag. The corners are cells and may come in either
// order.
void MakePasture(AreaFarm& a, Vec2i from, Vec2i to) {
    a.m().CreatePasture(Vec3(from.x, from.y, 0.0f), Vec3(to.x, to.y, 0.0f));
}

// The sub-area mode with a drawer, chosen through their controls' operations.
void Drawer(AreaFarm& a, const char* drawer) {
    // EnableSubAreaDrag is a toggle, so the mode must be off when this helper is called. The
    // pointer is then parked on a known cell for one frame before a test presses anything.
    a.m().CallOperation("EnableSubAreaDrag");
    a.m().CallOperation(drawer);
    AreaFarm::PointAt(6, 12);
    a.Step();
}
// Scans x first and then y, so the expected vectors must be sorted that way: {2,6}, {2,7}, {3,6},
// {3,7}.
std::vector<Vec2i> Decorated(AreaFarm& a) {
    std::vector<Vec2i> out;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 14; ++y)
            if (a.Cell(x, y)->isMarkedDecoration) out.emplace_back(x, y);
    return out;
}

}  // namespace

// The inner area is the product of the corner differences, not the number of cells. From {1,1} to
// {5,5} it is 4 * 4 = 16, which gives 4 animals. From {8,9} to {1,1} it is 7 * 8 = 56, which gives
// 14. A strip one cell wide has area 0 and falls back to the minimum of 2.
TEST(Pastures, APastureIsMeantForAQuarterOfItsInnerAreaAndTwoWhenThatIsSmall) {
    struct Case {
        Vec2i from, to;
        int animals;
    };
    const Case cases[] = {{{1, 1}, {3, 3}, 2}, {{1, 1}, {4, 4}, 2}, {{1, 1}, {5, 5}, 4},
                          {{1, 1}, {1, 10}, 2}, {{1, 1}, {8, 1}, 2}, {{8, 9}, {1, 1}, 14}};
    // A fresh farm for each case keeps an earlier pasture from refusing the next rectangle.
    for (const Case& c : cases) {
        AreaFarm a;
        MakePasture(a, c.from, c.to);
        ASSERT_NE(Newest(a), nullptr);
        EXPECT_EQ(Newest(a)->idealAnimalAmount, c.animals) << engine::ToText(c.from) << "-" << engine::ToText(c.to);
    }
}

// Only the corners of the new rectangle are tested, against the cells 3 to 6 of the first pasture.
// {1,4} to {8,5} crosses it, but its corners have x 1 or 8, so it is accepted. A corner at x 7 is
// accepted too, although the inclusive bounds reach 7.
TEST(Pastures, ARectangleWithACornerInAnotherPastureIsRefusedOneAroundOrAcrossItIsNot) {
    struct Case {
        const char* what;
        Vec2i from, to;
        bool refused;
    };
    const Case cases[] = {
        {"the same lower-left corner", {3, 3}, {4, 8}, true},
        {"a corner inside", {5, 5}, {8, 9}, true},
        {"touching its edge from outside", {7, 3}, {8, 5}, false},
        {"apart", {7, 8}, {8, 9}, false},
        {"all round it", {1, 1}, {8, 9}, false},
        {"across it, wide and short", {1, 4}, {8, 5}, false},
    };
    for (const Case& c : cases) {
        AreaFarm a;
        MakePasture(a, {3, 3}, {6, 6});
        MakePasture(a, c.from, c.to);
        EXPECT_EQ(a.m().pastures.size(), c.refused ? 1u : 2u) << c.what;
        EXPECT_EQ(a.MessageKey(), c.refused ? "error.withinotherpasture" : "") << c.what;
    }
}

// Cells and edges differ by one at the upper right: a pasture over cells 3 to 6 has its corner
// tiles at 6, but its outline and bounds end at 7, the far side of the last cell. The bounds are
// therefore centred on 5 and reach 2 each way.
TEST(Pastures, APastureCoversWholeCellsWithItsOutlineCornerTilesAndBounds) {
    const engine::Bounds b = Manager::CreateBoundsFromCorners({3, 3}, {7, 3}, {3, 7}, {7, 7});
    EXPECT_EQ(b.center, Vec3(5, 5, 0));
    EXPECT_EQ(b.extents, Vec3(2, 2, 0));
    // Inclusive on every side, at depth 0.
    EXPECT_TRUE(b.Contains(Vec3(3, 3, 0)));
    EXPECT_TRUE(b.Contains(Vec3(7, 7, 0)));
    EXPECT_FALSE(b.Contains(Vec3(7.01f, 5, 0)));

    AreaFarm a;
    // The corners are passed in reverse to show that the pasture sorts them before it stores its
    // four corner cells.
    MakePasture(a, {6, 6}, {3, 3});
    Pasture& p = *Newest(a);
    EXPECT_EQ(p.pastureBounds, b);
    EXPECT_EQ(p.bottomLeft, Vec2i(3, 3));
    EXPECT_EQ(p.bottomRight, Vec2i(6, 3));
    EXPECT_EQ(p.topLeft, Vec2i(3, 6));
    EXPECT_EQ(p.topRight, Vec2i(6, 6));
    EXPECT_EQ(p.transform().position(), Vec3(5, 5, 0));
    engine::LineRenderer& line = *p.pastureOutline;
    EXPECT_TRUE(line.enabled());
    ASSERT_EQ(line.positionCount(), 4);
    const Vec3 points[] = {{3, 3, 0}, {7, 3, 0}, {7, 7, 0}, {3, 7, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(line.GetPosition(i), points[i]) << i;
    EXPECT_EQ(AreaFarm::TiledCells(*a.m().pastureMarkerTilemap), (std::vector<Vec2i>{{3, 3}, {3, 6}, {6, 3}, {6, 6}}));
    EXPECT_EQ(a.m().pastureMarkerTilemap->GetTile(Vec3i(3, 3, 0)), a.m().pastureMarkerTile.get());
    EXPECT_TRUE(p.IsInvoking("LineFader"));
}

// The delay lasts 25 steps at full alpha, then each step takes 0.1 away. Hovering adds 0.2 a step
// and sets the delay back to 1, so the fade has to wait again afterwards.
TEST(Pastures, TheOutlineStaysTwentyFiveStepsThenFadesInTenAndAHoverBringsItBack) {
    AreaFarm a;
    MakePasture(a, {3, 3}, {6, 6});
    Pasture& p = *Newest(a);
    engine::LineRenderer& line = *p.pastureOutline;
    // Stops the scheduled call so that the fader moves only when the test calls it and the steps
    // can be counted.
    p.CancelInvoke("LineFader");
    // The start already took one step.
    for (int step = 2; step <= 25; ++step) {
        EXPECT_GT(p.delayTime, 0.0f) << step;
        p.LineFader();
    }
    EXPECT_LE(p.delayTime, 0.0f);
    EXPECT_EQ(line.startColor().a, 1.0f);
    p.LineFader();
    EXPECT_FLOAT_EQ(line.startColor().a, 0.9f);
    EXPECT_FLOAT_EQ(line.endColor().a, 0.9f);
    // Nine steps would take 0.9 down to 0. The tenth shows that alpha stops at exactly 0 and does
    // not go negative.
    for (int step = 0; step < 10; ++step) p.LineFader();
    EXPECT_EQ(line.startColor().a, 0.0f);
    EXPECT_EQ(line.endColor().a, 0.0f);

    p.hovered = true;
    p.LineFader();
    EXPECT_FLOAT_EQ(line.startColor().a, 0.2f);
    EXPECT_EQ(p.delayTime, 1.0f);
    // Six more steps of 0.2 would bring alpha to 1.4, so this checks the cap at 1.
    for (int step = 0; step < 6; ++step) p.LineFader();
    EXPECT_EQ(line.startColor().a, 1.0f);
}

// A secondary press and release in mid-drag must leave the drag running, so the pasture gets the
// later corner {5,9} and not {4,8}.
TEST(Pastures, APastureDragEndsOnAPrimaryReleaseOnly) {
    AreaFarm a;
    Drawer(a, "EnablePastureDrawer");
    ASSERT_TRUE(a.m().subAreaDragMode && a.m().pastureDrawer);
    EXPECT_TRUE(a.m().subDragModeChildMenu->activeSelf());
    a.PressAt(2, 6);
    a.DragTo(4, 8);
    EXPECT_TRUE(a.m().subAreaDragMarkingRenderer->enabled());
    EXPECT_EQ(a.m().subDragStart, Vec3i(2, 6, 0));
    EXPECT_EQ(a.m().subDragEnd, Vec3i(4, 8, 0));
    InputScript::PressMouse(1);
    a.Step();
    a.ReleaseButton(1);
    a.Step();
    EXPECT_TRUE(a.m().pastures.empty()) << "the secondary button does not end it";
    a.DragTo(5, 9);
    a.ReleaseButton();
    EXPECT_TRUE(a.m().pastures.empty()) << "applied on the next frame";
    a.Step();
    ASSERT_EQ(a.m().pastures.size(), 1u);
    EXPECT_EQ(Newest(a)->bottomLeft, Vec2i(2, 6));
    EXPECT_EQ(Newest(a)->topRight, Vec2i(5, 9));
    EXPECT_FALSE(a.m().subAreaDragMarkingRenderer->enabled());
    // All three flags must be clear again, or the next drag would begin with state from this one.
    EXPECT_FALSE(a.m().subDragInitialSet || a.m().subDragWait || a.m().subDragConfirm);
}

// A drag flips the marks of its cells and the tiles follow them, so applying one rectangle twice
// restores the farm. Here the secondary release applies the drag while the primary button is still
// held.
TEST(Pastures, DecorationDragsToggleTheMarksTwiceBackAndAlsoEndOnASecondaryRelease) {
    AreaFarm a;
    Drawer(a, "EnableDecorationDrawer");
    a.PressAt(2, 6);
    a.DragTo(3, 7);
    InputScript::PressMouse(1);
    a.Step();
    a.ReleaseButton(1);
    a.Step();
    const std::vector<Vec2i> rectangle{{2, 6}, {2, 7}, {3, 6}, {3, 7}};
    EXPECT_EQ(Decorated(a), rectangle);
    EXPECT_EQ(AreaFarm::TiledCells(*a.m().decorationMarkerTilemap), rectangle);
    a.ReleaseButton();
    a.Step();
    // Since the drawer toggles, a second application by the primary release would have wiped the
    // rectangle.
    EXPECT_EQ(Decorated(a), rectangle) << "the primary release of the same drag applies nothing more";

    // The same rectangle again, from the other corner: every mark and tile goes.
    a.PressAt(3, 7);
    a.DragTo(2, 6);
    a.ReleaseButton();
    a.Step();
    EXPECT_EQ(Decorated(a), std::vector<Vec2i>{});
    EXPECT_EQ(AreaFarm::TiledCells(*a.m().decorationMarkerTilemap), std::vector<Vec2i>{});

    // Two clicks on one cell, the pointer still: marked, then unmarked.
    for (const bool marked : {true, false}) {
        // A click needs two frames, because the release is applied on the frame after it is seen.
        InputScript::ClickMouse(0);
        a.Step();
        a.Step();
        EXPECT_EQ(a.Cell(2, 6)->isMarkedDecoration, marked);
        EXPECT_EQ(Decorated(a).size(), marked ? 1u : 0u);
    }
}

// Escape ends the mode while the button is still down, and the release that follows must create
// nothing.
TEST(Pastures, EscapeMidDragLeavesNoOutlineAndTheNextDragStartsAfresh) {
    AreaFarm a;
    Drawer(a, "EnablePastureDrawer");
    a.PressAt(2, 6);
    a.DragTo(4, 8);
    InputScript::Tap(KeyCode::Escape);
    a.Step();
    EXPECT_FALSE(a.m().subAreaDragMode);
    EXPECT_FALSE(a.m().subDragModeChildMenu->activeSelf());
    EXPECT_FALSE(a.m().subAreaDragMarkingRenderer->enabled());
    a.ReleaseButton();
    a.Step();
    EXPECT_TRUE(a.m().pastures.empty());

    a.m().CallOperation("EnableSubAreaDrag");
    ASSERT_TRUE(a.m().pastureDrawer) << "the drawer stays chosen";
    a.PressAt(6, 9);
    a.DragTo(7, 11);
    a.ReleaseButton();
    a.Step();
    ASSERT_EQ(a.m().pastures.size(), 1u);
    // The corner {6,9} proves that the start cell {2,6} of the abandoned drag was not reused.
    EXPECT_EQ(Newest(a)->bottomLeft, Vec2i(6, 9));
    EXPECT_EQ(Newest(a)->topRight, Vec2i(7, 11));
}

// The pointer leaves the grid and then rests on a button, and neither changes the end cell, which
// stays {3,12}.
TEST(Pastures, ADragKeepsItsLastFarmCellAndAReleaseOverTheInterfaceEndsIt) {
    AreaFarm a;
    Drawer(a, "EnablePastureDrawer");
    a.PressAt(2, 6);
    a.DragTo(3, 12);
    AreaFarm::PointAtWorld({3.5f, 16.5f});
    a.Step();
    EXPECT_EQ(a.m().subDragEnd, Vec3i(3, 12, 0)) << "no cell off the grid";

    // Let go over the area planting button: the drag ends there all the same.
    engine::InputScript::MovePointer(ScreenCentre(a.m().ap_areaPlantButton->object()));
    a.Step();
    ASSERT_TRUE(a.m().mouseOverUI);
    a.ReleaseButton();
    EXPECT_TRUE(a.m().subDragWait);
    EXPECT_FALSE(a.m().areaPlant) << "the release over the button is no click";
    // The pointer moves on before the drag is applied. The pasture must still end at {3,12}, the
    // cell held at the release, and not at {6,6}.
    a.DragTo(6, 6);
    ASSERT_EQ(a.m().pastures.size(), 1u);
    EXPECT_EQ(Newest(a)->topRight, Vec2i(3, 12));
    // Leaving the mode ends a drag: none is applied after.
    a.PressAt(6, 2);
    a.m().EnableSubAreaDrag();
    EXPECT_FALSE(a.m().subAreaDragMode);
    EXPECT_FALSE(a.m().subAreaDragMarkingRenderer->enabled());
    a.ReleaseButton();
    // With the mode on again, two frames give a leftover drag the chance to be applied. The count
    // staying at 1 shows that none was kept.
    a.m().EnableSubAreaDrag();
    a.Step(2);
    EXPECT_EQ(a.m().pastures.size(), 1u);
}
