#pragma once
// Turns SDL's input events into the engine's input queue: keys through SdlKeyMap, mouse
// buttons, the pointer (y flipped to a bottom-left origin, in drawing-surface pixels), the
// wheel, touches with small finger ids, typed text, window focus and the close request.
// Touches never move the mouse and the mouse never makes touches.
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/math/Vec2.h"

namespace engine {

class SdlInput {
public:
    SdlInput();

    // The window's size in SDL's event coordinates and the drawing surface's size in pixels
    // (they differ on high-density displays).
    void SetSurface(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // Queues what the event means for the engine. Returns true when the event was input
    // (or a close request) and needs nothing more.
    bool Handle(const SDL_Event& event);

    // The pointer position for window coordinates: pixels, origin bottom-left.
    Vec2 ToSurface(float windowX, float windowY) const;
    // A touch position for SDL's normalised finger coordinates.
    Vec2 TouchToSurface(float x, float y) const;

    int activeTouchCount() const { return static_cast<int>(fingers_.size()); }

private:
    struct Finger {
        SDL_FingerID sdl;
        int id;
        Vec2 last;
    };
    int FingerId(SDL_FingerID sdl, bool create);
    void CancelTouches();

    int windowW_ = 1, windowH_ = 1;
    int pixelW_ = 1, pixelH_ = 1;
    std::vector<Finger> fingers_;
};

}  // namespace engine
