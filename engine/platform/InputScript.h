#pragma once
// Scripted input for tests: everything queued here shows in the state of the next frame (the
// next Input::NewFrame()), exactly as events from the back end would.
#include <string_view>

#include "engine/math/Vec2.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyCode.h"

namespace engine {

class InputScript {
public:
    static void Press(KeyCode key) { Input::QueueKey(key, true); }
    static void Release(KeyCode key) { Input::QueueKey(key, false); }
    // Press and release within one frame: that frame reports both down and up.
    static void Tap(KeyCode key) {
        Press(key);
        Release(key);
    }
    static void PressMouse(int button) { Input::QueueMouseButton(button, true); }
    static void ReleaseMouse(int button) { Input::QueueMouseButton(button, false); }
    static void ClickMouse(int button) {
        PressMouse(button);
        ReleaseMouse(button);
    }
    static void MovePointer(Vec2 position) { Input::QueuePointer(position); }
    static void Scroll(float notches) { Input::QueueScroll({0.0f, notches}); }
    static void Scroll(Vec2 delta) { Input::QueueScroll(delta); }
    static void Touch(int fingerId, TouchPhase phase, Vec2 position) {
        Input::QueueTouch(fingerId, phase, position);
    }
    static void Type(std::string_view utf8) { Input::QueueText(utf8); }
    static void SetFocus(bool focused) { Input::QueueFocus(focused); }
};

}  // namespace engine
