/*
 * Translates one SDL event at a time into calls on the Input queue or a quit request to App.
 * Positions are scaled from SDL's coordinates to surface pixels using the sizes last given to
 * SetSurface, so that must be called whenever the window or surface changes size. The finger list
 * carries state between events: it gives each touching finger a small id from its down event until
 * it is lifted or cancelled, and remembers where it last was.
 */
#include "engine/backend/sdl/SdlInput.h"

#include <algorithm>

#include "engine/backend/sdl/SdlKeyMap.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"

namespace engine {

SdlInput::SdlInput() { fingers_.reserve(10); }

// Sizes are held at 1 or more, so a zero size cannot cause a division by zero in ToSurface or a
// negative extent in TouchToSurface.
void SdlInput::SetSurface(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    windowW_ = std::max(1, windowWidth);
    windowH_ = std::max(1, windowHeight);
    pixelW_ = std::max(1, pixelWidth);
    pixelH_ = std::max(1, pixelHeight);
}

// With an 800x600 window on a 1600x1200 surface, the point (10, 0) becomes (20, 1199). The result
// is not clamped, so positions outside the window stay outside the surface.
Vec2 SdlInput::ToSurface(float windowX, float windowY) const {
    const float sx = static_cast<float>(pixelW_) / static_cast<float>(windowW_);
    const float sy = static_cast<float>(pixelH_) / static_cast<float>(windowH_);
    // Row 0 at the top becomes row height - 1 counted from the bottom.
    return {windowX * sx, static_cast<float>(pixelH_ - 1) - windowY * sy};
}

// Finger coordinates run from 0 to 1 with y downwards, so y 0 gives the top row, pixelH_ - 1, and
// y 1 gives row 0. Values beyond that range are pulled to the edge.
Vec2 SdlInput::TouchToSurface(float x, float y) const {
    const float w = static_cast<float>(pixelW_ - 1);
    const float h = static_cast<float>(pixelH_ - 1);
    return {std::clamp(x, 0.0f, 1.0f) * w, (1.0f - std::clamp(y, 0.0f, 1.0f)) * h};
}

// Returns the id of a known finger; for an unknown one it assigns an id when create is set,
// otherwise gives -1. Example: with ids 0, 1 and 2 held, lifting 1 makes the next new finger 1
// again.
int SdlInput::FingerId(SDL_FingerID sdl, bool create) {
    for (const Finger& f : fingers_)
        if (f.sdl == sdl) return f.id;
    if (!create) return -1;
    // The lowest id no finger holds, so ids stay small and are reused like a phone's.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
    fingers_.push_back({sdl, id, {}});
    return id;
}

// Reports each finger at its last known position, as no event supplies one here. Once the list is
// empty, further motion or lift events of those fingers are ignored until they go down again.
void SdlInput::CancelTouches() {
    for (const Finger& f : fingers_) Input::QueueTouch(f.id, TouchPhase::Canceled, f.last);
    fingers_.clear();
}

bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            App::RequestQuit();
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held keys repeat KEYDOWN; the engine wants one press.
            if (e.key.repeat) return true;
            const KeyCode k = SdlKeyMap::FromSdl(e.key.keysym.sym, e.key.keysym.scancode);
            // Keys without an engine code are dropped but still count as handled.
            if (k != KeyCode::None) Input::QueueKey(k, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_TEXTINPUT:
            Input::QueueText(e.text.text);
            return true;
        case SDL_MOUSEMOTION:
            // SDL also sends made-up mouse events for touches, marked with this id. They are
            // skipped here and in the button and wheel cases, or one touch would arrive twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            Input::QueuePointer(ToSurface(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            // The pointer is queued before the button, so the click is preceded by its own
            // position even if no motion event came first.
            Input::QueuePointer(ToSurface(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            const int b = SdlKeyMap::MouseButtonFromSdl(e.button.button);
            if (b >= 0) Input::QueueMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            float x = e.wheel.preciseX;
            float y = e.wheel.preciseY;
            // A flipped wheel reports both axes with the opposite sign; negating them gives one
            // direction convention on every system.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                x = -x;
                y = -y;
            }
            Input::QueueScroll({x, y});
            return true;
        }
        case SDL_FINGERDOWN: {
            const int id = FingerId(e.tfinger.fingerId, true);
            const Vec2 p = TouchToSurface(e.tfinger.x, e.tfinger.y);
            // Stored so that CancelTouches has a position even for a finger that never moves.
            for (Finger& f : fingers_)
                if (f.id == id) f.last = p;
            Input::QueueTouch(id, TouchPhase::Began, p);
            return true;
        }
        case SDL_FINGERMOTION: {
            const int id = FingerId(e.tfinger.fingerId, false);
            if (id < 0) return true;  // a finger that went down before the window saw it
            const Vec2 p = TouchToSurface(e.tfinger.x, e.tfinger.y);
            for (Finger& f : fingers_)
                if (f.id == id) f.last = p;
            Input::QueueTouch(id, TouchPhase::Moved, p);
            return true;
        }
        case SDL_FINGERUP: {
            const int id = FingerId(e.tfinger.fingerId, false);
            if (id < 0) return true;
            Input::QueueTouch(id, TouchPhase::Ended, TouchToSurface(e.tfinger.x, e.tfinger.y));
            // Removed only after Ended is queued; from here on the id is free for another finger.
            std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
            return true;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Input::QueueFocus(true);
                    // Focus changes are queued for the engine yet reported as unhandled, so the
                    // caller can still act on the window event.
                    return false;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Fingers still down when the window loses the touch stream are cut off.
                    CancelTouches();
                    Input::QueueFocus(false);
                    return false;
                case SDL_WINDOWEVENT_CLOSE:
                    App::RequestQuit();
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

}  // namespace engine
