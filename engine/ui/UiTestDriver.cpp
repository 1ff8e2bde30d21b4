/*
 * Feeds scripted mouse, touch and key input to InputScript, then steps the world so each action
 * gets its own frame. Fingers are tracked in fingers_: Press adds one, Release removes it, and
 * Move and Release refuse a finger that isn't there. The mouse has no such check.
 */
#include "engine/ui/UiTestDriver.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/TestWorld.h"
#include "engine/platform/InputScript.h"

namespace engine {

bool UiTestDriver::Held(int fingerId) const {
    return std::find(fingers_.begin(), fingers_.end(), fingerId) != fingers_.end();
}

void UiTestDriver::Forget(int fingerId) { std::erase(fingers_, fingerId); }

void UiTestDriver::Move(Vec2 screen, int pointerId) {
    if (pointerId == kMouse) {
        InputScript::MovePointer(screen);
    } else {
        // Thrown before anything is queued, so a refused move steps no frame.
        if (!Held(pointerId)) throw std::logic_error("Finger " + std::to_string(pointerId) + " is not down");
        InputScript::Touch(pointerId, TouchPhase::Moved, screen);
    }
    Frame();
}

void UiTestDriver::Press(Vec2 screen, int pointerId) {
    if (pointerId == kMouse) {
        InputScript::MovePointer(screen);
        InputScript::PressMouse(0);
    } else {
        InputScript::Touch(pointerId, TouchPhase::Began, screen);
        // Pressing a held finger again sends another Began but keeps a single entry.
        if (!Held(pointerId)) fingers_.push_back(pointerId);
    }
    Frame();
}

void UiTestDriver::Release(Vec2 screen, int pointerId) {
    if (pointerId == kMouse) {
        InputScript::MovePointer(screen);
        InputScript::ReleaseMouse(0);
    } else {
        if (!Held(pointerId)) throw std::logic_error("Finger " + std::to_string(pointerId) + " is not down");
        InputScript::Touch(pointerId, TouchPhase::Ended, screen);
        Forget(pointerId);
    }
    Frame();
}

// Press registers the finger, which is what lets Release accept it one frame later.
void UiTestDriver::Click(Vec2 screen, int pointerId) {
    Press(screen, pointerId);
    Release(screen, pointerId);
}

void UiTestDriver::Type(std::string_view text) {
    // The whole text is queued ahead of a single frame, not one frame per character.
    InputScript::Type(text);
    Frame();
}

void UiTestDriver::Enter() {
    InputScript::Tap(KeyCode::Return);
    Frame();
}

void UiTestDriver::Backspace() {
    InputScript::Tap(KeyCode::Backspace);
    Frame();
}

void UiTestDriver::Frame() { world_.StepFrame(); }

}  // namespace engine
