#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestKit.h"

using namespace engine;
using uitest::ExpectNear;
using uitest::UiFixture;

namespace {

// A 200 x 20 control centred on the screen (x 860..1060), with a fill and a handle inside.
struct SliderFixture : UiFixture {
    SceneObject& sliderObject = Box("Slider", {0, 0}, {200, 20});
    Slider& slider = sliderObject.AddComponent<Slider>();
    RectTransform& fill = RectOf(Box("Fill", {0, 0}, {0, 0}, &sliderObject));
    RectTransform& handle = RectOf(Box("Handle", {0, 0}, {20, 20}, &sliderObject));
    std::vector<float> changes;
    SliderFixture() {
        handle.SetSizeDelta({20, 0});
        slider.SetFillRect(&fill);
        slider.SetHandleRect(&handle);
        slider.onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
};

TEST_F(SliderFixture, ValueIsClampedAndOnlyRealChangesNotify) {
    slider.SetMaxValue(10);
    slider.SetValue(4);
    slider.SetValue(4);          // the same value: nothing
    slider.SetValue(25);         // clamped to 10
    slider.SetValueWithoutNotify(2);
    EXPECT_FLOAT_EQ(slider.value(), 2.0f);
    slider.SetValue(-3);         // clamped to 0
    EXPECT_EQ(changes, (std::vector<float>{4, 10, 0}));
    EXPECT_THROW(slider.SetValue(std::nanf("")), std::invalid_argument);
}

TEST_F(SliderFixture, ChangingTheLimitsReClampsTheValue) {
    slider.SetMaxValue(100);
    slider.SetValue(80);
    changes.clear();
    slider.SetMaxValue(50);
    EXPECT_FLOAT_EQ(slider.value(), 50.0f);
    slider.SetMinValue(60);  // above the value
    EXPECT_FLOAT_EQ(slider.value(), 60.0f);
    slider.SetMaxValue(100);  // the value is inside: it stays
    slider.SetMinValue(0);
    EXPECT_EQ(changes, (std::vector<float>{50, 60}));
    slider.SetWholeNumbers(true);
    slider.SetValue(12.5f);  // half to even
    EXPECT_FLOAT_EQ(slider.value(), 12.0f);
    slider.SetValue(13.5f);
    EXPECT_FLOAT_EQ(slider.value(), 14.0f);
}

TEST_F(SliderFixture, FillAndHandleFollowTheValue) {
    slider.SetValue(0.25f);
    EXPECT_EQ(fill.anchorMin(), Vec2(0, 0));
    EXPECT_EQ(fill.anchorMax(), Vec2(0.25f, 1));
    EXPECT_EQ(handle.anchorMin(), Vec2(0.25f, 0));
    EXPECT_EQ(handle.anchorMax(), Vec2(0.25f, 1));
    ExpectNear(fill.GetWorldCorners()[2], {860 + 50, 550, 0});

    slider.SetDirection(SliderDirection::RightToLeft);
    EXPECT_EQ(fill.anchorMin(), Vec2(0.75f, 0));
    EXPECT_EQ(handle.anchorMin(), Vec2(0.75f, 0));

    // A filled image shows the value as its fill amount instead.
    auto& image = *fill.object().GetComponent<Image>();
    image.SetType(ImageType::Filled);
    slider.SetValue(0.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.5f);
    EXPECT_EQ(fill.anchorMax(), Vec2(1, 1));
}

TEST_F(SliderFixture, PressingJumpsAndDraggingMovesTheValue) {
    ui.Press({910, 540});  // a quarter along
    EXPECT_NEAR(slider.value(), 0.25f, 1e-4f);
    ui.Move({1010, 545});
    EXPECT_NEAR(slider.value(), 0.75f, 1e-4f);
    ui.Move({2000, 540});  // past the end
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    ui.Release({2000, 540});
    ui.Move({860, 540});   // not held: nothing
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    ASSERT_EQ(changes.size(), 3u);

    // Taken by the handle 5 px right of its centre, it moves by what the pointer moves.
    slider.SetValue(0.5f);
    ui.Press({965, 540});
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    ui.Move({1005, 540});
    EXPECT_NEAR(slider.value(), 0.7f, 1e-4f);
    ui.Release({1005, 540});

    slider.SetInteractable(false);
    ui.Press({870, 540});
    EXPECT_NEAR(slider.value(), 0.7f, 1e-4f);
}

// A 200 x 20 scrollbar track centred on the screen with its handle.
struct ScrollbarFixture : UiFixture {
    SceneObject& barObject = Box("Scrollbar", {0, 0}, {200, 20});
    Scrollbar& bar = barObject.AddComponent<Scrollbar>();
    RectTransform& handle = RectOf(Box("Handle", {0, 0}, {0, 0}, &barObject));
    std::vector<float> changes;
    ScrollbarFixture() {
        bar.SetHandleRect(&handle);
        bar.onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
};

TEST_F(ScrollbarFixture, StepsSnapTheValue) {
    struct Case {
        int steps;
        float set, expected;
    };
    const Case cases[] = {{2, 0.4f, 0.0f},  {2, 0.6f, 1.0f},
                          {5, 0.3f, 0.25f}, {5, 0.9f, 1.0f},
                          {3, 0.3f, 0.5f},  {3, 0.25f, 0.0f},  // a half step rounds to even
                          {1, 0.4f, 0.4f},  {0, 0.123f, 0.123f},
                          {0, 1.5f, 1.0f},  {0, -2.0f, 0.0f}};
    for (const Case& c : cases) {
        bar.SetNumberOfSteps(c.steps);
        bar.SetValueWithoutNotify(c.set);
        EXPECT_FLOAT_EQ(bar.value(), c.expected) << c.steps << " steps, " << c.set;
    }
    EXPECT_TRUE(changes.empty());
    EXPECT_THROW(bar.SetValue(std::nanf("")), std::invalid_argument);
}

TEST_F(ScrollbarFixture, OnlyRealChangesNotifyAndStepChangesReSnap) {
    bar.SetValue(0.4f);
    bar.SetValue(0.4f);
    bar.SetValueWithoutNotify(0.1f);
    bar.SetNumberOfSteps(2);  // 0.1 snaps to 0
    bar.SetNumberOfSteps(3);  // 0 stays 0
    bar.SetValue(0.8f);       // snaps to 1
    EXPECT_EQ(changes, (std::vector<float>{0.4f, 0.0f, 1.0f}));
}

TEST_F(ScrollbarFixture, HandleShowsValueAndSize) {
    bar.SetSize(0.2f);
    bar.SetValue(0.5f);
    ExpectNear(handle.anchorMin(), {0.4f, 0});
    ExpectNear(handle.anchorMax(), {0.6f, 1});
    bar.SetDirection(ScrollbarDirection::BottomToTop);
    ExpectNear(handle.anchorMin(), {0, 0.4f});
    bar.SetDirection(ScrollbarDirection::TopToBottom);
    bar.SetValue(0.0f);
    ExpectNear(handle.anchorMin(), {0, 0.8f});
    ExpectNear(handle.anchorMax(), {1, 1});
}

TEST_F(ScrollbarFixture, DraggingTheHandleMovesTheValue) {
    bar.SetSize(0.25f);  // a 50 px handle over x 860..910
    ui.Press({1000, 540});  // the track, not the handle: nothing
    ui.Move({1040, 540});
    EXPECT_FLOAT_EQ(bar.value(), 0.0f);
    ui.Release({1040, 540});

    ui.Press({885, 540});  // the handle's centre
    ui.Move({960, 540});   // 75 px along 150 px of travel
    EXPECT_NEAR(bar.value(), 0.5f, 1e-4f);
    ui.Move({300, 540});
    EXPECT_FLOAT_EQ(bar.value(), 0.0f);
    ui.Release({300, 540});
    EXPECT_EQ(changes.size(), 2u);
}

}  // namespace
