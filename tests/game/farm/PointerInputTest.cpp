// Pointer, touch and key input: the pointer from finger or mouse, the held-finger pan and the
// pinch, the secondary-button exits, the hide-interface key, the hotkeys with the journal rule
// and the adjust mode, the animal name field and the orientation check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec4.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/BuildingRef.h"
#include "game/production/ProgressRefHolder.h"
#include "tests/game/TinyFarm.h"
#include "tests/game/farm/InputRecordingManager.h"

using engine::InputScript;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;

namespace {

// The goal panel's toggle, recorded in the manager's call list so its order shows.
class RecordingGoalPanel : public ProgressRefHolder {
public:
    // Borrowed pointer, not owned. OpenProgress uses it without a null check, so it has to be set
    // before the manager can reach this panel; InputFarm's constructor does that.
    std::vector<std::string>* calls = nullptr;
    void OpenProgress() override { calls->push_back("OpenProgress"); }
};

// A started tiny farm whose Manager records what its input steps call.
struct InputFarm {
    // The farm builds its manager through this hook, so the scene holds the recording subclass.
    // The dynamic_cast below relies on it and would throw std::bad_cast for another manager type.
    TinyFarm farm{{.addManager = [](engine::SceneObject& ob) -> Manager& {
        return ob.AddComponent<InputRecordingManager>();
    }}};
    // References into the farm's scene, initialised in declaration order: farm has to stay
    // declared above both of them.
    InputRecordingManager& m = dynamic_cast<InputRecordingManager&>(farm.manager());
    RecordingGoalPanel& goals = farm.scene().CreateObject("ProgressPanel").AddComponent<RecordingGoalPanel>();

    // The panel gets its list before the manager gets the panel. One frame then runs to settle the
    // start-up, and clearing the list afterwards means a test sees only the calls its own input
    // causes.
    InputFarm() {
        goals.calls = &m.calls;
        m.progressRefHolder = engine::Ref<ProgressRefHolder>(goals);
        farm.Step();
        m.calls.clear();
    }
    engine::Camera& camera() { return *engine::Camera::Main(); }
    Vec3 cameraPos() { return camera().transform().position(); }
    void Step(int frames = 1) { farm.Step(frames); }
    // A full-screen interface picture: every pointer is over the interface.
    void CoverScreenWithInterface() {
        engine::SceneObject& ob = farm.scene().CreateObject<engine::RectTransform>("Cover");
        ob.AddComponent<engine::Canvas>().SetSortingOrder(100);
        engine::SceneObject& img = ob.CreateChild<engine::RectTransform>("Picture");
        // Larger than the 1920 by 1080 screen the tests reckon with, so no pointer position used
        // here falls outside the picture.
        static_cast<engine::RectTransform&>(img.transform()).SetSizeDelta(Vec2(4000.0f, 4000.0f));
        img.AddComponent<engine::Image>();
    }
};

// The names used to filter the record for hotkey effects. A name also picks up entries with an
// argument: "SetSortingLayerText" matches "SetSortingLayerText:0".
const std::vector<std::string> kHotkeyCalls = {
    "Settings_CloseJournal", "OpenInventory",     "OpenLittleGuyMenu",      "OpenShopMenu",
    "OpenAnimalMenu",        "Enable_AxeTool",    "Enable_SickleTool",      "AreaPlantButton_Internal",
    "DestructionModeButton", "SetSortingVisibility", "SetSortingLayerText", "SortingVisible",
    "OpenProgress",
};

// The default bindings of the fourteen hotkeys, in table order.
const KeyCode kHotkeys[] = {KeyCode::J, KeyCode::I,      KeyCode::G,      KeyCode::B,      KeyCode::N,
                            KeyCode::X, KeyCode::C,      KeyCode::P,      KeyCode::K,      KeyCode::Alpha1,
                            KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::V, KeyCode::O};

}  // namespace

TEST(Pointer, TheMovedMouseIsThePointerInWorldAndOnBothMaterials) {
    InputFarm f;
    // The middle of a 1920 by 1080 screen, so the world pointer has to equal the camera's own x
    // and y, with z flattened to 0.
    InputScript::MovePointer(Vec2(960.0f, 540.0f));
    f.Step();
    const Vec3 centre = f.cameraPos();
    EXPECT_EQ(f.m.mouse_SCRPos, Vec3(960.0f, 540.0f, 0.0f));
    EXPECT_TRUE(engine::ApproxEqual(f.m.mousePos, Vec3(centre.x, centre.y, 0.0f)));
    for (const auto& material : {f.m.gridMaterial, f.m.fadeAroundMouseMaterial}) {
        ASSERT_TRUE(material);
        EXPECT_EQ(material->GetVector("_MousePos"), engine::Vec4(f.m.mousePos.x, f.m.mousePos.y, 0.0f, 0.0f));
    }
    EXPECT_TRUE(f.m.mouseMoved);

    // Half a screen to the right is one view half-width in the world.
    const float halfWidth = f.camera().orthographicSize() * f.camera().aspect();
    InputScript::MovePointer(Vec2(1920.0f, 540.0f));
    f.Step();
    EXPECT_NEAR(f.m.mousePos.x - centre.x, halfWidth, 1e-4f);
    // The delta is the previous position minus the current one, so a move to the right gives a
    // negative x.
    EXPECT_NEAR(f.m.mouseDelta.x, -halfWidth, 1e-4f);
    EXPECT_EQ(f.m.mouse_PrevSCRPos, Vec3(960.0f, 540.0f, 0.0f));

    // With no new pointer input the position stands still, and both the moved flag and the delta
    // have to fall back within one frame.
    f.Step();
    EXPECT_FALSE(f.m.mouseMoved);
    EXPECT_EQ(f.m.mouseDelta, Vec3::zero());
}

TEST(Pointer, MouseOverTheInterfaceIsTheEventSystemsAnswerAndClearsTheWorldElementOffIt) {
    InputFarm f;
    engine::SceneObject& worldUi = f.farm.scene().CreateObject("WorldLabel");
    // Set by hand as if a label in the world had been hovered earlier. The pointer is over no
    // interface on the next frame, so the step has to drop it.
    f.m.inWorldHoveredUI = engine::Ref<engine::SceneObject>(worldUi);
    InputScript::MovePointer(Vec2(300.0f, 300.0f));
    f.Step();
    EXPECT_FALSE(f.m.mouseOverUI);
    EXPECT_FALSE(f.m.inWorldHoveredUI);
    EXPECT_FALSE(f.m.mouseOverTransparentUI);

    f.CoverScreenWithInterface();
    // Put back because the first half cleared it. This time the pointer lands on the cover, and
    // the reference has to survive, which shows in mouseOverTransparentUI.
    f.m.inWorldHoveredUI = engine::Ref<engine::SceneObject>(worldUi);
    InputScript::MovePointer(Vec2(310.0f, 300.0f));
    f.Step();
    EXPECT_TRUE(f.m.mouseOverUI);
    EXPECT_TRUE(f.m.mouseOverTransparentUI) << "kept while over the interface";
}

// One finger: 7 frames at 1/60 s stay below the 0.125 s hold and never pan; the 8th pans by the
// finger's movement. Lifting it leaves the pointer where it was until the mouse moves.
TEST(Touch, AHeldFingerPansFromTheEighthFrameAndALiftedOneLeavesThePointer) {
    InputFarm f;
    const Vec3 start = f.cameraPos();
    Vec2 finger(960.0f, 540.0f);
    InputScript::Touch(0, TouchPhase::Began, finger);
    for (int frame = 1; frame <= 8; ++frame) {
        // The first frame is the touch itself; each later one moves the finger 10 pixels, so the
        // finger is already moving while the hold time is still building up.
        if (frame > 1) {
            finger.x += 10.0f;
            InputScript::Touch(0, TouchPhase::Moved, finger);
        }
        f.Step();
        EXPECT_EQ(f.m.touchMoveCamera, frame == 8) << frame;
        if (frame < 8) {
            EXPECT_EQ(f.cameraPos(), start) << frame;
        }
    }
    // The camera moves against the finger by its world movement.
    const float worldPerPixel = 2.0f * f.camera().orthographicSize() / 1080.0f;
    // An orthographic view is twice its size high, spread over 1080 pixels. By frame 8 the finger
    // has travelled 70 pixels, but only the last 10 pan: movement made during the hold is not
    // caught up.
    EXPECT_NEAR(f.cameraPos().x, start.x - 10.0f * worldPerPixel, 1e-4f);

    InputScript::Touch(0, TouchPhase::Ended, finger);
    // Several frames without a finger or a mouse move, so a pointer that fell back to the mouse's
    // old position on any of them would show in the checks below.
    f.Step(3);
    EXPECT_FALSE(f.m.touchMoveCamera);
    EXPECT_EQ(f.m.heldMoveTime, 0.0f);
    EXPECT_EQ(f.m.mouse_SCRPos, Vec3(finger.x, finger.y, 0.0f)) << "no jump to the screen origin";
    EXPECT_EQ(f.m.lastMousePosMobile, finger);

    InputScript::MovePointer(Vec2(100.0f, 200.0f));
    f.Step();
    EXPECT_EQ(f.m.mouse_SCRPos, Vec3(100.0f, 200.0f, 0.0f)) << "a moved mouse takes over";
}

TEST(Touch, AShortTapNeverPans) {
    InputFarm f;
    InputScript::Touch(0, TouchPhase::Began, Vec2(500.0f, 500.0f));
    f.Step(6);  // 0.1 s
    InputScript::Touch(0, TouchPhase::Ended, Vec2(500.0f, 500.0f));
    // Six frames held plus two after the lift make 8/60 s, about 0.133 s, which is over the 0.125
    // s hold. The flag would turn on here if the time kept counting without a finger.
    f.Step(2);
    EXPECT_FALSE(f.m.touchMoveCamera);
}

// The first frame of a pinch only records the distance; then a tenth of its change zooms.
TEST(Touch, APinchFrom100To150PixelsZoomsByFiveOnItsSecondFrame) {
    InputFarm f;
    const float size = f.camera().orthographicSize();
    InputScript::Touch(0, TouchPhase::Began, Vec2(800.0f, 540.0f));
    InputScript::Touch(1, TouchPhase::Began, Vec2(900.0f, 540.0f));
    f.Step();
    EXPECT_TRUE(f.m.Only({"CameraZoom"}).empty());
    EXPECT_EQ(f.m.touchZoomDistance, 100.0f);

    // The gap grows from 100 to 150 pixels, and a tenth of the 50 pixel change is the zoom of 5.
    InputScript::Touch(1, TouchPhase::Moved, Vec2(950.0f, 540.0f));
    f.Step();
    // The fingers rest on this frame. The zoom step is still called, with 0, because the distance
    // was updated on the frame before.
    f.Step();
    EXPECT_EQ(f.m.Only({"CameraZoom"}), (std::vector<std::string>{"CameraZoom:5", "CameraZoom:0"}));
    // Spreading the fingers zooms in: a zoom of 5 takes 0.5 off the view size, and the following 0
    // leaves it alone.
    EXPECT_FLOAT_EQ(f.camera().orthographicSize(), size - 0.5f);

    InputScript::Touch(0, TouchPhase::Ended, Vec2(800.0f, 540.0f));
    InputScript::Touch(1, TouchPhase::Ended, Vec2(950.0f, 540.0f));
    f.Step(2);
    // Cleared once the fingers are gone, so a later pinch does not measure itself against this
    // one's 150 pixels.
    EXPECT_EQ(f.m.touchZoomDistance, 0.0f);
}

TEST(SecondaryButton, ExitsTheFirstModeThatApplies) {
    // The cases below fill these fields by position, so a new field or a changed order has to be
    // carried through every row.
    struct Case {
        const char* name;
        bool buildMode, moving, destruction, sickle, axe, inputDisabled;
        bool buildAfter, destructionAfter, toolsAfter;
        std::vector<std::string> calls;
    };
    // One click ends one thing. Build mode comes first unless a building is being moved, then
    // destruction mode, then the tools. In the second row the move rules out leaving build mode,
    // so destruction ends and the sickle stays; in the third destruction is off too, so both tools
    // are put away, with neither check called.
    const Case cases[] = {
        {"build mode, not moving", true, false, true, true, false, false, false, true, true, {"CheckBuildMode"}},
        {"build mode, moving, destruction on", true, true, true, true, false, false, true, false, true,
         {"CheckDestructionMode"}},
        {"build mode, moving, destruction off", true, true, false, true, true, false, true, false, false, {}},
        {"axe alone", false, false, false, false, true, false, false, false, false, {}},
        {"input disabled still exits", true, false, false, false, false, true, false, false, false, {"CheckBuildMode"}},
    };
    for (const Case& c : cases) {
        InputFarm f;
        f.m.buildMode = c.buildMode;
        f.m.buildMove_IsMoving = c.moving;
        f.m.buildMoveUI_Target = engine::Ref<BuildingRef>(f.farm.scene().FindFirst<BuildingRef>(true));
        f.m.destructionMode = c.destruction;
        f.m.sickleTool = c.sickle;
        f.m.axeTool = c.axe;
        f.m.disableInput = c.inputDisabled;
        InputScript::ClickMouse(1);
        f.Step();
        EXPECT_EQ(f.m.buildMode, c.buildAfter) << c.name;
        EXPECT_EQ(f.m.destructionMode, c.destructionAfter) << c.name;
        // The tools are judged as a pair: true means at least one is still out, false that both
        // are gone.
        EXPECT_EQ(f.m.sickleTool || f.m.axeTool, c.toolsAfter) << c.name;
        EXPECT_EQ(f.m.Only({"CheckBuildMode", "CheckDestructionMode"}), c.calls) << c.name;
    }
}

TEST(HideInterfaceKey, TogglesTheFadeOutsideThePauseMenuAndJournal) {
    InputFarm f;
    InputScript::Tap(KeyCode::F1);
    f.Step();
    EXPECT_TRUE(f.m.isFading);
    InputScript::Tap(KeyCode::F1);
    f.Step();
    EXPECT_FALSE(f.m.isFading);
    EXPECT_EQ(f.m.Only({"StartFadeCanvas"}), (std::vector<std::string>{"StartFadeCanvas:hide", "StartFadeCanvas:show"}));

    // Each flag alone has to block the key, so it is raised for a single frame and lowered again
    // before the next one is tried.
    for (bool* flag : {&f.m.pauseMenuActive, &f.m.journalMenuActive, &f.m.disableInput}) {
        *flag = true;
        InputScript::Tap(KeyCode::F1);
        f.Step();
        *flag = false;
    }
    // The one hide is from the first press. The fade was off when the loop began, so a press that
    // got through would have been a second hide.
    EXPECT_EQ(f.m.Count("StartFadeCanvas:hide"), 1);
}

TEST(Hotkeys, KeysDownTogetherAllActInTableOrder) {
    InputFarm f;
    for (KeyCode k : kHotkeys) InputScript::Tap(k);
    f.Step();
    // Fourteen keys give seventeen calls, because each of the three number keys makes two: the
    // visibility call, then the layer text with its group, 0 to 2.
    EXPECT_EQ(f.m.Only(kHotkeyCalls),
              (std::vector<std::string>{"Settings_CloseJournal", "OpenInventory", "OpenLittleGuyMenu", "OpenShopMenu",
                                        "OpenAnimalMenu", "Enable_AxeTool", "Enable_SickleTool",
                                        "AreaPlantButton_Internal", "DestructionModeButton", "SetSortingVisibility",
                                        "SetSortingLayerText:0", "SetSortingVisibility", "SetSortingLayerText:1",
                                        "SetSortingVisibility", "SetSortingLayerText:2", "SortingVisible",
                                        "OpenProgress"}));
    EXPECT_TRUE(f.m.sorting);
    // The number keys act in turn, so the last one, Alpha3, decides the group that remains.
    EXPECT_EQ(f.m.sortingGroup, 2);
}

TEST(Hotkeys, NothingActsWhileUnfocusedPausedOrWithInputDisabled) {
    for (int gate = 0; gate < 5; ++gate) {
        InputFarm f;
        // Switched on beforehand, so that a gate which ends the adjust mode can be told from one
        // that merely keeps it from starting.
        f.m.adjustingSellNBuyValues = true;
        switch (gate) {
            case 0: Manager::applicationFocused = false; break;
            case 1: f.m.pauseMenuActive = true; break;
            case 2: f.m.disableInput = true; break;
            case 3: f.m.animalInputDisable = true; break;
            case 4: f.m.animalSideInputDisable = true; break;
        }
        for (KeyCode k : kHotkeys) InputScript::Tap(k);
        // With no gate, shift and a wheel of 2 would step the held seed and record "GrabPlant:2",
        // the entry checked for below.
        InputScript::Press(KeyCode::LeftShift);
        InputScript::Scroll(2.0f);
        f.Step();
        EXPECT_TRUE(f.m.Only(kHotkeyCalls).empty()) << gate;
        EXPECT_EQ(f.m.Count("GrabPlant:2"), 0) << gate;
        // The three input flags also end the adjust mode.
        if (gate >= 2) {
            EXPECT_FALSE(f.m.adjustingSellNBuyValues) << gate;
        }
        // The focus flag is static and outlives this farm, so it is restored for the next round
        // and the tests after it. A failed EXPECT does not leave the loop, so this line is still
        // reached.
        Manager::applicationFocused = true;
    }
}

TEST(Hotkeys, WithTheJournalOpenOnlyItsKeyActs) {
    InputFarm f;
    f.m.journalMenuActive = true;
    for (KeyCode k : kHotkeys) InputScript::Tap(k);
    InputScript::Press(KeyCode::LeftShift);
    InputScript::Scroll(2.0f);
    f.Step();
    // The journal key is first in the table, yet the keys after it stay blocked on the same frame
    // that it acts.
    EXPECT_EQ(f.m.Only(kHotkeyCalls), (std::vector<std::string>{"Settings_CloseJournal"}));
    EXPECT_FALSE(f.m.adjustingSellNBuyValues) << "no adjust mode in the journal";
    EXPECT_EQ(f.m.Count("GrabPlant:2"), 0);
}

TEST(AdjustMode, TheWheelRoundsHalfToEvenAndStepsTheHeldSeedOrAMenusAmount) {
    struct Case {
        float wheel;
        int menu;  // 0 none, 1 inventory, 2 shop, 3 worker list
        std::vector<std::string> calls;
        bool adjusting;
    };
    // Halves go to the even neighbour: 0.5 becomes 0 and steps nothing, while 1.5 and 2.5 both
    // become 2, and -1.5 becomes -2. An open inventory or shop takes the step in place of the
    // seed, and the worker list keeps the adjust mode from starting.
    const Case cases[] = {
        {0.5f, 0, {}, true},
        {1.5f, 0, {"GrabPlant:2"}, true},
        {2.5f, 0, {"GrabPlant:2"}, true},
        {-1.5f, 0, {"GrabPlant:-2"}, true},
        {1.0f, 1, {"ChangeAmountToSell:1"}, true},
        {-3.0f, 2, {"ChangeAmountToBuy:-3"}, true},
        {1.0f, 3, {}, false},
    };
    for (const Case& c : cases) {
        InputFarm f;
        f.m.openInventory = c.menu == 1;
        f.m.openShopMenu = c.menu == 2;
        f.m.openLittleGuyMenu = c.menu == 3;
        // The key goes down a frame before the wheel turns, so the adjust mode is already on when
        // the scroll step runs; on a shared frame the camera would zoom as well.
        InputScript::Press(KeyCode::LeftShift);
        f.Step();
        f.m.calls.clear();
        InputScript::Scroll(c.wheel);
        f.Step();
        EXPECT_EQ(f.m.Only({"GrabPlant", "ChangeAmountToSell", "ChangeAmountToBuy"}), c.calls) << c.wheel;
        EXPECT_EQ(f.m.adjustingSellNBuyValues, c.adjusting) << c.wheel;
        if (c.adjusting) {
            EXPECT_TRUE(f.m.Only({"CameraZoom"}).empty()) << "the held key keeps the wheel off the camera";
        }

        InputScript::Release(KeyCode::LeftShift);
        f.Step();
        EXPECT_FALSE(f.m.adjustingSellNBuyValues);
    }
}

// The adjust flag is set after the scroll step, so on the frame the key goes down the wheel both
// zooms and steps the held seed; from the next frame only the seed.
TEST(AdjustMode, OnTheFrameTheKeyGoesDownTheWheelAlsoZooms) {
    InputFarm f;
    InputScript::Press(KeyCode::LeftShift);
    InputScript::Scroll(1.0f);
    f.Step();
    EXPECT_EQ(f.m.Only({"CameraZoom", "GrabPlant"}), (std::vector<std::string>{"CameraZoom:1", "GrabPlant:1"}));
    f.m.calls.clear();
    // The key was pressed and never released, so it is still held here and the flag from the last
    // frame keeps the camera out.
    InputScript::Scroll(1.0f);
    f.Step();
    EXPECT_EQ(f.m.Only({"CameraZoom", "GrabPlant"}), (std::vector<std::string>{"GrabPlant:1"}));
}

TEST(AnimalNameField, SelectsTheFieldWhenNeededSubmitsOnAClickAndFreesTheKeysWhenHidden) {
    InputFarm f;
    engine::SceneObject& canvas = f.farm.scene().CreateObject<engine::RectTransform>("AnimalDialog");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& fieldOb = canvas.CreateChild<engine::RectTransform>("NameField");
    auto& field = fieldOb.AddComponent<engine::InputField>();
    // Notes the selection through the field's own event, so animalSelected shows that the field
    // was really selected and not just that the request was used up.
    field.onSelect.AddListener([&](const std::string&) { f.m.animalSelected = true; });
    f.m.animalNameMenuField = engine::Ref<engine::InputField>(field);

    f.m.animalNeeded = true;
    f.Step();
    EXPECT_TRUE(field.isFocused());
    EXPECT_TRUE(f.m.animalSelected);
    EXPECT_FALSE(f.m.animalNeeded);

    // A click submits the name once the field has been deselected, so that state is set by hand
    // before the click.
    f.m.animalDeselected = true;
    // Has to exist before the frame that writes the warning, or there would be nothing captured to
    // search.
    engine::LogCapture log;
    InputScript::ClickMouse(1);
    f.Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SUBMIT for animal name."));
    EXPECT_EQ(f.m.Count("internalNameConfirm"), 1);

    f.m.animalInputDisable = true;
    f.Step();
    EXPECT_TRUE(f.m.animalInputDisable) << "kept while the field shows";
    // Hiding the field's object is what hands the keys back: the flag held on the frame before,
    // with the field still showing, and drops on the next.
    fieldOb.SetActive(false);
    f.Step();
    EXPECT_FALSE(f.m.animalInputDisable);
}

TEST(Orientation, AChangeIsPassedOnOnce) {
    InputFarm f;
    // Starts from the current state and changes one field, so the size and the rest stay as they
    // were and only the orientation differs.
    engine::ScreenState state = engine::Screen::State();
    state.orientation = engine::ScreenOrientation::Portrait;
    engine::Screen::SetState(state);
    // The second frame has the same orientation as the first, so a check that failed to remember
    // it would pass the change on twice.
    f.Step(2);
    EXPECT_EQ(f.m.Only({"OnOrientationChanged"}), (std::vector<std::string>{"OnOrientationChanged:1"}));
    EXPECT_EQ(f.m._lastOrientation, engine::ScreenOrientation::Portrait);
}
