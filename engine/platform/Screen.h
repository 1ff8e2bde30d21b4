#pragma once
// Screen, window and display state. The window back end keeps it up to date and applies the
// game's requests (full screen, mode, cursor, frame pacing) after each frame; headless runs use
// the same state as a configurable fake (1920 x 1080 windowed by default). Main thread only.
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vec2i.h"

namespace engine {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;  // Hz; 0 when unknown
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

enum class FullScreenMode { Exclusive, Borderless, Maximized, Windowed };

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
};

struct DisplayInfo {
    std::string name;
    int width = 0;
    int height = 0;
};

// Everything the screen reports. Back ends and tests set it whole (Screen::SetState) or piece
// by piece.
struct ScreenState {
    int width = 1920;  // the game's drawing surface in pixels
    int height = 1080;
    Resolution currentResolution{1920, 1080, 60};  // the display's mode
    bool fullScreen = false;
    FullScreenMode fullScreenMode = FullScreenMode::Windowed;
    std::vector<DisplayInfo> displays{{"Headless", 1920, 1080}};
    Vec2i windowPosition{0, 0};
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;  // desktops report this
    Rect safeArea{0.0f, 0.0f, 1920.0f, 1080.0f};                       // pixels, origin bottom-left
    std::vector<Rect> cutouts;                                         // pixels, origin bottom-left
    int targetFrameRate = -1;                                          // -1: the platform's default pacing
    int vSyncCount = 0;                                                // > 0 overrides targetFrameRate
    bool cursorVisible = true;
};

class Screen {
public:
    static int width();
    static int height();
    static Resolution currentResolution();
    static bool fullScreen();
    static void SetFullScreen(bool on);
    static FullScreenMode fullScreenMode();
    static void SetFullScreenMode(FullScreenMode mode);
    static bool IsWindowed();  // fullScreenMode() == Windowed
    static const std::vector<DisplayInfo>& displays();
    static Vec2i windowPosition();
    static ScreenOrientation orientation();
    static bool IsLandscape();  // LandscapeLeft or LandscapeRight
    static Rect safeArea();
    static const std::vector<Rect>& cutouts();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int vSyncCount();
    // 0 or 1 (larger values are kept as 1: one sync per frame is all the back end does).
    static void SetVSyncCount(int count);
    static bool cursorVisible();
    static void SetCursorVisible(bool visible);

    // ---- Back ends and tests ----
    static const ScreenState& State();
    static void SetState(ScreenState state);
    // The surface size; the safe area follows when it covered the whole old surface.
    static void SetSize(int width, int height);
    // Back to the headless default.
    static void Reset();
};

}  // namespace engine
