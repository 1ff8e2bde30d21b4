// The full panels' slides and toggles, the side bar, the wheel, the Escape cascade, the hints and
// the description pop-up, on the tiny farm with panels of the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/text/RichText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "game/interface/SlotGrid.h"
#include "game/interface/TutorialHandler.h"
#include "tests/game/ScreenCentre.h"
#include "tests/game/TinyFarm.h"

namespace {

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// Runs the real menu code of a Manager on a small farm, with a few of its virtual calls replaced
// by recorders that put their names in one list. MenuFarm hangs hidden panels and fade groups on
// the canvas, and two fixtures derived from it add the side bar and the description pop-up. A
// panel test presses a toggle, which queues movers, then steps those movers by hand with a time
// step of its own. The side bar's slides and the wheel run on whole farm frames instead.
// References have to be wired before the first toggle, and a slide has to settle before its
// resting state is read.
class MenuManager : public Manager {
public:
    std::vector<std::string> calls;
    // Matches the whole name, so a call is counted under exactly the string its override records.
    // The list grows until a test clears it, which the tests do after a set-up that may itself
    // have recorded calls.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c == name ? 1 : 0;
        return n;
    }
    void SaveSettingsRecord() override { calls.emplace_back("SaveSettingsRecord"); }
    void CameraZoom(float /*zoom*/) override { calls.emplace_back("CameraZoom"); }
    // Clears the waiting flag as well as recording, because the override takes the place of the
    // base method. Without that line the planting would still be waiting after it had been denied.
    void AP_DenyPlant() override {
        calls.emplace_back("AP_DenyPlant");
        ap_waitingForConfirm = false;
    }
    void DisableSubAreaDrag() override { calls.emplace_back("DisableSubAreaDrag"); }
    void CheckBuildMode() override { calls.emplace_back("CheckBuildMode"); }
    void CheckDestructionMode() override { calls.emplace_back("CheckDestructionMode"); }
    // Drops its arguments, so a count tells that the call was made but not whether it asked for
    // opening or closing.
    void LittleGuy_OpenUpgradeMenu(engine::RectTransform* /*slot*/, LittleGuy* /*guy*/, bool /*clicked*/, bool /*active*/) override {
        calls.emplace_back("LittleGuy_OpenUpgradeMenu");
    }
};

// Counts cancels and does nothing else, so the backdrop a test sets up stays as it was after the
// press.
class RecordingTutorials : public TutorialHandler {
public:
    int cancels = 0;
    void CancelTutorial(SaveManager::Tutorials* /*tut*/) override { ++cancels; }
};

// The hook attaches the recording subclass to the object it is handed and returns it as a plain
// Manager. MenuFarm's downcast rests on this choice of type.
TinyFarmOptions WithMenuManager() {
    TinyFarmOptions o;
    o.addManager = [](SceneObject& ob) -> Manager& { return ob.AddComponent<MenuManager>(); };
    return o;
}

// A farm with the full panels, each with a card as its first child, under the canvas.
class MenuFarm {
public:
    TinyFarm farm{WithMenuManager()};
    // The cast is unchecked and holds because the farm was built with WithMenuManager. The farm
    // must stay declared above this member: members are initialised in declaration order, and this
    // one calls into the farm.
    MenuManager& m = static_cast<MenuManager&>(farm.manager());

    MenuFarm() {
        for (auto [ref, name] : Panels()) {
            RectTransform& panel = Rect(Canvas(), name, Vec2(800, 600));
            Rect(panel.object(), "Card", Vec2(600, 400));
            // Panels start hidden because a toggle reads the object's active state. A panel left
            // active would be slid away by the first press instead of being brought up.
            panel.object().SetActive(false);
            m.*ref = engine::Ref<RectTransform>(panel);
        }
        // These four are the groups that the toggles fade out behind a panel and bring back when
        // it closes. The table test compares them by address, so each needs an object of its own.
        m.canvas_MainScreenMenu = Group("MainScreen");
        m.canvas_PauseMenu = Group("PauseGroup");
        m.canvas_OtherMenu = Group("OtherGroup");
        m.canvas_MainMenu = Group("MainMenuGroup");
    }
    // Pairs the manager's member with the name of the object made for it, so the constructor can
    // wire the panels in one loop. The names also appear in the failure traces of the toggle
    // table.
    static std::vector<std::pair<engine::Ref<RectTransform> Manager::*, const char*>> Panels() {
        return {{&Manager::pauseMenuMain, "Pause"},       {&Manager::settingsMenuMain, "Settings"},
                {&Manager::controlsMenuMain, "Controls"}, {&Manager::exitMenuMain, "Exit"},
                {&Manager::otherMenuMain, "Other"},       {&Manager::saveResetConfirmMenuMain, "Reset"},
                {&Manager::creditsMenuMain, "Credits"},   {&Manager::saveSlotsMenuMain, "Slots"},
                {&Manager::deleteSavesMenuMain, "Delete"}, {&Manager::journalMenuMain, "Journal"}};
    }
    SceneObject& Canvas() { return m.mainCanvasRect->object(); }
    // Creating the object with a RectTransform is what makes the cast of its transform valid. The
    // parent has to exist first, and names may repeat, as the slot and wheel tests do.
    RectTransform& Rect(SceneObject& parent, const char* name, Vec2 size) {
        auto& ob = farm.scene().CreateObject<RectTransform>(name, &parent);
        auto& rect = static_cast<RectTransform&>(ob.transform());
        rect.SetSizeDelta(size);
        return rect;
    }
    engine::Ref<engine::CanvasGroup> Group(const char* name) {
        return engine::Ref<engine::CanvasGroup>(Rect(Canvas(), name, Vec2(10, 10)).object().AddComponent<engine::CanvasGroup>());
    }
    // The y at which a hidden panel of height h waits: one canvas height down and half the panel
    // further. With a canvas 1080 high, a 600 high panel would wait at -(1080 + 300) = -1380.
    float Off(float h) const { return -(m.mainCanvasRect->sizeDelta().y + h * 0.5f); }
    // Steps the movers on a clock of their own until none runs (at most n frames).
    int Settle(int n = 600, float dt = 1.0f / 60.0f) {
        // The default cap is 600 frames of 1/60 s, which is ten seconds. A mover that never rests
        // therefore leaves the list non-empty for the test to notice instead of hanging it. Farm
        // frames do not run here, so timed invokes stand still meanwhile.
        int frames = 0;
        while (!m.currentlyMoving.empty() && frames < n) {
            m.Update_MenuMoveHandler(dt);
            ++frames;
        }
        return frames;
    }
};

Vec2 Pos(const RectTransform& r) { return Vec2(r.localPosition().x, r.localPosition().y); }

// ---------------------------------------------------------------------------- full panels

TEST(MenuPanels, ASlideUpSetsOutBelowTheScreenArrivesAtHalfASecondAndRestsWithItsSprings) {
    MenuFarm f;
    RectTransform& panel = *f.m.settingsMenuMain;
    // Despite its name the method is a toggle: the panel is hidden, so this press opens it.
    f.m.Settings_CloseSettings();
    ASSERT_EQ(f.m.currentlyMoving.size(), 1u);
    EXPECT_TRUE(f.m.settingsMenuActive);
    EXPECT_TRUE(panel.object().activeSelf());
    // The toggle itself puts the panel at its starting place and scale. No mover has stepped yet,
    // so the panel cannot flash at its old position for a frame.
    EXPECT_FLOAT_EQ(Pos(panel).y, f.Off(600));
    EXPECT_FLOAT_EQ(panel.localScale().x, 0.75f);
    EXPECT_FLOAT_EQ(panel.localScale().y, 1.35f);
    // The group behind fades in 0.1 s and stops taking the pointer.
    for (int i = 0; i < 3; ++i) f.m.Update_MenuMoveHandler(0.05f);
    // Three steps of 0.05 s make 0.15 s, past the end of the 0.1 s fade, so the alpha must be
    // exactly zero and not merely small.
    EXPECT_FLOAT_EQ(f.m.canvas_PauseMenu->alpha(), 0.0f);
    EXPECT_FALSE(f.m.canvas_PauseMenu->interactable());
    // y arrives at t = 0.5; the mover stays until both springs rest exactly.
    for (int i = 0; i < 7; ++i) f.m.Update_MenuMoveHandler(0.05f);
    // Three steps and seven more of 0.05 s add up to 0.5 s. The tolerance allows for the rounding
    // in that sum.
    EXPECT_NEAR(Pos(panel).y, 0.0f, 1e-4f);
    ASSERT_FALSE(f.m.currentlyMoving.empty());
    // The reference points into the list of movers, so it must not be used after Settle, which
    // empties that list.
    const Manager::MenuMover& mover = f.m.currentlyMoving.front();
    // One spring still in motion is enough to keep the mover. Dropping it on arrival would freeze
    // the panel at a stretched scale.
    EXPECT_TRUE(mover.setWidth.currentVelocity != 0.0f || mover.setHeight.currentVelocity != 0.0f);
    f.Settle();
    EXPECT_TRUE(f.m.currentlyMoving.empty());
    EXPECT_TRUE(panel.object().activeSelf());
    EXPECT_NEAR(panel.localScale().x, 1.0f, 0.01f);
    EXPECT_NEAR(panel.localScale().y, 1.0f, 0.01f);
}

TEST(MenuPanels, ASlideDownBringsTheGroupBackAndDeactivatesThePanel) {
    MenuFarm f;
    // The first press opens the panel and lets it rest, so the second one starts a full slide
    // down.
    f.m.Settings_CloseControls();
    f.Settle();
    f.m.Settings_CloseControls();
    EXPECT_FALSE(f.m.controlsMenuActive);
    f.m.Update_MenuMoveHandler(0.05f);
    // A quarter of the alpha is back after 0.05 s, which puts the whole fade-in at 0.2 s if it is
    // steady, twice as long as the fade-out.
    EXPECT_FLOAT_EQ(f.m.canvas_PauseMenu->alpha(), 0.25f);
    // The object has to stay active while it slides, or the panel would vanish at the press. It is
    // switched off when the slide ends.
    EXPECT_TRUE(f.m.controlsMenuMain->object().activeSelf());
    f.Settle();
    EXPECT_FALSE(f.m.controlsMenuMain->object().activeSelf());
    EXPECT_FLOAT_EQ(Pos(*f.m.controlsMenuMain).y, f.Off(600));
    EXPECT_FLOAT_EQ(f.m.canvas_PauseMenu->alpha(), 1.0f);
    EXPECT_TRUE(f.m.canvas_PauseMenu->interactable());
}

TEST(MenuPanels, AToggleMidSlideReplacesTheMoverAndStartsFromItsFixedPoint) {
    MenuFarm f;
    RectTransform& panel = *f.m.otherMenuMain;
    f.m.Settings_CloseOther();
    for (int i = 0; i < 5; ++i) f.m.Update_MenuMoveHandler(1.0f / 60.0f);
    // Shows that the rise is really under way. Otherwise the jump to (0, 0) checked next would not
    // tell a mid-slide press from one before the start.
    ASSERT_GT(Pos(panel).y, f.Off(600));
    // Closing mid-rise: one mover, starting from (0, 0).
    f.m.Settings_CloseOther();
    ASSERT_EQ(f.m.currentlyMoving.size(), 1u);
    // The new mover replaces the rising one rather than joining it, since two movers on one panel
    // would pull it both ways. The panel jumps to its shown position instead of falling from where
    // it was.
    EXPECT_FALSE(f.m.currentlyMoving.front().moveOntoScreen);
    EXPECT_EQ(Pos(panel), Vec2(0, 0));
    // A press mid-fall reads the panel, still shown, as open: it slides down again from (0, 0).
    for (int i = 0; i < 10; ++i) f.m.Update_MenuMoveHandler(1.0f / 60.0f);
    ASSERT_LT(Pos(panel).y, 0.0f);
    f.m.Settings_CloseOther();
    ASSERT_EQ(f.m.currentlyMoving.size(), 1u);
    // The flag was already false from the press before, so a plain flip would have made it true.
    // The toggle first takes the state from the object, which is still active and counts as open,
    // and then flips that to false.
    EXPECT_FALSE(f.m.otherMenuActive);
    EXPECT_EQ(Pos(panel), Vec2(0, 0));
}

TEST(MenuPanels, ThePauseRefusesWhileEitherMoverRunsAndReDerivesItsFlag) {
    MenuFarm f;
    f.m.Settings_ClosePause();
    // The pause has two movers, the background first and the card second. Only the card has
    // springs, and the tests that follow rely on this order in the list.
    ASSERT_EQ(f.m.currentlyMoving.size(), 2u);
    EXPECT_TRUE(f.m.currentlyMoving[0].background);
    EXPECT_FALSE(f.m.currentlyMoving[0].stretchy);
    EXPECT_TRUE(f.m.currentlyMoving[1].stretchy);
    // One long step of 0.3 s leaves both movers still running, which is the state in which a
    // further press is refused.
    f.m.Update_MenuMoveHandler(0.3f);
    // Refused: no second slide, but the flag was flipped.
    f.m.Settings_ClosePause();
    EXPECT_EQ(f.m.currentlyMoving.size(), 2u);
    // The flag and the panel now disagree: the flag says closed while the panel goes on rising and
    // will come to rest open.
    EXPECT_FALSE(f.m.pauseMenuActive);
    f.Settle();
    // The next press reads the object (open), so it closes.
    f.m.Settings_ClosePause();
    // The flag was left false with the panel open. The press reads open from the object and flips
    // that to closed, so the drift from the refused press does not last.
    EXPECT_FALSE(f.m.pauseMenuActive);
    EXPECT_FALSE(f.m.currentlyMoving.front().moveOntoScreen);
}

TEST(MenuPanels, TheTogglesTable) {
    struct Case {
        void (Manager::*toggle)();
        engine::Ref<RectTransform> Manager::*panel;
        engine::Ref<engine::CanvasGroup> Manager::*group;  // nullptr: none
        // Two for the panels that move a background and a card separately, the delete panel and
        // the pause, and one for the others.
        std::size_t movers;
    };
    const Case cases[] = {
        {&Manager::Settings_CloseSettings, &Manager::settingsMenuMain, &Manager::canvas_PauseMenu, 1},
        {&Manager::Settings_CloseControls, &Manager::controlsMenuMain, &Manager::canvas_PauseMenu, 1},
        {&Manager::Settings_CloseExit, &Manager::exitMenuMain, &Manager::canvas_PauseMenu, 1},
        {&Manager::Settings_CloseOther, &Manager::otherMenuMain, &Manager::canvas_PauseMenu, 1},
        {&Manager::Settings_CloseSaveResetConfirmation, &Manager::saveResetConfirmMenuMain, &Manager::canvas_OtherMenu, 1},
        {&Manager::Settings_CloseCredits, &Manager::creditsMenuMain, &Manager::canvas_MainMenu, 1},
        {&Manager::Settings_CloseSaveSlots, &Manager::saveSlotsMenuMain, &Manager::canvas_MainMenu, 1},
        {&Manager::Settings_CloseDeleteSaves, &Manager::deleteSavesMenuMain, nullptr, 2},
        {&Manager::Settings_CloseJournal, &Manager::journalMenuMain, &Manager::canvas_MainScreenMenu, 1},
        {&Manager::Settings_ClosePause, &Manager::pauseMenuMain, &Manager::canvas_MainScreenMenu, 2},
    };
    // One farm serves all the rows, so each row must close its panel and settle before the next. A
    // mover left over would spoil the next row's count.
    MenuFarm f;
    for (const Case& c : cases) {
        SCOPED_TRACE((f.m.*c.panel)->object().name());
        (f.m.*c.toggle)();
        ASSERT_EQ(f.m.currentlyMoving.size(), c.movers);
        // Looks at the first mover's groups, which for the pause belong to the background. The
        // reference points into the list of movers and has to be read before Settle removes them.
        const auto& groups = f.m.currentlyMoving.front().groupsToFade;
        if (c.group) {
            ASSERT_EQ(groups.size(), 1u);
            EXPECT_EQ(groups.front().Get(), (f.m.*c.group).Get());
        } else {
            EXPECT_TRUE(groups.empty());
        }
        f.Settle();
        EXPECT_TRUE((f.m.*c.panel)->object().activeSelf());
        (f.m.*c.toggle)();
        f.Settle();
        EXPECT_FALSE((f.m.*c.panel)->object().activeSelf());
    }
    // Only closing the settings saves the settings record.
    EXPECT_EQ(f.m.Count("SaveSettingsRecord"), 1);
}

TEST(MenuPanels, ADriftedFlagFollowsThePanelsObject) {
    MenuFarm f;
    f.m.exitMenuActive = true;  // drifted: the panel is hidden
    f.m.Settings_CloseExit();
    // A plain flip of the drifted flag would give false and send a hidden panel off the screen.
    // Read from the object, the state is closed, so the press opens the panel.
    EXPECT_TRUE(f.m.exitMenuActive);
    EXPECT_TRUE(f.m.currentlyMoving.front().moveOntoScreen);
}

TEST(MenuPanels, OnlyMoversPresentAtEntryStepAndAGonePanelIsDropped) {
    MenuFarm f;
    f.m.Settings_CloseCredits();
    f.m.Settings_CloseExit();
    RectTransform* credits = f.m.creditsMenuMain.Get();
    // Emptying the reference stands for a panel destroyed during its slide. The credits were
    // toggled first, so theirs is the mover at the front.
    f.m.currentlyMoving.front().transform = engine::Ref<RectTransform>();
    engine::LogCapture log;
    f.m.Update_MenuMoveHandler(0.1f);
    // The gone panel's mover is taken out in the same update, and the exit panel's mover behind it
    // survives the removal.
    ASSERT_EQ(f.m.currentlyMoving.size(), 1u);
    EXPECT_EQ(f.m.currentlyMoving.front().transform.Get(), f.m.exitMenuMain.Get());
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Warning, "a sliding panel is gone"));
    (void)credits;
}

// ---------------------------------------------------------------------------- the side bar

class SideBarFarm : public MenuFarm {
public:
    // The holder is built before the bar because the bar becomes its child. Both are member
    // initialisers, so they exist before the constructor body wires them, and the base has already
    // set up the canvas they need.
    RectTransform& holder = Rect(Canvas(), "ResizeHolder", Vec2(400, 1000));
    RectTransform& bar = Rect(holder, "TabHolder", Vec2(400, 1000));
    SideBarFarm() {
        m.resizeUIMainHolder = engine::Ref<RectTransform>(holder);
        m.tabHolderObject = engine::Ref<RectTransform>(bar);
        m.progressHolderToMove = engine::Ref<RectTransform>(Rect(Canvas(), "Progress", Vec2(100, 100)));
        // Starts the bar closed, with its top offset at minus the holder's height: -1000 here. A
        // finished slide-out is expected to end at the same value.
        bar.SetOffsetMax(Vec2(bar.offsetMax().x, -holder.rect().height));
        m.currentStripType = StripType::Horizontal;
    }
    // Declaring this overload hides the base's Rect, so the using declaration below is needed.
    // Without it, calls that pass the canvas object would not compile.
    RectTransform& Rect(RectTransform& parent, const char* name, Vec2 size) { return MenuFarm::Rect(parent.object(), name, size); }
    using MenuFarm::Rect;
    // The one number that tells how far the bar is open: -242 when open and -1000 when closed on
    // the horizontal strip.
    float Top() const { return bar.offsetMax().y; }
};

TEST(MenuSideBar, ASlideInReachesItsTargetAndASlideOutTheClosedPosition) {
    SideBarFarm f;
    f.m.openShopMenu = true;
    // CheckMenu turns the separate open flags of the menus into one slide, so a test sets a flag
    // and calls this instead of starting the slide itself.
    f.m.CheckMenu();
    EXPECT_TRUE(f.m.sideBarOpen);
    EXPECT_TRUE(f.m.IsInvoking("MenuSlideIn"));
    // The slide is an invoke on the farm's clock, so farm frames have to pass; stepping the panel
    // movers would not move the bar.
    f.farm.Step(60);
    EXPECT_FLOAT_EQ(f.Top(), -242.0f);
    EXPECT_FALSE(f.m.sideBarSliding);
    // The invoke has to stop itself on arrival. A slide-in still running would fight the slide-out
    // that comes next.
    EXPECT_FALSE(f.m.IsInvoking("MenuSlideIn"));
    // The progress holder makes room for the open bar and goes back to (0, 100) when the bar
    // closes, so both ends are checked.
    EXPECT_EQ(f.m.progressHolderToMove->anchoredPosition(), Vec2(8, -781));
    f.m.openShopMenu = false;
    f.m.CheckMenu();
    f.farm.Step(60);
    EXPECT_FLOAT_EQ(f.Top(), -1000.0f);
    EXPECT_FALSE(f.m.sideBarOpen);
    EXPECT_EQ(f.m.progressHolderToMove->anchoredPosition(), Vec2(0, 100));
}

TEST(MenuSideBar, AnInterruptedSlideHeadsForItsOwnTargetBothWays) {
    SideBarFarm f;
    f.m.SlideInMenu();
    f.farm.Step(60);
    // Closing, then reopening before the slide-out is done: the bar ends open.
    f.m.SlideOutMenu();
    // Two frames start the slide-out without finishing it. The reopening must therefore replace a
    // slide that is still running.
    f.farm.Step(2);
    f.m.SlideInMenu();
    f.farm.Step(60);
    EXPECT_TRUE(f.m.sideBarOpen);
    EXPECT_FLOAT_EQ(f.Top(), -242.0f);
    // Opening, then closing mid-slide: the bar ends closed.
    f.m.SlideOutMenu();
    f.farm.Step(60);
    f.m.SlideInMenu();
    f.farm.Step(2);
    f.m.SlideOutMenu();
    f.farm.Step(60);
    // The open flag must follow the last request, even though the interrupted slide-in never
    // reached its target.
    EXPECT_FALSE(f.m.sideBarOpen);
    EXPECT_FLOAT_EQ(f.Top(), -1000.0f);
}

TEST(MenuSideBar, AMissingBarLogsOnceAndStops) {
    SideBarFarm f;
    f.m.tabHolderObject = engine::Ref<RectTransform>();
    engine::LogCapture log;
    f.m.SlideInMenu();
    // Ten frames give a repeating slide many chances to log again. A single error shows that it
    // stopped itself the first time it found no bar.
    f.farm.Step(10);
    int errors = 0;
    for (const engine::LogEntry& e : log.Entries()) errors += e.text.find("MenuSlideIn(), buttonListObject.rect == null") != std::string::npos;
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(f.m.IsInvoking("MenuSlideIn"));
}

TEST(MenuSideBar, TheSideMenusToggleTheirPanelsButtonsAndGoldHeader) {
    SideBarFarm f;
    // The objects are created hidden, so an active one after a press was shown by that press.
    auto panel = [&](const char* name) {
        SceneObject& ob = f.Rect(f.Canvas(), name, Vec2(10, 10)).object();
        ob.SetActive(false);
        return engine::Ref<SceneObject>(ob);
    };
    f.m.inventoryMain = panel("Inventory");
    f.m.littleGuyMenuMain = panel("Workers");
    f.m.shopMenuMain = panel("Shop");
    f.m.animalMenuMain = panel("Animals");
    f.m.goldHeader_Obj = panel("Gold");
    struct Case {
        void (Manager::*toggle)();
        engine::Ref<SceneObject> Manager::*panel;
        bool gold;
        int upgradeCloses;  // the worker panels close except for the worker menu's own key
    };
    const Case cases[] = {
        {&Manager::OpenInventory, &Manager::inventoryMain, true, 1},
        {&Manager::OpenShopMenu, &Manager::shopMenuMain, true, 1},
        {&Manager::OpenAnimalMenu, &Manager::animalMenuMain, true, 1},
        {&Manager::OpenLittleGuyMenu, &Manager::littleGuyMenuMain, false, 1},
    };
    // The rows share a farm and leave each menu open for the next, so every row after the first
    // tests switching menus as well as opening. The worker menu comes last, which makes it turn
    // the gold header off after the others had it on.
    for (const Case& c : cases) {
        SCOPED_TRACE((f.m.*c.panel)->name());
        f.m.calls.clear();
        (f.m.*c.toggle)();
        EXPECT_TRUE((f.m.*c.panel)->activeSelf());
        EXPECT_EQ(f.m.goldHeader_Obj->activeSelf(), c.gold);
        EXPECT_TRUE(f.m.menuOpen);
        EXPECT_EQ(f.m.Count("LittleGuy_OpenUpgradeMenu"), c.upgradeCloses);
        ASSERT_NE(f.m.activeScroll, nullptr);
        // Ten steps mean that one wheel notch moves a scroll control by a tenth of its range.
        EXPECT_FLOAT_EQ(f.m.activeScroll->amountOfSteps, 10.0f);
        int shown = 0;
        // Adds up the four active flags. A sum of one proves that the menu shown before was
        // hidden, not just covered.
        for (const auto& p : {f.m.inventoryMain, f.m.littleGuyMenuMain, f.m.shopMenuMain, f.m.animalMenuMain}) shown += p->activeSelf();
        EXPECT_EQ(shown, 1);
    }
    // The worker menu is the one already open, so a second press of its own toggle closes the side
    // menus and starts the slide-out.
    f.m.OpenLittleGuyMenu();
    EXPECT_FALSE(f.m.menuOpen);
    EXPECT_TRUE(f.m.IsInvoking("MenuSlideOut"));
}

TEST(MenuSideBar, TheEmptyTextShowsForAnEmptyInventoryEvenWhenForced) {
    SideBarFarm f;
    f.m.inventoryEmptyText = engine::Ref<engine::RichText>(f.Rect(f.Canvas(), "Empty", Vec2(10, 10)).object().AddComponent<engine::RichText>());
    f.m.inventory.clear();
    for (bool forced : {false, true}) {
        f.m.forcedEmptyText = forced;
        // Hidden again for each pass, so the second pass cannot succeed on what the first one left
        // behind.
        f.m.inventoryEmptyText->object().SetActive(false);
        // The internal step is called directly, so the test sets the open flag that the method is
        // to act on.
        f.m.openInventory = true;
        f.m.InventoryOpenInternal();
        EXPECT_TRUE(f.m.inventoryEmptyText->object().activeSelf());
    }
}

// ---------------------------------------------------------------------------- the wheel

TEST(MenuWheel, TheScrollRoutingTable) {
    SideBarFarm f;
    auto& scrollOb = f.Rect(f.Canvas(), "Scroll", Vec2(10, 100)).object();
    auto& bar = scrollOb.AddComponent<engine::Scrollbar>();
    Manager::MenuScrollbar record;
    record.scrollbar = engine::Ref<engine::Scrollbar>(bar);
    // With ten steps a notch is worth 1 / 10 = 0.1, so a control at 0.5 that takes a notch down
    // stands at 0.6 in the table.
    record.amountOfSteps = 10.0f;
    struct Case {
        const char* name;
        bool active, journal, paused, controls, menuOpen;
        bool zoom;
        float value;  // the scroll control afterwards, from 0.5, a notch down
        bool overBar = false;
        bool adjusting = false;
    };
    // Each row lets the wheel scroll, zoom or do nothing. Adjusting an amount wins over the
    // journal, an open menu and a pointer over the bar. A missing active scroll matters
    // differently by place: with the journal the wheel falls through to the zoom, but over the bar
    // of an open menu it is swallowed.
    const Case cases[] = {
        {"journal", true, true, false, false, false, false, 0.6f},
        {"paused with controls", true, false, true, true, false, false, 0.5f},
        {"paused", true, false, true, false, false, false, 0.5f},
        {"nothing open", true, false, false, false, false, true, 0.5f},
        {"menu open, pointer off the bar", true, false, false, false, true, true, 0.5f},
        {"menu open, pointer over the bar", true, false, false, false, true, false, 0.6f, true},
        {"menu open over the bar without an active scroll", false, false, false, false, true, false, 0.5f, true},
        {"the pointer over the bar with no menu open", true, false, false, false, false, true, 0.5f, true},
        {"journal without an active scroll", false, true, false, false, false, true, 0.5f},
        {"adjusting an amount", true, true, false, false, true, false, 0.5f, true, true},
    };
    // The bar stands open over the screen's lower part.
    f.bar.SetOffsetMax(Vec2(f.bar.offsetMax().x, -242.0f));
    // Taken after the bar has been moved to its open place, because the centre depends on where
    // the bar stands.
    const Vec2 overBar = ScreenCentre(f.bar.object());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back to 0.5 for each row, so a value of 0.6 comes from this row's notch alone.
        bar.SetValue(0.5f);
        f.m.adjustingSellNBuyValues = c.adjusting;
        engine::InputScript::MovePointer(c.overBar ? overBar : Vec2(300, 900));
        f.m.calls.clear();
        // The manager is given the address of the local record, so the record has to outlive each
        // frame that may scroll it.
        f.m.activeScroll = c.active ? &record : nullptr;
        f.m.journalMenuActive = c.journal;
        f.m.pauseMenuActive = c.paused;
        f.m.controlsMenuActive = c.controls;
        // The frame works the open flag out from the menus'.
        f.m.openShopMenu = c.menuOpen;
        f.m.menuOpen = c.menuOpen;
        // The notch has to be queued before the frame that reads it. A single frame follows, so
        // the notch can be used once.
        engine::InputScript::Scroll(-1.0f);
        f.farm.Step(1);
        EXPECT_EQ(f.m.Count("CameraZoom"), c.zoom ? 1 : 0);
        EXPECT_FLOAT_EQ(bar.value(), c.value);
    }
}

// ---------------------------------------------------------------------------- the slot grids

TEST(MenuSlotGrid, TheGridTable) {
    struct Case {
        const char* name;
        const SlotGrid& grid;
        Vec2 panel;
        int index;
        Vec2 at;
        float maxHeight;
    };
    // The spread of four inventory columns in a 900 wide panel: 870 is usable, four cells of 205
    // take 820, and the 50 left over is shared by three gaps. The pitch is 50 / 3 + 205, about
    // 221.67, which puts slot 5, second column and second row, at x of about 321.67.
    const float pitch4 = (870.0f - 4.0f * 205.0f) / 3.0f + 205.0f;
    // The range is zero while a slot's lower edge lies within the panel's height less 100; past
    // that it is the excess plus 160. Shop slot 2 in one column is centred 690 down, and half a
    // cell of 97.5 puts its edge at 787.5. Against a view of 700 - 100 = 600 this gives 187.5 +
    // 160 = 347.5. The last four rows pin the limit: an edge exactly on it gives 0, and half a
    // unit past it gives 160.5.
    const Case cases[] = {
        {"shop, first slot", SlotGrid::kShop, Vec2(1080, 700), 0, Vec2(260, -300), 0.0f},
        {"shop 1080 wide: slot 3", SlotGrid::kShop, Vec2(1080, 700), 3, Vec2(780, -495), 0.0f},
        {"shop 1100 wide: the spare width between the columns", SlotGrid::kShop, Vec2(1100, 700), 1, Vec2(800, -300), 0.0f},
        {"shop narrower than a cell: one column", SlotGrid::kShop, Vec2(520, 700), 2, Vec2(260, -690), 787.5f - 600.0f + 160.0f},
        {"shop with one cell's width: one column", SlotGrid::kShop, Vec2(600, 700), 1, Vec2(260, -495), 0.0f},
        {"inventory four columns", SlotGrid::kInventory, Vec2(900, 800), 5, Vec2(100 + pitch4, -486), 0.0f},
        {"inventory one column (k < 2)", SlotGrid::kInventory, Vec2(400, 800), 3, Vec2(100, -896), 998.5f - 700.0f + 160.0f},
        {"inventory narrower than a cell", SlotGrid::kInventory, Vec2(200, 800), 0, Vec2(100, -281), 0.0f},
        {"shop: the lower edge on the view's edge", SlotGrid::kShop, Vec2(1080, 497.5f), 0, Vec2(260, -300), 0.0f},
        {"shop: the lower edge just past it", SlotGrid::kShop, Vec2(1080, 497.0f), 0, Vec2(260, -300), 160.5f},
        {"inventory: the lower edge on the view's edge", SlotGrid::kInventory, Vec2(900, 483.5f), 0, Vec2(100, -281), 0.0f},
        {"inventory: the lower edge just past it", SlotGrid::kInventory, Vec2(900, 483.0f), 0, Vec2(100, -281), 160.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SlotGrid::Place place = c.grid.At(c.panel, c.index);
        // The x can hold a share of the spare width from a division, so it gets a tolerance. The y
        // is built from fixed row steps of 195 for the shop and 205 for the inventory.
        EXPECT_NEAR(place.position.x, c.at.x, 1e-3f);
        EXPECT_FLOAT_EQ(place.position.y, c.at.y);
        EXPECT_NEAR(place.maxHeight, c.maxHeight, 1e-3f);
    }
}

TEST(MenuSlotGrid, SortingPlacesTheSlotAndTheLastSlotSetsTheRange) {
    MenuFarm f;
    struct Menu {
        const char* name;
        engine::Ref<SceneObject> Manager::*panel;
        Manager::MenuScrollbar Manager::*record;
        engine::Ref<engine::Scrollbar> Manager::*control;
        // The two sort methods are wrapped behind one signature, so the same checks run on both
        // menus.
        std::function<void(Manager&, RectTransform*, int)> sort;
        Vec2 at;  // slot 5 in a 1080 x 700 panel: five inventory columns, two shop ones
    };
    const Menu menus[] = {
        {"shop", &Manager::shopMenuMain, &Manager::shopMenuScrollbar, &Manager::shopMenuScrollSet,
         [](Manager& m, RectTransform* r, int i) { m.SortShopSlot(r, i); }, Vec2(780, -690)},
        {"inventory", &Manager::inventoryMain, &Manager::inventoryScrollbar, &Manager::inventoryScrollSet,
         [](Manager& m, RectTransform* r, int i) { m.SortInventorySlot(r, i); }, Vec2(100, -486)},
    };
    for (const Menu& menu : menus) {
        SCOPED_TRACE(menu.name);
        RectTransform& panel = f.Rect(f.Canvas(), "Panel", Vec2(1080, 700));
        RectTransform& slot = f.Rect(panel.object(), "Slot", Vec2(100, 100));
        auto& control = f.Rect(f.Canvas(), "Scroll", Vec2(10, 100)).object().AddComponent<engine::Scrollbar>();
        f.m.*menu.panel = engine::Ref<SceneObject>(panel.object());
        f.m.*menu.control = engine::Ref<engine::Scrollbar>(control);
        (f.m.*menu.record).scrollbar = {};
        (f.m.*menu.record).minHeight = 5.0f;
        menu.sort(f.m, &slot, 5);
        // Slot 5 is in the second column and third row of the two-column shop, but in the first
        // column and second row of the five-column inventory.
        EXPECT_EQ(slot.anchoredPosition(), menu.at);
        // Sorting also anchors the slot to the panel's top left corner. The grid's positions count
        // from there, which is why their y values are negative.
        EXPECT_EQ(slot.anchorMin(), Vec2(0, 1));
        EXPECT_EQ((f.m.*menu.record).scrollbar.Get(), &control) << "a record without its control gets it back";
        // The 5 put in beforehand shows that sorting writes the minimum and does not just leave a
        // zero alone.
        EXPECT_EQ((f.m.*menu.record).minHeight, 0.0f);
        // A later slot further down sets the range; a first one again clears it.
        menu.sort(f.m, &slot, 40);
        // Slot 40 falls in row 21 of the shop and row 9 of the inventory, far below the 600 that
        // is visible in a 700 high panel.
        EXPECT_GT((f.m.*menu.record).maxHeight, 0.0f);
        menu.sort(f.m, &slot, 0);
        // Each sort overwrites the range instead of keeping the largest, so the slot sorted last
        // decides how far the menu scrolls.
        EXPECT_EQ((f.m.*menu.record).maxHeight, 0.0f);
        // No panel: nothing changes.
        const Vec2 first = slot.anchoredPosition();
        f.m.*menu.panel = {};
        menu.sort(f.m, &slot, 7);
        // Passes no slot while the panel is missing too. The call has to return without touching
        // the slot placed earlier.
        menu.sort(f.m, nullptr, 3);
        EXPECT_EQ(slot.anchoredPosition(), first);
    }
}

// ---------------------------------------------------------------------------- Escape

TEST(MenuEscape, OnTheFarmEachPressUndoesTheInnermostThing) {
    struct Case {
        const char* name;
        std::function<void(MenuFarm&)> set;
        // Runs straight after the press with no frame in between. It can therefore read flags and
        // recorded calls, but not where a slide ends.
        std::function<bool(MenuFarm&)> check;
    };
    const std::vector<Case> cases = {
        {"build mode only leaves build mode",
         [](MenuFarm& f) { f.m.buildMode = true; },
         [](MenuFarm& f) { return !f.m.buildMode && f.m.Count("CheckBuildMode") == 1 && f.m.currentlyMoving.empty(); }},
        {"destruction mode", [](MenuFarm& f) { f.m.destructionMode = true; },
         [](MenuFarm& f) { return !f.m.destructionMode && f.m.Count("CheckDestructionMode") == 1; }},
        {"a waiting planting is denied and the pause opens in the same press",
         [](MenuFarm& f) {
             // Both flags are set because the waiting question belongs to area planting. Denying
             // does not use up the press, unlike leaving a mode or dropping a tool.
             f.m.areaPlant = true;
             f.m.ap_waitingForConfirm = true;
         },
         [](MenuFarm& f) { return f.m.Count("AP_DenyPlant") == 1 && f.m.pauseMenuActive; }},
        {"a tool", [](MenuFarm& f) { f.m.axeTool = true; },
         [](MenuFarm& f) { return !f.m.axeTool && f.m.Count("DisableSubAreaDrag") == 1 && !f.m.pauseMenuActive; }},
        {"a side menu closes", [](MenuFarm& f) { f.m.openShopMenu = f.m.menuOpen = true; },
         [](MenuFarm& f) { return !f.m.openShopMenu && !f.m.menuOpen && !f.m.pauseMenuActive; }},
        {"the journal closes",
         [](MenuFarm& f) {
             f.m.Settings_CloseJournal();
             // The journal must be at rest and open before the press, so that the press closes a
             // finished panel and clears the active scroll with it.
             f.Settle();
         },
         [](MenuFarm& f) { return !f.m.journalMenuActive && f.m.activeScroll == nullptr; }},
        {"nothing open opens the pause", [](MenuFarm&) {}, [](MenuFarm& f) { return f.m.pauseMenuActive; }},
        {"a faded interface comes back",
         [](MenuFarm& f) {
             f.m.isFading = true;
         },
         [](MenuFarm& f) { return !f.m.isFading && !f.m.pauseMenuActive; }},
        {"the controls close before the pause",
         [](MenuFarm& f) {
             // Opens the pause and the controls together and lets both settle. With two panels
             // open, one press must close the controls and leave the pause flag set.
             f.m.Settings_ClosePause();
             f.m.Settings_CloseControls();
             f.Settle();
         },
         [](MenuFarm& f) { return !f.m.controlsMenuActive && f.m.pauseMenuActive; }},
        {"the settings close, by their object alone",
         [](MenuFarm& f) {
             f.m.Settings_ClosePause();
             // Activates the object without setting the flag. The press must still see the
             // settings as open, and the saved record proves that it closed them rather than
             // opened them.
             f.m.settingsMenuMain->object().SetActive(true);
         },
         [](MenuFarm& f) { return !f.m.settingsMenuActive && f.m.Count("SaveSettingsRecord") == 1; }},
        {"the reset question before the other panel",
         [](MenuFarm& f) {
             f.m.Settings_ClosePause();
             f.m.Settings_CloseOther();
             // Three panels are now open on top of one another. The press may close the reset
             // question but has to leave the panel beneath it open.
             f.m.Settings_CloseSaveResetConfirmation();
             f.Settle();
         },
         [](MenuFarm& f) { return !f.m.saveResetConfirmMenuActive && f.m.otherMenuActive; }},
        {"last, the pause closes",
         [](MenuFarm& f) {
             f.m.Settings_ClosePause();
             f.Settle();
         },
         [](MenuFarm& f) { return !f.m.pauseMenuActive; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh farm for each row keeps the modes and open panels of one case from changing
        // which branch the next press takes.
        MenuFarm f;
        c.set(f);
        // Set-up goes through the real toggles, which may record calls. Clearing them here makes
        // the counts in the checks belong to the press alone.
        f.m.calls.clear();
        f.m.EscapePressed();
        EXPECT_TRUE(c.check(f));
    }
}

TEST(MenuEscape, ATutorialBackdropGoesFirst) {
    MenuFarm f;
    auto& tutorials = f.farm.scene().CreateObject("Tutorials").AddComponent<RecordingTutorials>();
    // The handler is reached through a static reference, so it has to point at this farm's handler
    // before the press.
    TutorialHandler::instance = engine::Ref<TutorialHandler>(tutorials);
    tutorials.scr_TransparentBackground = engine::Ref<SceneObject>(f.farm.scene().CreateObject("Backdrop"));
    f.m.buildMode = true;
    f.m.EscapePressed();
    EXPECT_EQ(tutorials.cancels, 1);
    // Build mode survives because the tutorial used up the press. Leaving the mode would take
    // another one.
    EXPECT_TRUE(f.m.buildMode);
}

TEST(MenuEscape, AtTheMenuOnlyOpenPanelsClose) {
    MenuFarm f;
    // Not started means the main menu, where a press with nothing open must not bring up the
    // pause.
    f.m.started = false;
    f.m.EscapePressed();
    EXPECT_TRUE(f.m.currentlyMoving.empty());
    EXPECT_FALSE(f.m.pauseMenuActive);
    // Listed in the order in which Escape should close them. The first loop opens all three, and
    // the second expects one press to close the next one in line.
    const std::vector<std::pair<void (Manager::*)(), bool Manager::*>> order = {
        {&Manager::Settings_CloseDeleteSaves, &Manager::deleteSavesMenuActive},
        {&Manager::Settings_CloseSaveSlots, &Manager::saveSlotsMenuActive},
        {&Manager::Settings_CloseCredits, &Manager::creditsMenuActive},
    };
    for (const auto& [toggle, flag] : order) {
        (f.m.*toggle)();
        f.Settle();
    }
    for (const auto& [toggle, flag] : order) {
        f.m.EscapePressed();
        EXPECT_FALSE(f.m.*flag);
        // Lets each closing slide finish, so the next press finds that panel hidden and moves on
        // to the one behind it.
        f.Settle();
    }
    f.m.EscapePressed();
    EXPECT_TRUE(f.m.currentlyMoving.empty());
}

// ---------------------------------------------------------------------------- hints

TEST(MenuHints, TheToolHintEnablerTruthTable) {
    MenuFarm f;
    for (bool enable : {true, false}) {
        for (bool done : {false, true}) {
            SCOPED_TRACE(std::string(enable ? "enable" : "close") + (done ? ", done" : ""));
            SceneObject& hint = f.farm.scene().CreateObject("Hint");
            // The hint starts in the opposite of the requested state, so a call that does nothing
            // can be told from one that works.
            hint.SetActive(!enable);
            f.m.tut_AxeExpandOb = engine::Ref<SceneObject>(hint);
            f.m.tutorial_axeExpandDone = done;
            f.m.Enable_Tutorial_AxeExpand(enable);
            // Enabling shows the hint unless it is already done; then it stays hidden as it
            // started. Closing hides it in both cases, whatever the done flag says.
            EXPECT_EQ(hint.activeSelf(), enable && done ? !enable : enable);
            // Closing marks the hint as done, and enabling never sets or clears the mark. The mark
            // stays false in one row of four: enabled and not done before.
            EXPECT_EQ(f.m.tutorial_axeExpandDone, done || !enable);
        }
    }
}

TEST(MenuHints, TheSeedHintStepsAndTheirCloses) {
    MenuFarm f;
    SceneObject& popup = f.farm.scene().CreateObject("SeedPopup");
    popup.SetActive(false);
    f.m.SeedTutorial_Popup = engine::Ref<SceneObject>(popup);
    SceneObject& list = f.farm.scene().CreateObject("ListHint");
    list.SetActive(false);
    f.m.showListTutorialOb = engine::Ref<SceneObject>(list);
    f.m.seedTutorialPart1 = f.m.seedTutorialPart2 = false;
    f.m.saveShowListTut = false;
    f.m.plantToPlant = std::make_shared<Manager::InventoryItem>();
    // An empty stack is what makes closing the first step schedule the second. With seeds left,
    // the re-show would not be queued.
    f.m.plantToPlant->amountInStack = 0;
    f.m.SeedPopupTutorial();
    EXPECT_TRUE(popup.activeSelf());
    f.m.CloseSeedPopup();
    EXPECT_TRUE(f.m.seedTutorialPart1);
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_EQ(f.m.Count("SaveSettingsRecord"), 1);
    // The held stack is out: the second step follows after 0.4 s.
    EXPECT_TRUE(f.m.IsInvoking("SeedPopupTutorial"));
    // Thirty frames have to cover the 0.4 s delay, so the pop-up seen next was opened by the
    // invoke and not by the test.
    f.farm.Step(30);
    EXPECT_TRUE(popup.activeSelf());
    f.m.CloseSeedPopup();
    EXPECT_TRUE(f.m.seedTutorialPart2);
    EXPECT_EQ(f.m.Count("SaveSettingsRecord"), 2);
    EXPECT_FALSE(f.m.IsInvoking("SeedPopupTutorial"));
    // With both steps done, a further close has nothing new to remember and must not save the
    // record again.
    f.m.CloseSeedPopup();
    EXPECT_EQ(f.m.Count("SaveSettingsRecord"), 2);
    // Both done: the list hint.
    f.m.SeedPopupTutorial();
    EXPECT_TRUE(list.activeSelf());
    // With seeds still in hand, no re-show.
    f.m.seedTutorialPart1 = f.m.seedTutorialPart2 = false;
    // Both steps are undone again, so the only thing holding back the re-show is the stack of
    // three.
    f.m.plantToPlant->amountInStack = 3;
    f.m.CloseSeedPopup();
    EXPECT_FALSE(f.m.IsInvoking("SeedPopupTutorial"));
}

TEST(MenuHints, TheRightClickHintStaysClosedWhenClosedTwice) {
    MenuFarm f;
    f.m.RightClickTutorialClose();
    f.m.RightClickTutorialClose();
    // Closing sets the mark instead of flipping it. With a flip, the second close would make the
    // hint due again.
    EXPECT_TRUE(f.m.saveRightClickTut);
}

// ---------------------------------------------------------------------------- the pop-up

class PopupFarm : public MenuFarm {
public:
    // The three parts are nested: the anchor is scaled, the box is moved and sized under it, and
    // the text lies inside the box. They are declared in that order because each is the parent of
    // the next.
    RectTransform& anchor = Rect(Canvas(), "PositionBox", Vec2(0, 0));
    RectTransform& box = Rect(anchor.object(), "ExpansionBox", Vec2(100, 100));
    engine::RichText& text = Rect(box.object(), "TextBox", Vec2(300, 100)).object().AddComponent<engine::RichText>();
    PopupFarm() {
        m.dp_positionBox = engine::Ref<RectTransform>(anchor);
        m.dp_expansionBox = engine::Ref<RectTransform>(box);
        m.dp_TextBox = engine::Ref<engine::RichText>(text);
        // At zero scale and inactive, the pop-up begins as one that has finished shrinking, so the
        // first request grows it from nothing.
        anchor.SetLocalScale(Vec3(0, 0, 0));
        anchor.object().SetActive(false);
    }
    void Show(Vec2 viewport) {
        // Turns a viewport point, where 0 to 1 spans the screen, into a world position at depth
        // 10. Tests can then name a place on the screen while the pop-up is given a place in the
        // world.
        m.dp_InWorldPos = engine::Camera::Main()->ViewportToWorldPoint(Vec3(viewport.x, viewport.y, 10.0f));
        m.dp_currentDescription = "Hello";
        m.dp_descriptionPopupActive = true;
        // Clearing this makes the next update choose a side and place the box anew, even when the
        // pop-up is already showing.
        m.dp_set = false;
        // This update already grows the pop-up by one frame, which tests that count frames have to
        // include.
        m.Update_DisplayDescriptionPopup(1.0f / 60.0f);
    }
};

TEST(DescriptionPopup, TheSideTable) {
    using F = Manager::DPForceSide;
    struct Case {
        F force;
        Vec2 viewport;
        Vec2 pivot;
        Vec3 offset;
    };
    // Each forced row uses a point where the free choice would take the opposite side, so the
    // force has to win. At x = 0.95 the free choice gives pivot x 1 and offset -50, while forcing
    // left gives pivot x 0 and offset 50. In the corner (0.05, 0.05) the sideways choice comes
    // before the vertical one, and the middle of the screen is treated like the top.
    const Case cases[] = {
        {F::Left, {0.95f, 0.5f}, {0, 0.5f}, {50, 0, 0}},      {F::Right, {0.05f, 0.5f}, {1, 0.5f}, {-50, 0, 0}},
        {F::Bottom, {0.5f, 0.95f}, {0.5f, 0}, {0, 45, 0}},    {F::Top, {0.5f, 0.05f}, {0.5f, 1}, {0, -45, 0}},
        {F::NoForce, {0.05f, 0.05f}, {0, 0.5f}, {50, 0, 0}},  {F::NoForce, {0.95f, 0.5f}, {1, 0.5f}, {-50, 0, 0}},
        {F::NoForce, {0.5f, 0.05f}, {0.5f, 0}, {0, 45, 0}},   {F::NoForce, {0.5f, 0.95f}, {0.5f, 1}, {0, -45, 0}},
        {F::NoForce, {0.5f, 0.5f}, {0.5f, 1}, {0, -45, 0}},
    };
    PopupFarm f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.force));
        // A forced side stays until another is set, so the unforced rows have to pass NoForce
        // explicitly.
        f.m.DP_ForceSide(c.force);
        f.Show(c.viewport);
        EXPECT_EQ(f.box.pivot(), c.pivot);
        EXPECT_EQ(f.box.localPosition(), c.offset);
        EXPECT_TRUE(f.m.dp_set);
        EXPECT_TRUE(f.anchor.object().activeSelf());
    }
}

TEST(DescriptionPopup, ForcedSidesAreExclusiveAndOutOfRangeChangesNothing) {
    MenuFarm f;
    f.m.DP_ForceSide(Manager::DPForceSide::Left);
    f.m.DP_ForceSide(Manager::DPForceSide::Top);
    EXPECT_TRUE(f.m.dp_forceTop);
    // Setting one side clears the others, so the placement never has to choose between two forces.
    EXPECT_FALSE(f.m.dp_forceLeft || f.m.dp_forceRight || f.m.dp_forceBottom);
    // A value outside the enum is ignored. It leaves the last forced side standing instead of
    // clearing it as NoForce does.
    f.m.DP_ForceSide(static_cast<Manager::DPForceSide>(7));
    EXPECT_TRUE(f.m.dp_forceTop);
    f.m.DP_ForceSide(Manager::DPForceSide::NoForce);
    EXPECT_FALSE(f.m.dp_forceTop);
}

TEST(DescriptionPopup, ItGrowsShrinksDeactivatesAndRegrowsFromWhereItIs) {
    PopupFarm f;
    for (StripType strip : {StripType::Vertical, StripType::Horizontal}) {
        SCOPED_TRACE(static_cast<int>(strip));
        f.m.currentStripType = strip;
        const float target = strip == StripType::Horizontal ? 1.3f : 1.0f;
        // Growth is 12.5 a second, about 0.208 a frame. Reaching 1.0 takes 4.8 frames, so five,
        // and reaching 1.3 takes 6.24, so seven.
        const int frames = strip == StripType::Horizontal ? 7 : 5;
        f.anchor.SetLocalScale(Vec3(0, 0, 0));
        f.Show({0.5f, 0.5f});
        // Show was the first frame, and starting at 1 leaves one frame to go. The vertical strip
        // then stands at about 0.833 and the horizontal at 1.25, both just short.
        for (int i = 1; i < frames - 1; ++i) f.m.Update_DisplayDescriptionPopup(1.0f / 60.0f);
        EXPECT_LT(f.anchor.localScale().x, target);
        f.m.Update_DisplayDescriptionPopup(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(f.anchor.localScale().x, target);
        f.m.dp_descriptionPopupActive = false;
        f.m.Update_DisplayDescriptionPopup(1.0f / 60.0f);
        // Dropping the request clears the placement at once, so a new request during the shrink
        // gets its side worked out afresh.
        EXPECT_FALSE(f.m.dp_set);
        const float shrunk = f.anchor.localScale().x;
        EXPECT_LT(shrunk, target);
        // A new request mid-shrink grows from there.
        f.Show({0.5f, 0.5f});
        // One frame adds 12.5 / 60, capped at the target. Starting again from zero would give
        // about 0.208, well below the scale the shrink had left.
        EXPECT_NEAR(f.anchor.localScale().x, std::min(target, shrunk + 12.5f / 60.0f), 1e-5f);
        f.m.dp_descriptionPopupActive = false;
        for (int i = 0; i < 10; ++i) f.m.Update_DisplayDescriptionPopup(1.0f / 60.0f);
        // The object is switched off once it has shrunk away, which must have happened within
        // these ten frames.
        EXPECT_FALSE(f.anchor.object().activeSelf());
    }
}

TEST(DescriptionPopup, TheBoxFollowsTheTextsSizeAfterItsLayoutSettles) {
    PopupFarm f;
    f.text.SetFontSize(30.0f);
    f.Show({0.5f, 0.5f});
    f.text.SetText("A much longer description, wide enough");
    // The text's preferred size is read after a few frames, when its layout has caught up with the
    // new string.
    f.farm.Step(3);
    // The box adds 20 to the width and is never narrower than 50. The height is first stretched by
    // 1.25, then gets 20, and is never below 60. A text of 400 by 40 would get a box of 420 by 70.
    EXPECT_FLOAT_EQ(f.box.sizeDelta().x, std::max(f.text.preferredWidth() + 20.0f, 50.0f));
    EXPECT_FLOAT_EQ(f.box.sizeDelta().y, std::max(f.text.preferredHeight() * 1.25f + 20.0f, 60.0f));
    f.text.SetText("");
    // Called directly, so the sizing is checked without waiting for a frame. Empty text falls back
    // to the smallest box.
    f.m.DP_SizeExpansionBox();
    EXPECT_EQ(f.box.sizeDelta(), Vec2(50, 60));
}

TEST(DescriptionPopup, TheMessageWidthEstimate) {
    PopupFarm f;
    f.text.SetFontSize(30.0f);
    f.text.SetText("");
    // Without glyphs to measure, a character counts as half the font size: 10 characters times 15
    // make 150.
    EXPECT_EQ(f.m.GetWidthOfMessage("0123456789", &f.text), 150);
    EXPECT_EQ(f.m.GetWidthOfMessage("", &f.text), 0);
    // No text component means no font size to work from, and the estimate is then zero.
    EXPECT_EQ(f.m.GetWidthOfMessage("12", nullptr), 0);
    f.text.SetText("W");
    const float aspect = f.text.textInfo().glyphs.front().aspectRatio();
    // Once the component has a glyph, the estimate uses the first one's shape instead of the
    // half-size guess. Three characters are expected to give twice the glyph's aspect times the
    // font size, cut to a whole number: an aspect of 0.81 gives 48.6, so 48.
    EXPECT_EQ(f.m.GetWidthOfMessage("123", &f.text), static_cast<int>(std::floor(aspect * 30.0f * 2.0f)));
}

}  // namespace
