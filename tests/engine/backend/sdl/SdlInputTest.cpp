// SDL events as the engine's input: what a frame sees after the events of the frame before.
#include "engine/backend/sdl/SdlInput.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/TestWorld.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"

namespace engine {
namespace {

// Builds SDL events by hand and passes them straight to Handle, so no window is needed. The tests
// then step the world, because Input shows the events from the next frame on. The surface starts
// with one pixel to a window point.
class SdlInputTest : public ::testing::Test {
protected:
    TestWorld world;
    SdlInput input;

    void SetUp() override { input.SetSurface(200, 100, 200, 100); }

    // Only the key symbol is filled in; the scancode stays zero, so these tests rely on the symbol
    // alone.
    void Key(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        input.Handle(e);
    }
    // Coordinates are SDL's window points, with y counted down from the top. `which` names the
    // device, and 0 stands for an ordinary mouse here.
    void Button(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        input.Handle(e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, not as points.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input.Handle(e);
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        input.Handle(e);
    }
};

TEST_F(SdlInputTest, KeysArriveAsTheEngineCodesAndRepeatsAreNotPresses) {
    Key(SDLK_w, true);
    Key(SDLK_LSHIFT, true);
    world.StepFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    // W held down also drives the axis, so one key event feeds both the key state and the named
    // axis.
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // A repeat leaves the key held but must not count as a new press, or holding a key would fire
    // its action again and again.
    Key(SDLK_w, true, /*repeat=*/true);
    world.StepFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    Key(SDLK_w, false);
    Key(SDLK_LEFT, true);
    world.StepFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
}

TEST_F(SdlInputTest, ThePointerIsCountedFromTheBottomLeft) {
    Button(SDL_BUTTON_LEFT, true, 10, 0);
    world.StepFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // y is turned over as height - 1 - y: 100 - 1 - 0 = 99, so the top row is 99 and the bottom
    // row 0.
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 99));
    Button(SDL_BUTTON_RIGHT, true, 199, 99);
    world.StepFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mousePosition(), Vec2(199, 0));
    // A high-density surface: window points become surface pixels.
    input.SetSurface(200, 100, 400, 200);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // Two pixels to a point: x is 50 x 2 = 100, and y is 200 - 1 - 25 x 2 = 149.
    e.motion.x = 50;
    e.motion.y = 25;
    input.Handle(e);
    world.StepFrame();
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 149));
}

TEST_F(SdlInputTest, TheWheelScrollsAndFlippedWheelsAreTurnedBack) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The whole and the precise amounts agree, so the result is the same whichever one is read.
    e.wheel.y = 1;
    e.wheel.preciseY = 1.0f;
    input.Handle(e);
    world.StepFrame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 1));
    // The same event with only the direction changed. The result is -1, not 0, so the scroll of
    // the frame before isn't carried along.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    input.Handle(e);
    world.StepFrame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, -1));
}

TEST_F(SdlInputTest, FingersBecomeTouchesWithSmallIdsAndPhases) {
    // SDL's finger ids can be any number; the engine hands out the lowest ones in order of
    // arrival, so 9001 becomes 0 and 42 becomes 1.
    Finger(SDL_FINGERDOWN, 9001, 0.0f, 0.0f);
    Finger(SDL_FINGERDOWN, 42, 1.0f, 1.0f);
    world.StepFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(0, 99));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // The far corner at (1, 1) lands on the last pixel, not one past it at (200, -1).
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(199, 0));
    Finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 9001, 0.0f, 0.0f);
    world.StepFrame();
    // A lifted finger is still reported for one frame, so that game code can see it end.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // The freed id goes to the next finger.
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    world.StepFrame();
    bool found = false;
    // Looks for the new touch by its phase, so the test doesn't depend on the order of the list.
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).phase == TouchPhase::Began) {
            EXPECT_EQ(Input::GetTouch(i).fingerId, 0);
            found = true;
        }
    EXPECT_TRUE(found);
    // Losing focus cuts the fingers off.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    world.StepFrame();
    for (int i = 0; i < Input::touchCount(); ++i) EXPECT_EQ(Input::GetTouch(i).phase, TouchPhase::Canceled);
    // The cancelled fingers are also forgotten, so their ids don't stay taken.
    EXPECT_EQ(input.activeTouchCount(), 0);
}

TEST_F(SdlInputTest, TouchesDoNotMoveTheMouse) {
    // SDL can also report a touch as a made-up mouse event with this device id. Handling it would
    // count one tap twice, as a touch and as a click.
    Button(SDL_BUTTON_LEFT, true, 50, 50, SDL_TOUCH_MOUSEID);
    world.StepFrame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, TypedTextReachesTheFrame) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Several text events within one frame are joined in order, and the two-byte é shows that
    // UTF-8 comes through whole.
    std::strcpy(e.text.text, "hé");
    input.Handle(e);
    std::strcpy(e.text.text, "!");
    input.Handle(e);
    world.StepFrame();
    EXPECT_EQ(Input::inputString(), "hé!");
}

// Notes each focus change in the test's own list. `seen` must be set before the first change
// arrives, as it is used unchecked.
struct FocusProbe : Component {
    std::vector<bool>* seen = nullptr;
    void OnFocusChanged(bool focused) override { seen->push_back(focused); }
};

TEST_F(SdlInputTest, FocusChangesReachOnFocusChanged) {
    std::vector<bool> seen;
    world.scene().CreateObject("Probe").AddComponent<FocusProbe>().seen = &seen;
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    // A step after each event gives each change a frame of its own.
    world.StepFrame();
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    world.StepFrame();
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(SdlInputTest, ClosingTheWindowAsksToQuitAndMayBeRefused) {
    bool allow = false;
    App::AddQuitFilter([&] { return allow; });
    Window(SDL_WINDOWEVENT_CLOSE);
    // The filter is asked while the event is handled, so a refusal leaves no request behind for
    // the next frame.
    EXPECT_FALSE(App::QuitRequested());
    world.StepFrame();
    EXPECT_FALSE(world.IsStopped());
    allow = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.Handle(quit);
    // An accepted quit is only a request at first; the world stops during the next step.
    EXPECT_TRUE(App::QuitRequested());
    world.StepFrame();
    EXPECT_TRUE(world.IsStopped());
}

}  // namespace
}  // namespace engine
