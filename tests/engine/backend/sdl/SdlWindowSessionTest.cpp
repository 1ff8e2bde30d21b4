// A scripted session in a real window (run under Xvfb by the sdl_window_session_xvfb test):
// the window opens, a refused close keeps it open, a click on a button quits.
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "engine/backend/headless/RealTimeDriver.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/platform/App.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Drives a real SDL window with synthetic events and checks how the session answers. Events go
// into SDL's own queue and reach the world through the session's polling, so the click test covers
// the path from window to button to quit. Its callbacks share a frame counter and a clicked flag:
// the flag decides whether a quit is let through. The second test runs no frames and applies the
// screen requests by hand. Both skip themselves unless the environment variable is exactly 1.
bool InXvfbSession() {
    const char* flag = std::getenv("TILLFOLK_XVFB_SESSION");
    return flag && std::string(flag) == "1";
}

// Queues one left-button or motion event. SDL_Event is a union, so the type decides which member
// may be filled: motion for SDL_MOUSEMOTION, button for the rest. SDL_PushEvent copies the event,
// so the local may go out of scope.
void Push(Uint32 windowId, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = windowId;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// Queues only the request to close; SDL doesn't destroy the window for it, which leaves the answer
// to the session and the quit filter.
void PushClose(Uint32 windowId) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
}

TEST(SdlWindowSession, OpensClicksAButtonAndQuits) {
    if (!InXvfbSession()) GTEST_SKIP() << "runs under xvfb-run (the sdl_window_session_xvfb test)";
    // With the flag set, a missing display is a failure and not a reason to skip.
    ASSERT_TRUE(SdlWindow::DisplayAvailable()) << "Xvfb should give a display";
    bool clicked = false;
    int closesRefused = 0;
    {
        TestWorld world;
        Screen::SetSize(640, 360);
        SdlSession session(SdlSession::Mode::Window, "tillfolk test");
        session.Attach(world);
        EXPECT_FALSE(App::IsHeadless());
        EXPECT_GT(Screen::width(), 0);
        EXPECT_GT(Screen::height(), 0);

        // Returning false refuses the quit. The scripted close comes before the click and is
        // counted; the button's own quit comes after and passes.
        App::AddQuitFilter([&] {
            if (!clicked) ++closesRefused;
            return clicked;
        });
        world.scene().CreateObject("Camera").AddComponent<Camera>();
        auto& canvasObject = world.scene().CreateObject<RectTransform>("Canvas");
        canvasObject.AddComponent<Canvas>();
        auto& buttonObject = canvasObject.CreateChild<RectTransform>("Quit");
        auto* rt = static_cast<RectTransform*>(&buttonObject.transform());
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetSizeDelta({120, 60});
        buttonObject.AddComponent<Image>().SetColor(Color::green());
        auto& button = buttonObject.AddComponent<Button>();
        button.onClick.AddListener([&] {
            // Set before App::Quit, since the filter reads this flag to let the quit through.
            clicked = true;
            App::Quit();
        });

        int ww = 0, wh = 0, pw = 0, ph = 0;
        // Two pairs of sizes: mouse events take window coordinates (ww, wh), while reading pixels
        // needs renderer pixels (pw, ph). They can differ on a high-density display.
        session.window()->Sizes(ww, wh, pw, ph);
        const Uint32 id = session.window()->id();
        int frame = 0;
        RealTimeDriver driver(world);
        driver.SetBeforeFrame([&] {
            // The script, one step a frame: close (refused), move, press, release.
            switch (frame++) {
                case 3: PushClose(id); break;
                case 6: Push(id, SDL_MOUSEMOTION, ww / 2, wh / 2); break;
                case 8: Push(id, SDL_MOUSEBUTTONDOWN, ww / 2, wh / 2); break;
                case 10: Push(id, SDL_MOUSEBUTTONUP, ww / 2, wh / 2); break;
                default: break;
            }
            // Polled after the push, so the event of this step is taken in before the frame runs.
            session.PollEvents();
        });
        Uint32 centre = 0;
        driver.SetAfterFrame([&] {
            // The counter was already raised before the frame, so 5 means the frame of step 4:
            // after the refused close at 3 and before the pointer moves at 6.
            if (frame == 5) {
                // What the window's own renderer drew under the button, before it is shown.
                session.renderer().Render(world);
                SDL_Rect px{pw / 2, ph / 2, 1, 1};
                // The pitch of 4 bytes is one ARGB8888 pixel, which fits the Uint32.
                SDL_RenderReadPixels(session.window()->renderer(), &px, SDL_PIXELFORMAT_ARGB8888, &centre, 4);
            }
            session.Present(world);
            // When vertical sync is active, presenting already waits for the display; otherwise
            // the driver has to pace the frames.
            driver.SetPacing(!session.vSyncActive());
        });
        // A cap in case the click never lands; the session ends on its own long before.
        driver.Run(20.0);
        EXPECT_TRUE(world.IsStopped());
        EXPECT_GT(session.renderer().stats().widgets, 0);
        // The mask drops alpha, leaving red 0, green 255 and blue 0.
        EXPECT_EQ(centre & 0x00FFFFFFu, 0x0000FF00u) << std::hex << centre;  // the green button
    }
    EXPECT_TRUE(clicked);
    EXPECT_EQ(closesRefused, 1);
    EXPECT_TRUE(App::QuitRequested());
}

TEST(SdlWindowSession, FullScreenAndCursorRequestsReachTheWindow) {
    if (!InXvfbSession()) GTEST_SKIP() << "runs under xvfb-run (the sdl_window_session_xvfb test)";
    TestWorld world;
    Screen::SetSize(320, 200);
    SdlSession session(SdlSession::Mode::Window, "tillfolk test");
    SdlWindow& w = *session.window();
    Screen::SetFullScreenMode(FullScreenMode::Borderless);
    Screen::SetFullScreen(true);
    Screen::SetCursorVisible(false);
    // No driver runs here, so the requests made on Screen are handed to the window by this call.
    w.ApplyScreenRequests();
    session.PollEvents();
    EXPECT_TRUE(SDL_GetWindowFlags(w.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    Screen::SetFullScreen(false);
    Screen::SetFullScreenMode(FullScreenMode::Windowed);
    Screen::SetCursorVisible(true);
    w.ApplyScreenRequests();
    // The desktop full-screen value includes the SDL_WINDOW_FULLSCREEN bit, so this one bit rules
    // out both kinds of full screen.
    EXPECT_FALSE(SDL_GetWindowFlags(w.window()) & SDL_WINDOW_FULLSCREEN);
    // SDL_QUERY reads the cursor state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_FALSE(Screen::displays().empty());
}

}  // namespace
}  // namespace engine
