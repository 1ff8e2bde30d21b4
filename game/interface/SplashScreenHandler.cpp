/*
 * Runs the splash as a timed sequence driven by Step: a wait of kWait seconds in which the logo
 * rises and fades in, then a slide of logo and background to the left. OnSceneStart must come
 * first, because it sets the half canvas width that the slide distance builds on. When both
 * rectangles have arrived, the object switches itself off and done stops further steps.
 */
#include "game/interface/SplashScreenHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"

namespace {

constexpr float kWait = 1.6f;
constexpr float kEndTolerance = 0.00001f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float Width(const engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    const engine::Vec3 d = corners[2] - corners[1];
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Moves the rectangle to its slide position; true once it is within the tolerance of its end.
bool Slide(engine::RectTransform* rect, float travel, float eased) {
    // A missing rectangle counts as arrived, so it cannot hold up the end of the splash.
    if (!rect) return true;
    rect->SetAnchoredPosition(engine::Vec2(-travel * eased, 0.0f));
    return std::fabs(rect->anchoredPosition().x + travel) < kEndTolerance;
}

}  // namespace

void SplashScreenHandler::OnSceneStart() {
    if (engine::RectTransform* canvas = mainCanvasTransform.Get()) targetX = canvas->rect().width * 0.5f;
    // The flag is cleared as it is read, so one reset skips the splash for one scene start.
    if (SaveManager::resetingMap) {
        SaveManager::resetingMap = false;
        if (Manager* manager = Manager::Find()) manager->DisableSplashScreenOnMenuReEnter();
    }
}

void SplashScreenHandler::OnFrame() { Step(engine::Time::delta()); }

void SplashScreenHandler::Step(float dt) {
    if (done) return;
    waitTimer += dt;
    engine::RectTransform* logo = logoTransform.Get();
    engine::RectTransform* background = backgroundTransform.Get();
    if (waitTimer < kWait) {
        // The easing argument reaches 1 after 0.5 s; the clamp keeps the height between -80 and 0.
        if (logo) logo->SetAnchoredPosition(engine::Vec2(0.0f, Clamp01(Manager::EaseOutCubic(2.0f * waitTimer)) * 80.0f - 80.0f));
        if (!logoImage) {
            if (logo) logoImage = engine::Ref<engine::Image>(logo->object().GetComponent<engine::Image>());
            return;
        }
        engine::Color c = logoImage->color();
        c.a = std::min(1.0f, c.a + dt);
        logoImage->SetColor(c);
        return;
    }
    moveTimer += dt;
    // Measured once, so the travel stays the same for the whole slide.
    if (!calcCorners) {
        calcCorners = true;
        logoAdd = logo ? Width(*logo) : 0.0f;
        backgroundAdd = background ? Width(*background) : 0.0f;
    }
    // With targetX 960 and a logo width of 400 the logo travels 960 + 240 = 1200.
    const bool logoThere = Slide(logo, targetX + 0.6f * logoAdd, Clamp01(Manager::EaseInCubic(moveTimer / 0.2f)));
    const bool backgroundThere =
        Slide(background, targetX + 0.6f * backgroundAdd, Clamp01(Manager::EaseInQuart(2.0f * moveTimer)));
    if (logoThere && logo) logo->object().SetActive(false);
    if (backgroundThere && background) background->object().SetActive(false);
    if (logoThere && backgroundThere) {
        done = true;
        object().SetActive(false);
    }
}
