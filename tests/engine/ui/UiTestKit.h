#pragma once
// Shared pieces of the interface tests: a world with one overlay canvas on a 1920 x 1080
// screen, boxes placed in it, and a component that journals the pointer events it gets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestDriver.h"

namespace uitest {

using Journal = std::vector<std::string>;

// Writes "<name>.Enter", "<name>.Exit" and "<name>.Click" into a journal.
class PointerProbe : public engine::Component {
public:
    PointerProbe() = default;
    PointerProbe(Journal* j, std::string n) : journal(j), name(std::move(n)) {}
    Journal* journal = nullptr;
    std::string name;
    void OnHoverEnter(const engine::PointerEvent&) override { Note("Enter"); }
    void OnHoverExit(const engine::PointerEvent&) override { Note("Exit"); }
    void OnClicked(const engine::PointerEvent&) override { Note("Click"); }
    void Note(const char* what) {
        if (journal) journal->push_back(name + "." + what);
    }
};

struct UiFixture : ::testing::Test {
    engine::TestWorld world;
    engine::UiTestDriver ui{world};
    engine::SceneObject& canvasObject = world.scene().CreateObject<engine::RectTransform>("Canvas");
    engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();

    UiFixture() { engine::Screen::SetSize(1920, 1080); }
    ~UiFixture() override { engine::Screen::Reset(); }

    engine::RectTransform& RectOf(engine::SceneObject& o) {
        return dynamic_cast<engine::RectTransform&>(o.transform());
    }
    // A centre-anchored box with an image: its screen rect is centred at (960, 540) + position.
    engine::SceneObject& Box(const std::string& name, engine::Vec2 position, engine::Vec2 size,
                             engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = world.scene().CreateObject<engine::RectTransform>(name, parent ? parent : &canvasObject);
        auto& rt = RectOf(o);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        o.AddComponent<engine::Image>();
        return o;
    }
};

inline void ExpectNear(engine::Vec3 a, engine::Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
inline void ExpectNear(engine::Vec2 a, engine::Vec2 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}
inline bool Finite(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace uitest
