// The interface's layout: the UI scale's reference size, the strips, the safe area, the side
// menu's width and the pieces kept clear of it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/LogCapture.h"
#include "engine/platform/Screen.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/math/Quaternion.h"
#include "game/interface/SlotGrid.h"
#include "game/scene/WorkerTemplate.h"
#include "game/shared/Item.h"
#include "game/workers/ItemHeld.h"
#include "game/workers/LittleGuy.h"
#include "game/interface/Translator.h"
#include "game/save/SaveManager.h"
#include "tests/game/TinyFarm.h"

using engine::RectTransform;
using engine::ScreenOrientation;
using engine::Vec2;
using engine::Vec3;

namespace {

// Every test leaves the headless screen as it found it.
struct ScreenReset {
    // Being a destructor, this also runs when a failed ASSERT returns early from the test body, so
    // a fake screen cannot leak into the next test.
    ~ScreenReset() { engine::Screen::Reset(); }
};

// Builds a 1080 by 2400 screen whose safe area starts at y 0 and loses its height at the top. An
// inset of 60 leaves a safe area 2340 high.
engine::ScreenState Portrait(float topInset, bool cutout) {
    engine::ScreenState s;
    s.width = 1080;
    s.height = 2400;
    s.currentResolution = {1080, 2400, 60};
    s.orientation = ScreenOrientation::Portrait;
    s.safeArea = engine::Rect(0.0f, 0.0f, 1080.0f, 2400.0f - topInset);
    // The cutout fills the height that the safe area gives up. With an inset of 60 it spans y 2340
    // to 2400 and x 440 to 640, centred on 540.
    if (cutout) s.cutouts = {engine::Rect(440.0f, 2400.0f - topInset, 200.0f, topInset)};
    return s;
}

// The safe area covers the whole screen and no cutout is added, so turning to this state asks for
// no inset. The orientation is left at the default of ScreenState.
engine::ScreenState Landscape() {
    engine::ScreenState s;
    s.width = 2400;
    s.height = 1080;
    s.currentResolution = {2400, 1080, 60};
    s.safeArea = engine::Rect(0.0f, 0.0f, 2400.0f, 1080.0f);
    return s;
}

// The state has to be set before the check runs, because the check reacts to the screen as it is
// then. Calling it directly avoids waiting for a frame.
void Turn(TinyFarm& farm, const engine::ScreenState& state) {
    engine::Screen::SetState(state);
    farm.manager().Update_OrientationCheck();
}

// The bar grows leftwards from its right anchor, so the x of its lower left offset is negative:
// -1500 reads as a width of 1500. Writing that offset is also how the tests below set a width.
float Width(const RectTransform& bar) { return -bar.offsetMin().x; }

}  // namespace

TEST(LayoutReference, TheUiScaleShrinksTheReferenceAndPortraitSwapsIt) {
    // Declared before the farm and so destroyed after it: the screen is reset once the farm is
    // gone.
    ScreenReset reset;
    TinyFarm farm;
    Manager& m = farm.manager();
    // With an empty list the inner loop would check nothing and the test would pass.
    ASSERT_FALSE(m.canvasesToScale.empty());
    // The expected sizes are 1920 by 1080 times (1 - 1.8 * v). For 0.07 the factor is 0.874,
    // giving 1678.08 by 943.92; for -0.03 it is 1.054, so the reference grows. The two portrait
    // rows carry the same products with x and y exchanged.
    const struct {
        float v;
        ScreenOrientation o;
        Vec2 reference;
    } cases[] = {
        {0.07f, ScreenOrientation::LandscapeLeft, {1678.08f, 943.92f}},
        {0.0f, ScreenOrientation::LandscapeRight, {1920.0f, 1080.0f}},
        {0.095f, ScreenOrientation::LandscapeLeft, {1591.68f, 895.32f}},
        {0.07f, ScreenOrientation::Portrait, {943.92f, 1678.08f}},
        {-0.03f, ScreenOrientation::PortraitUpsideDown, {1138.32f, 2023.68f}},
    };
    for (const auto& c : cases) {
        // The remembered orientation is written directly, so the swap is tested without turning
        // the screen.
        m._lastOrientation = c.o;
        m.Settings_UiScale->SetValue(c.v);
        m.CheckSorting_OnUIScaleChange();
        for (const auto& scaler : m.canvasesToScale) {
            EXPECT_NEAR(scaler->referenceResolution().x, c.reference.x, 0.01f) << c.v;
            EXPECT_NEAR(scaler->referenceResolution().y, c.reference.y, 0.01f) << c.v;
        }
    }
}

TEST(LayoutStrips, RotationAndTheAnchorButtonsSetStripAndAnchorWithZerosAsOne) {
    TinyFarm farm({.recording = true});
    RecordingManager& m = farm.recorder();
    // Landscape and index 0 set y to -1, portrait and index 1 set x to 1, index 2 sets y to 1 and
    // index 3 sets x to -1. The other axis keeps its value unless it is zero, which becomes 1:
    // {0.0, 1.0} turned to landscape gives {1.0, -1.0}, while 0.3 stays 0.3. Index 7 sets both
    // axes to 1.
    const struct {
        int anchor;  // -1: a rotation to landscape, -2: to portrait
        Vec2 before;
        StripType strip;
        int index;
        Vec2 after;
    } cases[] = {
        {-1, {0.5f, 1.0f}, StripType::Horizontal, 0, {0.5f, -1.0f}},
        {-1, {0.0f, 1.0f}, StripType::Horizontal, 0, {1.0f, -1.0f}},
        {-2, {-1.0f, 0.0f}, StripType::Vertical, 1, {1.0f, 1.0f}},
        {-2, {-1.0f, 0.3f}, StripType::Vertical, 1, {1.0f, 0.3f}},
        {0, {0.0f, 0.0f}, StripType::Horizontal, 0, {1.0f, -1.0f}},
        {1, {0.0f, 0.0f}, StripType::Vertical, 1, {1.0f, 1.0f}},
        {2, {0.5f, 0.0f}, StripType::Horizontal, 2, {0.5f, 1.0f}},
        {3, {0.0f, 0.0f}, StripType::Vertical, 3, {-1.0f, 1.0f}},
        {7, {0.5f, -1.0f}, StripType::FullScreen, 7, {1.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        // Starting from FullScreen means that a Horizontal or Vertical result has to come from the
        // call being tested and not from the row before.
        m.currentStripType = StripType::FullScreen;
        m.anchorPos = c.before;
        // The recorder's count runs on through the whole loop, so it is read before the change.
        // The check for one more then proves that a change lays out the strip exactly once.
        const int calls = m.Count("CallStrip");
        if (c.anchor == -1) {
            m.OnOrientationChanged(ScreenOrientation::LandscapeRight);
        } else if (c.anchor == -2) {
            m.OnOrientationChanged(ScreenOrientation::Portrait);
        } else {
            m.Settings_ChangeAnchorPos(c.anchor);
        }
        EXPECT_EQ(m.currentStripType, c.strip) << c.anchor;
        EXPECT_EQ(m.anchorIndex, c.index) << c.anchor;
        EXPECT_EQ(m.anchorPos, c.after) << c.anchor;
        EXPECT_EQ(m.Count("CallStrip"), calls + 1) << c.anchor;
    }
}

TEST(LayoutStrips, TheLayoutButtonCyclesTheStripAndNamesIt) {
    TinyFarm farm;
    Manager& m = farm.manager();
    m.currentStripType = StripType::Horizontal;
    const struct {
        StripType strip;
        const char* key;
    } steps[] = {{StripType::Vertical, "ui.settings.layouttype.vertical"},
                 {StripType::FullScreen, "ui.settings.layouttype.fullscreen"},
                 {StripType::Horizontal, "ui.settings.layouttype.horizontal"}};
    // The rows depend on their order: each click goes on from the strip that the last one left,
    // and the third closes the circle back to Horizontal.
    for (const auto& s : steps) {
        m.stripButton->onClick.Invoke();
        EXPECT_EQ(m.currentStripType, s.strip);
        ASSERT_TRUE(m.stripButtonText);
        // The check is on the key held by the label's Translator, not on the words shown, so it
        // does not depend on a language.
        EXPECT_EQ(m.stripButtonText->object().GetComponent<Translator>()->storeBaseKey, s.key);
    }
}

TEST(LayoutSideMenu, TheWidthIsClampedPerStripAndMovesTheToolGroup) {
    TinyFarm farm;
    Manager& m = farm.manager();
    RectTransform& bar = *m.tabHolderObject;
    const float W = m.resizeUIMainHolder->rect().width;
    // The expected widths are partly written as W minus a margin and partly as plain numbers, so
    // they fit together only at this width.
    ASSERT_NEAR(W, 1920.0f, 0.01f);
    // A drag to the left is negative and widens the bar. Vertical ends at 1920 - 315 = 1605
    // whatever the start. Horizontal is held between 640 and 1920 - 595 = 1325: 700 - 200 = 500 is
    // raised to 640, and 1300 + 500 = 1800 is cut to 1325. FullScreen cuts 1200 + 100 = 1300 to
    // 1145. The last two rows pin the width at which the tools change sides: 1109 leaves them on
    // the right, 1110 moves them left.
    const struct {
        StripType strip;
        float start;
        float drag;
        float width;
        bool toolsLeft;
    } cases[] = {
        {StripType::Vertical, 900.0f, -300.0f, W - 315.0f, true},
        {StripType::Vertical, 1500.0f, 400.0f, W - 315.0f, true},
        {StripType::Horizontal, 700.0f, 200.0f, 640.0f, false},
        {StripType::Horizontal, 900.0f, -100.0f, 1000.0f, false},
        {StripType::Horizontal, 1300.0f, -500.0f, W - 595.0f, true},
        {StripType::FullScreen, 1200.0f, -100.0f, 1145.0f, true},
        {StripType::FullScreen, 1109.0f, 0.0f, 1109.0f, false},
        {StripType::FullScreen, 1110.0f, 0.0f, 1110.0f, true},
    };
    for (const auto& c : cases) {
        m.currentStripType = c.strip;
        // The starting width is written straight into the offset, so it is not clamped until the
        // call below. The y part is passed through unchanged.
        bar.SetOffsetMin(Vec2(-c.start, bar.offsetMin().y));
        m.AdjustPopupMenuMain(c.drag);
        EXPECT_NEAR(Width(bar), c.width, 0.001f) << c.start << " " << c.drag;
        const RectTransform& tools = *m.allToolHolder;
        EXPECT_EQ(tools.anchorMin(), c.toolsLeft ? Vec2(0.0f, 0.5f) : Vec2(1.0f, 0.5f)) << c.start;
        // The position is relative to the anchor, so both must change together: 65.4 inwards from
        // the left edge, or 472 inwards from the right edge and 109 up. One without the other
        // would put the group far from its place.
        EXPECT_EQ(tools.anchoredPosition(), c.toolsLeft ? Vec2(65.4f, 0.0f) : Vec2(-472.0f, 109.0f)) << c.start;
    }
    // A screen too narrow for the least width still gets it.
    m.resizeUIMainHolder->SetAnchors(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    // With both anchors at one point the size delta is the size itself, so the holder is now 1000
    // wide. The upper limit falls to 1000 - 595 = 405, below the least width of 640. The 500 set
    // below must still come out as 640, so the lower bound has to win when the two cross.
    m.resizeUIMainHolder->SetSizeDelta(Vec2(1000.0f, 1080.0f));
    m.currentStripType = StripType::Horizontal;
    bar.SetOffsetMin(Vec2(-500.0f, bar.offsetMin().y));
    m.AdjustPopupMenuMain(0.0f);
    EXPECT_FLOAT_EQ(Width(bar), 640.0f);
}

TEST(LayoutSideMenu, DraggingTheTabWidensTheMenu) {
    TinyFarm farm;
    Manager& m = farm.manager();
    RectTransform& bar = *m.tabHolderObject;
    m.currentStripType = StripType::Horizontal;
    const float before = Width(bar);
    // Hovering only arms the resize. The width must stay as it is until the mouse button is held
    // as well.
    m.MouseHoverResizeTab_Enable();
    EXPECT_TRUE(m.resizingTabHovered);
    // This frame without a button also gives the drag its starting point: the 60 units checked
    // later are the way from x 500 to x 440.
    engine::InputScript::MovePointer(Vec2(500.0f, 300.0f));
    farm.Step();
    EXPECT_FLOAT_EQ(Width(bar), before);
    // Held and moved 60 pixels to the left: 60 wider.
    engine::InputScript::PressMouse(0);
    // The press and the move reach the manager in the same frame, so the first frame of a drag
    // must already count the movement since the frame before.
    engine::InputScript::MovePointer(Vec2(440.0f, 300.0f));
    farm.Step();
    EXPECT_TRUE(m.startedResizeAfterHovered);
    EXPECT_FLOAT_EQ(Width(bar), before + 60.0f);
    // The release ends the drag even with the pointer off the tab.
    engine::InputScript::ReleaseMouse(0);
    farm.Step();
    EXPECT_FALSE(m.startedResizeAfterHovered);
    m.MouseHoverResizeTab_Disable();
    EXPECT_FALSE(m.resizingTabHovered);
}

TEST(LayoutSafeArea, APortraitCutoutLowersTheFarmNameAndLandscapeUndoesTheHints) {
    ScreenReset reset;
    TinyFarm farm;
    Manager& m = farm.manager();
    Turn(farm, Portrait(60.0f, true));
    EXPECT_EQ(m.currentStripType, StripType::Vertical);
    // The offset equals the height of the inset, 2400 - 2340 = 60. The farm-name panel's rest
    // points are lowered by this value.
    EXPECT_FLOAT_EQ(m.farmNameOffset, 60.0f);
    EXPECT_TRUE(m.adjustedTutorials);
    EXPECT_EQ(m.languageSelectRect->anchoredPosition(), Vec2(0.0f, -755.0f));
    EXPECT_EQ(Manager::safeArea, engine::Rect(0.0f, 0.0f, 1080.0f, 2340.0f));

    // The same farm is turned again, so the checks below show that the portrait changes are taken
    // back and not merely that a new farm starts without them.
    Turn(farm, Landscape());
    EXPECT_EQ(m.currentStripType, StripType::Horizontal);
    EXPECT_FLOAT_EQ(m.farmNameOffset, 0.0f);
    EXPECT_FALSE(m.adjustedTutorials);
    EXPECT_EQ(m.languageSelectRect->anchoredPosition(), Vec2(-657.0f, 0.0f));
    int hints = 0;
    for (const auto* hint : {&m.tut_AxeExpandOb, &m.tut_SickleHarvestOb, &m.tut_BuildMoveOb, &m.tut_BuildDestructionOb,
                             &m.tut_MarkForHarvestOb}) {
        // A hint that is not set or has no child has nothing to measure. Those that remain are
        // counted, and the check after the loop fails if all were skipped.
        if (!*hint || (*hint)->childCount() == 0) continue;
        ++hints;
        // The scale is read from the hint's first child, not from the hint object itself.
        EXPECT_EQ((*hint)->GetChild(0).transform().localScale(), Vec3(1.05f, 1.05f, 1.05f));
    }
    EXPECT_GT(hints, 0);
}

TEST(LayoutSafeArea, AnInsetWithoutACutoutOrInLandscapeLeavesTheFarmNameAlone) {
    ScreenReset reset;
    TinyFarm farm;
    Manager& m = farm.manager();
    // An inset alone is not enough to lower the farm name: the safe area is 60 shorter here, yet
    // without a cutout the offset stays 0.
    Turn(farm, Portrait(60.0f, false));
    EXPECT_TRUE(Manager::HasSafeAreaInset());
    EXPECT_FALSE(Manager::HasDisplayCutout());
    EXPECT_FLOAT_EQ(m.farmNameOffset, 0.0f);
    Turn(farm, Portrait(0.0f, false));
    EXPECT_FALSE(Manager::HasSafeAreaInset());
}

TEST(LayoutNudges, RunOncePerScene) {
    // Takes the anchored positions of the inventory, journal and pause buttons and of the popup
    // holder in a fixed order, so two snapshots can be compared as a whole.
    const auto positions = [](Manager& m) {
        return std::vector<Vec2>{static_cast<RectTransform&>(m.inventoryButton->transform()).anchoredPosition(),
                                 m.journalMenuButton->anchoredPosition(), m.pauseMenuButton->anchoredPosition(),
                                 m.popupsMainHolder->anchoredPosition()};
    };
    std::vector<Vec2> first;
    {
        TinyFarm farm;
        Manager& m = farm.manager();
        // The flag is already set once the farm is built, so the first snapshot holds the
        // positions after the nudge.
        EXPECT_TRUE(m.adjustedButtons);
        first = positions(m);
        // Both calls lay the interface out again. A nudge added to the current position a second
        // time would show up as a shift in the snapshot.
        m.CallStrip();
        m.UIAdjust();
        EXPECT_EQ(positions(m), first);
    }
    // The first farm is gone by now. A new scene must get its own nudge, so the flag may not
    // outlive its Manager: if it did, these buttons would stay at their unshifted places.
    TinyFarm again;
    EXPECT_EQ(positions(again.manager()), first);
}

TEST(LayoutFit, AnOversizeRectShrinksAndAnOffCanvasRectMovesByItsOvershoot) {
    TinyFarm farm;
    engine::SceneObject& canvasOb = farm.scene().CreateObject<RectTransform>("FitCanvas");
    auto& canvas = static_cast<RectTransform&>(canvasOb.transform());
    canvas.SetSizeDelta(Vec2(1000.0f, 600.0f));
    engine::SceneObject& parentOb = canvasOb.CreateChild<RectTransform>("Parent");
    auto& parent = static_cast<RectTransform&>(parentOb.transform());
    parent.SetSizeDelta(Vec2(1000.0f, 600.0f));
    // The canvas reaches 500 to each side and 300 up and down, less a margin of 50. A piece 200
    // wide at x 450 ends at 550, which is 100 past the limit of 450, so it moves to 350. At y -260
    // a piece 100 high ends at -310, 60 past -250, so it moves to -200. With clamp off the
    // position is left alone.
    const struct {
        float parentScale;
        Vec2 size;
        Vec2 at;
        bool clamp;
        Vec2 scale;
        Vec2 atAfter;
    } cases[] = {
        // (1000 - 100) / 1200 = 0.75 across; the height fits.
        {1.0f, {1200.0f, 300.0f}, {0.0f, 0.0f}, true, {0.75f, 0.75f}, {0.0f, 0.0f}},
        {1.0f, {200.0f, 100.0f}, {450.0f, 0.0f}, true, {1.0f, 1.0f}, {350.0f, 0.0f}},
        {1.0f, {200.0f, 100.0f}, {-450.0f, -260.0f}, true, {1.0f, 1.0f}, {-350.0f, -200.0f}},
        {1.0f, {200.0f, 100.0f}, {450.0f, 0.0f}, false, {1.0f, 1.0f}, {450.0f, 0.0f}},
        // In a parent at twice the size the same overshoot is half as far in its own units.
        {2.0f, {100.0f, 50.0f}, {225.0f, 0.0f}, true, {1.0f, 1.0f}, {175.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        parent.SetLocalScale(Vec3(c.parentScale, c.parentScale, 1.0f));
        engine::SceneObject& ob = parentOb.CreateChild<RectTransform>("Piece");
        auto& rt = static_cast<RectTransform&>(ob.transform());
        rt.SetSizeDelta(c.size);
        rt.SetAnchoredPosition(c.at);
        // The odd z scale is a marker: fitting may change x and y, and the check below would catch
        // it writing z too.
        rt.SetLocalScale(Vec3(1.0f, 1.0f, 0.5f));
        Manager::FitRectTransformToCanvas(&rt, &canvas, 50.0f, c.clamp);
        EXPECT_NEAR(rt.localScale().x, c.scale.x, 1e-5f) << c.size.x;
        EXPECT_NEAR(rt.localScale().y, c.scale.y, 1e-5f) << c.size.x;
        EXPECT_EQ(rt.localScale().z, 0.5f);
        EXPECT_NEAR(rt.anchoredPosition().x, c.atAfter.x, 1e-3f) << c.at.x;
        EXPECT_NEAR(rt.anchoredPosition().y, c.atAfter.y, 1e-3f) << c.at.y;
        farm.scene().Destroy(ob);
    }
}

TEST(LayoutBottomOverlap, AnEdgeMeetingTheSideMenuLiftsOnceAndComesBackDown) {
    // Declared outside the farm because the callback captures it by reference and fills it in, and
    // the test goes on using it afterwards.
    engine::Ref<RectTransform> piece;
    TinyFarm farm({.adjust = [&](engine::Scene&, Manager& m) {
        engine::SceneObject& ob = m.resizeUIMainHolder->object().CreateChild<RectTransform>("BottomPiece");
        auto& rt = static_cast<RectTransform&>(ob.transform());
        // Anchor and pivot both sit at the bottom right, so the piece's x is its right edge
        // measured from the holder's right side. That makes it directly comparable with the
        // negated width of the bar.
        rt.SetAnchors(Vec2(1.0f, 0.0f), Vec2(1.0f, 0.0f));
        rt.SetPivot(Vec2(1.0f, 0.0f));
        rt.SetSizeDelta(Vec2(200.0f, 80.0f));
        // Well left of the side menu at the start.
        rt.SetAnchoredPosition(Vec2(-1700.0f, 0.0f));
        piece = engine::Ref<RectTransform>(rt);
        m.allUiElementsToCheckForBottomBarOverlap.push_back(piece);
    }});
    Manager& m = farm.manager();
    RectTransform& bar = *m.tabHolderObject;
    const float w = Width(bar);
    ASSERT_EQ(piece->anchoredPosition(), Vec2(-1700.0f, 0.0f));
    // Its right edge exactly on the side menu's left edge.
    piece->SetAnchoredPosition(Vec2(-w, 0.0f));
    // Touching counts as overlap: with equal edges the piece goes up by 150.
    m.AdjustBottomAlignedUIElements();
    EXPECT_EQ(piece->anchoredPosition(), Vec2(-w, 150.0f));
    // The second call must know that the piece is already lifted, or it would climb to 300.
    m.AdjustBottomAlignedUIElements();
    EXPECT_EQ(piece->anchoredPosition(), Vec2(-w, 150.0f));
    // Narrowing the bar by 100 moves its left edge clear of the piece, and the lift of 150 is
    // taken off again.
    bar.SetOffsetMin(Vec2(-(w - 100.0f), bar.offsetMin().y));
    m.AdjustBottomAlignedUIElements();
    EXPECT_EQ(piece->anchoredPosition(), Vec2(-w, 0.0f));
}

TEST(LayoutSettingsFile, AStripOutsideTheThreeIsHorizontalAndAScaleThatIsNoNumberTheDefault) {
    TinyFarm farm;
    Manager& m = farm.manager();
    // The second row has only a bad strip and the fourth only a bad scale, so each is shown to
    // warn by itself. Infinity and NaN fall back to 0.07, while a finite 1.0 is just cut to 0.095
    // without a warning. NaN needs its own test because it compares false with both ends of a
    // range.
    const struct {
        std::int32_t strip;
        float scale;
        StripType stripAfter;
        float scaleAfter;
        bool warned;
    } cases[] = {
        {2, 0.05f, StripType::Vertical, 0.05f, false},
        {3, 0.05f, StripType::Horizontal, 0.05f, true},
        {-1, std::numeric_limits<float>::quiet_NaN(), StripType::Horizontal, 0.07f, true},
        {0, std::numeric_limits<float>::infinity(), StripType::FullScreen, 0.07f, true},
        {0, 1.0f, StripType::FullScreen, 0.095f, false},
    };
    for (const auto& c : cases) {
        SaveManager::SaveObject o;
        o.saveWindowStripType = c.strip;
        // The previous strip is kept at a value that the last two rows show to be accepted, so
        // that a warning comes from the fields under test.
        o.savePreviousStripType = 0;
        o.saveUIScale = c.scale;
        // A fresh capture for each row keeps a warning from an earlier row out of this one's
        // result.
        engine::LogCapture log;
        SaveManager::LoadMainMenuStuff(m, o);
        EXPECT_EQ(m.currentStripType, c.stripAfter) << c.strip;
        EXPECT_FLOAT_EQ(m.Settings_UiScale->value(), c.scaleAfter) << c.scale;
        EXPECT_EQ(log.ContainsFragment(engine::LogLevel::Warning, "Settings:"), c.warned) << c.strip;
    }
}

TEST(LayoutScenario, TheUiScaleReflowsAFullInterfaceAndComesBack) {
    ScreenReset reset;
    TinyFarm farm;
    Manager& m = farm.manager();
    // 30 stacks, the shop as it starts, 20 workers with their rows.
    std::vector<Item> items(30);
    std::vector<ItemHeld> stock;
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].Id = "layout_" + std::to_string(i);
        items[i].itemName = "Layout " + std::to_string(i);
        items[i].itemType = static_cast<InventorySlots>(1 + i % 3);
        // The stack keeps the address of its item, so the vector was given its full size
        // beforehand and must not grow while these pointers are in use.
        stock.push_back(ItemHeld{&items[i], {}});
    }
    m.AddItems(stock, true, 3);
    const engine::Template worker = WorkerTemplate();
    for (int i = 0; i < 20; ++i) {
        engine::SceneObject& ob = farm.scene().Instantiate(worker, Vec3(3.5f, 3.5f, 0.0f), engine::Quaternion::identity());
        LittleGuy& guy = *ob.GetComponent<LittleGuy>();
        guy.SetLittleGuyType(GuyType::Starter, nullptr);
        m.littleGuys.emplace_back(guy);
        // The number of rows so far serves as the index of the new one.
        m.AddLittleGuySlot(guy, static_cast<int>(m.littleGuySlots.size()));
    }
    ASSERT_FALSE(m.shopSlots.empty());
    m.currentStripType = StripType::Horizontal;
    m.OpenInventory();
    farm.Step(60);
    ASSERT_TRUE(m.openInventory);
    // Scale 0 gives the plain 1920 by 1080 reference and is the state to come back to. The frames
    // stepped next let the reflow finish before the snapshots are taken.
    m.Settings_UiScale->SetValue(0.0f);
    farm.Step(2);

    // Collects the positions of the stacks whose slot is showing, in inventory order. Empty
    // entries and inactive slots are passed over, and the size check below makes sure that all 30
    // are there.
    const auto slots = [&] {
        std::vector<Vec2> at;
        for (const auto& stack : m.inventory)
            if (stack && stack->slotRef && stack->slotRef->activeSelf())
                at.push_back(static_cast<RectTransform&>(stack->slotRef->transform()).anchoredPosition());
        return at;
    };
    const auto lifted = [&] {
        std::vector<bool> out;
        for (const auto& piece : m.allAdjustablePieces) out.push_back(piece.adjusted);
        return out;
    };
    const std::vector<Vec2> before = slots();
    const std::vector<bool> liftedBefore = lifted();
    ASSERT_EQ(before.size(), items.size());

    // Wider than the strip allows: the reflow clamps it.
    RectTransform& bar = *m.tabHolderObject;
    bar.SetOffsetMin(Vec2(-1500.0f, bar.offsetMin().y));
    // Nothing but the slider is changed from here: the new references, the bar, the slots and the
    // lifted pieces must all follow within the two frames.
    m.Settings_UiScale->SetValue(0.095f);
    farm.Step(2);
    for (const auto& scaler : m.canvasesToScale) {
        EXPECT_NEAR(scaler->referenceResolution().x, 1591.68f, 0.01f);
        EXPECT_NEAR(scaler->referenceResolution().y, 895.32f, 0.01f);
    }
    // The limit uses the holder's width after the change, so the bar has to be clamped against the
    // new canvas size and not the old one.
    EXPECT_FLOAT_EQ(Width(bar), m.resizeUIMainHolder->rect().width - 595.0f);
    const engine::Rect panel = static_cast<RectTransform&>(m.inventoryMain->transform()).rect();
    const std::vector<Vec2> after = slots();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t k = 0; k < after.size(); ++k)
        EXPECT_EQ(after[k], SlotGrid::kInventory.At(Vec2(panel.width, panel.height), static_cast<int>(k)).position) << k;
    // This is the bar's left edge after clamping. A piece must be lifted exactly when its right
    // edge reaches it, equality included, so the pieces have to be judged after the bar has its
    // final width.
    const float a = bar.GetWorldCorners()[0].x;
    ASSERT_FALSE(m.allAdjustablePieces.empty());
    for (const auto& piece : m.allAdjustablePieces)
        EXPECT_EQ(piece.adjusted, piece.rectTransformRef->GetWorldCorners()[3].x >= a) << piece.rectTransformRef->object().name();

    // The bar's width was overwritten above, so it is set by hand before the scale returns. 1140
    // lies between 640 and 1920 - 595 = 1325 and needs no clamping.
    bar.SetOffsetMin(Vec2(-1140.0f, bar.offsetMin().y));
    m.Settings_UiScale->SetValue(0.0f);
    farm.Step(2);
    EXPECT_NEAR(m.canvasesToScale.front()->referenceResolution().x, 1920.0f, 0.01f);
    // Exact equality, without a tolerance: the slots are placed anew from the panel's size, so a
    // round trip may not leave any drift.
    EXPECT_EQ(slots(), before);
    EXPECT_EQ(lifted(), liftedBefore);
}
