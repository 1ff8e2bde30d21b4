#pragma once
// Scripted pointers and typing for interface tests. Every call queues its input and steps the
// world one frame, so the event system has seen it when the call returns.
//
//   TestWorld world;
//   UiTestDriver ui(world);
//   ui.Click({960, 540});              // the mouse: press, then release on the same point
//   ui.Press({100, 100}, 3);           // finger 3 goes down
//   ui.Move({120, 100}, 3);
//   ui.Release({120, 100}, 3);
//   ui.Type("ab"); ui.Enter();
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"

namespace engine {

class TestWorld;

class UiTestDriver {
public:
    static constexpr int kMouse = -1;

    explicit UiTestDriver(TestWorld& world) : world_(world) {}

    // The mouse moves there; a finger must be down (else std::logic_error).
    void Move(Vec2 screen, int pointerId = kMouse);
    // Moves there and presses the primary button, or puts the finger down there.
    void Press(Vec2 screen, int pointerId = kMouse);
    // Moves there and releases; a finger must be down (else std::logic_error).
    void Release(Vec2 screen, int pointerId = kMouse);
    // Press, then Release on the same point (two frames).
    void Click(Vec2 screen, int pointerId = kMouse);

    void Type(std::string_view text);
    void Enter();
    void Backspace();
    // One frame with no new input.
    void Frame();

private:
    bool Held(int fingerId) const;
    void Forget(int fingerId);

    TestWorld& world_;
    std::vector<int> fingers_;  // fingers down
};

}  // namespace engine
