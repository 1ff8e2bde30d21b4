// The interface pieces as `tillfolk --screenshot` draws them off-screen: the wishlist button
// hovered (grown, its text in the pop-up, its label waving over its shadow), the pause menu's
// column, and the farm with its HUD hidden.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "tests/app/OffscreenFarm.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;

// Drives one off-screen farm through its interface states, once for the whole suite, and keeps
// what the test needs in static members. Each state is started by a call on Manager or
// ButtonHover, given simulated time to play out, and then drawn. Two pictures are read back to
// compare the screen with and without its HUD, while the button's scale and the pop-up's state are
// taken straight from the scene.
class InterfaceScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(OffscreenFarm::Prepare("interfaceshot", dir_));
        {
            OffscreenFarm farm;
            Manager& m = *Manager::Find();
            if (engine::RectTransform* notice = m.earlyPopupRect.Get()) notice->object().SetActive(false);
            farm.Shot(dir_ / "farm.png");

            m.StartFadeCanvas(true);
            farm.driver.RunFor(0.6);
            farm.Shot(dir_ / "hidden.png");
            m.StartFadeCanvas(false);
            farm.driver.RunFor(0.4);

            // Despite its name this call brings the pause menu up here, so the picture taken a
            // second later shows it open.
            m.Settings_ClosePause();
            farm.driver.RunFor(1.0);
            farm.Shot(dir_ / "pause.png");
            m.Settings_CloseOther();
            farm.driver.RunFor(1.0);
            ButtonHover& wish = *m.wishlistButton->object().GetComponent<ButtonHover>();
            // Called directly, with no pointer moved, so the result does not hang on where the
            // button stands on screen.
            wish.Hover();
            farm.driver.RunFor(0.4);
            farm.Shot(dir_ / "wishlist.png");
            // Both values are copied out before the scope ends, because the button and the pop-up
            // box belong to the farm's world.
            wishScale_ = m.wishlistButton->transform().localScale().x;
            popupShown_ = m.dp_positionBox->object().activeSelf();
        }
        engine::Content::Shared().Clear();
        farm_ = engine::Texture2D::LoadPNG(dir_ / "farm.png");
        hidden_ = engine::Texture2D::LoadPNG(dir_ / "hidden.png");
        // TILLFOLK_KEEP_SHOTS=DIR keeps the pictures to look at.
        if (const char* keep = std::getenv("TILLFOLK_KEEP_SHOTS")) {
            for (const char* name : {"farm.png", "hidden.png", "pause.png", "wishlist.png"}) {
                // The prefix keeps farm.png apart from the menus test's picture of the same name.
                // The target folder must exist already, as copy_file does not create it.
                fs::copy_file(dir_ / name, fs::path(keep) / ("interface-" + std::string(name)), fs::copy_options::overwrite_existing);
            }
        }
    }
    static void TearDownTestSuite() {
        farm_.reset();
        hidden_.reset();
        fs::remove_all(dir_);
        SDL_Quit();
    }

    // A failed assertion in SetUpTestSuite only leaves that function, so a picture that is still
    // null is caught here, before a test reads its pixels.
    void SetUp() override { ASSERT_TRUE(farm_ && hidden_) << "the farm could not be drawn"; }

    static inline fs::path dir_;
    static inline std::shared_ptr<engine::Texture2D> farm_, hidden_;
    static inline float wishScale_ = 0.0f;
    static inline bool popupShown_ = false;
};

TEST_F(InterfaceScreenshot, TheHiddenHudLeavesTheFarmAndTheHoveredWishlistGrowsWithItsText) {
    // The pause button's corner (top right) shows the farm once the HUD is hidden.
    int changed = 0;
    // Ten columns by four rows give 40 sample points, and at least six of them must differ.
    for (int x = 1800; x < 1900; x += 10) {
        for (int y = 1020; y < 1060; y += 10) {
            const Color a = farm_->GetPixel(x, y);
            const Color b = hidden_->GetPixel(x, y);
            // The differences of the three channels are summed: 0.04 in each makes 0.12 and
            // counts, 0.03 in each makes 0.09 and does not.
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1f) ++changed;
        }
    }
    EXPECT_GT(changed, 5);
    EXPECT_FLOAT_EQ(wishScale_, 1.15f);
    EXPECT_TRUE(popupShown_);
}

}  // namespace
