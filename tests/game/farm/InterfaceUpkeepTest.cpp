// The interface pieces the frame loop keeps up: the interface's scale, the destruction list's
// pointer bob, the middle menu's fade over the side bar and its slide, the shop's multi-buy tab,
// the edit layers' description and the early notice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Screen.h"
#include "engine/text/RichText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/LanguageHandler.h"
#include "game/interface/ShopSlotRefHolder.h"
#include "tests/game/TinyFarm.h"
#include "tests/game/production/ShopFarm.h"

namespace {

using engine::InputScript;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

// Counts the calls to AdjustUISizing and does not run the base version, so a rise in the count
// means Update_InterfaceScale took the size as changed.
class UpkeepManager : public Manager {
public:
    int adjusts = 0;
    void AdjustUISizing() override { ++adjusts; }
};

// The farm builds its manager through addManager, and this one supplies an UpkeepManager. The
// static_cast in the scale test relies on it: with the default options the cast would be wrong.
TinyFarmOptions WithUpkeepManager(bool earlyNotice = false) {
    TinyFarmOptions o;
    o.addManager = [](engine::SceneObject& ob) -> Manager& { return ob.AddComponent<UpkeepManager>(); };
    o.earlyNotice = earlyNotice;
    return o;
}

// Puts the static screen state back when the test's scope ends, even if an assertion leaves early,
// so a windowed mode does not leak into the next test.
class ScreenModeGuard {
public:
    ~ScreenModeGuard() { engine::Screen::Reset(); }
};

TEST(InterfaceUpkeep, TheInterfaceScalesWithItsSliderAndTheWindow) {
    struct Case {
        const char* name;
        engine::FullScreenMode mode;
        bool windowedSetting;
        bool started;
        float slider;
        Vec3 scale;
        float y;
        Vec2 pad;
        // The size changed from the case before: the interface is re-laid once.
        int adjusts;
    };
    // The order of the rows matters, since each count depends on the size the row before left. The
    // second row keeps scale 0.6 and no padding, so its size equals the first row's and nothing is
    // re-laid, though its y and z scales differ. The third changes both scale and padding, so it
    // counts 1.
    const Case cases[] = {
        {"full screen, playing", engine::FullScreenMode::Borderless, false, true, 0.0f, {0.6f, 0.594f, 0.0f}, 14.0f, {0, 0}, 1},
        {"full screen, on the menu", engine::FullScreenMode::Borderless, false, false, 0.0f, {0.6f, 0.6f, 0.6f}, 0.0f, {0, 0}, 0},
        {"windowed", engine::FullScreenMode::Windowed, true, true, 0.095f, {1.095f, 0.99f * 1.095f, 0.0f}, -11.2f, {-22.4f, -48.4f}, 1},
    };
    // Declared before the farm and so destroyed after it: the farm is torn down while the screen
    // mode of the last row is still set.
    ScreenModeGuard restore;
    TinyFarm farm(WithUpkeepManager());
    auto& m = static_cast<UpkeepManager&>(farm.manager());
    RectTransform& rect = *m.scalableRect;
    const engine::Rect canvas = m.mainCanvasRect->rect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Screen::SetFullScreenMode(c.mode);
        m.windowed = c.windowedSetting;
        m.started = c.started;
        m.Settings_UiScale->SetValue(c.slider);
        // Cleared for each row, so the count covers this row's update alone and not the farm's
        // start or the rows before.
        m.adjusts = 0;
        m.Update_InterfaceScale();
        EXPECT_FLOAT_EQ(rect.localScale().x, c.scale.x);
        EXPECT_FLOAT_EQ(rect.localScale().y, c.scale.y);
        EXPECT_FLOAT_EQ(rect.localScale().z, c.scale.z);
        EXPECT_FLOAT_EQ(rect.localPosition().y, c.y);
        // Width and height are both divided by the x scale, even where the y scale is 0.99 times
        // it. Windowed, the width is (canvas width - 22.4) / 1.095, which drawn at scale 1.095
        // covers the canvas width less 22.4.
        const float s = c.scale.x;
        EXPECT_FLOAT_EQ(rect.sizeDelta().x, (canvas.width + c.pad.x) / s);
        EXPECT_FLOAT_EQ(rect.sizeDelta().y, (canvas.height + c.pad.y) / s);
        EXPECT_EQ(m.adjusts, c.adjusts);
        m.Update_InterfaceScale();
        EXPECT_EQ(m.adjusts, c.adjusts) << "the same size re-lays nothing";
    }
    m.started = true;
}

TEST(InterfaceUpkeep, TheDestructionPointerBobsOnlyWhileARowIsHovered) {
    TinyFarm farm;
    Manager& m = farm.manager();
    engine::Transform& pointer = *m.hov_highlightPointer;
    m.hov_basePos = Vec3(4.0f, 2.0f, 0.0f);
    pointer.SetPosition(Vec3(9.0f, 9.0f, 0.0f));
    // Not hovered, the pointer must stay where it was put, at (9, 9), and not jump to the base
    // position.
    m.destroyHovering = false;
    m.Update_DestructionPointerBob(1.0f);
    EXPECT_EQ(pointer.position(), Vec3(9.0f, 9.0f, 0.0f));

    m.destroyHovering = true;
    // The wave's phase is 1 here and not 2, so the idle call above added no time to it. The offset
    // is 0.33 * sin(1), about 0.278, and is added to the base position, not to the pointer's last
    // one, so y is about 2.278 and the bob cannot drift.
    m.Update_DestructionPointerBob(1.0f);
    EXPECT_FLOAT_EQ(m.hov_sinWaveAdd, 0.33f * std::sin(1.0f));
    EXPECT_FLOAT_EQ(pointer.position().x, 4.0f);
    EXPECT_FLOAT_EQ(pointer.position().y, 2.0f + 0.33f * std::sin(1.0f));
    EXPECT_EQ(m.hov_highlightTextBox->position(), pointer.position()) << "the text box rides on the pointer";
}

TEST(InterfaceUpkeep, TheMiddleMenuFadesUnderAnOpenMenuOverTheSideBar) {
    TinyFarm farm;
    Manager& m = farm.manager();
    engine::CanvasGroup& fade = *m.middleMenuFade;
    engine::SceneObject& holder = m.mm_FullGroupToMove->parent()->object();
    // Marks the position as unmeasured, so the first update has to work out whether the menu
    // stands over the side bar.
    m.middleMousePosCheck = false;
    m.sideBarSliding = false;
    m.menuOpen = true;
    m.Update_MiddleMenuSideBarFade(0.05f);
    EXPECT_TRUE(m.middleMousePosCheck);
    ASSERT_TRUE(m.mm_isOverSideBar) << "the middle menu stands right of the side bar's edge";
    EXPECT_FLOAT_EQ(fade.alpha(), 1.0f - 0.35f);
    // A 0.05 s step takes off 0.35: the alpha goes 1, 0.65, 0.3 and then stops at 0 rather than
    // -0.05. The holder has to stay active at 0.3, since hiding it earlier would cut the fade
    // short.
    m.Update_MiddleMenuSideBarFade(0.05f);
    EXPECT_TRUE(holder.activeSelf());
    m.Update_MiddleMenuSideBarFade(0.05f);
    EXPECT_EQ(fade.alpha(), 0.0f);
    EXPECT_FALSE(holder.activeSelf()) << "gone once faded out";

    // With the menu closed the fade turns round although the middle menu is still over the side
    // bar. It rises by 0.2 a step, slower than it fell, and the holder is active again from the
    // first step.
    m.menuOpen = false;
    m.Update_MiddleMenuSideBarFade(0.05f);
    EXPECT_FLOAT_EQ(fade.alpha(), 0.2f);
    EXPECT_TRUE(holder.activeSelf());

    // Measured again only while unmeasured or while the side bar slides.
    m.buttonListObject->SetPosition(Vec3(5000.0f, 0.0f, 0.0f));
    // The list now stands at x 5000, so a new measurement would say the menu is clear of the side
    // bar. The stored answer still holds here, and changes only once sideBarSliding is set below.
    m.Update_MiddleMenuSideBarFade(0.05f);
    EXPECT_TRUE(m.mm_isOverSideBar);
    m.sideBarSliding = true;
    m.Update_MiddleMenuSideBarFade(0.05f);
    EXPECT_FALSE(m.mm_isOverSideBar);
}

TEST(InterfaceUpkeep, TheMiddleMenuSlidesInAndItsSeedShows) {
    TinyFarm farm;
    Manager& m = farm.manager();
    RectTransform& group = *m.mm_FullGroupToMove;
    // From here the target (0, 103) lies 300 left and 400 down, a distance of 500, so the
    // direction is (-0.6, -0.8). One step of 51.5 moves the group by (-30.9, -41.2), to (269.1,
    // 461.8).
    group.SetAnchoredPosition(Vec2(300.0f, 503.0f));
    m.mm_SelectedSeedGroup->SetAlpha(0.0f);
    m.mm_fadeTimer = 3.0f;
    // The forced slide is held by this flag, which the update may clear only when
    // ap_waitingForConfirm is false. Both are set first to show that it survives a step.
    m.mm_ForceSlideWaitingForConfirm = true;
    m.ap_waitingForConfirm = true;
    m.Update_MiddleMenuSlide(0.05f);
    // Along the straight line to (0, 103): 500 away, 51.5 a step.
    EXPECT_NEAR(group.anchoredPosition().x, 300.0f - 0.6f * 51.5f, 1e-3f);
    EXPECT_NEAR(group.anchoredPosition().y, 503.0f - 0.8f * 51.5f, 1e-3f);
    EXPECT_FLOAT_EQ(m.mm_SelectedSeedGroup->alpha(), 0.25f);
    EXPECT_TRUE(m.mm_ForceSlideSidebar);
    EXPECT_EQ(m.mm_fadeTimer, 0.0f);
    EXPECT_TRUE(m.mm_ForceSlideWaitingForConfirm) << "an area confirmation still waits";
    m.ap_waitingForConfirm = false;
    // Enough steps to arrive and then some: the group must land on the target exactly and stay
    // there, without overshooting.
    for (int i = 0; i < 20; ++i) m.Update_MiddleMenuSlide(0.05f);
    EXPECT_FALSE(m.mm_ForceSlideWaitingForConfirm);
    EXPECT_EQ(group.anchoredPosition(), Vec2(0.0f, 103.0f));
}

TEST(InterfaceUpkeep, TheEditLayerViewNamesItsLayer) {
    TinyFarm farm;
    Manager& m = farm.manager();
    m.sorting = true;
    m.sortingGroup = 1;
    m.popup_sortChanged = true;
    // A direction left over from another description. The update has to clear it when it forces
    // the right side, or two sides would be forced at once.
    m.dp_forceLeft = true;
    m.Update_EditLayerPopup();
    EXPECT_EQ(m.dp_currentDescription, "Path Layer");
    EXPECT_EQ(m.layerKey1, "ui.layer.path");
    EXPECT_TRUE(m.dp_descriptionPopupActive);
    EXPECT_FALSE(m.dp_set);
    EXPECT_EQ(m.dp_InWorldPos, m.sortingChangeButtons->transform().position());
    EXPECT_TRUE(m.dp_forceRight);
    EXPECT_FALSE(m.dp_forceLeft || m.dp_forceTop || m.dp_forceBottom);
    EXPECT_FALSE(m.popup_sortChanged);
    EXPECT_TRUE(m.popup_forceSortingDisplay);

    // The key is looked up once and kept.
    m.layerKey1 = "ui.layer.dirt";
    // The update before used up this flag, so it is set again to have the text rebuilt. The layer
    // is still 1, and the text turning to the dirt layer's name shows that it comes from the
    // stored key and not from a new lookup.
    m.popup_sortChanged = true;
    m.Update_EditLayerPopup();
    EXPECT_EQ(m.dp_currentDescription, "Dirt Layer");

    // The layer beyond the three shows nothing new.
    m.sortingGroup = 4;
    m.popup_sortChanged = true;
    m.dp_currentDescription = "before";
    m.Update_EditLayerPopup();
    EXPECT_EQ(m.dp_currentDescription, "before");

    // Leaving the edit view takes the description down and clears all four directions, without
    // needing popup_sortChanged.
    m.sorting = false;
    m.Update_EditLayerPopup();
    EXPECT_FALSE(m.dp_descriptionPopupActive);
    EXPECT_FALSE(m.popup_forceSortingDisplay);
    EXPECT_FALSE(m.dp_forceRight || m.dp_forceLeft || m.dp_forceTop || m.dp_forceBottom);
}

// Runs whole frames instead of calling the update itself, because the check of mouseOverUI is made
// on the way to it. A layer change made while the pointer is over the interface stays pending and
// is shown in the first frame after it leaves.
TEST(InterfaceUpkeep, TheEditLayerDescriptionKeepsItsStateWhileThePointerIsOverTheInterface) {
    TinyFarm farm;
    Manager& m = farm.manager();
    farm.Step();
    m.sorting = true;
    m.sortingGroup = 0;
    m.popup_sortChanged = true;
    m.mouseOverUI = true;
    farm.Step();
    // The flag was set by hand, so this makes sure the frame did not work it out anew. Otherwise
    // the checks below would not be testing the blocked case.
    ASSERT_TRUE(m.mouseOverUI);
    EXPECT_TRUE(m.popup_sortChanged);
    EXPECT_FALSE(m.popup_forceSortingDisplay);
    m.mouseOverUI = false;
    farm.Step();
    EXPECT_FALSE(m.popup_sortChanged);
    EXPECT_EQ(m.dp_currentDescription, "Dirt Layer");
}

TEST(InterfaceUpkeep, TheEarlyNoticeGoesAtTheReleaseOfTheFirstPress) {
    TinyFarm farm({.earlyNotice = true});
    Manager& m = farm.manager();
    farm.Step();
    engine::SceneObject& notice = m.earlyPopupRect->object();
    ASSERT_TRUE(notice.activeSelf());
    ASSERT_FALSE(m.earlyPopupClosed);

    // Over the language selector a press does nothing.
    m.mouseOverLanguageUI = true;
    // The press must not arm popupReleaseClickCheck, or the release that follows would close the
    // notice from a click meant for the language selector.
    InputScript::PressMouse(0);
    farm.Step();
    EXPECT_FALSE(m.popupReleaseClickCheck);
    EXPECT_TRUE(m.currentlyMoving.empty());
    InputScript::ReleaseMouse(0);
    farm.Step();
    EXPECT_FALSE(m.earlyPopupClosed);

    m.mouseOverLanguageUI = false;
    // Button 1 starts the slide just as button 0 does in the next test. The press starts it and
    // arms the release check, and the notice counts as closed only later.
    InputScript::PressMouse(1);
    farm.Step();
    ASSERT_EQ(m.currentlyMoving.size(), 1u);
    // A reference into the list of running slides, so everything is read from it before the next
    // frame, which may change that list.
    const Manager::MenuMover& mover = m.currentlyMoving.front();
    EXPECT_EQ(mover.transform.Get(), m.earlyPopupRect.Get());
    EXPECT_TRUE(mover.stretchy);
    EXPECT_FALSE(mover.moveOntoScreen);
    EXPECT_TRUE(mover.groupsToFade.empty());
    EXPECT_EQ(mover.sizeDelta, m.earlyPopupRect->sizeDelta());
    EXPECT_FALSE(m.earlyPopupClosed) << "closed only at the release";

    InputScript::PressMouse(0);
    farm.Step();
    EXPECT_EQ(m.currentlyMoving.size(), 1u) << "a second press starts no second slide";
    // Button 0 is still down, yet the release of button 1 closes the notice: it does not wait for
    // both buttons to be up.
    InputScript::ReleaseMouse(1);
    farm.Step();
    EXPECT_TRUE(m.earlyPopupClosed);
    EXPECT_TRUE(m.hasShownEarlyDemoPopup);
    InputScript::ReleaseMouse(0);
    // The notice slides away and is hidden when its slide ends.
    farm.Step(60);
    EXPECT_TRUE(m.currentlyMoving.empty());
    EXPECT_FALSE(notice.activeSelf());
}

TEST(InterfaceUpkeep, TheEarlyNoticeSizeComesFromItsCornersWithoutASizeDelta) {
    TinyFarm farm({.earlyNotice = true});
    Manager& m = farm.manager();
    farm.Step();
    RectTransform& notice = *m.earlyPopupRect;
    // With the anchors apart, the size delta is only the difference from the anchored area. At
    // zero the notice is still half its parent's size each way, so copying the delta would give
    // the slide a size of 0 by 0. The size has to come from the rect instead.
    notice.SetAnchors(Vec2(0.25f, 0.25f), Vec2(0.75f, 0.75f));
    notice.SetSizeDelta(Vec2(0.0f, 0.0f));
    InputScript::PressMouse(0);
    farm.Step();
    ASSERT_EQ(m.currentlyMoving.size(), 1u);
    const engine::Rect r = notice.rect();
    EXPECT_FLOAT_EQ(m.currentlyMoving.front().sizeDelta.x, r.width);
    EXPECT_FLOAT_EQ(m.currentlyMoving.front().sizeDelta.y, r.height);
    InputScript::ReleaseMouse(0);
    farm.Step();
}

TEST(InterfaceUpkeep, ASeenOrMissingNoticeClosesAtOnce) {
    {
        TinyFarm farm({.earlyNotice = true});
        Manager& m = farm.manager();
        // Set before the first frame, since that frame decides whether the notice is shown. A
        // notice already seen is hidden without a slide, so no entry is added to currentlyMoving.
        m.hasShownEarlyDemoPopup = true;
        farm.Step();
        EXPECT_TRUE(m.earlyPopupClosed);
        EXPECT_FALSE(m.earlyPopupRect->object().activeSelf());
        EXPECT_TRUE(m.currentlyMoving.empty());
    }
    {
        TinyFarm farm({.earlyNotice = true});
        Manager& m = farm.manager();
        engine::Destroy(m.earlyPopupRect->object());
        farm.Step(2);
        EXPECT_TRUE(m.earlyPopupClosed) << "a scene without a notice starts closed";
    }
}

// ---- the multi-buy tab, hovered as scripts at 1/60 s a frame

class MultiBuy : public ::testing::Test {
protected:
    // The resting height is read from the manager only after 120 frames, two seconds, so a test
    // starts with the tab still and can compare heights exactly.
    MultiBuy() {
        m().SetGoldCurrency(1000);
        f.Step(120);  // the tab and its row settle at rest
        docked = m().multiBuyDockedPos;
    }
    Manager& m() { return f.m(); }
    ButtonHover& HoverOf(engine::SceneObject* entry) { return *ShopFarm::Holder(entry).hoverRef; }
    float Tab() { return m().multiBuyMenu->anchoredPosition().y; }
    float Row() { return m().multi_buyButtonsMenu->anchoredPosition().y; }
    bool Crossed() { return m().multiBuyCrossout->object().activeSelf(); }
    // Frames until t seconds have passed, as the timers add them.
    static int Frames(float seconds) { return static_cast<int>(std::ceil(seconds * 60.0f)); }

    ShopFarm f;
    float docked = 0.0f;
};

TEST_F(MultiBuy, AnItemBoughtOneAtATimeShowsNoTotalAndDocksAfterLeaving) {
    const Item& crate = f.MakeItem("crate", 7, InventorySlots::items);
    // The first argument takes a building and the second an item. The test passes one and leaves
    // the other null, and the entry can be found after the frames that follow.
    m().AddBuildingToShop(nullptr, &crate);
    f.Step(2);
    ButtonHover& hover = HoverOf(f.EntryOf(&crate));
    ASSERT_TRUE(hover.shopSlotForHoverCheck);
    EXPECT_EQ(Tab(), docked);
    EXPECT_EQ(Row(), 0.0f);
    m().amountOfItemsToBuy = 1;
    hover.Hover();
    EXPECT_EQ(m().multi_HoverRef.Get(), &ShopFarm::Holder(f.EntryOf(&crate)));
    // Half a second is time enough for a tab that was going to rise to have left its rest, so the
    // unchanged height means that an amount of 1 does not raise it.
    f.Step(30);
    EXPECT_EQ(m().multi_totalCostText->text(), "");
    EXPECT_EQ(Tab(), docked);
    hover.UnHover();
    // Leaving clears the hover flag and the reference at once, while multi_HoveredShopObject stays
    // set until the 0.2 s wait is over. Frames(0.2f) is 12, and two more frames carry the test
    // past it.
    EXPECT_FALSE(m().multi_HoveringShop);
    EXPECT_EQ(m().multi_HoverRef.Get(), nullptr);
    f.Step(Frames(0.2f) + 2);
    EXPECT_FALSE(m().multi_HoveredShopObject);
    EXPECT_EQ(Tab(), docked);
}

TEST_F(MultiBuy, AnItemBoughtThreeAtATimeRaisesTheTotal) {
    const Item& crate = f.MakeItem("crate", 7, InventorySlots::items);
    m().AddBuildingToShop(nullptr, &crate);
    f.Step(2);
    ButtonHover& hover = HoverOf(f.EntryOf(&crate));
    m().amountOfItemsToBuy = 3;
    hover.Hover();
    f.Step();
    // Three crates at 7 each make 21. The text is there after a single frame, while the tab has
    // only begun to rise.
    EXPECT_EQ(m().multi_totalCostText->text(), "<size=40>Total cost: </size> <br><color=#EDDF62>21");
    EXPECT_GT(Tab(), docked);
    f.Step(120);
    EXPECT_EQ(Tab(), 0.0f) << "risen to 0";

    // The pointer leaves: the tab waits 0.2 s, then goes back to rest.
    hover.UnHover();
    // Eleven frames are about 0.183 s, just short of the wait, so the tab must not have moved at
    // all.
    f.Step(Frames(0.2f) - 1);
    EXPECT_EQ(Tab(), 0.0f);
    f.Step(120);
    EXPECT_EQ(Tab(), docked);
    EXPECT_FALSE(m().multi_HoveredShopObject);

    // Without a translation the label says it in English.
    LanguageHandler::Instance()->started = false;
    m().amountOfItemsToBuy = 4;
    hover.Hover();
    f.Step();
    EXPECT_EQ(m().multi_totalCostText->text(), "<size=40>Total cost: </size> <br><color=#EDDF62>28");
    LanguageHandler::Instance()->started = true;
    hover.UnHover();
}

TEST_F(MultiBuy, TheTotalNeverWrapsForALargeAmount) {
    const Item& gem = f.MakeItem("gem", 1000000, InventorySlots::items);
    m().AddBuildingToShop(nullptr, &gem);
    f.Step(2);
    // The largest 32-bit int times a price of 1000000 is 2147483647000000, which needs 64 bits.
    // The product must be widened before it is multiplied. It is also far beyond the 1000 gold in
    // hand, so the total is shown whether or not it can be paid.
    m().amountOfItemsToBuy = 2147483647;
    HoverOf(f.EntryOf(&gem)).Hover();
    f.Step();
    EXPECT_EQ(m().multi_totalCostText->text(), "<size=40>Total cost: </size> <br><color=#EDDF62>2147483647000000");
    HoverOf(f.EntryOf(&gem)).UnHover();
}

TEST_F(MultiBuy, ABuildingCrossesOutTheRowAndTucksItAway) {
    const BuildingData& hut = f.MakeBuilding("Test Hut", 40);
    const Item& crate = f.MakeItem("crate", 7, InventorySlots::items);
    m().AddBuildingToShop(&hut, nullptr);
    m().AddBuildingToShop(nullptr, &crate);
    f.Step(2);
    // Along the list from an item entry to the building's.
    ButtonHover& crateHover = HoverOf(f.EntryOf(&crate));
    crateHover.Hover();
    f.Step();
    crateHover.UnHover();
    ButtonHover& hutHover = HoverOf(f.EntryOf(&hut));
    hutHover.Hover();
    f.Step();
    EXPECT_TRUE(Crossed()) << "crossed out at once";
    // With the frame above this makes 17 frames, about 0.283 s, so the row is still at 0 although
    // the cross is already showing.
    f.Step(Frames(0.3f) - 2);
    EXPECT_EQ(Row(), 0.0f) << "the row waits 0.3 s";
    f.Step(90);
    EXPECT_EQ(Row(), -130.0f);
    EXPECT_EQ(Tab(), docked);

    // Leaving: the row comes back after 0.3 s, sliding meanwhile.
    hutHover.UnHover();
    // The same delay serves both ways, so leaving sets it to zero and the row's return waits its
    // own full 0.3 s.
    EXPECT_EQ(m().multi_buildingDelay, 0.0f);
    f.Step();
    EXPECT_FALSE(Crossed());
    f.Step(Frames(0.3f) + 1);
    // An assertion, because the checks below mean something only while the row is sliding. Twenty
    // frames, about 0.333 s, have passed since the pointer left.
    ASSERT_TRUE(m().multi_bottomAlreadySliding);
    // While it slides, passing over a building keeps the delay; passing over an item resets it.
    hutHover.Hover();
    // Hover and UnHover run with no frame between them, so a change in the delay comes from these
    // calls and not from the timer.
    hutHover.UnHover();
    EXPECT_GE(m().multi_buildingDelay, 0.3f);
    crateHover.Hover();
    crateHover.UnHover();
    EXPECT_EQ(m().multi_buildingDelay, 0.0f);
    f.Step(120);
    EXPECT_EQ(Row(), 0.0f);
    EXPECT_FALSE(m().multi_bottomAlreadySliding);
}

TEST_F(MultiBuy, WithNoEntryHoveredTheTabStaysAtRest) {
    EXPECT_FALSE(m().multi_HoveredShopObject);
    EXPECT_EQ(Tab(), docked);
    EXPECT_EQ(Row(), 0.0f);
    EXPECT_FALSE(Crossed());
    // A missing reference is skipped, never thrown into the frame.
    m().multiBuyMenu = {};
    m().multi_buyButtonsMenu = {};
    m().multiBuyCrossout = {};
    m().multi_totalCostText = {};
    // Pushed off its rest so there is something to settle. The spring reaching the docked height
    // again shows that the update still runs to its end with the four references empty.
    m().multiBuySpring.currentValue = 10.0f;
    f.Step(120);
    EXPECT_EQ(m().multiBuySpring.currentValue, docked);
}

}  // namespace
