// The camera: the clamp, the zoom, panning by keys, edge and drag, the sound re-weighing cadence,
// following, the menu-scroll drag and the glide with its label.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/LanguageHandler.h"
#include "game/world/AudioFadeKeeper.h"
#include "game/scene/FarmScene.h"
#include "tests/game/TinyFarm.h"
#include "tests/game/farm/InputRecordingManager.h"

using engine::InputScript;
using engine::KeyCode;
using engine::LogCapture;
using engine::LogLevel;
using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;

namespace {

// Runs the camera code inside a small farm scene, frame by frame with scripted input, and checks
// where the view ends up and how large it is. CameraFarm builds the farm with a manager that also
// notes calls, steps it once so the start-up is over, and empties the notes. A test then sets
// limits or flags on the manager, scripts keys, pointer, wheel or touches, steps, and compares.
// The main camera and the scripted input are global, so a farm has to exist before its camera is
// read. The last test builds its own world instead, to compare two layouts.
Manager& AddRecorder(engine::SceneObject& ob) { return ob.AddComponent<InputRecordingManager>(); }

// Members are initialised in the order they are declared: m refers into farm, so farm has to stay
// first. The cast is to a reference, so a manager of another type throws std::bad_cast instead of
// leaving a null behind.
struct CameraFarm {
    TinyFarm farm;
    InputRecordingManager& m;
    explicit CameraFarm(bool start = true)
        : farm({.startFarm = start, .addManager = AddRecorder}),
          m(dynamic_cast<InputRecordingManager&>(farm.manager())) {
        farm.Step();
        // Calls noted during the first frame would otherwise stand in front of the list when a
        // test compares it whole.
        m.calls.clear();
    }
    // Dereferences the main camera unchecked, so neither this nor pos() and Place() may be used
    // once a test has destroyed the camera.
    engine::Camera& camera() { return *engine::Camera::Main(); }
    Vec3 pos() { return camera().transform().position(); }
    void Place(Vec3 p) { camera().transform().SetPosition(p); }
    void Step(int frames = 1) { farm.Step(frames); }
    // The scene holds the object; the reference stays good until the object is destroyed, which
    // the test of a vanishing target does on purpose.
    engine::Transform& Target(Vec3 at) {
        engine::SceneObject& ob = farm.scene().CreateObject("Target");
        ob.transform().SetPosition(at);
        return ob.transform();
    }
};

// Seconds in one frame. At 2 units a second, 30 frames make 2 x 30 / 60 = 1 unit.
constexpr float kFrame = 1.0f / 60.0f;

}  // namespace

// Limits 0 to 10 allow a size of 10 / 1.7778 / 2 = 2.8125, but x is still held by the half width
// of the size passed in, 4 x 1.7778 = 7.1111. That puts the left limit at 7.1111 and the right one
// at 10 - 7.1111 = 2.8889, so 5 goes to the left limit and 8, above both, to the right. A river of
// 2 lowers the bottom: (6 + 2) / 2 = 4 still fits, with y = 2 the one place left. Touching a limit
// counts as adjusted even when nothing moves; raising the size to min does not.
TEST(ClampCamera, CutsTheSizeToTheAreaAndKeepsTheViewInside) {
    struct Case {
        const char* name;
        Vec2 clampX, clampY;
        int river;
        float passIn;
        Vec3 input;
        float size;
        Vec3 out;
        bool adjusted;
        const char* log;
    };
    // 16:9: the half width is 1.7778 x the size.
    const Case cases[] = {
        {"height cut with its log", {-50, 50}, {0, 6}, 0, 4.0f, {0, 3, -10}, 3.0f, {0, 3, -10}, true,
         "adjust height, newSize:3, oldSize4"},
        {"river room counts in the height", {-50, 50}, {0, 6}, 2, 4.0f, {0, 2, -10}, 4.0f, {0, 2, -10}, true, nullptr},
        {"width cut to W / aspect", {0, 10}, {-50, 50}, 0, 4.0f, {5, 0, -10}, 2.8125f, {7.1111107f, 0, -10}, true,
         "adjust width, newSize:2.8125, oldSize4"},
        {"crossed x limits: above both, the upper one", {0, 10}, {-50, 50}, 0, 4.0f, {8, 0, -10}, 2.8125f,
         {2.8888893f, 0, -10}, true, "adjust width, newSize:2.8125, oldSize4"},
        {"below min: raised to min", {-50, 50}, {-50, 50}, 0, 1.0f, {0, 0, -10}, 2.0f, {0, 0, -10}, false, nullptr},
        {"max is never applied", {-50, 50}, {-50, 50}, 0, 15.0f, {0, 0, -10}, 15.0f, {0, 0, -10}, false, nullptr},
        {"beyond the left and bottom limits", {0, 20}, {0, 10}, 4, 2.0f, {-3, -9, -10}, 2.0f, {3.5555556f, -2, -10},
         true, nullptr},
        {"on the bottom limit", {-50, 50}, {0, 10}, 0, 2.0f, {0, 2, -10}, 2.0f, {0, 2, -10}, true, nullptr},
        {"inside", {-50, 50}, {0, 10}, 0, 2.0f, {1, 5, -10}, 2.0f, {1, 5, -10}, false, nullptr},
        {"-1 keeps the camera's size", {-50, 50}, {-50, 50}, 0, -1.0f, {0, 0, -10}, 4.0f, {0, 0, -10}, false, nullptr},
    };
    // A fresh farm for each row, since the call changes the camera's size and position and the
    // next row must not inherit them.
    for (const Case& c : cases) {
        CameraFarm f;
        f.m.cameraClampX = c.clampX;
        f.m.cameraClampY = c.clampY;
        f.m.riverHeight = c.river;
        f.m.min = 2.0f;
        f.m.max = 10.0f;
        // The row that passes -1 expects this size back, so it must be set before the call.
        f.camera().SetOrthographicSize(4.0f);
        LogCapture log;
        // Starts as the opposite of the expected answer, so a call that left the flag unwritten
        // would fail the row.
        bool adjusted = !c.adjusted;
        float size = 0.0f;
        const Vec3 out = f.m.ClampCamera(c.input, adjusted, size, c.passIn);
        EXPECT_FLOAT_EQ(size, c.size) << c.name;
        EXPECT_FLOAT_EQ(f.camera().orthographicSize(), c.size) << c.name;
        EXPECT_TRUE(engine::ApproxEqual(out, c.out)) << c.name << ": " << out.x << ", " << out.y;
        // The result is not just returned: the camera itself has been moved there.
        EXPECT_EQ(f.pos(), out) << c.name;
        EXPECT_EQ(adjusted, c.adjusted) << c.name;
        if (c.log) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.log)) << c.name;
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning), 0) << c.name;
        }
    }
}

// The normal limits are 200 units apart both ways, too wide to matter, so the menu's own limits
// decide. At 16:9 a size of 22.5 is 40 wide to each side, well under 61, and the height limits
// first.
TEST(ClampCamera, TheMenuVariantUsesItsOwnHalfHeightAndHalfWidth) {
    CameraFarm f;
    f.m.cameraClampX = {-100, 100};
    f.m.cameraClampY = {-100, 100};
    bool adjusted = false;
    float size = 0.0f;
    f.m.ClampCameraMenu(Vec3(0, 0, -10), adjusted, size, 30.0f);
    EXPECT_FLOAT_EQ(size, 22.5f);
    EXPECT_TRUE(adjusted);

    // A screen three times as wide as high: the width of 61 limits first.
    engine::Screen::SetSize(3000, 1000);
    LogCapture log;
    // 21 is under the height limit of 22.5, but 21 x 3 = 63 is over the half width of 61, so the
    // size becomes 61 / 3 = 20.3333.
    f.m.ClampCameraMenu(Vec3(0, 0, -10), adjusted, size, 21.0f);
    EXPECT_FLOAT_EQ(size, 61.0f / 3.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "adjust width, newSize:20.33333, oldSize21"));
}

TEST(ClampCamera, WhileTheMainMenuShowsOnlyTheSizeChanges) {
    CameraFarm f;
    engine::SceneObject& menu = f.farm.scene().CreateObject("MainMenu");
    f.m.mainMenu = engine::Ref<engine::SceneObject>(menu);
    // Far outside the farm's limits, so any clamping of the position would show at once.
    f.Place(Vec3(100, 100, -10));
    f.m.OrthoAdjust(1.0f, false);
    EXPECT_FLOAT_EQ(f.camera().orthographicSize(), 3.9f);
    EXPECT_EQ(f.pos(), Vec3(100, 100, -10));

    menu.SetActive(false);
    // A change of zero leaves the size alone and still runs the clamp, which now pulls the camera
    // back because the menu object is inactive.
    f.m.OrthoAdjust(0.0f, false);
    EXPECT_NE(f.pos(), Vec3(100, 100, -10));
}

TEST(OrthoAdjust, AWheelNotchShrinksByATenthAndTheZoomFractionComesFromTheSizeBefore) {
    CameraFarm f;
    // A new farm starts in the full-screen strip; these limits are the horizontal strip's.
    f.m.currentStripType = StripType::Horizontal;
    ASSERT_EQ(f.camera().orthographicSize(), 4.0f);
    f.m.OrthoAdjust(1.0f, false);
    EXPECT_FLOAT_EQ(f.camera().orthographicSize(), 3.9f);
    // Horizontal strip: min 1.54, max 9.46.
    EXPECT_FLOAT_EQ(f.m.currentZoom, 0.415540546f);
    // The cursor follows the new size, 3.9 x 0.075 = 0.2925, while the zoom fraction still belongs
    // to the size before the notch: (4 - 1.54) / 5.92 = 0.41554, and for the next notch (3.9 -
    // 1.54) / 5.92 = 0.39865.
    EXPECT_FLOAT_EQ(f.m.baseCursorSize, 0.2925f);
    f.m.OrthoAdjust(1.0f, false);
    EXPECT_FLOAT_EQ(f.m.currentZoom, 0.398648679f);

    // From 3.8 a scroll of 100 would take off 10 and turn the size negative; the lower limit
    // catches it.
    f.m.OrthoAdjust(100.0f, false);
    EXPECT_FLOAT_EQ(f.camera().orthographicSize(), 1.54f) << "never below min";
    // With true the first argument is the size itself, not a number of notches.
    f.m.OrthoAdjust(5.0f, true);
    EXPECT_FLOAT_EQ(f.camera().orthographicSize(), 5.0f);
}

TEST(CameraZoom, TheWheelZoomsOnlyWithThePointerInsideTheWindow) {
    CameraFarm f;
    InputScript::Scroll(1.0f);
    f.Step();
    EXPECT_FLOAT_EQ(f.camera().orthographicSize(), 3.9f);

    // Left of the window by five pixels. The second notch would have given 3.8, so an unchanged
    // 3.9 shows it was dropped.
    InputScript::MovePointer(Vec2(-5.0f, 300.0f));
    InputScript::Scroll(1.0f);
    f.Step();
    EXPECT_FLOAT_EQ(f.camera().orthographicSize(), 3.9f);
}

// Calls the static check without building a farm, so the surface has to measure 1920 by 1080 when
// this runs. Both ends of each axis count as inside; half a pixel beyond the top does not.
TEST(IsMouseOverGameWindow, IncludesTheEdgesOfTheSurface) {
    const std::pair<Vec3, bool> cases[] = {
        {{0, 0, 0}, true},   {{1920, 1080, 0}, true},   {{960, 540, 0}, true},
        {{-0.1f, 5, 0}, false}, {{5, 1080.5f, 0}, false}, {{1921, 5, 0}, false},
    };
    for (const auto& [p, inside] : cases) EXPECT_EQ(Manager::IsMouseOverGameWindow(p, true), inside) << p.x << "," << p.y;
}

TEST(CameraPan, KeysMoveAtTheSpeedNormalisedWithShiftFasterWhateverTheZoom) {
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        float size;
        Vec2 perSecond;
    };
    // Two keys together share the speed: 1.4142 on each axis is still 2 along the diagonal. Shift
    // makes it 3.
    const float diagonal = 2.0f / std::sqrt(2.0f);
    const Case cases[] = {
        {"right", {KeyCode::D}, 4.0f, {2, 0}},
        {"left and down", {KeyCode::LeftArrow, KeyCode::S}, 4.0f, {-diagonal, -diagonal}},
        {"shift", {KeyCode::D, KeyCode::LeftShift}, 4.0f, {3, 0}},
        {"zoomed in", {KeyCode::D}, 2.0f, {2, 0}},
        {"opposite keys cancel", {KeyCode::A, KeyCode::D}, 4.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        CameraFarm f;
        f.m.OrthoAdjust(c.size, true);
        const Vec3 start = f.pos();
        // Press keeps the key down over the following frames, where Tap would not last. Half a
        // second at the fastest takes the camera 1.5 units right from x = 4, short of the limit
        // near 6.89, so the clamp does not disturb the measurement.
        for (KeyCode k : c.keys) InputScript::Press(k);
        f.Step(30);
        EXPECT_NEAR(f.pos().x - start.x, c.perSecond.x * 30 * kFrame, 1e-4f) << c.name;
        EXPECT_NEAR(f.pos().y - start.y, c.perSecond.y * 30 * kFrame, 1e-4f) << c.name;
        EXPECT_EQ(f.pos().z, start.z);
    }
}

TEST(CameraPan, KeysStopAtTheClamp) {
    CameraFarm f;
    InputScript::Press(KeyCode::D);
    // Ten seconds at 2 units a second ask for 20 units, more than the farm has room for, so the
    // camera must have come to rest on the limit: the area's right end less half the view's width.
    f.Step(600);
    const float limit = f.m.cameraClampX.y - f.camera().orthographicSize() * f.camera().aspect();
    EXPECT_FLOAT_EQ(f.pos().x, limit);
}

TEST(CameraPan, TheScreenEdgePansDiagonallyInTheCornerAndNotFromOutsideTheWindow) {
    struct Case {
        const char* name;
        Vec2 pointer;
        bool edgeSetting;
        Vec2 perSecond;
    };
    const float diagonal = 2.0f / std::sqrt(2.0f);
    const Case cases[] = {
        {"top-right corner", {1919, 1079}, true, {diagonal, diagonal}},
        {"inside the left band", {20, 540}, true, {-2, 0}},
        {"outside the window", {-10, 540}, true, {0, 0}},
        {"centre", {960, 540}, true, {0, 0}},
        {"setting off", {1919, 1079}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        CameraFarm f;
        f.m.panCameraWithEdge = c.edgeSetting;
        InputScript::MovePointer(c.pointer);
        // One frame lets the new pointer position take effect before the start is read, so the
        // distance covers exactly the 30 frames that follow.
        f.Step();
        const Vec3 start = f.pos();
        f.Step(30);
        EXPECT_NEAR(f.pos().x - start.x, c.perSecond.x * 30 * kFrame, 1e-4f) << c.name;
        EXPECT_NEAR(f.pos().y - start.y, c.perSecond.y * 30 * kFrame, 1e-4f) << c.name;
    }
}

// (animalInputDisable lasts only while the animal name field shows, so it is not among them.)
TEST(CameraPan, DisabledInputAndTheMiddleButtonPanNothing) {
    for (int variant = 0; variant < 3; ++variant) {
        CameraFarm f;
        f.m.panCameraWithEdge = true;
        // The pointer sits in the right edge band. In the first two variants the key and the edge
        // both push to the right, so a flag that stopped just one of them would still let the
        // camera move.
        InputScript::MovePointer(Vec2(1919, 540));
        if (variant < 2) InputScript::Press(KeyCode::D);
        if (variant == 0) f.m.disableInput = true;
        if (variant == 1) f.m.animalSideInputDisable = true;
        if (variant == 2) InputScript::PressMouse(2);  // blocks the edge, pans nothing
        const Vec3 start = f.pos();
        f.Step(10);
        EXPECT_EQ(f.pos(), start) << variant;
    }
}

// Sounds are re-weighed on every fourth camera move: three moves between two re-weighings.
TEST(CameraPan, SoundsAreReweighedOnEveryFourthMove) {
    CameraFarm f;
    engine::SceneObject& noise = f.farm.scene().CreateObject("Noise");
    noise.SetTag("NoiseMaker");
    noise.AddComponent<engine::AudioSource>();
    auto& keeper = noise.AddComponent<AudioFadeKeeper>();
    InputScript::Press(KeyCode::D);
    std::vector<bool> reweighed;
    for (int move = 1; move <= 9; ++move) {
        // A marker no re-weighing is expected to leave behind: if it is gone after the frame, the
        // volume was written. It is set again before each move so that an old result is not
        // counted twice.
        keeper.volume = -1.0f;
        // With the key held each frame is one move. Nine of them cover 9 x 2 / 60 = 0.3 units, so
        // the camera does not reach its limit and stop moving.
        f.Step();
        reweighed.push_back(keeper.volume != -1.0f);
    }
    EXPECT_EQ(reweighed, (std::vector<bool>{false, false, false, true, false, false, false, true, false}));
}

TEST(CameraFollow, EasesTowardTheTargetInsideTheClamps) {
    struct Case {
        const char* name;
        Vec3 target;
        Vec3 after;
    };
    const Case cases[] = {
        // f = (0.1 / 0.2 + 5) x 0.1667, smoothstepped: 0.980408.
        {"near: eased", {4.1f, 3, 0}, {4.0980406f, 3, -10}},
        {"far: all the way", {6, 4, 0}, {6, 4, -10}},
        {"outside the clamps: to the clamp", {50, 50, 0}, {6.8888893f, 5, -10}},
    };
    // The far target is about 2.236 away: (2.236 / 0.2 + 5) x 0.1667 is about 2.7, past 1, so a
    // single frame arrives. For the target outside, x ends at the same right limit that panning
    // reaches. The camera keeps its z of -10 whatever the target's z.
    for (const Case& c : cases) {
        CameraFarm f;
        ASSERT_EQ(f.pos(), Vec3(4, 3, -10));
        f.m.FollowObject(&f.Target(c.target));
        f.Step();
        EXPECT_TRUE(engine::ApproxEqual(f.pos(), c.after)) << c.name << ": " << f.pos().x << ", " << f.pos().y;
    }
}

TEST(CameraFollow, FollowingClosesTheMenusAndHidesTheInterfaceUntilItEnds) {
    struct Case {
        const char* name;
        KeyCode key;
        int button;
    };
    const Case cases[] = {
        {"escape", KeyCode::Escape, -1},
        {"left press", KeyCode::None, 0},
        {"right press", KeyCode::None, 1},
        {"a pan key", KeyCode::D, -1},
    };
    for (const Case& c : cases) {
        CameraFarm f;
        f.m.dp_descriptionPopupActive = true;
        f.m.FollowObject(&f.Target(Vec3(6, 4, 0)));
        // Both calls are made by FollowObject itself, before any frame runs; the fading needs the
        // next frame.
        EXPECT_EQ(f.m.calls, (std::vector<std::string>{"CloseOtherMenus:", "CheckMenu"}));
        EXPECT_FALSE(f.m.dp_descriptionPopupActive);
        f.Step();
        EXPECT_TRUE(f.m.isFading) << c.name;
        // Puts the camera back after the first frame has taken it to the target, so that the next
        // position check can tell whether the following still moved it.
        f.Place(Vec3(4, 3, -10));
        if (c.key != KeyCode::None) InputScript::Tap(c.key);
        if (c.button >= 0) InputScript::ClickMouse(c.button);
        f.Step();
        EXPECT_FALSE(f.m.cameraFollowOb) << c.name;
        // The input ends the following in its own frame, and the interface is checked one frame
        // later.
        f.Step();
        EXPECT_FALSE(f.m.isFading) << c.name;
        // The pan key both ends the following and moves the camera, so its position is left out.
        if (c.key != KeyCode::D) {
            EXPECT_EQ(f.pos(), Vec3(4, 3, -10)) << c.name;
        }
    }
}

TEST(CameraFollow, AFollowedObjectThatGoesEndsTheFollowing) {
    CameraFarm f;
    engine::Transform& target = f.Target(Vec3(6, 4, 0));
    f.m.FollowObject(&target);
    f.Step();
    EXPECT_TRUE(f.m.isFading);
    // Two frames are given for the loss to be noticed and the interface to return. The target
    // reference must not be used after this.
    engine::Destroy(target.object());
    f.Step(2);
    EXPECT_FALSE(f.m.isFading);
}

TEST(CameraMenuDrag, AFingerOverAnOpenMenuOrTheJournalScrollsItAndLeavesTheCamera) {
    CameraFarm f;
    f.m.journalMenuActive = true;
    const Vec3 start = f.pos();
    InputScript::Touch(0, TouchPhase::Began, Vec2(960, 540));
    InputScript::Press(KeyCode::D);
    f.Step();
    // The first touch frame is dropped from the notes, leaving the scroll of the moved finger as
    // the one to find.
    f.m.calls.clear();
    // 54 pixels up is 0.4 world units at size 4.
    InputScript::Touch(0, TouchPhase::Moved, Vec2(960, 594));
    f.Step();
    const auto scrolls = f.m.Only({"ScrollViaMouse"});
    ASSERT_EQ(scrolls.size(), 1u);
    // The note reads name, colon, amount. The view is 8 units high on 1080 pixels, so 54 pixels
    // are 0.4, and the scroll is 1.1 times that with the sign turned. The held pan key must not
    // move the camera meanwhile.
    EXPECT_NEAR(std::stof(scrolls[0].substr(scrolls[0].find(':') + 1)), -0.44f, 1e-4f);
    EXPECT_EQ(f.pos(), start);
}

TEST(CameraMovement, WithoutACameraThePointerAndCameraStepsDoNothing) {
    CameraFarm f;
    InputScript::MovePointer(Vec2(500, 500));
    f.Step();
    const Vec3 pointer = f.m.mousePos;
    engine::Destroy(f.camera().object());
    // The frame in which the camera goes is left out of the log; errors are counted from the
    // frames after it.
    f.Step();
    LogCapture log;
    InputScript::MovePointer(Vec2(600, 600));
    InputScript::Press(KeyCode::D);
    f.m.FollowObject(&f.Target(Vec3(1, 1, 0)));
    f.Step(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The world position needs a camera to be worked out, so it keeps its last value, while the
    // screen position still follows the pointer.
    EXPECT_EQ(f.m.mousePos, pointer);
    EXPECT_EQ(f.m.mouse_SCRPos, Vec3(600, 600, 0));
}

TEST(CameraMovement, NothingMovesWhileSeedsArePlacedByHolding) {
    CameraFarm f;
    f.m.holdingDownSeedPlace = true;
    // Outside the limits, so an unchanged position rules out clamping as well as panning.
    f.Place(Vec3(100, 100, -10));
    InputScript::Press(KeyCode::D);
    f.Step(3);
    EXPECT_EQ(f.pos(), Vec3(100, 100, -10));
}

// The glide steps every 0.02 s adding 0.02 in float: ten steps make 0.19999997, so it ends on
// the eleventh. It is not clamped.
TEST(CameraGlide, EndsOnItsEleventhStepAtTheTargetAndShowsTheLabel) {
    CameraFarm f(false);
    f.farm.world().SetFrameSeconds(0.025);  // one step a frame
    f.m.dl_atHomePos = false;
    const Vec3 target(50, 40, 0);
    f.m.StartRoutine(f.m.MoveCameraOverTime("error.nomoney", target, false));
    // These hold before any frame has run: starting the routine carries it as far as its first
    // wait.
    EXPECT_TRUE(f.m.movingCam);
    EXPECT_TRUE(f.m.destroyHovering);
    EXPECT_TRUE(f.m.hov_highlightPointer->object().activeSelf());
    EXPECT_TRUE(f.m.hov_highlightRend->object().activeSelf());
    EXPECT_EQ(f.m.hov_highlightRend->transform().position(), Vec3(50, 40, 0));
    EXPECT_NEAR(f.m.hov_highlightRend->bounds().size().x, 1.0f, 1e-5f) << "one cell";
    engine::RectTransform& box = *f.m.hov_highlightTextBox;
    EXPECT_TRUE(box.object().activeSelf());
    EXPECT_EQ(box.position(), Vec3(50, 40, 0));
    const std::string name = LanguageHandler::Instance()->GetTranslation("error.nomoney");
    // An empty translation would make the comparison below pass with an empty label.
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(f.m.hov_highlightTextRef->text(), name);
    EXPECT_GT(box.sizeDelta().x, 8.0f) << "sized around the text";

    int steps = 0;
    // The bound of 20 keeps a glide that never ends from hanging the test.
    while (f.m.movingCam && steps < 20) {
        f.Step();
        ++steps;
    }
    EXPECT_EQ(steps, 11);
    EXPECT_TRUE(engine::ApproxEqual(f.pos(), Vec3(50, 40, -10)));
    EXPECT_FALSE(f.m.dl_atHomePos) << "set only by the way back";

    // The way back has no label, hides the highlight at once, and sets the home flag when it
    // arrives.
    f.m.StartRoutine(f.m.MoveCameraOverTime("", Vec3(4, 3, 0), true));
    EXPECT_FALSE(f.m.destroyHovering);
    EXPECT_FALSE(f.m.hov_highlightPointer->object().activeSelf());
    EXPECT_FALSE(box.object().activeSelf());
    f.Step(11);
    EXPECT_FALSE(f.m.movingCam);
    EXPECT_TRUE(f.m.dl_atHomePos);
    EXPECT_TRUE(engine::ApproxEqual(f.pos(), Vec3(4, 3, -10)));
}

// Each layout's starting view fits inside its limits with room to pan every way.
TEST(CameraLimits, EachLayoutsStartingViewFitsWithRoomToPan) {
    for (const FarmLayout& layout : {FarmLayout::Tiny(), FarmLayout::Authored()}) {
        // The manager's static state outlives a world, so it is cleared before the next layout is
        // built.
        Manager::ResetStatics();
        // The process number keeps test runs going at the same time out of each other's data. The
        // directory is removed after the inner block, when the world using it is gone.
        const auto dir = std::filesystem::temp_directory_path() / ("tillfolk-cameralimits-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        LogCapture log;
        {
            engine::TestWorld world;
            engine::App::SetDataDir(dir.string());
            world.LoadScene({"Main", 0, [&](engine::Scene& scene) {
                                 FarmSceneOptions o;
                                 o.layout = layout;
                                 BuildFarmScene(scene, o);
                             }});
            world.StepFrame();
            engine::Camera& cam = *engine::Camera::Main();
            const Manager& m = *world.scene().FindFirst<Manager>();
            ASSERT_TRUE(m.Started());
            const Vec3 p = cam.transform().position();
            const float w = cam.orthographicSize() * cam.aspect();
            const float h = cam.orthographicSize();
            // The size must still be the layout's own: a smaller one would mean the clamp had cut
            // it. The comparisons below are strict, so a view that merely touches a limit fails
            // too, and the river extends the bottom one downwards.
            EXPECT_EQ(h, layout.cameraSize);
            EXPECT_GT(p.x - w, m.cameraClampX.x);
            EXPECT_LT(p.x + w, m.cameraClampX.y);
            EXPECT_GT(p.y - h, m.cameraClampY.x - static_cast<float>(m.riverHeight));
            EXPECT_LT(p.y + h, m.cameraClampY.y);
            EXPECT_GT(m.cameraMoveSpeed, 0.0f);
            EXPECT_FALSE(log.ContainsFragment(LogLevel::Warning, "adjust"));
        }
        std::filesystem::remove_all(dir);
    }
}
