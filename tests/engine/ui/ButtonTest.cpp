#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/core/Template.h"
#include "engine/platform/InputScript.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiWorld.h"
#include "tests/engine/ui/UiTestKit.h"

using namespace engine;
using uitest::UiFixture;

namespace {

// Two buttons side by side: "A" centred at screen (860, 540), "B" at (1060, 540).
struct ButtonFixture : UiFixture {
    SceneObject& aObject = Box("A", {-100, 0}, {100, 100});
    SceneObject& bObject = Box("B", {100, 0}, {100, 100});
    Button& a = aObject.AddComponent<Button>();
    Button& b = bObject.AddComponent<Button>();
    int aClicks = 0, bClicks = 0;
    const Vec2 onA{860, 540}, onB{1060, 540}, offBoth{960, 900};
    ButtonFixture() {
        a.onClick.AddListener([this] { ++aClicks; });
        b.onClick.AddListener([this] { ++bClicks; });
    }
};

TEST_F(ButtonFixture, PressThenReleaseOnTheButtonClicksOnceOnRelease) {
    ui.Press(onA);
    EXPECT_EQ(aClicks, 0);  // a press alone never clicks
    ui.Release(onA);
    EXPECT_EQ(aClicks, 1);
    ui.Frame();
    EXPECT_EQ(aClicks, 1);
    EXPECT_EQ(bClicks, 0);
}

TEST_F(ButtonFixture, ReleasingAnywhereButThePressedButtonClicksNothing) {
    ui.Press(onA);
    ui.Release(onB);  // over another button
    ui.Press(onA);
    ui.Release(offBoth);  // over nothing
    ui.Press(offBoth);
    ui.Release(onA);  // pressed elsewhere
    EXPECT_EQ(aClicks, 0);
    EXPECT_EQ(bClicks, 0);
}

TEST_F(ButtonFixture, LeavingAndComingBackBeforeReleaseStillClicks) {
    ui.Press(onA);
    ui.Move(offBoth);
    ui.Move(onA);
    ui.Release(onA);
    EXPECT_EQ(aClicks, 1);
}

TEST_F(ButtonFixture, ClickOfOneFrameAndTouchesClickToo) {
    InputScript::MovePointer(onA);
    InputScript::ClickMouse(0);  // press and release inside one frame
    world.StepFrame();
    EXPECT_EQ(aClicks, 1);
    ui.Click(onB, 4);  // finger 4
    EXPECT_EQ(bClicks, 1);
}

TEST_F(ButtonFixture, AListenerAddedByTheClickDoesNotSeeThatClick) {
    // A rebinding started by a click: its new listener waits for the next click.
    int captured = 0;
    a.onClick.AddListener([&] { b.onClick.AddListener([&] { ++captured; }); });
    ui.Click(onA);
    EXPECT_EQ(captured, 0);
    ui.Click(onB);
    EXPECT_EQ(captured, 1);
}

TEST_F(ButtonFixture, NotInteractableButtonsDoNotClickButInvokeStillRuns) {
    a.SetInteractable(false);
    ui.Click(onA);
    EXPECT_EQ(aClicks, 0);
    a.onClick.Invoke();
    EXPECT_EQ(aClicks, 1);

    // A group on the grandparent that is not interactable blocks b's clicks; b is still hit.
    SceneObject& grand = Box("Grand", {0, 0}, {10, 10});
    SceneObject& parent = Box("Parent", {0, 0}, {10, 10}, &grand);
    bObject.SetParent(&parent, true);
    auto& group = grand.AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    EXPECT_FALSE(b.IsInteractable());
    ui.Click(onB);
    EXPECT_EQ(bClicks, 0);
    EXPECT_TRUE(world.Extension<UiWorld>().Raycast(onB).object == &bObject);
    group.SetInteractable(true);
    ui.Click(onB);
    EXPECT_EQ(bClicks, 1);
}

// A scene-side counter that a button's persistent listener calls by name.
class Counter : public Component {
public:
    int count = 0;
    void OnCreated() override { RegisterOperation("Count", &Counter::Count); }
    void Count() { ++count; }
};

TEST_F(UiFixture, CopiedButtonsCallTheirOwnCopyOfTheWiredTarget) {
    const Template slot = Template::WithTransform<RectTransform>("Slot", [](SceneObject& root) {
        dynamic_cast<RectTransform&>(root.transform()).SetSizeDelta({100, 100});
        root.AddComponent<Image>();
        auto& counter = root.AddComponent<Counter>();
        root.AddComponent<Button>().onClick.AddPersistentListener(counter, "Count");
    });
    SceneObject& left = world.scene().Instantiate(slot, &canvasObject);
    SceneObject& right = world.scene().Instantiate(slot, &canvasObject);
    dynamic_cast<RectTransform&>(left.transform()).SetAnchoredPosition({-200, 0});
    dynamic_cast<RectTransform&>(right.transform()).SetAnchoredPosition({200, 0});
    right.GetComponent<Button>()->onClick.RemoveAllListeners();  // code listeners only: the wiring stays

    ui.Click({1160, 540});
    EXPECT_EQ(left.GetComponent<Counter>()->count, 0);
    EXPECT_EQ(right.GetComponent<Counter>()->count, 1);
    ui.Click({760, 540});
    EXPECT_EQ(left.GetComponent<Counter>()->count, 1);
    EXPECT_EQ(slot.GetComponent<Counter>()->count, 0);
}

TEST_F(ButtonFixture, DisabledOrHiddenButtonsDoNotClick) {
    ui.Press(onA);
    aObject.SetActive(false);
    aObject.SetActive(true);  // back before the release: the press was on it, still fine
    ui.Release(onA);
    EXPECT_EQ(aClicks, 1);

    ui.Press(onA);
    a.SetEnabled(false);
    ui.Release(onA);
    EXPECT_EQ(aClicks, 1);
}

}  // namespace
