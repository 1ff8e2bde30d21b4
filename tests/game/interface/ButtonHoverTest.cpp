// The hover feedback of a control on the tiny farm: the grow and shrink in fixed steps, the
// blip, the description pop-up, and the options a control can carry.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/CursorHandler.h"
#include "game/scene/FarmScene.h"
#include "tests/game/TinyFarm.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// A farm stepping one scale step (0.02 s) a frame, with its sounds recorded.
struct HoverFarm {
    // Shared with the audio system, which plays into it while the tests read the counts.
    std::shared_ptr<engine::RecordingAudioBackend> audio = std::make_shared<engine::RecordingAudioBackend>();
    TinyFarm farm;
    Manager& m;

    HoverFarm() : m(farm.manager()) {
        // With a frame as long as one scale step, Step(n) is exactly n steps of growth, and the
        // tests can count them.
        farm.world().SetFrameSeconds(0.02);
        // Set before the first frame, so start-up sounds go to the recorder as well. Tests
        // therefore compare counts before and after a hover and do not expect a total.
        engine::AudioSystem::Current().SetBackend(audio);
        farm.Step(3);
    }
    // A destructor's body runs before its members are destroyed, so the audio system lets go of
    // the recorder while the farm still exists.
    ~HoverFarm() { engine::AudioSystem::Current().SetBackend(nullptr); }

    // Adds a control under the scene's Canvas root, which has to exist. The image and the optional
    // button go on before ButtonHover, so they are in place when it is added. The scene owns the
    // object; the reference is good until that object is destroyed.
    ButtonHover& Control(const std::string& name, bool button = true) {
        SceneObject& canvas = *farm.scene().FindRoot("Canvas");
        SceneObject& ob = UiRect(canvas, name, Vec2(0, 0), Vec2(100, 50)).object();
        ob.AddComponent<engine::Image>();
        if (button) ob.AddComponent<engine::Button>();
        return ob.AddComponent<ButtonHover>();
    }
    // Counts one-shot sounds only, which is how the blip is played.
    int Sounds() const { return audio->Count(engine::AudioEventKind::PlayOneShot); }
    void Step(int n = 1) { farm.Step(n); }
};

float ScaleOf(const ButtonHover& h) { return h.transform().localScale().x; }

// The target is an amount added to the control's own size: 1 plus 0.15 gives 1.15. Growth takes
// two steps and ends exactly on that value, after which the routine stops. Leaving starts a pause
// of 0.08 seconds, so three steps show no change, the fourth shrinks, and two more bring the size
// back to exactly 1.
TEST(ButtonHover, GrowsInTwoStepsWaitsThreeAfterLeavingAndMovesOnTheFourth) {
    HoverFarm f;
    ButtonHover& h = f.Control("Probe");
    EXPECT_FLOAT_EQ(h.scaleTarget, 0.15f);
    const int before = f.Sounds();
    h.Hover();
    EXPECT_EQ(f.Sounds() - before, 1) << "one blip";
    f.Step();
    EXPECT_GT(ScaleOf(h), 1.0f);
    EXPECT_LT(ScaleOf(h), 1.15f);
    f.Step();
    EXPECT_EQ(h.transform().localScale(), Vec3(1.15f, 1.15f, 1.15f)) << "exactly the target";
    EXPECT_FALSE(h.ScaleRoutineRunning());
    EXPECT_FALSE(h.currentlyScaling);

    h.UnHover();
    f.Step(3);
    EXPECT_EQ(ScaleOf(h), 1.15f) << "the pause: 0.02, 0.04, 0.06 are below 0.08";
    f.Step();
    EXPECT_LT(ScaleOf(h), 1.15f) << "0.08f on the fourth step is not below the pause";
    f.Step(2);
    EXPECT_EQ(ScaleOf(h), 1.0f);
}

TEST(ButtonHover, HoveringAgainWithinThePauseNeverShrinks) {
    HoverFarm f;
    ButtonHover& h = f.Control("Probe");
    h.Hover();
    f.Step(3);
    h.UnHover();
    // Two steps are 0.04 seconds, still inside the pause of 0.08, so shrinking is pending but has
    // not begun.
    f.Step(2);
    h.Hover();
    // Ten steps are longer than the pause and the shrinking together, so a shrink left over from
    // the first leave would be seen.
    for (int i = 0; i < 10; ++i) {
        f.Step();
        EXPECT_EQ(ScaleOf(h), 1.15f) << "step " << i;
    }
}

TEST(ButtonHover, ANonInteractableControlOnlyCountsAsHovering) {
    HoverFarm f;
    ButtonHover& h = f.Control("Probe");
    h.hoverText = "Probe text";
    h.object().GetComponent<engine::Button>()->SetInteractable(false);
    // Cleared first, so the check at the end speaks only about this hover.
    f.m.dp_descriptionPopupActive = false;
    const int before = f.Sounds();
    h.Hover();
    EXPECT_EQ(f.Sounds(), before);
    f.Step(4);
    // The two flags differ: hovering says the pointer is over the control, hovered says the
    // control reacted to it. With its button disabled only the first is set, and there is no
    // sound, growth or pop-up.
    EXPECT_TRUE(h.hovering);
    EXPECT_FALSE(h.hovered);
    EXPECT_EQ(ScaleOf(h), 1.0f);
    EXPECT_FALSE(f.m.dp_descriptionPopupActive);

    // Deactivated, it is un-hovered as a hovering control is.
    CursorHandler::instance->hoveringUI = true;
    h.object().SetActive(false);
    EXPECT_FALSE(h.hovering);
    EXPECT_FALSE(CursorHandler::instance->hoveringUI);
}

TEST(ButtonHover, DeactivatedMidScaleItShowsAtItsSizeAndScalesAgain) {
    HoverFarm f;
    ButtonHover& h = f.Control("Probe");
    h.Hover();
    // One step of the two that growth needs, so the routine is caught halfway.
    f.Step();
    ASSERT_TRUE(h.ScaleRoutineRunning());
    h.object().SetActive(false);
    // Checked without a further step: the size is restored within SetActive itself, not by a later
    // frame.
    EXPECT_EQ(ScaleOf(h), 1.0f) << "back at its own size";
    EXPECT_FALSE(h.ScaleRoutineRunning());
    f.Step();
    h.object().SetActive(true);
    EXPECT_FALSE(h.disableDestroy);
    // A flag left behind by the interrupted routine would make this hover do nothing; reaching
    // 1.15 in the usual two steps shows that none was.
    h.Hover();
    f.Step(2);
    EXPECT_EQ(ScaleOf(h), 1.15f) << "the stopped routine does not block a new one";
}

TEST(ButtonHover, HoverTextShowsInThePopupAndOnlyItsOwnTextIsHidden) {
    HoverFarm f;
    ButtonHover& a = f.Control("A");
    ButtonHover& b = f.Control("B");
    a.hoverText = "Alpha";
    b.hoverText = "Beta";
    a.forceDir = Manager::DPForceSide::Top;
    a.Hover();
    EXPECT_TRUE(f.m.dp_descriptionPopupActive);
    EXPECT_EQ(f.m.dp_currentDescription, "Alpha");
    EXPECT_FALSE(f.m.dp_set);
    EXPECT_TRUE(f.m.dp_forceTop);
    EXPECT_EQ(f.m.dp_InWorldPos, a.transform().position());
    EXPECT_TRUE(CursorHandler::instance->hoveringUI);
    // B takes the pop-up over before A is left. A may close it only while it shows A's own text,
    // so with "Beta" in it A's leaving changes nothing and B's closes it.
    b.Hover();
    a.UnHover();
    EXPECT_TRUE(f.m.dp_descriptionPopupActive) << "B's text stays";
    b.UnHover();
    EXPECT_FALSE(f.m.dp_descriptionPopupActive);

    // A player-typed name shows as written; the next text is markup again.
    b.hoverText = "Follow <b>Ada";
    // Rich text would read the tag in this name as markup. Plain text switches the text box's
    // markup off, and since the box is shared, the next control has to switch it on again.
    b.plainText = true;
    b.Hover();
    // The text box is filled while frames run and not by Hover itself, so the test steps before
    // reading it.
    f.Step(2);
    EXPECT_FALSE(f.m.dp_TextBox->richText());
    EXPECT_EQ(f.m.dp_TextBox->text(), "Follow <b>Ada");
    b.UnHover();
    a.Hover();
    f.Step(2);
    EXPECT_TRUE(f.m.dp_TextBox->richText());
}

// One option of a control as a table row. The function gets the farm and two fresh controls, and
// leaves a parameter unnamed when it needs only one.
struct OptionCase {
    const char* name;
    std::function<void(HoverFarm&, ButtonHover&, ButtonHover&)> run;
};

// Makes a second object for an option to show or hide. It is a sibling of the controls under
// Canvas, so deactivating a control does not hide it too.
SceneObject& Extra(HoverFarm& f, const char* name, bool active) {
    SceneObject& ob = UiRect(*f.farm.scene().FindRoot("Canvas"), name, Vec2(0, 0), Vec2(10, 10)).object();
    ob.SetActive(active);
    return ob;
}

const OptionCase kOptions[] = {
    {"an object already shown stays shown and the hover is silent",
     [](HoverFarm& f, ButtonHover& h, ButtonHover&) {
         // The object is active before the hover, so the control has nothing to show. It plays no
         // blip and must not hide on leaving what it did not open.
         SceneObject& ui = Extra(f, "Shown", true);
         h.enableUIOnHover = true;
         h.uiToEnableOnHover = engine::Ref<SceneObject>(ui);
         const int before = f.Sounds();
         h.Hover();
         EXPECT_EQ(f.Sounds(), before);
         h.UnHover();
         EXPECT_TRUE(ui.activeSelf());
     }},
    {"a hidden object shows while hovered, with the blip",
     [](HoverFarm& f, ButtonHover& h, ButtonHover&) {
         // Starts inactive, so here the control itself opens the object, plays one blip and closes
         // it again on leaving.
         SceneObject& ui = Extra(f, "Hidden", false);
         h.enableUIOnHover = true;
         h.uiToEnableOnHover = engine::Ref<SceneObject>(ui);
         const int before = f.Sounds();
         h.Hover();
         EXPECT_TRUE(ui.activeSelf());
         EXPECT_EQ(f.Sounds() - before, 1);
         h.UnHover();
         EXPECT_FALSE(ui.activeSelf());
     }},
    {"inventory rows tap on and off, and a second row un-hovers the first",
     [](HoverFarm& f, ButtonHover& a, ButtonHover& b) {
         SceneObject& under = Extra(f, "Underlay", false);
         // Rows react to clicks and not to the pointer entering. Only the first is given an
         // underlay, so the second also shows that a row works without one.
         for (ButtonHover* row : {&a, &b}) row->inventorySlot = true;
         a.inventorySellUnderlayOb = engine::Ref<SceneObject>(under);
         a.OnHoverEnter({});
         EXPECT_FALSE(a.hovered) << "the pointer does not hover a row";
         a.OnClicked({});
         EXPECT_TRUE(a.hovered);
         EXPECT_TRUE(under.activeSelf());
         a.OnClicked({});
         EXPECT_FALSE(a.hovered);
         EXPECT_FALSE(under.activeSelf());
         // Switches the first row on again, so the click on the second has something to un-hover.
         // The rows know of each other through the static lastTouchedInventorySlot.
         a.OnClicked({});
         b.OnClicked({});
         EXPECT_FALSE(a.hovered);
         EXPECT_TRUE(b.hovered);
     }},
    {"a control over a row toggles the row and presses the row's button",
     [](HoverFarm&, ButtonHover& above, ButtonHover& row) {
         int pressed = 0;
         engine::Button& sell = *above.object().GetComponent<engine::Button>();
         sell.onClick.AddListener([&pressed] { ++pressed; });
         row.inventorySlot = true;
         // The button to press is the one on the upper control itself. A single click there has to
         // hover the row and fire the button once, not once for each of the two controls.
         row.buttonToInvokeOnClickOfAboveHover = engine::Ref<engine::Button>(sell);
         above.inventoryHoverItem = true;
         above.belowSlotToHoverAtSameTime = engine::Ref<ButtonHover>(row);
         above.OnClicked({});
         EXPECT_TRUE(row.hovered);
         EXPECT_EQ(pressed, 1);
     }},
    {"two destruction rows pan to A, then B, then back to the point before A",
     [](HoverFarm& f, ButtonHover& a, ButtonHover& b) {
         engine::Transform& camera = *f.m.cameraTransform;
         // Taken before any hover, as the point the camera has to return to.
         const Vec3 home = camera.position();
         a.moveCameraOnHover = b.moveCameraOnHover = true;
         a.cameraWorldPosOfHover = home + Vec3(2, 1, 0);
         b.cameraWorldPosOfHover = home + Vec3(-2, 1, 0);
         a.Hover();
         // 100 frames are two seconds. The camera is compared with a tolerance of 0.05, as it need
         // not land exactly on its goal.
         f.Step(100);
         EXPECT_NEAR(camera.position().x, home.x + 2, 0.05f);
         a.UnHover();
         b.Hover();
         f.Step(100);
         EXPECT_NEAR(camera.position().x, home.x - 2, 0.05f);
         // The return point is still the one from before A, although B was hovered while the
         // camera stood at A's target. Saving it anew on B's hover would bring the camera back to
         // the wrong place.
         EXPECT_EQ(f.m.dl_snapbackCameraPos, home);
         b.UnHover();
         f.Step(100);
         EXPECT_NEAR(camera.position().x, home.x, 0.05f);
         EXPECT_NEAR(camera.position().y, home.y, 0.05f);
     }},
    {"a wiggle tilts toward its strength and back",
     [](HoverFarm& f, ButtonHover& h, ButtonHover&) {
         h.hasWiggle = true;
         // Lets a frame pass with the option on and no hover, so the wiggle starts from rest.
         f.Step();
         h.Hover();
         // 60 frames are 1.2 seconds, enough to come within 0.05 of the 8 degree tilt, and the
         // same again to come back.
         f.Step(60);
         EXPECT_NEAR(h.transform().localEulerAngles().z, 8.0f, 0.05f);
         h.UnHover();
         f.Step(60);
         EXPECT_NEAR(h.transform().localEulerAngles().z, 0.0f, 0.05f);
     }},
    {"a springy object pops up from 0.6 of its size",
     [](HoverFarm& f, ButtonHover& h, ButtonHover&) {
         SceneObject& pop = Extra(f, "Pop", false);
         // An uneven size shows that the pop works on the object's own scale: 0.6 of (2, 1) is
         // (1.2, 0.6), with z set to 0. It then springs back to 2 and 1, not to a uniform 1.
         pop.transform().SetLocalScale(Vec3(2, 1, 1));
         h.enableObjectOnHover = h.enableSpringy = true;
         h.objectToEnable = engine::Ref<SceneObject>(pop);
         h.Hover();
         EXPECT_TRUE(pop.activeSelf());
         EXPECT_EQ(pop.transform().localScale(), Vec3(1.2f, 0.6f, 0.0f));
         f.Step(60);
         EXPECT_NEAR(pop.transform().localScale().x, 2.0f, 0.01f);
         EXPECT_NEAR(pop.transform().localScale().y, 1.0f, 0.01f);
         h.UnHover();
         EXPECT_FALSE(pop.activeSelf());
     }},
    {"a fading control moves its alpha toward the hovered value and back",
     [](HoverFarm& f, ButtonHover& h, ButtonHover&) {
         auto& group = h.object().AddComponent<engine::CanvasGroup>();
         h.fade = true;
         f.Step();
         h.Hover();
         f.Step(10);
         // Ten frames of 0.02 seconds at one per second take 0.2 from an alpha of 1. Twenty more
         // would reach 0.4, but the fade stops at the hovered value of 0.5. The way back needs 0.5
         // seconds and is given 0.6.
         EXPECT_FLOAT_EQ(group.alpha(), 0.8f) << "one per second";
         f.Step(20);
         EXPECT_FLOAT_EQ(group.alpha(), 0.5f);
         h.UnHover();
         f.Step(30);
         EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
     }},
};

TEST(ButtonHover, OptionsOverHoverAndUnHover) {
    for (const OptionCase& c : kOptions) {
        SCOPED_TRACE(c.name);
        // A new farm for each option, so flags, camera position and sound counts do not carry over
        // to the next.
        HoverFarm f;
        // The order in which the two controls are made is not fixed, because C++ leaves the
        // evaluation order of arguments open. An option must not rely on A being created before B.
        c.run(f, f.Control("A"), f.Control("B"));
    }
}

TEST(ButtonHover, TheLastTouchedRowIsAWeakHandle) {
    HoverFarm f;
    ButtonHover& a = f.Control("A");
    a.inventorySlot = true;
    a.OnClicked({});
    // The frame after Destroy lets the removal take effect. From then on the reference a must not
    // be used.
    f.farm.scene().Destroy(a.object());
    f.Step();
    EXPECT_FALSE(ButtonHover::lastTouchedInventorySlot);
    ButtonHover& b = f.Control("B");
    b.inventorySlot = true;
    // A click on a row un-hovers the last touched one, which no longer exists. The handle reads as
    // empty, so that part is passed over and B is hovered as usual.
    b.OnClicked({});
    EXPECT_TRUE(b.hovered);
}

}  // namespace
