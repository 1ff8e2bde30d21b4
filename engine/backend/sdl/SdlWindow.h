#pragma once
// The game window: resizable, full screen or windowed as the engine's Screen state asks, with
// vertical sync and cursor visibility applied after each frame, and the screen size, window
// position, display mode and display list reported back into the Screen state.
#include <string>

#include <SDL.h>

#include "engine/platform/Screen.h"

namespace engine {

class SdlWindow {
public:
    // Whether a window can open: DISPLAY or WAYLAND_DISPLAY is set and SDL's video starts.
    // Leaves the video subsystem running when it says yes.
    static bool DisplayAvailable();

    // Opens the window at the Screen state's size (clamped to the display), with a renderer
    // (accelerated when it can, else software). Throws std::runtime_error with SDL's reason.
    explicit SdlWindow(const std::string& title);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    Uint32 id() const { return SDL_GetWindowID(window_); }

    // Window events (size, move, display changes); false for other events.
    bool Handle(const SDL_Event& event);
    // Puts the window's real size, position and display into the Screen state.
    void ReportToScreen();
    // Applies what the game asked of the Screen state since the last call: full screen mode,
    // cursor visibility, v-sync.
    void ApplyScreenRequests();
    // Whether presenting waits for the display (v-sync on and accepted by the renderer).
    bool vSyncActive() const { return vsync_; }

    // Window size in SDL's event coordinates and the drawing surface in pixels.
    void Sizes(int& windowW, int& windowH, int& pixelW, int& pixelH) const;

private:
    enum class Mode { Windowed, Maximized, Borderless, Exclusive };
    static Mode WantedMode(const ScreenState& s);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Mode mode_ = Mode::Windowed;
    bool cursorVisible_ = true;
    bool vsync_ = false;
    int vsyncRequest_ = -1;
};

}  // namespace engine
