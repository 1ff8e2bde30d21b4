/*
 * Collects input events as they arrive and turns them into one fixed picture of input per frame.
 * The Queue calls append to a shared queue, with typed text in its own buffer, and queries read
 * separate fields that queued events do not touch. NewFrame joins the two: it clears last frame's
 * edges, ages the touches, replays the queue in arrival order, then works out touch movement. All
 * of this lives in one State object, so an event queued during a frame is first seen after the
 * next NewFrame.
 */
#include "engine/platform/Input.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/platform/App.h"

namespace engine {

namespace {

enum class EventKind : std::uint8_t { Key, Pointer, Scroll, Touch, Focus };

// One flat record serves every kind, and each kind fills just some of the fields: Key uses code
// and flag, Pointer and Scroll use value, Touch uses code, phase and value, Focus uses flag.
struct Event {
    EventKind kind = EventKind::Key;
    bool flag = false;  // key down / focused
    int code = 0;       // key code or finger id
    TouchPhase phase = TouchPhase::Began;
    Vec2 value{};
};

struct TouchSlot {
    Touch touch;
    // Subtracted from the final position to get the frame's whole movement: x going 10, 14, 20
    // within one frame gives a delta of 10, not the last step of 6.
    Vec2 frameStart;                       // position when the frame began
    std::optional<TouchPhase> pendingEnd;  // an end that came in the frame the finger went down
};

struct State {
    // Lasts across frames, while down and up are edges that NewFrame wipes. All three are indexed
    // by the key's code.
    std::array<bool, kKeyCodeLimit> held{};
    std::array<bool, kKeyCodeLimit> down{};
    std::array<bool, kKeyCodeLimit> up{};
    // Equals the number of true entries in held, so anyKey needs no scan. Change the two together.
    int heldCount = 0;
    bool anyDown = false;
    Vec2 mouse;
    Vec2 scroll;
    std::string frameText;
    std::vector<TouchSlot> touches;

    std::vector<Event> queue;
    std::string queuedText;

    State() {
        queue.reserve(64);
        touches.reserve(16);
    }
};

State& S() {
    static State s;
    return s;
}

// Zero is refused although it has the name "None", and the name test refuses numbers inside the
// range that belong to no key.
bool ValidKey(KeyCode key) {
    const int v = static_cast<int>(key);
    return v > 0 && v < kKeyCodeLimit && !KeyCodeName(key).empty();
}

std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

// The pointer goes into the vector, so it is good only until a touch is added or erased.
TouchSlot* FindTouch(State& s, int fingerId) {
    for (TouchSlot& t : s.touches)
        if (t.touch.fingerId == fingerId) return &t;
    return nullptr;
}

bool IsEnd(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Fingers that ended last frame are gone; the rest start this frame as stationary.
void BeginTouchFrame(State& s) {
    // Has to come before the loop below, which would turn an ended finger back into a stationary
    // one and keep it in the list.
    std::erase_if(s.touches, [](const TouchSlot& t) { return IsEnd(t.touch.phase); });
    for (TouchSlot& t : s.touches) {
        t.frameStart = t.touch.position;
        t.touch.deltaPosition = Vec2{};
        if (t.pendingEnd) {
            // A finger that went down and up in frame 1 shows Began in frame 1 and Ended in frame
            // 2, and is erased at the start of frame 3.
            t.touch.phase = *t.pendingEnd;
            t.pendingEnd.reset();
        } else {
            t.touch.phase = TouchPhase::Stationary;
        }
    }
}

void ApplyTouch(State& s, const Event& e) {
    TouchSlot* t = FindTouch(s, e.code);
    if (e.phase == TouchPhase::Began) {
        if (!t) {
            s.touches.push_back(
                TouchSlot{Touch{e.code, e.value, Vec2{}, TouchPhase::Began}, e.value, std::nullopt});
        } else if (!IsEnd(t->touch.phase) && !t->pendingEnd) {
            t->touch.position = e.value;  // a repeated "began" for a finger that is down: just a move
            // Began is left alone so that a later event in the same frame cannot hide the press.
            if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
        }
        return;
    }
    if (!t || IsEnd(t->touch.phase) || t->pendingEnd) return;  // no such finger down
    // Set before the end is handled, so an ended touch reports where the finger lifted.
    t->touch.position = e.value;
    if (IsEnd(e.phase)) {
        // A finger that went down and up within one frame still shows Began first.
        if (t->touch.phase == TouchPhase::Began)
            t->pendingEnd = e.phase;
        else
            t->touch.phase = e.phase;
    } else if (e.phase == TouchPhase::Moved && t->touch.phase == TouchPhase::Stationary) {
        // Only a stationary finger changes to Moved; one that began this frame keeps Began until
        // the next.
        t->touch.phase = TouchPhase::Moved;
    }
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    const int v = static_cast<int>(key);
    if (v <= 0 || v >= kKeyCodeLimit) return false;
    const State& s = S();
    // A press and release replayed in one frame leave held false and down true, so down has to be
    // tested too.
    return s.held[Index(key)] || s.down[Index(key)];
}

bool Input::GetKeyDown(KeyCode key) {
    const int v = static_cast<int>(key);
    if (v <= 0 || v >= kKeyCodeLimit) return false;
    return S().down[Index(key)];
}

bool Input::GetKeyUp(KeyCode key) {
    const int v = static_cast<int>(key);
    if (v <= 0 || v >= kKeyCodeLimit) return false;
    return S().up[Index(key)];
}

bool Input::GetMouseButton(int button) { return GetKey(MouseButtonKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseButtonKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseButtonKey(button)); }

// anyDown covers a tap, which leaves heldCount back at 0 by the time the frame is read.
bool Input::anyKey() { return S().heldCount > 0 || S().anyDown; }
bool Input::anyKeyDown() { return S().anyDown; }

Vec2 Input::mousePosition() { return S().mouse; }
Vec2 Input::mouseScrollDelta() { return S().scroll; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

// The reference points into the touch list, so copy the Touch to keep it beyond the next NewFrame
// or Reset.
const Touch& Input::GetTouch(int index) {
    const State& s = S();
    if (index < 0 || static_cast<std::size_t>(index) >= s.touches.size())
        throw std::out_of_range("Touch index " + std::to_string(index) + " out of range (touchCount " +
                                std::to_string(s.touches.size()) + ")");
    return s.touches[static_cast<std::size_t>(index)].touch;
}

float Input::GetAxisRaw(std::string_view axis) {
    // Two keys for one direction count once: D and RightArrow together give 1, and adding A brings
    // the result to 0.
    auto pair = [](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b) ? 1.0f : 0.0f; };
    if (axis == "Horizontal")
        return pair(KeyCode::RightArrow, KeyCode::D) - pair(KeyCode::LeftArrow, KeyCode::A);
    if (axis == "Vertical") return pair(KeyCode::UpArrow, KeyCode::W) - pair(KeyCode::DownArrow, KeyCode::S);
    throw std::invalid_argument("Input axis '" + std::string(axis) + "' is not set up");
}

const std::string& Input::inputString() { return S().frameText; }

void Input::QueueKey(KeyCode key, bool down) {
    // This check is what lets NewFrame index the key arrays without testing the code again.
    if (!ValidKey(key)) return;  // keys outside the table have no state
    Event e;
    e.kind = EventKind::Key;
    e.code = static_cast<int>(key);
    e.flag = down;
    S().queue.push_back(e);
}

void Input::QueueMouseButton(int button, bool down) { QueueKey(MouseButtonKey(button), down); }

void Input::QueuePointer(Vec2 position) {
    Event e;
    e.kind = EventKind::Pointer;
    e.value = position;
    S().queue.push_back(e);
}

void Input::QueueScroll(Vec2 delta) {
    Event e;
    e.kind = EventKind::Scroll;
    e.value = delta;
    S().queue.push_back(e);
}

void Input::QueueTouch(int fingerId, TouchPhase phase, Vec2 position) {
    Event e;
    e.kind = EventKind::Touch;
    e.code = fingerId;
    e.phase = phase;
    e.value = position;
    S().queue.push_back(e);
}

// Text bypasses the event queue, so its order relative to key events is not recorded.
void Input::QueueText(std::string_view utf8) { S().queuedText.append(utf8); }

void Input::QueueFocus(bool focused) {
    Event e;
    e.kind = EventKind::Focus;
    e.flag = focused;
    S().queue.push_back(e);
}

void Input::NewFrame() {
    State& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.anyDown = false;
    s.scroll = Vec2{};
    s.frameText.assign(s.queuedText);
    s.queuedText.clear();
    // Runs before the replay so that frameStart holds last frame's final position, and so that a
    // finger id that ended last frame can begin again.
    BeginTouchFrame(s);

    for (const Event& e : s.queue) {
        switch (e.kind) {
            case EventKind::Key: {
                const auto i = static_cast<std::size_t>(e.code);
                if (e.flag) {
                    if (!s.held[i]) {  // auto-repeat while held is not a new press
                        s.held[i] = true;
                        // Press, release, press in one frame leaves held, down and up all true and
                        // raises heldCount by just 1.
                        s.down[i] = true;
                        s.anyDown = true;
                        ++s.heldCount;
                    }
                } else if (s.held[i]) {
                    s.held[i] = false;
                    s.up[i] = true;
                    --s.heldCount;
                }
                break;
            }
            case EventKind::Pointer:
                s.mouse = e.value;
                break;
            case EventKind::Scroll:
                // Scroll adds up, so two events of 1 give 2, whereas for the pointer the last
                // position wins.
                s.scroll += e.value;
                break;
            case EventKind::Touch:
                ApplyTouch(s, e);
                break;
            case EventKind::Focus:
                App::SetFocused(e.flag);
                break;
        }
    }
    s.queue.clear();

    // Done after the whole queue so that each delta spans all of the frame's moves. A touch in its
    // Began frame keeps the zero it was created with.
    for (TouchSlot& t : s.touches)
        if (t.touch.phase != TouchPhase::Began) t.touch.deltaPosition = t.touch.position - t.frameStart;
}

void Input::Reset() {
    State& s = S();
    s.held.fill(false);
    s.down.fill(false);
    s.up.fill(false);
    s.heldCount = 0;
    s.anyDown = false;
    s.mouse = Vec2{};
    s.scroll = Vec2{};
    s.frameText.clear();
    s.touches.clear();
    s.queue.clear();
    s.queuedText.clear();
}

}  // namespace engine
