// The start of the early game played in the real window under Xvfb (the app_window_play_xvfb
// test), with real X pointer and key events sent by xdotool: the notice clicked away, the shop
// opened with its key, a seed bought at its entry in the seeds tab and planted with a click, the
// workers' harvest in stock and sold from the inventory. A screenshot of the window is kept after
// each step.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/SdlGameFonts.h"
#include "engine/backend/sdl/SdlPngWriter.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Format.h"
#include "engine/platform/App.h"
#include "engine/platform/Screen.h"
#include "tests/game/play/PlayerFarm.h"

namespace {

bool InXvfbSession() {
    const char* flag = std::getenv("TILLFOLK_XVFB_SESSION");
    return flag && std::string(flag) == "1";
}

class WindowPlay {
public:
    WindowPlay() {
        session_ = std::make_unique<engine::SdlSession>(engine::SdlSession::Mode::Window, "tillfolk window play");
        RegisterSdlGameFonts();
        // The test world starts from a default headless 1920 x 1080 screen: the window says again
        // what it is, or the interface is laid out for a screen larger than the window.
        farm_.emplace(TinyFarmOptions{.beforeScene = [this](engine::TestWorld& w) {
            session_->Attach(w);
            session_->window()->ReportToScreen();
            engine::App::SetHeadless(false);
        }});
        // The X window, found by its title as a script finds it.
        if (FILE* out = ::popen("xdotool search --name '^tillfolk window play$' 2>/dev/null", "r")) {
            if (std::fscanf(out, "%lu", &xWindow_) != 1) xWindow_ = 0;
            ::pclose(out);
        }
        int pw = 0, ph = 0;
        session_->window()->Sizes(ww_, wh_, pw, ph);
        sx_ = static_cast<float>(ww_) / static_cast<float>(pw);
        sy_ = static_cast<float>(wh_) / static_cast<float>(ph);
        ph_ = ph;
        const char* dir = std::getenv("TILLFOLK_WINDOW_SHOTS");
        shots_ = dir ? dir : (std::filesystem::temp_directory_path() / "tillfolk-window-play").string();
        std::filesystem::create_directories(shots_);
    }

    static constexpr int kWaitShowEvery = 300;

    PlayerFarm& p() { return *farm_; }
    Manager& m() { return farm_->m(); }
    bool HasXWindow() const { return xWindow_ != 0; }
    // The screen the game lays its interface out for is the window's drawing surface.
    bool ScreenIsTheWindow() const {
        int w = 0, h = 0, pw = 0, ph = 0;
        session_->window()->Sizes(w, h, pw, ph);
        return engine::Screen::width() == pw && engine::Screen::height() == ph;
    }

    // Frames in the window: its events polled first, the picture shown after (every frame while
    // the player acts, once in five game seconds while the farm runs on, so a wait is not spent
    // drawing).
    void Frames(int n, int showEvery = 1) {
        for (int i = 0; i < n; ++i) {
            session_->PollEvents();
            p().Step();
            if (++shown_ % showEvery == 0) session_->Present(p().farm.world());
        }
    }
    void RunFor(float seconds) { Frames(static_cast<int>(seconds / PlayerFarm::kDt) + 1, kWaitShowEvery); }
    bool RunUntil(float seconds, const std::function<bool()>& done) {
        for (int n = static_cast<int>(seconds / PlayerFarm::kDt); n > 0 && !done(); --n) Frames(1, kWaitShowEvery);
        return done();
    }

    // xdotool on the game's window; the surface point (y up) becomes the window's (y down).
    bool X(const std::string& args) {
        const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }
    void MoveTo(engine::Vec2 surface) {
        const int x = static_cast<int>(surface.x * sx_);
        const int y = static_cast<int>((static_cast<float>(ph_ - 1) - surface.y) * sy_);
        X("mousemove --window " + engine::ToText(static_cast<long long>(xWindow_)) + " " + engine::ToText(x) + " " +
          engine::ToText(y));
        Frames(3);
    }
    void Click(engine::Vec2 surface) {
        MoveTo(surface);
        X("mousedown 1");
        Frames(2);
        X("mouseup 1");
        Frames(3);
    }
    void ClickCell(int x, int y) { Click(PlayerFarm::ScreenOf({x + 0.5f, y + 0.5f})); }
    void ClickControl(engine::SceneObject& control) { Click(ScreenCentre(control)); }
    void Key(const std::string& name) {
        X("key --window " + engine::ToText(static_cast<long long>(xWindow_)) + " " + name);
        Frames(3);
    }
    // A menu's key, and the second its panel takes to slide in or out.
    void MenuKey(const std::string& name) {
        Key(name);
        Frames(static_cast<int>(1.0f / PlayerFarm::kDt));
    }
    // What the window's renderer draws of the frame, read back and kept as a PNG.
    void Shot(const std::string& name) {
        session_->renderer().Render(p().farm.world());
        SDL_Renderer* r = session_->window()->renderer();
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return;
        if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0)
            engine::SdlPngWriter::Write(surface, std::filesystem::path(shots_) / (name + ".png"));
        SDL_FreeSurface(surface);
        session_->Present(p().farm.world());
    }

private:
    std::unique_ptr<engine::SdlSession> session_;
    std::optional<PlayerFarm> farm_;
    unsigned long xWindow_ = 0;
    int ww_ = 0, wh_ = 0, ph_ = 0;
    float sx_ = 1.0f, sy_ = 1.0f;
    std::string shots_;
    int shown_ = 0;
};

}  // namespace

TEST(WindowPlay, ASeedIsBoughtPlantedHarvestedAndSoldThroughRealXEvents) {
    if (!InXvfbSession()) GTEST_SKIP() << "runs under xvfb-run (the app_window_play_xvfb test)";
    WindowPlay w;
    ASSERT_TRUE(w.HasXWindow()) << "the window is an X window";
    ASSERT_TRUE(w.ScreenIsTheWindow()) << "the interface is laid out for the window's size";
    Manager& m = w.m();
    m.SetGoldCurrency(60);
    w.RunFor(3.5f);  // the opening splash
    w.Shot("0-new-farm");

    w.ClickCell(3, 4);
    ASSERT_TRUE(m.earlyPopupClosed) << "the notice goes at the first click";
    w.MenuKey("b");
    ASSERT_TRUE(m.openShopMenu) << "the shop opens with its key";
    engine::SceneObject* seedsTab = w.p().ShopTabButton(1);
    ASSERT_NE(seedsTab, nullptr);
    w.ClickControl(*seedsTab);
    ASSERT_EQ(m.shopTabSelected, 1) << "the seeds tab is chosen";
    w.Shot("1-shop");
    const int gold = m.GoldCurrency();
    engine::SceneObject* entry = w.p().ShopEntryButton("wheat_seed");
    ASSERT_NE(entry, nullptr);
    w.ClickControl(*entry);
    ASSERT_EQ(m.GoldCurrency(), gold - PlayerFarm::ItemById("wheat_seed").cost) << "a seed is bought at its entry";
    w.MenuKey("b");
    ASSERT_FALSE(m.openShopMenu) << "the shop closes with its key";

    w.ClickCell(0, 1);
    w.RunFor(0.5f);
    ASSERT_NE(w.p().Cell(0, 1)->cropData, nullptr) << "the seed is planted with a click";
    w.Shot("2-planted");
    ASSERT_TRUE(w.RunUntil(240.0f, [&] { return w.p().Owned("wheat") > 0; })) << "the workers harvest and carry it";
    w.Shot("3-harvested");

    w.MenuKey("i");
    ASSERT_TRUE(m.openInventory) << "the inventory opens with its key";
    w.Shot("4-inventory");
    const int beforeSale = m.GoldCurrency();
    engine::SceneObject* sell = w.p().SellButton("wheat");
    ASSERT_NE(sell, nullptr);
    w.ClickControl(*sell);
    EXPECT_EQ(m.GoldCurrency(), beforeSale + PlayerFarm::ItemById("wheat").SaleValue()) << "the harvest is sold at its row";
    w.MenuKey("i");
    EXPECT_FALSE(m.openInventory) << "the inventory closes with its key";
}
