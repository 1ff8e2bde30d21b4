/*
 * Drives the static Input state by hand: events queued through InputScript stay pending until
 * Input::NewFrame() samples them, and the assertions then read that sampled frame. The tests
 * therefore follow the order queue, NewFrame, read, and a further NewFrame shows which results
 * last for one frame only. Input and App are shared by the tests of the process, so the fixture
 * resets both around each test. Sample and ExpectFrame compare the held, down and up flags of one
 * key together.
 */
#include <gtest/gtest.h>

#include "engine/platform/App.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // App is reset as well because sampled focus changes end up there, not in Input.
        App::Reset();
    }
    void TearDown() override {
        Input::Reset();
        App::Reset();
    }
};

struct KeyFrame {
    bool held, down, up;
};

KeyFrame Sample(KeyCode key) { return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)}; }

// Uses EXPECT rather than ASSERT, so one call reports each flag that differs. The frame number is
// counted by hand in the tests and only labels the message; it does not choose a frame.
void ExpectFrame(KeyCode key, KeyFrame want, int frame) {
    const KeyFrame got = Sample(key);
    EXPECT_EQ(got.held, want.held) << "held, frame " << frame;
    EXPECT_EQ(got.down, want.down) << "down, frame " << frame;
    EXPECT_EQ(got.up, want.up) << "up, frame " << frame;
}

TEST_F(InputTest, KeyIsHeldOnThePressFrameAndDownAndUpLastExactlyOneFrame) {
    InputScript::Press(KeyCode::S);
    Input::NewFrame();
    ExpectFrame(KeyCode::S, {true, true, false}, 1);
    Input::NewFrame();
    ExpectFrame(KeyCode::S, {true, false, false}, 2);
    InputScript::Release(KeyCode::S);
    Input::NewFrame();
    // On the release frame held is already false while up is true, so code that needs the last
    // moment of a press must test up.
    ExpectFrame(KeyCode::S, {false, false, true}, 3);
    Input::NewFrame();
    ExpectFrame(KeyCode::S, {false, false, false}, 4);
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameReportBothForThatFrameOnly) {
    InputScript::Tap(KeyCode::Escape);
    Input::NewFrame();
    // Held is true although the key is up again by the end of the sampling: a press counts as held
    // for its frame, so code that polls only GetKey still notices a fast tap.
    ExpectFrame(KeyCode::Escape, {true, true, true}, 1);
    EXPECT_TRUE(Input::anyKeyDown());
    Input::NewFrame();
    ExpectFrame(KeyCode::Escape, {false, false, false}, 2);
    EXPECT_FALSE(Input::anyKey());

    // The same for a click.
    InputScript::ClickMouse(0);
    Input::NewFrame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::NewFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, ReleaseAndPressAgainWithinOneFrameStaysHeld) {
    InputScript::Press(KeyCode::A);
    Input::NewFrame();
    InputScript::Release(KeyCode::A);
    InputScript::Press(KeyCode::A);
    Input::NewFrame();
    // The order of the two events decides the outcome. Release then press ends with the key down,
    // so held continues into frame 3; press then release, as in a tap, ends with it up. Both edges
    // are reported either way.
    ExpectFrame(KeyCode::A, {true, true, true}, 2);
    Input::NewFrame();
    ExpectFrame(KeyCode::A, {true, false, false}, 3);
}

TEST_F(InputTest, RepeatedPressWhileHeldIsNotANewPress) {
    InputScript::Press(KeyCode::W);
    Input::NewFrame();
    InputScript::Press(KeyCode::W);  // key repeat from the window system
    Input::NewFrame();
    // Down stays false because the key was already held. Otherwise a key kept down would trigger
    // its action again with each repeat.
    ExpectFrame(KeyCode::W, {true, false, false}, 2);
}

TEST_F(InputTest, EventsQueuedDuringAFrameWaitForTheNextFrame) {
    Input::NewFrame();
    InputScript::Press(KeyCode::Return);
    InputScript::MovePointer({10, 20});
    InputScript::Type("x");
    // Everything read later in this frame (late frame included) still sees the sampled state.
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    // After Reset the pointer starts at the origin and the text is empty, so these values show
    // that nothing queued has leaked into the current frame.
    EXPECT_EQ(Input::mousePosition(), Vec2(0, 0));
    EXPECT_EQ(Input::inputString(), "");
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 20));
    EXPECT_EQ(Input::inputString(), "x");
}

TEST_F(InputTest, MouseButtonsAreKeysForAnyKeyAndTheKeyTable) {
    InputScript::PressMouse(1);
    Input::NewFrame();
    // The same press is read through two routes, as a key code and as a button index, and they
    // must agree.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse1));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
    Input::NewFrame();
    EXPECT_TRUE(Input::anyKey());
    // anyKey follows what is held, while anyKeyDown follows presses new in this frame, so the two
    // part on the second frame of a hold.
    EXPECT_FALSE(Input::anyKeyDown());
    InputScript::ReleaseMouse(1);
    Input::NewFrame();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST_F(InputTest, BadMouseButtonsAndCodesOutsideTheTable) {
    // Bad input is handled in two ways. A button index outside 0 to 6 throws, while a key code
    // outside the table is dropped when queued and reads as not held.
    EXPECT_THROW(Input::GetMouseButton(7), std::out_of_range);
    EXPECT_THROW(Input::GetMouseButtonDown(-1), std::out_of_range);
    EXPECT_THROW(InputScript::PressMouse(9), std::out_of_range);
    Input::QueueKey(static_cast<KeyCode>(5000), true);
    // None has to be dropped too, or anyKey would report a key although no real one is down.
    Input::QueueKey(KeyCode::None, true);
    Input::NewFrame();
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(5000)));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, RawAxesComeFromArrowsAndLettersAndOppositeKeysCancel) {
    struct Case {
        std::vector<KeyCode> keys;
        float horizontal, vertical;
    };
    // The arrow and the letter for one direction are alternatives, not a sum: RightArrow with D
    // gives 1, not 2. Opposites cancel across the pairs, so LeftArrow with D gives 0. The axes are
    // independent, so W with A gives -1 and 1 without scaling the diagonal.
    const Case cases[] = {
        {{}, 0, 0},
        {{KeyCode::RightArrow}, 1, 0},
        {{KeyCode::D}, 1, 0},
        {{KeyCode::LeftArrow}, -1, 0},
        {{KeyCode::A}, -1, 0},
        {{KeyCode::A, KeyCode::D}, 0, 0},
        {{KeyCode::LeftArrow, KeyCode::D}, 0, 0},
        {{KeyCode::RightArrow, KeyCode::D}, 1, 0},
        {{KeyCode::UpArrow}, 0, 1},
        {{KeyCode::W}, 0, 1},
        {{KeyCode::S}, 0, -1},
        {{KeyCode::DownArrow, KeyCode::W}, 0, 0},
        {{KeyCode::W, KeyCode::A}, -1, 1},
    };
    for (const Case& c : cases) {
        // The fixture resets once per test, not per case. Without this, keys of the previous case
        // would still be held.
        Input::Reset();
        for (KeyCode k : c.keys) InputScript::Press(k);
        Input::NewFrame();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << c.keys.size();
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << c.keys.size();
    }
    // A name without a raw axis throws instead of reading 0.
    EXPECT_THROW(Input::GetAxisRaw("Mouse X"), std::invalid_argument);
}

TEST_F(InputTest, ScrollAddsUpWithinAFrameAndPointerAndTextAreOfTheFrame) {
    InputScript::MovePointer({5, 6});
    InputScript::MovePointer({7, 8});
    InputScript::Scroll(1.0f);
    InputScript::Scroll(0.25f);
    InputScript::Type("ab");
    InputScript::Type("ç");
    Input::NewFrame();
    // Each kind of event merges differently within a frame: the last pointer position wins, scroll
    // amounts add up (1 + 0.25 = 1.25 in y) and text is appended in order.
    EXPECT_EQ(Input::mousePosition(), Vec2(7, 8));
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 1.25f));
    EXPECT_EQ(Input::inputString(), "abç");
    Input::NewFrame();
    EXPECT_EQ(Input::mousePosition(), Vec2(7, 8));  // the pointer stays where it was
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 0));
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesByFinger) {
    InputScript::Touch(3, TouchPhase::Began, {100, 100});
    InputScript::MovePointer({1, 1});
    Input::NewFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // GetTouch takes an index into the current touches, not a finger id: finger 3 is at index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

    InputScript::Touch(5, TouchPhase::Began, {10, 10});
    Input::NewFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    // Finger 3 had no event in this frame, so its phase moves from Began to Stationary by itself.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 5);

    InputScript::Touch(3, TouchPhase::Moved, {110, 100});
    InputScript::Touch(3, TouchPhase::Moved, {115, 90});
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(115, 90));
    // The delta is measured from the position of the previous frame, not from the move in between:
    // (115, 90) - (100, 100) = (15, -10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(15, -10));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    InputScript::Touch(3, TouchPhase::Ended, {115, 90});
    InputScript::Touch(5, TouchPhase::Canceled, {10, 10});
    Input::NewFrame();
    // Finished touches stay listed for one frame so that their last phase can be read; the next
    // NewFrame removes them.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    Input::NewFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    // The mouse never makes touches.
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, AFingerDownAndUpWithinOneFrameShowsBeganThenEnded) {
    InputScript::Touch(1, TouchPhase::Began, {4, 4});
    InputScript::Touch(1, TouchPhase::Ended, {6, 4});
    Input::NewFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // A touch has one phase per frame, so the Ended queued with Began is held back. Nothing new is
    // queued here: frame 1 shows Began, frame 2 Ended at (6, 4), frame 3 no touch.
    Input::NewFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(6, 4));
    Input::NewFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MovesOfAFingerThatIsNotDownAreIgnored) {
    // Only Began opens a touch. A move or an end for an unknown finger must not create one.
    InputScript::Touch(9, TouchPhase::Moved, {1, 1});
    InputScript::Touch(9, TouchPhase::Ended, {1, 1});
    Input::NewFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FocusChangesReachTheAppAtTheNextFrameAndAreReportedOnce) {
    InputScript::SetFocus(false);
    EXPECT_TRUE(App::IsFocused());
    EXPECT_FALSE(App::TakeFocusChange().has_value());
    Input::NewFrame();
    EXPECT_FALSE(App::IsFocused());
    // The result is an optional bool: here false is a value meaning focus was lost, while an empty
    // result means no change. Taking the change clears it, so the second call is empty.
    EXPECT_EQ(App::TakeFocusChange(), false);
    EXPECT_FALSE(App::TakeFocusChange().has_value());

    // Several changes within one frame report where they ended.
    InputScript::SetFocus(true);
    InputScript::SetFocus(false);
    InputScript::SetFocus(true);
    Input::NewFrame();
    EXPECT_EQ(App::TakeFocusChange(), true);
    // Lost and regained within one frame: nothing to report.
    InputScript::SetFocus(false);
    // Focus was true before this frame and is true after it, so the comparison finds no
    // difference.
    InputScript::SetFocus(true);
    Input::NewFrame();
    EXPECT_FALSE(App::TakeFocusChange().has_value());
}

}  // namespace
}  // namespace engine
