/*
 * Owns the SDL window and its renderer and keeps them in step with the engine's Screen state in
 * both directions. ReportToScreen writes the real size, position and displays into that state, and
 * runs at start, on window and display events and after a mode change. ApplyScreenRequests goes
 * the other way: it compares the state with what was last applied and calls SDL for the
 * differences alone.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/App.h"

namespace engine {

bool SdlWindow::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const bool named = (x && *x) || (w && *w);
    // With neither variable set to a non-empty value, SDL is not started at all.
    if (!named) return false;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

SdlWindow::SdlWindow(const std::string& title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("the video system could not start: ") + SDL_GetError());
    // Touch and mouse stay apart: the engine reads each on its own.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    const ScreenState& s = Screen::State();
    int w = s.width > 0 ? s.width : 1280;
    int h = s.height > 0 ? s.height : 720;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // A first window that fits the desktop.
        w = std::min(w, usable.w);
        h = std::min(h, usable.h);
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("the window could not open: ") + SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // The software renderer is the second choice, for machines where no accelerated one can be
    // made.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        // The destructor does not run for a constructor that throws, so the window has to be freed
        // by hand here.
        SDL_DestroyWindow(window_);
        throw std::runtime_error(std::string("no renderer for the window: ") + SDL_GetError());
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) Log::Info("Drawing with SDL's {0} renderer", info.name);
    SDL_StartTextInput();
    App::SetHeadless(false);
    // The real size goes into the state first; the requests are then applied to a window the state
    // already describes.
    ReportToScreen();
    ApplyScreenRequests();
}

SdlWindow::~SdlWindow() {
    SDL_StopTextInput();
    // The renderer draws into the window, so it goes first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// On a high-density display the two sizes differ, for instance 1280 window units over 2560 pixels.
// When the output size can't be read, the window size stands in for both.
void SdlWindow::Sizes(int& windowW, int& windowH, int& pixelW, int& pixelH) const {
    SDL_GetWindowSize(window_, &windowW, &windowH);
    if (SDL_GetRendererOutputSize(renderer_, &pixelW, &pixelH) != 0) {
        pixelW = windowW;
        pixelH = windowH;
    }
}

bool SdlWindow::Handle(const SDL_Event& e) {
    // Display events carry no window id, so they are taken before the id test.
    if (e.type == SDL_DISPLAYEVENT) {
        ReportToScreen();
        return true;
    }
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != id()) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            ReportToScreen();
            return true;
        default:
            return false;
    }
}

void SdlWindow::ReportToScreen() {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    Sizes(ww, wh, pw, ph);
    ScreenState s = Screen::State();
    const Rect whole{0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
    // Compared with the old size, before it is overwritten. A safe area that covered the whole
    // 1280x720 screen grows with the window to 1600x900, while one set to something smaller is
    // left as it is.
    const bool safeWasWhole = s.safeArea == whole;
    s.width = pw;
    s.height = ph;
    if (safeWasWhole) s.safeArea = Rect{0.0f, 0.0f, static_cast<float>(pw), static_cast<float>(ph)};
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    s.windowPosition = {x, y};
    // SDL answers with a negative index on failure; the first display is used then.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0) s.currentResolution = {mode.w, mode.h, mode.refresh_rate};
    s.displays.clear();
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        DisplayInfo d;
        const char* name = SDL_GetDisplayName(i);
        d.name = name ? name : "Display " + std::to_string(i + 1);
        SDL_DisplayMode dm;
        if (SDL_GetDesktopDisplayMode(i, &dm) == 0) {
            d.width = dm.w;
            d.height = dm.h;
        }
        s.displays.push_back(std::move(d));
    }
    s.orientation = ScreenOrientation::LandscapeLeft;
    Screen::SetState(std::move(s));
}

SdlWindow::Mode SdlWindow::WantedMode(const ScreenState& s) {
    // Maximized combined with the full screen flag counts as borderless, so this case comes before
    // the plain windowed test.
    if (s.fullScreenMode == FullScreenMode::Maximized) return s.fullScreen ? Mode::Borderless : Mode::Maximized;
    if (!s.fullScreen) return Mode::Windowed;
    return s.fullScreenMode == FullScreenMode::Exclusive ? Mode::Exclusive : Mode::Borderless;
}

void SdlWindow::ApplyScreenRequests() {
    const ScreenState& s = Screen::State();
    const Mode want = WantedMode(s);
    if (want != mode_) {
        int rc = 0;
        switch (want) {
            case Mode::Exclusive: rc = SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN); break;
            case Mode::Borderless: rc = SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP); break;
            case Mode::Maximized:
                // The window leaves full screen before it is maximized.
                rc = SDL_SetWindowFullscreen(window_, 0);
                SDL_MaximizeWindow(window_);
                break;
            case Mode::Windowed:
                rc = SDL_SetWindowFullscreen(window_, 0);
                // Restoring is needed just when coming from the maximized mode; leaving full
                // screen already brings back the windowed size.
                if (mode_ == Mode::Maximized) SDL_RestoreWindow(window_);
                break;
        }
        if (rc != 0) Log::Warning("The window could not change its full screen mode: {0}", SDL_GetError());
        // Stored even when SDL refused, so a mode that can't be set is tried and logged once and
        // not on each call.
        mode_ = want;
        ReportToScreen();
    }
    if (s.cursorVisible != cursorVisible_) {
        SDL_ShowCursor(s.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
        cursorVisible_ = s.cursorVisible;
    }
    // Any positive count means plain v-sync; 2 is treated like 1.
    const int vs = s.vSyncCount > 0 ? 1 : 0;
    if (vs != vsyncRequest_) {
        // The request and the outcome are kept apart: a refused request is not repeated, yet
        // vSyncActive stays false. The starting value of -1 matches neither 0 nor 1, so the first
        // call sets v-sync either way.
        vsyncRequest_ = vs;
        vsync_ = SDL_RenderSetVSync(renderer_, vs) == 0 && vs == 1;
    }
}

}  // namespace engine
