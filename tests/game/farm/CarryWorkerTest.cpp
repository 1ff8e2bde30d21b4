// A worker under the pointer: squashed by a click, lifted once the button stayed on it for
// 0.15 s (its remaining path and its end shown, the wobble playing), carried swinging under the
// pointer with its shadow, and dropped where the pointer lets go with a new path asked for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/InputScript.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shared/Item.h"
#include "game/workers/LittleGuy.h"
#include "game/world/AudioManager.h"
#include "tests/game/farm/CropFarm.h"
#include "tests/game/farm/PointerFarm.h"

using engine::InputScript;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Scripts a press, a hold, a carry and a release on a worker, one frame at a time, and checks the
// manager's flags, the worker and the things shown around it. CarriedGuy replaces three reactions
// with notes, so a test sees that the manager asked for them without a squash or a new path really
// happening. CarryFarm supplies the scene, the wobble sound and workers with a shadow and a path.
// The order matters: the pointer rests on the worker for a frame before the press, and the button
// is released before a test ends, as the input is shared.
class CarriedGuy : public LittleGuy, public Noting {
public:
    void Squish() override { Note("Squish"); }
    void StartPathExternal() override { Note("StartPathExternal"); }
    void ForceCompleteTask() override { Note("ForceCompleteTask"); }
};

// m is taken from p, so p must stay declared first.
struct CarryFarm {
    PointerFarm p;
    PointerManager& m = p.m();
    engine::AudioSource* wobble = nullptr;

    CarryFarm() {
        AudioManager& audio = *p.scene().FindFirst<AudioManager>();
        wobble = audio.sfxWobbleSource.Get();
        wobble->SetClip(engine::AudioClip::Create("wobble", 1.0f));
        // These are static and would still refer to an earlier farm's audio manager, so every new
        // farm sets them to its own.
        Manager::audioManager = engine::Ref<AudioManager>(audio);
        Manager::audioManagerSet = true;
    }

    // A worker at the centre of a cell, with a sorting group and a shadow, walking a path.
    CarriedGuy& Guy(engine::Vec2i cell, const std::string& name = "Worker") {
        SceneObject& ob = p.Thing("Guy", cell);
        ob.SetName(name);
        auto& guy = p.Noted<CarriedGuy>(ob);
        guy.sortingGroup = engine::Ref<engine::SortingGroup>(ob.AddComponent<engine::SortingGroup>());
        SceneObject& shadow = ob.CreateChild("Shadow");
        shadow.transform().SetLocalPosition(Vec3(0.0f, -0.1f, 0.0f));
        guy.shadowObject = engine::Ref<SceneObject>(shadow);
        guy.localShadowPos = Vec2(0.0f, -0.1f);
        guy.shadowHeight = 0.4f;
        // Four points, with the first at the worker's own place. The current waypoint is 1, so
        // three points are still ahead and the last one is the end to be marked.
        guy.path.vectorPath = {Vec3(cell.x + 0.5f, cell.y + 0.5f, 0.0f), Vec3(cell.x + 1.5f, cell.y + 0.5f, 0.0f),
                               Vec3(cell.x + 1.5f, cell.y + 1.5f, 0.0f), Vec3(cell.x + 2.5f, cell.y + 1.5f, 0.0f)};
        guy.hasPath = true;
        guy.currentWaypoint = 1;
        return guy;
    }
    void Step(int n = 1) { p.Step(n); }
};

}  // namespace

TEST(CarryWorker, LiftedOnTheTenthHeldFrameWithItsPathShownThenCarriedAndDroppedAtThePointer) {
    CarryFarm f;
    CarriedGuy& guy = f.Guy({5, 3});
    f.p.PointAt({5.5f, 3.6f});
    f.Step();
    f.m.calls.clear();

    InputScript::PressMouse(0);
    f.Step();
    EXPECT_EQ(Effects(f.m.calls), (CallLog{"Squish"}));
    EXPECT_TRUE(f.m.guySelected);
    // The press frame adds no holding time. Nine frames of 1/60 s make 0.15 s and do not lift yet;
    // the tenth, at about 0.167 s, does.
    for (int held = 1; held <= 10; ++held) {
        EXPECT_FALSE(f.m.guyIsHeld) << "held frame " << held;
        f.Step();
    }
    ASSERT_TRUE(f.m.guyIsHeld) << "the tenth held frame lifts it";
    EXPECT_TRUE(guy.currentlyHeld);
    EXPECT_EQ(guy.sortingGroup->sortingLayerName(), "Hovering");
    EXPECT_TRUE(f.m.holdingAnimalOrGuy);
    EXPECT_TRUE(f.wobble->isPlaying());
    // The path from the worker's current waypoint on, and its end marked.
    ASSERT_TRUE(f.m.guyRend);
    const std::vector<Vec3> rest(guy.path.vectorPath.begin() + 1, guy.path.vectorPath.end());
    EXPECT_EQ(std::vector<Vec3>(f.m.guyRend->positions().begin(), f.m.guyRend->positions().end()), rest);
    EXPECT_EQ(f.m.guyRend->startWidth(), 0.2f);
    EXPECT_EQ(f.m.guyRend->numCornerVertices(), 4);
    EXPECT_EQ(f.m.guyRend->sortingLayerName(), "Hovering");
    EXPECT_EQ(f.m.guyRend->startColor(), f.m.ui_baseColor);
    ASSERT_TRUE(f.m.circleTip);
    EXPECT_TRUE(f.m.circleTip->activeSelf());
    EXPECT_EQ(f.m.circleTip->transform().position(), rest.back());
    EXPECT_EQ(f.m.circleTip->transform().localScale(), Vec3(0.5f, 0.5f, 0.5f));

    // Carried: it hangs one unit under the pointer and swings, upright, its shadow at the pointer.
    f.p.PointAt({6.5f, 3.6f});
    f.Step();
    // One unit right and then two left: the sideways jerks are what set the spring swinging, so
    // its value is not zero when checked.
    f.p.PointAt({4.5f, 3.6f});
    f.Step();
    const Vec3 at = f.m.mousePos;
    EXPECT_EQ(guy.transform().parent(), &f.m.guyHolder->transform());
    EXPECT_EQ(guy.transform().localPosition(), Vec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(f.m.guyHolder->transform().position(), Vec3(at.x, at.y, 0.0f));
    ASSERT_TRUE(f.m.mouseSpring);
    EXPECT_NE(f.m.mouseSpring->currentValue, 0.0f);
    // Euler angles come back between 0 and 360 while the spring swings both ways, so a value of
    // -10 has to be compared as 350.
    EXPECT_NEAR(f.m.guyHolder->transform().eulerAngles().z,
                std::fmod(f.m.mouseSpring->currentValue + 360.0f, 360.0f), 1e-3f);
    // The holder is tilted, and the worker is its child, so it has to be turned back to stay
    // upright in the world.
    EXPECT_TRUE(engine::Quaternion::Angle(guy.transform().rotation(), engine::Quaternion::identity()) < 1e-3f);
    EXPECT_EQ(guy.shadowObject->transform().parent(), &f.m.shadowHolder->transform());
    // The shadow is set by shadowHeight from the worker's untilted place: with the pointer at 3.6
    // it lies at 3.6 + 0.4 - 1 = 3.0.
    EXPECT_EQ(guy.shadowObject->transform().position(), Vec3(at.x, at.y + 0.4f - 1.0f, 0.0f));
    EXPECT_TRUE(f.p.cursor->holdingInteractible);

    f.m.calls.clear();
    InputScript::ReleaseMouse(0);
    f.Step();
    // Read after the drop, once the worker has left the holder, so it is the place where it really
    // stays.
    const Vec3 hung = guy.transform().position();
    EXPECT_EQ(Effects(f.m.calls), (CallLog{"StartPathExternal"}));
    EXPECT_EQ(guy.transform().parent(), nullptr);
    // Dropped where it hung, a unit under the pointer that let go (the swing tilts it aside).
    EXPECT_NEAR(engine::Vec2::Distance(Vec2(hung.x, hung.y), Vec2(at.x, at.y)), 1.0f, 1e-4f);
    EXPECT_LT(hung.y, at.y);
    EXPECT_FALSE(guy.currentlyHeld);
    EXPECT_EQ(guy.sortingGroup->sortingLayerName(), "Default");
    EXPECT_EQ(guy.shadowObject->transform().parent(), &guy.transform());
    EXPECT_EQ(guy.shadowObject->transform().localPosition(), Vec3(0.0f, -0.1f, 0.0f));
    EXPECT_FALSE(guy.hasPath);
    // The old path is gone for good, and as the noted StartPathExternal makes no new one, it can
    // be seen empty here.
    EXPECT_TRUE(guy.path.vectorPath.empty());
    // The line object is kept and just loses its points; the end marker is likewise switched off,
    // not destroyed.
    EXPECT_EQ(f.m.guyRend->positionCount(), 0);
    EXPECT_FALSE(f.m.circleTip->activeSelf());
    EXPECT_FALSE(f.wobble->isPlaying());
    EXPECT_FALSE(f.m.guyIsHeld || f.m.guySelected || f.m.holdingMouse || f.m.holdingAnimalOrGuy);
    EXPECT_FALSE(f.m.currentGuy);
    EXPECT_EQ(f.m.guyHoldTime, 0.0f);
    EXPECT_FALSE(f.p.cursor->holdingInteractible);
}

// The five rows have a partner set, so the task alone decides. Wandering, sitting and meeting are
// broken off and both workers are marked as finished; watering and having no task are left as they
// are.
TEST(CarryWorker, LiftedOutOfAnIdleActivityItEndsItAndItsPartnerIsTold) {
    struct Case {
        TasksToAccomplish task;
        bool ends;
    };
    for (const Case c : {Case{TasksToAccomplish::Wander, true}, Case{TasksToAccomplish::Sit, true},
                         Case{TasksToAccomplish::Meetup, true}, Case{TasksToAccomplish::Water, false},
                         Case{TasksToAccomplish::NoTask, false}}) {
        CarryFarm f;
        CarriedGuy& guy = f.Guy({5, 3});
        CarriedGuy& partner = f.Guy({1, 4}, "Partner");
        guy.taskToAccomplish = c.task;
        guy.fellaToMeet = engine::Ref<LittleGuy>(partner);
        f.p.PointAt({5.5f, 3.6f});
        f.Step();
        InputScript::PressMouse(0);
        // The press frame and the ten held frames needed for the lift.
        f.Step(11);
        ASSERT_TRUE(f.m.guyIsHeld);
        EXPECT_EQ(f.m.Count("ForceCompleteTask"), c.ends ? 1 : 0) << static_cast<int>(c.task);
        EXPECT_EQ(guy.passedBackInteractionFinish, c.ends);
        EXPECT_EQ(partner.passedBackInteractionFinish, c.ends);
        InputScript::ReleaseMouse(0);
        f.Step();
    }
}

TEST(CarryWorker, AClickThatOnlySquashesLeavesNothingPressedSoALaterDragDoesNotLift) {
    CarryFarm f;
    CarriedGuy& guy = f.Guy({5, 3});
    // A seed in hand makes the leftover state visible: a worker still counted as pressed could
    // keep the seed from showing again.
    f.m.plantToPlant = std::make_shared<Manager::InventoryItem>(
        Manager::InventoryItem{&CropFarm::ItemById("wheat_seed"), 4, {}, {}});
    f.p.PointAt({5.5f, 3.6f});
    f.Step();
    InputScript::PressMouse(0);
    f.Step();
    ASSERT_TRUE(f.m.guySelected);
    InputScript::ReleaseMouse(0);
    f.Step();
    EXPECT_FALSE(f.m.guySelected);
    EXPECT_FALSE(f.m.currentGuy);
    EXPECT_FALSE(f.m.holdingMouse);
    EXPECT_EQ(f.m.guyHoldTime, 0.0f);

    // The held seed shows again over soil.
    f.p.PointAt({3.5f, 2.5f});
    f.Step();
    EXPECT_TRUE(f.p.cursor->heldSpr->enabled());

    // A press on grass dragged over the worker does not lift it.
    f.p.PointAt({2.5f, 4.5f});
    f.Step();
    InputScript::PressMouse(0);
    f.Step();
    f.p.PointAt({5.5f, 3.6f});
    // Twice the frames a lift needs, so it is where the press began that prevents it, not too
    // short a hold.
    f.Step(20);
    EXPECT_FALSE(f.m.guyIsHeld);
    EXPECT_FALSE(guy.currentlyHeld);
    InputScript::ReleaseMouse(0);
    f.Step();
}

TEST(CarryWorker, AWorkerThatVanishesWhileCarriedEndsTheCarry) {
    CarryFarm f;
    CarriedGuy& guy = f.Guy({5, 3});
    f.p.PointAt({5.5f, 3.6f});
    f.Step();
    InputScript::PressMouse(0);
    // One frame past the lift, so the worker is already hanging from the holder when it is
    // destroyed.
    f.Step(12);
    ASSERT_TRUE(f.m.guyIsHeld);
    engine::LogCapture log;
    // From here the reference to the worker is dead, so the checks read the manager, the sound and
    // the line instead. The button is still down, which means the carry ends by the loss and not
    // by a release.
    engine::Destroy(guy.object());
    f.Step(2);
    EXPECT_FALSE(f.m.guyIsHeld || f.m.guySelected || f.m.holdingMouse || f.m.holdingAnimalOrGuy);
    EXPECT_FALSE(f.wobble->isPlaying());
    EXPECT_EQ(f.m.guyRend->positionCount(), 0);
    for (const auto& e : log.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
    InputScript::ReleaseMouse(0);
    f.Step();
}
