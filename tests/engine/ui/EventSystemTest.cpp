#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/UiWorld.h"
#include "tests/engine/ui/UiTestKit.h"

using namespace engine;
using uitest::Journal;
using uitest::PointerProbe;
using uitest::UiFixture;

namespace {

struct HoverFixture : UiFixture {
    Journal journal;
    PointerProbe& Probe(SceneObject& o, const std::string& name) {
        return o.AddComponent<PointerProbe>(&journal, name);
    }
    EventSystem& events() { return EventSystem::Current(); }
};

TEST_F(HoverFixture, OnlyTheTopmostOfOverlappingButtonsHoversAndClicks) {
    // "Top" is added later, so it is drawn over "Under" where they overlap (x 910..1010).
    SceneObject& under = Box("Under", {-50, 0}, {200, 100});
    SceneObject& top = Box("Top", {50, 0}, {200, 100});
    Probe(under, "Under");
    Probe(top, "Top");

    ui.Move({960, 540});  // both rects contain it
    ui.Click({960, 540});
    EXPECT_EQ(journal, (Journal{"Top.Enter", "Top.Click"}));

    journal.clear();
    ui.Move({870, 540});  // only Under
    ui.Move({1050, 540}); // only Top
    EXPECT_EQ(journal, (Journal{"Top.Exit", "Under.Enter", "Under.Exit", "Top.Enter"}));
}

TEST_F(HoverFixture, SiblingOrderChangesReSortHitsAtOnce) {
    SceneObject& first = Box("First", {0, 0}, {100, 100});
    SceneObject& second = Box("Second", {0, 0}, {100, 100});
    UiWorld& uiWorld = world.Extension<UiWorld>();
    EXPECT_EQ(uiWorld.Raycast({960, 540}).object, &second);
    second.SetAsFirstSibling();
    EXPECT_EQ(uiWorld.Raycast({960, 540}).object, &first);
    std::vector<UiDrawItem> items;
    uiWorld.BuildDrawList(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(&items[0].graphic->object(), &second);  // back to front
    EXPECT_EQ(&items[1].graphic->object(), &first);
}

TEST_F(HoverFixture, TheHoverChainIsTheHitAndItsAncestors) {
    SceneObject& panel = Box("Panel", {0, 0}, {400, 400});
    SceneObject& a = Box("A", {-100, 0}, {100, 100}, &panel);
    SceneObject& b = Box("B", {100, 0}, {100, 100}, &panel);
    Probe(panel, "Panel");
    Probe(a, "A");
    Probe(b, "B");
    ui.Move({860, 540});
    ui.Move({1060, 540});  // from A to B: the panel stays hovered
    ui.Move({960, 100});   // off everything
    EXPECT_EQ(journal, (Journal{"A.Enter", "Panel.Enter", "A.Exit", "B.Enter", "B.Exit", "Panel.Exit"}));
}

TEST_F(HoverFixture, MembersDeactivatedOrDestroyedMeanwhileGetNoExit) {
    SceneObject& a = Box("A", {0, 0}, {100, 100});
    SceneObject& b = Box("B", {300, 0}, {100, 100});
    Probe(a, "A");
    Probe(b, "B");
    ui.Move({960, 540});
    world.scene().Destroy(a);
    ui.Frame();  // gone at the end of this frame
    ui.Frame();
    EXPECT_EQ(journal, (Journal{"A.Enter"}));

    ui.Move({1260, 540});
    b.SetActive(false);
    ui.Frame();
    EXPECT_EQ(journal, (Journal{"A.Enter", "B.Enter"}));
    b.SetActive(true);  // still under the pointer: entered again
    ui.Frame();
    EXPECT_EQ(journal, (Journal{"A.Enter", "B.Enter", "B.Enter"}));
}

TEST_F(HoverFixture, IsPointerOverUiPerFinger) {
    Box("Button", {0, 0}, {100, 100});
    ui.Press({960, 540}, 0);   // finger 0 on the interface
    ui.Press({100, 100}, 7);   // finger 7 on the world
    EXPECT_TRUE(events().IsPointerOverUI(0));
    EXPECT_FALSE(events().IsPointerOverUI(7));
    EXPECT_FALSE(events().IsPointerOverUI(3));  // no such finger
    ui.Move({960, 540}, 7);
    ui.Move({10, 10}, 0);
    EXPECT_FALSE(events().IsPointerOverUI(0));
    EXPECT_TRUE(events().IsPointerOverUI(7));

    ui.Release({960, 540}, 7);
    EXPECT_TRUE(events().IsPointerOverUI(7));  // still answered in the frame it lifted
    ui.Frame();
    EXPECT_FALSE(events().IsPointerOverUI(7));

    ui.Move({960, 540});  // the mouse is pointer -1
    EXPECT_TRUE(events().IsPointerOverUI());
    EXPECT_TRUE(events().IsPointerOverUI(-1));
}

TEST_F(HoverFixture, FingersHaveTheirOwnPressesAndHovers) {
    SceneObject& a = Box("A", {-200, 0}, {100, 100});
    SceneObject& b = Box("B", {200, 0}, {100, 100});
    Probe(a, "A");
    Probe(b, "B");
    ui.Press({760, 540}, 1);
    ui.Press({1160, 540}, 2);
    ui.Release({1160, 540}, 1);  // finger 1 lifts over B: pressed on A, no click
    ui.Release({1160, 540}, 2);
    EXPECT_EQ(journal, (Journal{"A.Enter", "B.Enter", "A.Exit", "B.Enter", "B.Exit", "B.Click", "B.Exit"}));
}

TEST_F(HoverFixture, HigherSortingOrderCanvasesAreOnTop) {
    SceneObject& low = Box("Low", {0, 0}, {100, 100});
    SceneObject& otherCanvas = world.scene().CreateObject<RectTransform>("Popup");
    otherCanvas.AddComponent<Canvas>();
    SceneObject& high = Box("High", {0, 0}, {100, 100}, &otherCanvas);
    UiWorld& uiWorld = world.Extension<UiWorld>();
    EXPECT_EQ(uiWorld.Raycast({960, 540}).object, &high);  // same order: later in the hierarchy
    canvas.SetSortingOrder(5);
    EXPECT_EQ(uiWorld.Raycast({960, 540}).object, &low);
    otherCanvas.GetComponent<Canvas>()->SetEnabled(false);
    canvas.SetSortingOrder(0);
    EXPECT_EQ(uiWorld.Raycast({960, 540}).object, &low);
}

TEST_F(HoverFixture, ACameraSpaceCanvasWithoutACameraActsAsAnOverlay) {
    canvas.SetRenderMode(RenderMode::CameraSpace);  // no camera in this scene
    SceneObject& box = Box("Box", {100, 0}, {100, 100});
    EXPECT_EQ(world.Extension<UiWorld>().Raycast({1060, 540}).object, &box);
    EXPECT_TRUE(RectUtility::ContainsScreenPoint(RectOf(box), {1060, 540}));
    uitest::ExpectNear(RectUtility::ScreenPosition(RectOf(box)), {1060, 540});
}

TEST_F(HoverFixture, APressOnNothingSelectableClearsTheSelection) {
    SceneObject& button = Box("Button", {0, 0}, {100, 100});
    button.AddComponent<Button>();
    Box("Label", {300, 0}, {100, 100});
    ui.Click({960, 540});
    EXPECT_EQ(events().currentSelected(), &button);
    ui.Click({1260, 540});  // an image without a control
    EXPECT_EQ(events().currentSelected(), nullptr);
    events().SetSelected(&button);
    ui.Click({100, 100});  // the world
    EXPECT_EQ(events().currentSelected(), nullptr);
}

// Notes in OnFrame whether the button's click had come in by then.
class FrameWatcher : public Component {
public:
    const int* clicks = nullptr;
    std::vector<int> seen;
    void OnFrame() override { seen.push_back(*clicks); }
};

TEST_F(HoverFixture, AClickIsHandledBeforeThatFramesOnFrame) {
    SceneObject& button = Box("Button", {0, 0}, {100, 100});
    int clicks = 0;
    button.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    auto& watcher = world.scene().CreateObject("Watcher").AddComponent<FrameWatcher>();
    watcher.clicks = &clicks;
    ui.Press({960, 540});
    ui.Release({960, 540});
    ASSERT_GE(watcher.seen.size(), 2u);
    EXPECT_EQ(watcher.seen.back(), 1);  // the release frame's OnFrame sees the click
    EXPECT_EQ(watcher.seen[watcher.seen.size() - 2], 0);
}

// World-space controls seen through the main camera (orthographic size 5 on 1920 x 1080:
// 108 pixels per world unit, the camera at the origin looking down +z).
struct WorldCanvasFixture : HoverFixture {
    SceneObject& cameraObject = world.scene().CreateObject("Main Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    SceneObject& labelCanvas = world.scene().CreateObject<RectTransform>("Label Canvas");
    WorldCanvasFixture() {
        cameraObject.SetTag(Camera::kMainCameraTag);
        cameraObject.transform().SetPosition({0, 0, -10});
        auto& c = labelCanvas.AddComponent<Canvas>();
        c.SetRenderMode(RenderMode::WorldSpace);
        labelCanvas.SetTag("InWorldUI");
        auto& rt = RectOf(labelCanvas);
        rt.SetSizeDelta({200, 100});
        rt.SetPosition({2, 1, 0});
        rt.SetLocalScale({0.01f, 0.01f, 0.01f});  // 200 x 100 units = 2 x 1 world units
    }
    Vec2 ScreenOf(Vec3 world) {
        const Vec3 s = camera.WorldToScreenPoint(world);
        return {s.x, s.y};
    }
};

TEST_F(WorldCanvasFixture, WorldSpaceControlsHoverAndClickLikeScreenOnes) {
    SceneObject& button = Box("Hire", {0, 0}, {100, 100}, &labelCanvas);  // 1 x 1 world units at (2, 1)
    auto& b = button.AddComponent<Button>();
    Probe(button, "Hire");
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });

    ui.Click(ScreenOf({2.4f, 1.4f, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(events().IsPointerOverUI());
    ui.Move(ScreenOf({2.6f, 1.0f, 0}));  // off the button, still on the canvas's rect (no graphic)
    EXPECT_FALSE(events().IsPointerOverUI());
    EXPECT_EQ(journal, (Journal{"Hire.Enter", "Hire.Click", "Hire.Exit"}));

    // Overlay controls come first where they overlap.
    const Vec2 at = ScreenOf({2, 1, 0});
    SceneObject& overlay = Box("Overlay", at - Vec2(960, 540), {50, 50});
    EXPECT_EQ(world.Extension<UiWorld>().Raycast(at).object, &overlay);
}

TEST_F(WorldCanvasFixture, CameraSpaceCanvasesFillTheCameraView) {
    canvas.SetRenderMode(RenderMode::CameraSpace);
    canvas.SetWorldCamera(&camera);
    cameraObject.transform().SetPosition({3, -2, -10});
    SceneObject& box = Box("Corner", {0, 0}, {100, 100});
    auto& rt = RectOf(box);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    // The box's bottom-left corner is the screen's, wherever the camera is.
    const Vec3 corner = rt.GetWorldCorners()[0];
    const Vec3 screen = camera.WorldToScreenPoint(corner);
    uitest::ExpectNear(Vec2(screen.x, screen.y), {0, 0}, 1e-2f);
    uitest::ExpectNear(RectUtility::ScreenPosition(rt), {0, 0}, 1e-2f);
    EXPECT_NEAR(corner.z, -10 + 100, 1e-3f);
    EXPECT_EQ(world.Extension<UiWorld>().Raycast({50, 50}).object, &box);
    EXPECT_EQ(world.Extension<UiWorld>().Raycast({150, 50}).object, nullptr);
}

TEST_F(WorldCanvasFixture, WorldSpaceTextsTakeHitsAndWorldCollidersGetNoPointerEvents) {
    // A label on the world canvas is hit through the camera like any graphic.
    SceneObject& labelObject = world.scene().CreateObject<RectTransform>("Name", &labelCanvas);
    RectOf(labelObject).SetSizeDelta({100, 50});
    auto& label = labelObject.AddComponent<RichText>();
    label.SetText("Rosie");
    EXPECT_EQ(world.Extension<UiWorld>().Raycast(ScreenOf({2.2f, 1.1f, 0})).object, &labelObject);
    label.SetRaycastTarget(false);
    EXPECT_FALSE(world.Extension<UiWorld>().Raycast(ScreenOf({2.2f, 1.1f, 0})));

    // A world object with a collider under the pointer hears nothing: the game asks physics.
    SceneObject& crate = world.scene().CreateObject("Crate");
    crate.AddComponent<BoxCollider>().SetSize({2, 2});
    crate.transform().SetPosition({-3, -2, 0});
    Probe(crate, "Crate");
    ui.Move(ScreenOf({-3, -2, 0}));
    ui.Click(ScreenOf({-3, -2, 0}));
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(events().IsPointerOverUI());
}

}  // namespace
