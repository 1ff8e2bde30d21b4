// The whole interface shows at every screen size a player may have: at each size the farm scene
// runs off-screen past its splash, every visible widget of its screen canvases lies inside the
// screen (inside the safe area where the screen has a cut-out), and one picture per size is kept
// to look at (TILLFOLK_KEEP_SHOTS=DIR).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"
#include "tests/app/OffscreenFarm.h"

namespace {

namespace fs = std::filesystem;

struct Size {
    const char* name;
    int width;
    int height;
    float topInset;  // a cut-out at the top edge this many pixels deep
};

engine::ScreenState StateFor(const Size& s) {
    engine::ScreenState state;
    state.width = s.width;
    state.height = s.height;
    state.currentResolution = {s.width, s.height, 60};
    state.displays = {{"Headless", s.width, s.height}};
    const bool portrait = s.height > s.width;
    state.orientation = portrait ? engine::ScreenOrientation::Portrait : engine::ScreenOrientation::LandscapeLeft;
    state.safeArea = engine::Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height) - s.topInset);
    if (s.topInset > 0.0f)
        state.cutouts = {engine::Rect(s.width * 0.4f, s.height - s.topInset, s.width * 0.2f, s.topInset)};
    return state;
}

bool Drawn(const engine::SceneObject& ob, const engine::Color& colour) {
    return colour.a > 0.0f && engine::CanvasGroup::EffectiveFor(ob).alpha > 0.0f;
}

bool Under(const engine::SceneObject& ob, const engine::Transform* holder) {
    for (const engine::Transform* t = &ob.transform(); t; t = t->parent())
        if (t == holder) return true;
    return false;
}

// What the player sees of the interface: enabled images and non-empty texts of screen canvases,
// not faded out. The drawers slide past the screen's edges by design: the side bar, the goal panel
// (closed, it peeks up from the foot) and the achievement pop-up waiting above the top.
std::string CutWidgets(engine::Scene& scene, const Manager& m, const engine::Rect& inside) {
    std::ostringstream out;
    const auto check = [&](const engine::Component& c) {
        const engine::SceneObject& ob = c.object();
        const engine::Canvas* canvas = engine::Canvas::NearestEnabled(&ob);
        if (!canvas || canvas->rootCanvas().renderMode() == engine::RenderMode::WorldSpace) return;
        const auto* rect = dynamic_cast<const engine::RectTransform*>(&ob.transform());
        const engine::SceneObject* achievement = scene.FindRoot("ProgressCanvas/AchievementPopup");
        const bool drawer = Under(ob, m.tabHolderObject.Get()) || Under(ob, m.progressHolderToMove.Get()) ||
                            (achievement && Under(ob, &achievement->transform()));
        if (!rect || drawer) return;
        const engine::Camera* camera = engine::RectUtility::CameraFor(ob.transform());
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const engine::Vec3& w : rect->GetWorldCorners()) {
            const engine::Vec3 p = camera ? camera->WorldToScreenPoint(w) : w;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) return;
        constexpr float kSlack = 0.5f;
        if (x0 < inside.xMin() - kSlack || y0 < inside.yMin() - kSlack || x1 > inside.xMax() + kSlack || y1 > inside.yMax() + kSlack) {
            std::string path = ob.name();
            for (const engine::Transform* t = ob.transform().parent(); t; t = t->parent()) path = t->object().name() + "/" + path;
            out << "  " << path << " [" << x0 << ", " << y0 << " - " << x1 << ", " << y1 << "]\n";
        }
    };
    for (const engine::Image* image : scene.FindAll<engine::Image>())
        if (image->enabled() && Drawn(image->object(), image->color())) check(*image);
    for (const engine::RichText* text : scene.FindAll<engine::RichText>())
        if (text->enabled() && !text->text().empty() && Drawn(text->object(), text->color())) check(*text);
    return out.str();
}

}  // namespace

TEST(ScreenSizes, EveryVisibleWidgetLiesInsideTheScreenOrItsSafeArea) {
    const Size sizes[] = {
        {"1280x720", 1280, 720, 0.0f},        {"1280x800", 1280, 800, 0.0f},   {"1920x1080", 1920, 1080, 0.0f},
        {"2560x1440", 2560, 1440, 0.0f},      {"phone", 1080, 2400, 0.0f},     {"phone-cutout", 1080, 2400, 90.0f},
    };
    fs::path dir;
    const char* keep = std::getenv("TILLFOLK_KEEP_SHOTS");
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(OffscreenFarm::Prepare(std::string("sizes-") + s.name, dir));
        engine::Screen::SetState(StateFor(s));
        std::string cut;
        {
            OffscreenFarm farm;
            // The early notice is a greeting over the farm; the layout under it is what stays.
            Manager& m = *Manager::Find();
            if (engine::RectTransform* notice = m.earlyPopupRect.Get()) notice->object().SetActive(false);
            farm.driver.RunFor(0.5);
            cut = CutWidgets(farm.world.scene(), m, engine::Screen::safeArea());
            const fs::path shot = dir / (std::string(s.name) + ".png");
            farm.Shot(shot);
            EXPECT_TRUE(fs::exists(shot));
            if (keep) fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing);
        }
        EXPECT_EQ(cut, "") << "cut at " << s.name << ":\n" << cut;
        fs::remove_all(dir);
    }
    engine::Screen::Reset();
    SDL_Quit();
}
