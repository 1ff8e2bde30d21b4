#pragma once
// The input state of one frame. The back end (or a test, through InputScript) queues events at
// any time; the frame loop calls Input::NewFrame() once at the start of every frame, which
// moves the queued events into the frame's state. Every query during the frame (physics
// steps, OnFrame, routines, calls, OnLateFrame) then sees the same values.
// Main thread only.
#include <string>
#include <string_view>

#include "engine/math/Vec2.h"
#include "engine/platform/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // pixels, origin bottom-left
    Vec2 deltaPosition;  // movement since the previous frame (zero on Began)
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // ---- Queries (the frame's state) ----
    // Held. Also true on the frame a key went down, even when it came up again in that frame.
    static bool GetKey(KeyCode key);
    // Went down / came up in this frame; true for exactly one frame per press / release.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Mouse buttons 0 (left), 1 (right), 2 (middle), up to 6; the same state as Mouse0..Mouse6.
    // Other numbers throw std::out_of_range.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Any key or mouse button held / gone down this frame.
    static bool anyKey();
    static bool anyKeyDown();

    // Pointer position in pixels, origin bottom-left.
    static Vec2 mousePosition();
    // Scroll of this frame: y is +-1 per wheel notch (fractional for precise devices).
    static Vec2 mouseScrollDelta();

    // Touches of this frame, in the order the fingers went down. The mouse never makes touches.
    static int touchCount();
    // Throws std::out_of_range for an index outside 0..touchCount()-1.
    static const Touch& GetTouch(int index);

    // "Horizontal": right/D minus left/A; "Vertical": up/W minus down/S; opposite keys cancel.
    // Result is -1, 0 or 1. Another axis name throws std::invalid_argument.
    static float GetAxisRaw(std::string_view axis);

    // Text typed during this frame, in order (UTF-8).
    static const std::string& inputString();

    // ---- Event queue (back end and InputScript) ----
    static void QueueKey(KeyCode key, bool down);
    static void QueueMouseButton(int button, bool down);
    static void QueuePointer(Vec2 position);
    static void QueueScroll(Vec2 delta);
    static void QueueTouch(int fingerId, TouchPhase phase, Vec2 position);
    static void QueueText(std::string_view utf8);
    // Window focus: applied to App at the next NewFrame (see App::TakeFocusChange).
    static void QueueFocus(bool focused);

    // ---- Frame loop ----
    // Called once at the start of every frame, before anything reads input.
    static void NewFrame();
    // Forgets all state and queued events (a fresh test world).
    static void Reset();
};

}  // namespace engine
