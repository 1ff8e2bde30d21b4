/*
 * Holds one ScreenState that the getters read and the setters change. Nothing here touches a real
 * window: a setter records a wish in the state, and whoever reads the state acts on it.
 */
#include "engine/platform/Screen.h"

#include <utility>

namespace engine {

namespace {
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
Resolution Screen::currentResolution() { return S().currentResolution; }
bool Screen::fullScreen() { return S().fullScreen; }
void Screen::SetFullScreen(bool on) { S().fullScreen = on; }
FullScreenMode Screen::fullScreenMode() { return S().fullScreenMode; }
void Screen::SetFullScreenMode(FullScreenMode mode) { S().fullScreenMode = mode; }
// Looks at the mode alone; SetFullScreen changes a separate flag and does not affect this answer.
bool Screen::IsWindowed() { return S().fullScreenMode == FullScreenMode::Windowed; }
const std::vector<DisplayInfo>& Screen::displays() { return S().displays; }
Vec2i Screen::windowPosition() { return S().windowPosition; }
ScreenOrientation Screen::orientation() { return S().orientation; }
bool Screen::IsLandscape() {
    return S().orientation == ScreenOrientation::LandscapeLeft ||
           S().orientation == ScreenOrientation::LandscapeRight;
}
Rect Screen::safeArea() { return S().safeArea; }
const std::vector<Rect>& Screen::cutouts() { return S().cutouts; }
int Screen::targetFrameRate() { return S().targetFrameRate; }
// Zero and negative rates all become -1, so readers have one value to test for default pacing.
void Screen::SetTargetFrameRate(int fps) { S().targetFrameRate = fps <= 0 ? -1 : fps; }
int Screen::vSyncCount() { return S().vSyncCount; }
void Screen::SetVSyncCount(int count) { S().vSyncCount = count > 0 ? 1 : 0; }
bool Screen::cursorVisible() { return S().cursorVisible; }
void Screen::SetCursorVisible(bool visible) { S().cursorVisible = visible; }

const ScreenState& Screen::State() { return S(); }
// Stores the state as given, without the limits that the single setters apply.
void Screen::SetState(ScreenState state) { S() = std::move(state); }

void Screen::SetSize(int width, int height) {
    ScreenState& s = S();
    const Rect whole{0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
    // Has to be worked out before the size changes. A full 1920 x 1080 safe area resized to 1280 x
    // 720 becomes 1280 x 720; an inset one is left as it was.
    const bool safeWasWhole = s.safeArea == whole;
    s.width = width < 0 ? 0 : width;
    s.height = height < 0 ? 0 : height;
    if (safeWasWhole)
        s.safeArea = Rect{0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::Reset() { S() = ScreenState{}; }

}  // namespace engine
