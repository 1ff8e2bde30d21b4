// The farm's frame loop: the order of its steps, their guards, the started gate, the autosave
// timer, the growth cadence, the progress routine, the achievement timer and the late frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/pathfinding/PathFinder.h"
#include "engine/platform/InputScript.h"
#include "engine/text/RichText.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/interface/Journal.h"
#include "game/save/SaveManager.h"
#include "game/workers/LittleGuy.h"
#include "tests/game/TinyFarm.h"
#include "tests/game/farm/RecordingManager.h"

namespace {

using engine::InputScript;
using engine::KeyCode;
using engine::LogCapture;
using engine::LogLevel;

// These eight steps are expected on a frame whether or not the farm has started. The list is
// compared element by element with the recorded calls, so its order is part of the check: swapping
// two calls in the frame loop needs the same swap here.
const std::vector<std::string> kBeforeGate = {
    "Update_OrientationCheck", "Update_TouchGestures",   "Update_MenuMoveHandler", "Update_MouseSetterPart1",
    "Update_DisplayDescriptionPopup", "AudioFocusVolumeCheck", "Update_InterfaceScale", "Update_ResolutionHandler",
};
// These steps are expected only once started is true. Some also hang on state of their own, such
// as a building being moved or a tile being hovered, so StartedRecordingFarm turns those
// conditions on before a test compares against the full list.
const std::vector<std::string> kAfterGate = {
    "Update_WorkerTabSlide",        "Update_DestructionPointerBob",  "Update_FarmNameChangerUI",
    "Update_MiddleMenuSideBarFade", "Update_SecondaryButtonExits",   "Update_MultiBuyPanel",
    "Update_MiddleMenuSlide",       "Update_EditLayerPopup",         "Update_LittleGuyTaskAssigner",
    "Update_MouseDetailSetter",     "Update_HovererTileChangeHandler", "Update_DeselectHeldBuilding",
    "CursorShowHeldItem",           "Update_ManageUISeedDisplay",    "CheckBeehiveUIStuff",
    "HighlighterPolish",            "Update_SortingLayerHandler",    "Update_BuildingSeedPlaceHandler",
    "Update_AreaDragHandler",       "Update_HarvestMarks",           "Update_ScrollHandler",
    "Update_AnimalBugFoodSpawning", "Update_ButterflySpawnHandler",  "Update_CanvasFadeHandler",
    "Update_ParticleHandler",       "Update_BuildModeChangeHandler", "Update_DestructionMode",
    "Update_HideInterfaceKey",      "Update_WeatherHandler",         "Update_EarlyPopupDismissal",
    "Update_Hotkeys",               "Update_AnimalNameField",
};
// Kept apart from kOnFrame because the late frame is a separate hook: when a step ends OnFrame
// early, these two calls are still expected.
const std::vector<std::string> kLateFrame = {"CameraMovement", "UpdateInventoryRows"};

// The first list is taken by value, so the insert extends a private copy and the shared constant
// lists keep their contents.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Built at start-up from the two lists above. Initialisation within one source file follows the
// order of definition, so this line has to stay below both of them.
const std::vector<std::string> kOnFrame = Concat(kBeforeGate, kAfterGate);

// A started recording farm with every conditional step of OnFrame enabled.
struct StartedRecordingFarm {
    TinyFarm farm{{.startFarm = false, .recording = true}};
    // A reference into farm, so farm has to be declared first: members are initialised in
    // declaration order.
    RecordingManager& m = farm.recorder();

    StartedRecordingFarm() {
        // Starting comes first, then the conditions are set, and the recorded calls are cleared
        // last. Whatever was recorded during creation and start is thereby left out, and a count
        // in a test covers only the frames that the test steps itself.
        farm.Start();
        m.buildMove_IsMoving = true;
        m.buildMoveUI_Target = engine::Ref<BuildingRef>(farm.scene().FindFirst<BuildingRef>(true));
        m.hoveredData = std::make_shared<Manager::FarmTileData>();
        // While this is false, Update_BuildingSeedPlaceHandler is held back, and the full-order
        // comparison would miss one entry.
        m.earlyPopupClosed = true;
        m.calls.clear();
    }
};

TEST(ManagerFrameLoop, OnFrameRunsEveryStepInOrderOnceStarted) {
    StartedRecordingFarm f;
    f.farm.Step();
    // Only keeps the recorded calls that are named in the list, in the order they happened.
    // Equality with the list therefore proves the order and also that each step ran exactly once
    // in the frame.
    EXPECT_EQ(f.m.Only(kOnFrame), kOnFrame);
    EXPECT_EQ(f.m.Only(kLateFrame), kLateFrame);
}

TEST(ManagerFrameLoop, OnMainMenuOnlyTheStepsBeforeTheGateRun) {
    TinyFarm farm({.startFarm = false, .recording = true});
    RecordingManager& m = farm.recorder();
    m.calls.clear();
    InputScript::Tap(KeyCode::Escape);
    farm.Step();
    // The filter admits the steps behind the gate as well, so a stray one would show up as an
    // extra entry. EscapePressed stands last in the expected list, which pins it after the eight
    // ungated steps and shows that the key works on the main menu.
    EXPECT_EQ(m.Only(Concat(kOnFrame, {"EscapePressed"})), Concat(kBeforeGate, {"EscapePressed"}));
    EXPECT_TRUE(m.Only(kLateFrame).empty()) << "the late frame waits for started";
    // Two more seconds at 60 frames a second. Without the gate the autosave timer would by now
    // read about 2 instead of 0.
    farm.Step(120);
    EXPECT_EQ(m.autoSaveTimer, 0.0f);
    EXPECT_EQ(m.Count("Update_Hotkeys"), 0);
    EXPECT_EQ(m.Count("Update_HovererTileChangeHandler"), 0);
}

TEST(ManagerFrameLoop, EscapeRunsOnlyOnTheFrameItWentDown) {
    StartedRecordingFarm f;
    InputScript::Press(KeyCode::Escape);
    // The key is pressed and not released, so it is still down on the second and third frame. A
    // check of the held state would count 3 here.
    f.farm.Step(3);
    EXPECT_EQ(f.m.Count("EscapePressed"), 1);
}

// One row of the failure table: the step that is made to throw, and the text its guard logs in
// front of the exception's message.
struct GuardCase {
    const char* handler;
    const char* text;
};

// Each guarded step logs its own text with the message, and every later step still runs.
TEST(ManagerFrameLoop, AFailingGuardedStepLogsItsTextAndTheFrameGoesOn) {
    // The texts are expected as written, odd spacing and semicolons included, and need not contain
    // the step's own name: a failure in Update_HideInterfaceKey is logged under StartFadeCanvas().
    // The tab slide and the pointer bob have the same text because they share one guard.
    // Update_MultiBuyPanel has no row, since a failure there ends the frame; a separate test below
    // covers it.
    const GuardCase cases[] = {
        {"Update_MouseSetterPart1", "Update_MouseSetterPart1() : Error, "},
        {"Update_DisplayDescriptionPopup", "Update_DisplayDescriptionPopup() : Error, "},
        {"AudioFocusVolumeCheck", "AudioFocusVolumeCheck() : Error, "},
        {"Update_InterfaceScale", "OnFrame().scale ui : Error, "},
        {"Update_ResolutionHandler", "Update_ResolutionHandler() : Error, "},
        {"Update_WorkerTabSlide", "OnFrame().tabs slide and pointer bob : Error, "},
        {"Update_DestructionPointerBob", "OnFrame().tabs slide and pointer bob : Error, "},
        {"Update_FarmNameChangerUI", "OnFrame().farmnamechangerui : Error, "},
        {"Update_MiddleMenuSideBarFade", "OnFrame().middle fade on little guy menu open : Error, "},
        {"Update_MiddleMenuSlide", "OnFrame().Middle Menu : Error, "},
        {"Update_EditLayerPopup", "OnFrame().sorting : Error, "},
        {"Update_LittleGuyTaskAssigner", "Update_LittleGuyTaskAssigner() : Error, "},
        {"Update_MouseDetailSetter", "Update_MouseDetailSetter() : Error, "},
        {"Update_HovererTileChangeHandler", "Update_HovererTileChangeHandler() : Error, "},
        {"Update_DeselectHeldBuilding", "Update_DeselectHeldBuilding() : Error, "},
        {"CursorShowHeldItem", "CursorShowHeldItem()  :  Error while showing!, "},
        {"Update_ManageUISeedDisplay", "Update_ManageUISeedDisplay()  :  Error while displaying!, "},
        {"CheckBeehiveUIStuff", "CheckBeehiveUIStuff() - While Moving Building : Error, "},
        {"HighlighterPolish", "HighlighterPolish() : Error, "},
        {"Update_SortingLayerHandler", "Update_SortingLayerHandler() : Error, "},
        {"Update_AreaDragHandler", "OnFrame().areaplantHandler : Error, "},
        {"Update_HarvestMarks", "OnFrame().show marks on plants; : Error, "},
        {"Update_ScrollHandler", "Update_ScrollHandler(); : Error, "},
        {"Update_AnimalBugFoodSpawning", "Update_AnimalBugFoodSpawning(); : Error, "},
        {"Update_ButterflySpawnHandler", " Update_ButterflySpawnHandler(); : Error, "},
        {"Update_CanvasFadeHandler", "Update_CanvasFadeHandler(); : Error, "},
        {"Update_ParticleHandler", "Update_ParticleHandler() : Error, "},
        {"Update_BuildModeChangeHandler", "Update_BuildModeChangeHandler() : Error, "},
        {"Update_DestructionMode", "Update_DestructionMode() : Error, "},
        {"Update_HideInterfaceKey", "StartFadeCanvas() : Error, "},
        {"Update_WeatherHandler", "Update_WeatherHandler() : Error, "},
        {"Update_EarlyPopupDismissal", "OnFrame().earlyPopupClosed : Error, "},
        {"Update_Hotkeys", "OnFrame().inputChecks : Error, "},
        {"CameraMovement", "CameraMovement() : Error with Camera Move, message: "},
        {"UpdateInventoryRows", "OnLateFrame().changeInventory : Error, "},
    };
    // A new farm and a new log for each row, so that neither a failure already logged nor state
    // left by an earlier row can satisfy the checks of the next one.
    for (const GuardCase& c : cases) {
        StartedRecordingFarm f;
        f.m.failing = c.handler;
        f.m.failMessage = "step failed";
        LogCapture log;
        f.farm.Step();
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(c.text) + "step failed")) << c.handler;
        // Within the shared guard of the tab slide, the pointer bob comes after the slide.
        std::vector<std::string> expected = kOnFrame;
        if (std::string(c.handler) == "Update_WorkerTabSlide") std::erase(expected, "Update_DestructionPointerBob");
        // The failing step itself stays in the expected list, because the recorder notes a call
        // before it throws. If the pointer bob is the one that fails, nothing else follows it in
        // the shared guard, so the full list is expected as well.
        EXPECT_EQ(f.m.Only(kOnFrame), expected) << c.handler;
        // This also covers the rows where a late step fails: CameraMovement throwing must not keep
        // UpdateInventoryRows from running, so the two need separate guards.
        EXPECT_EQ(f.m.Only(kLateFrame), kLateFrame) << c.handler;
    }
}

TEST(ManagerFrameLoop, AFailingEscapeIsLoggedAndTheFrameGoesOn) {
    // The Escape check sits in front of the started gate, so its guard matters in both states.
    // When started, Update_LittleGuyTaskAssigner must still run once after the failure; on the
    // main menu the gate keeps it at 0.
    for (bool started : {false, true}) {
        TinyFarm farm({.startFarm = false, .recording = true});
        RecordingManager& m = farm.recorder();
        if (started) farm.Start();
        m.failing = "EscapePressed";
        m.failMessage = "no menu";
        m.calls.clear();
        LogCapture log;
        InputScript::Tap(KeyCode::Escape);
        farm.Step();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "EscapePressed(); : Error, no menu")) << started;
        EXPECT_EQ(m.Count("Update_LittleGuyTaskAssigner"), started ? 1 : 0);
    }
}

TEST(ManagerLateFrame, AFailingBadgeStepIsLoggedAndTheResizeStillRuns) {
    TinyFarm farm({.recording = true});
    RecordingManager& m = farm.recorder();
    m.shopObsWithNotification = {engine::Ref<engine::SceneObject>(farm.scene().CreateObject("Dot"))};
    // The badge step runs when this flag is set. It is expected to clear the flag before doing the
    // work that fails, so a lasting failure is logged once per change and not again on every late
    // frame.
    m.notificationChange = true;
    m.resizingTabHovered = true;
    // Inside the badge step the width is measured before CheckShopSlotNotifications is called.
    // Failing here must therefore skip that call, while the resize, which lies outside this guard,
    // still runs.
    m.failing = "GetWidthOfMessage";
    m.failMessage = "no font";
    m.calls.clear();
    LogCapture log;
    InputScript::PressMouse(0);
    farm.Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnLateFrame().notificationChange : Error, no font"));
    EXPECT_FALSE(m.notificationChange) << "cleared before the failure";
    EXPECT_EQ(m.Count("CheckShopSlotNotifications"), 0);
    EXPECT_EQ(m.Count("AdjustPopupMenuMain"), 1);
}

TEST(ManagerFrameLoop, AssignerFailureLeavesHoverPlacementAndWeatherRunning) {
    StartedRecordingFarm f;
    f.m.failing = "Update_LittleGuyTaskAssigner";
    f.m.failMessage = "no worker";
    LogCapture log;
    // Two frames, because the failure repeats on both of them: a count of 2 for the later steps
    // shows that a failing assigner disables nothing on the following frame.
    f.farm.Step(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Update_LittleGuyTaskAssigner() : Error, no worker"));
    EXPECT_EQ(f.m.Count("Update_HovererTileChangeHandler"), 2);
    EXPECT_EQ(f.m.Count("Update_BuildingSeedPlaceHandler"), 2);
    EXPECT_EQ(f.m.Count("Update_WeatherHandler"), 2);
    EXPECT_EQ(f.m.Count("Update_AnimalNameField"), 2);
}

TEST(ManagerFrameLoop, AnUnguardedStepEndsTheRestOfThatFrame) {
    StartedRecordingFarm f;
    // This step has no guard of its own, so its exception leaves OnFrame altogether. The assigner
    // comes later in the order and is not reached, whereas steps that ran earlier in the frame
    // keep their effect.
    f.m.failing = "Update_MultiBuyPanel";
    LogCapture log;
    f.farm.Step();
    EXPECT_EQ(f.m.Count("Update_MultiBuyPanel"), 1);
    EXPECT_EQ(f.m.Count("Update_LittleGuyTaskAssigner"), 0);
    EXPECT_EQ(f.m.Count("CameraMovement"), 1) << "the late frame is its own hook";
}

TEST(ManagerFrameLoop, ConditionalStepsFollowFocusMenusAndHover) {
    StartedRecordingFarm f;
    // Three conditions are switched off together. The loop below thus shows that five steps are
    // skipped, but not which condition holds back which step.
    f.m.buildMove_IsMoving = false;
    f.m.hoveredData.reset();
    f.m.pauseMenuActive = true;
    f.farm.Step();
    for (const char* skipped : {"CheckBeehiveUIStuff", "Update_BuildingSeedPlaceHandler",
                                "Update_HovererTileChangeHandler", "CursorShowHeldItem", "HighlighterPolish"})
        EXPECT_EQ(f.m.Count(skipped), 0) << skipped;
    f.m.pauseMenuActive = false;
    // The second frame has a hovered tile again, but the pointer is over the interface and the
    // early pop-up is still open. The tile change handler has to run all the same, so being over
    // the interface must not block it.
    f.m.mouseOverUI = true;
    f.m.hoveredData = std::make_shared<Manager::FarmTileData>();
    f.m.earlyPopupClosed = false;
    f.m.calls.clear();
    f.farm.Step();
    EXPECT_EQ(f.m.Count("Update_EditLayerPopup"), 0) << "skipped over the interface";
    EXPECT_EQ(f.m.Count("Update_BuildingSeedPlaceHandler"), 0) << "waits for the early pop-up";
    EXPECT_EQ(f.m.Count("Update_HovererTileChangeHandler"), 1);
}

TEST(ManagerFrameLoop, MenuOpenFollowsTheFourMenus) {
    StartedRecordingFarm f;
    f.farm.Step();
    EXPECT_FALSE(f.m.menuOpen);
    // The menu flags are written between frames and menuOpen is read only after a step, because
    // the frame loop is what carries them over. The shop flag is dropped before the animal flag is
    // raised, so the two are not set together.
    f.m.openShopMenu = true;
    f.farm.Step();
    EXPECT_TRUE(f.m.menuOpen);
    f.m.openShopMenu = false;
    f.m.openAnimalMenu = true;
    f.farm.Step();
    EXPECT_TRUE(f.m.menuOpen);
}

// ---- autosave (without a save service, every DoSave logs that it has no instance) ----

int SaveRequests(const LogCapture& log) {
    // The whole text is compared, so this string has to change along with the log message. If they
    // drift apart the count is 0 for every log, and the checks for zero saves would go on passing
    // without proving anything; the checks for 1 and 2 are what notice it.
    int n = 0;
    for (const auto& e : log.Entries()) n += e.text == "SaveManager instance is null." ? 1 : 0;
    return n;
}

TEST(ManagerAutosave, FiresOnTheFrameTheFloatTimerReachesSixtySeconds) {
    TinyFarm farm({.startFarm = false, .recording = true});
    Manager& m = farm.manager();
    farm.Start();
    LogCapture log;
    // dt = 1/60 summed in float reaches 60 on frame 3601, not 3600.
    float expected = 0.0f;
    int firing = 0;
    // Repeats the timer's own float addition to find the frame on which it fires. In exact
    // arithmetic 3600 x 1/60 is 60, but the rounded sum is still below 60 after 3600 additions, so
    // one more frame is needed.
    while (!(expected >= 60.0f)) {
        expected += 1.0f / 60.0f;
        ++firing;
    }
    ASSERT_EQ(firing, 3601);
    // Stops one frame short of the save, so that the checks before and after the next single step
    // pin the exact frame.
    farm.Step(firing - 1);
    EXPECT_EQ(engine::Time::delta(), 1.0f / 60.0f);
    EXPECT_EQ(SaveRequests(log), 0);
    EXPECT_GT(m.autoSaveTimer, 59.9f);
    farm.Step();
    EXPECT_EQ(SaveRequests(log), 1);
    EXPECT_EQ(m.autoSaveTimer, 0.0f);
    // The timer went back to exactly 0 and carried no remainder over, so the second wait takes the
    // same 3601 frames as the first: 3600 without a save, then one more.
    farm.Step(firing - 1);
    EXPECT_EQ(SaveRequests(log), 1);
    farm.Step();
    EXPECT_EQ(SaveRequests(log), 2);
}

TEST(ManagerAutosave, HeldWhileASaveRunsThenSixtySecondsAfterItEnds) {
    TinyFarm farm({.startFarm = false, .recording = true});
    Manager& m = farm.manager();
    farm.Start();
    LogCapture log;
    SaveManager::saving = true;
    InputScript::Tap(KeyCode::S);
    // 70 x 60 = 4200 frames, well past the 3601 an autosave takes. The timer must read 0 at the
    // end, which means it is held at zero during a save and not merely kept from firing.
    farm.Step(70 * 60);
    EXPECT_EQ(m.autoSaveTimer, 0.0f);
    EXPECT_EQ(SaveRequests(log), 0) << "no save is asked for while one runs, not even with S";
    SaveManager::saving = false;
    // The wait after the save is a full one: 3600 frames bring nothing and the next frame saves.
    // Any time counted during the save would make it fire earlier.
    farm.Step(3600);
    EXPECT_EQ(SaveRequests(log), 0);
    farm.Step();
    EXPECT_EQ(SaveRequests(log), 1);
}

TEST(ManagerAutosave, SKeySavesAtOnceAndRestartsTheTimer) {
    TinyFarm farm({.startFarm = false, .recording = true});
    Manager& m = farm.manager();
    farm.Start();
    LogCapture log;
    // Ten seconds are put on the timer first. Were the key not to reset it, the next autosave
    // would be due after roughly 3000 more frames, and the check after 3600 would see a second
    // save.
    farm.Step(600);
    InputScript::Tap(KeyCode::S);
    farm.Step();
    EXPECT_EQ(SaveRequests(log), 1);
    EXPECT_EQ(m.autoSaveTimer, 0.0f);
    farm.Step(3600);
    EXPECT_EQ(SaveRequests(log), 1) << "the wait starts again from the key";
    farm.Step();
    EXPECT_EQ(SaveRequests(log), 2);
}

TEST(ManagerAutosave, TypingAnSIntoANameFieldSavesNothing) {
    TinyFarm farm({.startFarm = false, .recording = true});
    Manager& m = farm.manager();
    farm.Start();
    LogCapture log;
    // This flag blocks the key but not the timer. Five frames are far too few for an autosave, so
    // a request in the log could only have come from the S key.
    m.disableInput = true;
    for (int i = 0; i < 5; ++i) {
        InputScript::Tap(KeyCode::S);
        farm.Step();
    }
    EXPECT_EQ(SaveRequests(log), 0);
    EXPECT_GT(m.autoSaveTimer, 0.0f) << "the timer keeps running";
}

TEST(ManagerAutosave, NoSaveAndNoLoadNSaveStopTheTimer) {
    // Each pass sets just one of the two flags. The conditional below yields a reference to the
    // chosen field, so the assignment goes to the manager itself and not to a copy.
    for (bool loadFlag : {false, true}) {
        TinyFarm farm({.startFarm = false, .recording = true});
        Manager& m = farm.manager();
        farm.Start();
        LogCapture log;
        (loadFlag ? m.noLoadNSave : m.noSave) = true;
        InputScript::Tap(KeyCode::S);
        // 3700 frames are more than the 3601 an autosave needs, and S is tapped on top. With
        // either flag set, neither path asks for a save and the timer does not even leave 0.
        farm.Step(3700);
        EXPECT_EQ(m.autoSaveTimer, 0.0f);
        EXPECT_EQ(SaveRequests(log), 0);
    }
}

// ---- growth cadence ----

class GrowthProbe : public RecordingManager {
public:
    // One entry per growth tick, with farm and menu kept apart, so a test can check how often
    // growth ran, by how much, and that the other handler stayed silent.
    std::vector<float> farmDeltas, menuDeltas;
    void Update_PlantGrowthHandler(float delta) override {
        // Stored before the call is passed on, because the base handler throws when it is the one
        // named in failing. In the other order a failing tick would leave no entry, and the test
        // that counts failing ticks would see 0.
        farmDeltas.push_back(delta);
        RecordingManager::Update_PlantGrowthHandler(delta);
    }
    void Update_MenuGrowthHandler(float delta) override {
        menuDeltas.push_back(delta);
        RecordingManager::Update_MenuGrowthHandler(delta);
    }
};

TinyFarmOptions GrowthFarm() {
    TinyFarmOptions o;
    o.startFarm = false;
    // The return type has to be spelled out: a lambda without it would deduce a plain GrowthProbe
    // and return by value, not a reference to the component that was just added.
    o.addManager = [](engine::SceneObject& ob) -> Manager& { return ob.AddComponent<GrowthProbe>(); };
    return o;
}

TEST(ManagerGrowthCadence, MenuForestGrowsEveryTwentyFiveStepsBeforeStart) {
    TinyFarm farm(GrowthFarm());
    auto& probe = dynamic_cast<GrowthProbe&>(farm.manager());
    // Frames of 0.02 s make one growth step per frame. 24 steps stay below the threshold and the
    // 25th triggers the tick, whose delta is the time gathered so far: 25 x 0.02 = 0.5 s.
    farm.world().StepFrames(24, 0.02);
    EXPECT_TRUE(probe.menuDeltas.empty());
    farm.world().StepFrames(1, 0.02);
    ASSERT_EQ(probe.menuDeltas.size(), 1u);
    EXPECT_EQ(probe.menuDeltas[0], 0.5f);
    EXPECT_TRUE(probe.farmDeltas.empty());
}

TEST(ManagerGrowthCadence, FarmGrowsByHalfASecondEveryTwentyFiveStepsOnceStarted) {
    TinyFarm farm(GrowthFarm());
    auto& probe = dynamic_cast<GrowthProbe&>(farm.manager());
    farm.Start();
    farm.world().StepFrames(100, 0.02);
    EXPECT_EQ(probe.farmDeltas, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(probe.menuDeltas.empty());
    // Growth per second of play does not depend on the frame rate.
    farm.world().StepFrames(60, 1.0 / 60.0);
    // The 100 steps above gave 100 / 25 = 4 ticks. One second at 60 frames a second adds 50 steps
    // of 0.02 s, which is 2 more ticks, so 6 in all, although 60 frames went by.
    EXPECT_EQ(probe.farmDeltas.size(), 6u);
}

TEST(ManagerGrowthCadence, AFailingGrowthTickIsLoggedAndTheCountGoesOn) {
    TinyFarm farm(GrowthFarm());
    auto& probe = dynamic_cast<GrowthProbe&>(farm.manager());
    // No failMessage is set here, so the recorder throws its default text, the "boom" expected in
    // the log.
    probe.failing = "Update_MenuGrowthHandler";
    LogCapture log;
    farm.world().StepFrames(50, 0.02);
    // 50 steps are two ticks, and both of them throw. The step counter has to start over even when
    // the handler fails; if the exception skipped that, the ticks would no longer come 25 steps
    // apart.
    EXPECT_EQ(probe.menuDeltas.size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Update_MenuGrowthHandler() : Error, boom"));
    farm.Start();
    probe.failing = "Update_PlantGrowthHandler";
    farm.world().StepFrames(50, 0.02);
    EXPECT_EQ(probe.farmDeltas.size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Update_PlantGrowthHandler() : Error, boom"));
}

// ---- progress polling ----

TEST(ManagerProgressRoutine, IdlesBeforeStartAndPollsEveryTwoHundredthsAfter) {
    TinyFarm farm({.startFarm = false, .recording = true});
    RecordingManager& m = farm.recorder();
    // One second on the main menu, time for 50 polls if the routine did not wait for started.
    farm.world().StepFrames(50, 0.02);
    EXPECT_EQ(m.Count("CheckProgressDataProgress"), 0);
    farm.Start();
    farm.world().StepFrames(50, 0.02);
    EXPECT_EQ(m.Count("CheckProgressDataProgress"), 50);
    // At 60 frames a second each wait of 0.02 s spans two frames.
    farm.world().StepFrames(60, 1.0 / 60.0);
    // A frame of about 0.0167 s is shorter than the 0.02 s wait, so a poll happens on every second
    // frame: 60 / 2 = 30, added to the 50 from before.
    EXPECT_EQ(m.Count("CheckProgressDataProgress"), 80);
}

TEST(ManagerProgressRoutine, AFailingCheckIsLoggedAndPollingGoesOn) {
    TinyFarm farm({.startFarm = false, .recording = true});
    RecordingManager& m = farm.recorder();
    farm.Start();
    m.failing = "CheckProgressDataProgress";
    LogCapture log;
    farm.world().StepFrames(10, 0.02);
    // One poll per frame although each of them throws. The exception has to be caught inside the
    // routine's loop; if it escaped, the routine would end and the count would stay at 1.
    EXPECT_EQ(m.Count("CheckProgressDataProgress"), 10);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CheckProgressDataProgress() : Error, boom"));
}

// ---- achievement pop-ups ----

TEST(ManagerAchievementTimer, ResetsEverySecondWithoutAJournal) {
    TinyFarmOptions o;
    o.startFarm = false;
    o.recording = true;
    // The journal object is there but never created, so Journal::instance stays empty.
    o.adjust = [](engine::Scene& s, Manager&) { s.FindFirst<Journal>()->object().SetActive(false); };
    TinyFarm farm(o);
    RecordingManager& m = farm.recorder();
    farm.Start();
    ASSERT_EQ(Journal::instance.Get(), nullptr);
    farm.Step(60);
    // After 60 frames the sum is just under 1, so the timer has not been reset yet. The bound is
    // loose because only its being close to one second matters here.
    EXPECT_GT(m.achievementCheckTimer, 0.98f);
    farm.Step();  // 61 x 1/60 in float reaches 1
    EXPECT_EQ(m.achievementCheckTimer, 0.0f);
    EXPECT_EQ(m.Count("UnlockAchievement"), 0);
}

TEST(ManagerAchievementTimer, OffersAtMostOnePopupASecond) {
    TinyFarm farm({.startFarm = false, .recording = true});
    RecordingManager& m = farm.recorder();
    farm.Start();
    Journal& journal = *Journal::instance;
    // Three waiting entries. The recorded UnlockAchievement takes none of them off, which is why
    // the count can reach 4 further down while the queue still has something to offer.
    journal.achievementsQueueToUnlock.resize(3);
    farm.Step(60);
    EXPECT_EQ(m.Count("UnlockAchievement"), 0);
    farm.Step();
    EXPECT_EQ(m.Count("UnlockAchievement"), 1);
    farm.Step(60);
    EXPECT_EQ(m.Count("UnlockAchievement"), 1);
    // Together with the 60 frames before, 243 frames have passed since the first offer. Offers
    // fall on the 61st, 122nd and 183rd of them, and the next would need the 244th, so the total
    // is 1 + 3 = 4.
    farm.Step(61 * 3);
    EXPECT_EQ(m.Count("UnlockAchievement"), 4);
    journal.achievementsQueueToUnlock.clear();
    // More than three full intervals with an empty queue: the timer may run out, but nothing is
    // offered.
    farm.Step(200);
    EXPECT_EQ(m.Count("UnlockAchievement"), 4);
}

// ---- path-finder scan flag ----

TEST(ManagerScanFlag, SetOnTheFirstFrameAfterTheScanEnds) {
    TinyFarm farm({.startFarm = false, .recording = true});
    Manager& m = farm.manager();
    farm.Step(5);
    EXPECT_FALSE(m.graphScannedAtStart) << "no scan was asked for";
    farm.Start();
    engine::PathFinder& finder = *m.aStarController;
    bool sawScanRunning = false;
    // Limited to ten frames, so a scan that does not finish makes the test fail instead of looping
    // on.
    for (int i = 0; i < 10 && !m.graphScannedAtStart; ++i) {
        farm.Step();
        // The scan begins some time after the start, not necessarily on the first frame. Until
        // then the finder is idle, and idle must not be mistaken for finished.
        if (!m.initialGraphScanStarted) {
            EXPECT_FALSE(m.graphScannedAtStart);
            continue;
        }
        if (finder.IsScanning()) {
            sawScanRunning = true;
            EXPECT_FALSE(m.graphScannedAtStart);
        }
    }
    // Without this the test could pass without having observed a running scan, and the check
    // inside the loop would have proved nothing.
    EXPECT_TRUE(sawScanRunning);
    EXPECT_TRUE(m.graphScannedAtStart);
    EXPECT_FALSE(finder.IsScanning());
}

// ---- late frame ----

TEST(ManagerLateFrame, PrunesDestroyedBounceEntries) {
    TinyFarm farm;
    Manager& m = farm.manager();
    auto& a = farm.scene().CreateObject("A");
    auto& b = farm.scene().CreateObject("B");
    m.cooroutines = {engine::Ref<engine::Transform>(a.transform()), engine::Ref<engine::Transform>(b.transform())};
    // A second list with the same two entries, so the test fails if only one of the lists is
    // pruned.
    m.scaleBounceRoutines = m.cooroutines;
    engine::Destroy(a);
    farm.Step();  // the destroy takes effect at the end of this frame
    farm.Step();
    ASSERT_EQ(m.cooroutines.size(), 1u);
    // The size alone would also fit if the wrong entry had been removed; the survivor has to be
    // the object that was not destroyed.
    EXPECT_EQ(m.cooroutines[0].Get(), &b.transform());
    EXPECT_EQ(m.scaleBounceRoutines.size(), 1u);
}

TEST(ManagerLateFrame, HighlightKeyFlipsEveryWorkerAndLabelsFloatTwoUnitsUp) {
    TinyFarm farm;
    Manager& m = farm.manager();
    ASSERT_TRUE(m.Started());
    ASSERT_FALSE(m.littleGuys.empty());
    LittleGuy& guy = *m.littleGuys.front();
    // The depth of 4 is deliberately not zero: the label takes x from the worker, y raised by 2
    // (2.5 + 2 = 4.5), and a depth of 0 instead of the worker's own.
    guy.transform().SetPosition(engine::Vec3(3.5f, 2.5f, 4.0f));
    auto& label = farm.scene().CreateObject("Label");
    m.highlightObjects.push_back({engine::Ref<engine::SceneObject>(label), engine::Ref<LittleGuy>(guy), {}, {}});
    InputScript::Tap(KeyCode::H);
    farm.Step();
    EXPECT_TRUE(m.guysHighlighted);
    EXPECT_TRUE(guy.highlighted);
    EXPECT_EQ(label.transform().position(), engine::Vec3(3.5f, 4.5f, 0.0f));
    InputScript::Tap(KeyCode::H);
    farm.Step();
    EXPECT_FALSE(guy.highlighted);
    // Gated: not while a name is typed.
    m.disableInput = true;
    // The second tap left the highlight off, so a key that got through would turn it on and the
    // check below would fail.
    InputScript::Tap(KeyCode::H);
    farm.Step();
    EXPECT_FALSE(guy.highlighted);
}

TEST(ManagerLateFrame, NotificationBadgeShowsTheCountOrHides) {
    TinyFarm farm({.recording = true});
    RecordingManager& m = farm.recorder();
    m.shopObsWithNotification = {engine::Ref<engine::SceneObject>(farm.scene().CreateObject("Dot1")),
                                 engine::Ref<engine::SceneObject>(farm.scene().CreateObject("Dot2"))};
    m.notificationChange = true;
    m.calls.clear();
    farm.Step();
    EXPECT_FALSE(m.notificationChange);
    EXPECT_EQ(m.notificationText->text(), "2");
    EXPECT_TRUE(m.notificationParent->object().activeSelf());
    // The order counts here: the badge's text is measured before the shop slots are checked.
    EXPECT_EQ(m.Only({"GetWidthOfMessage", "CheckShopSlotNotifications"}),
              (std::vector<std::string>{"GetWidthOfMessage", "CheckShopSlotNotifications"}));
    // An empty list with the flag raised is the hiding case. The flag is needed, since the badge
    // is not touched on a frame where it is down.
    m.shopObsWithNotification.clear();
    m.notificationChange = true;
    farm.Step();
    EXPECT_FALSE(m.notificationParent->object().activeSelf());
    farm.Step();
    // Three frames were stepped but only two had the flag raised, so two calls are expected.
    EXPECT_EQ(m.Count("CheckShopSlotNotifications"), 2) << "only when the dots changed";
}

TEST(ManagerLateFrame, ResizeDragPassesThePointerMovement) {
    TinyFarm farm({.recording = true});
    RecordingManager& m = farm.recorder();
    m.resizingTabHovered = true;
    m.calls.clear();
    farm.Step();
    EXPECT_EQ(m.Count("AdjustPopupMenuMain"), 0) << "no button";
    InputScript::PressMouse(0);
    farm.Step();
    EXPECT_EQ(m.Count("AdjustPopupMenuMain"), 1);
    EXPECT_TRUE(m.startedResizeAfterHovered);
    // The pointer leaves the tab and the button goes up before the same frame. The drag under way
    // still gets one last adjustment on that frame, carried by startedResizeAfterHovered, which is
    // then cleared so that the following frame adjusts nothing.
    m.resizingTabHovered = false;
    InputScript::ReleaseMouse(0);
    farm.Step();
    EXPECT_EQ(m.Count("AdjustPopupMenuMain"), 2);
    EXPECT_FALSE(m.startedResizeAfterHovered);
    farm.Step();
    EXPECT_EQ(m.Count("AdjustPopupMenuMain"), 2);
}

}  // namespace
