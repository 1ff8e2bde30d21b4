// The settings and controls panels as `tillfolk --screenshot` draws them off-screen: the settings
// card with its sliders and boxes over the dimmed farm, and the controls list with a row per key.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "tests/app/OffscreenFarm.h"
#include "tests/game/ScreenCentre.h"

namespace {

namespace fs = std::filesystem;

class SettingsScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(OffscreenFarm::Prepare("settingsshot", dir_));
        {
            OffscreenFarm farm(true);
            Manager& m = *Manager::Find();
            if (engine::RectTransform* notice = m.earlyPopupRect.Get()) notice->object().SetActive(false);
            m.Settings_ClosePause();
            m.Settings_CloseSettings();
            farm.driver.RunFor(1.0);
            farm.Shot(dir_ / "settings.png");
            open_ = m.settingsMenuActive;
            const engine::Vec2 handle = ScreenCentre(*m.settingsMenuMain->object().FindChild("SettingsRows/MusicVolumeSlider/FillArea/Handle"));
            handle_ = {static_cast<int>(handle.x), static_cast<int>(handle.y)};
            m.Settings_CloseSettings();
            m.Settings_CloseControls();
            farm.driver.RunFor(1.0);
            farm.Shot(dir_ / "controls.png");
        }
        engine::Content::Shared().Clear();
        settings_ = engine::Texture2D::LoadPNG(dir_ / "settings.png");
        controls_ = engine::Texture2D::LoadPNG(dir_ / "controls.png");
        // TILLFOLK_KEEP_SHOTS=DIR keeps the pictures to look at.
        if (const char* keep = std::getenv("TILLFOLK_KEEP_SHOTS")) {
            for (const char* name : {"settings.png", "controls.png"}) {
                fs::copy_file(dir_ / name, fs::path(keep) / name, fs::copy_options::overwrite_existing);
            }
        }
    }
    static void TearDownTestSuite() {
        settings_.reset();
        controls_.reset();
        fs::remove_all(dir_);
        SDL_Quit();
    }

    static inline fs::path dir_;
    static inline std::shared_ptr<engine::Texture2D> settings_, controls_;
    static inline std::pair<int, int> handle_;
    static inline bool open_ = false;
};

TEST_F(SettingsScreenshot, TheSettingsCardShowsItsSliderHandlesInTheirGold) {
    ASSERT_TRUE(settings_ && controls_) << "the panels could not be drawn";
    ASSERT_TRUE(open_);
    // The music slider's knob: the gold of its art, not the card's parchment nor a placeholder.
    const engine::Color c = settings_->GetPixel(handle_.first, handle_.second);
    EXPECT_GT(c.r, c.b + 0.2f) << c.r << " " << c.g << " " << c.b;
}

}  // namespace
