#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Writes "<me> <event> <other object>" for every contact it gets.
class ContactJournal : public Component {
public:
    ContactJournal(Journal* j, std::string me) : journal_(j), me_(std::move(me)) {}
    void OnContactEnter(Collider& other) override { Note("enter", other); }
    void OnContactStay(Collider& other) override { Note("stay", other); }
    void OnContactExit(Collider& other) override { Note("exit", other); }

private:
    void Note(const char* what, Collider& other) { journal_->push_back(me_ + " " + what + " " + other.object().name()); }
    Journal* journal_;
    std::string me_;
};

// The door of the game: open while a worker stays in its trigger, closed on the first step
// after the worker left.
class Door : public Component {
public:
    bool open = false;
    int shown = 0;  // 0 closed sprite, 1 open sprite
    void OnContactStay(Collider& other) override {
        if (other.object().CompareTag("Guy")) open = true;
    }
    void OnPhysicsStep() override {
        shown = open ? 1 : 0;
        open = false;
    }
};

class ContactTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the world
    TestWorld world;

    // One physics step per frame.
    void Step() { world.StepFrame(0.02); }
    std::vector<std::string> Take() {
        Journal j;
        j.swap(journal);
        return j;
    }

    SceneObject& Doorway() {
        SceneObject& door = world.scene().CreateObject("Door");
        door.AddComponent<BoxCollider>().SetIsTrigger(true);
        door.AddComponent<ContactJournal>(&journal, "door");
        door.AddComponent<Door>();
        return door;
    }
    SceneObject& Worker(Vec3 at) {
        SceneObject& guy = world.scene().CreateObject("Guy");
        guy.SetTag("Guy");
        guy.transform().SetPosition(at);
        guy.AddComponent<CircleCollider>().SetRadius(0.25f);
        guy.AddComponent<Body>();
        guy.AddComponent<ContactJournal>(&journal, "guy");
        return guy;
    }
};

}  // namespace

TEST_F(ContactTest, DoorTriggerEntersAndStaysOnTheFirstStepAndExitsOnTheFirstStepApart) {
    SceneObject& doorObj = Doorway();
    Door& door = *doorObj.GetComponent<Door>();
    SceneObject& guy = Worker({5, 0, 0});
    Body& body = *guy.GetComponent<Body>();

    Step();
    EXPECT_TRUE(Take().empty());

    body.MovePosition({0.3f, 0});
    Step();
    EXPECT_EQ(Take(), (Journal{"door enter Guy", "guy enter Door", "door stay Guy", "guy stay Door"}));
    EXPECT_EQ(door.shown, 0);  // the step's own hook ran before the contact

    Step();
    EXPECT_EQ(Take(), (Journal{"door stay Guy", "guy stay Door"}));
    EXPECT_EQ(door.shown, 1);

    body.MovePosition({3, 0});
    Step();
    EXPECT_EQ(Take(), (Journal{"door exit Guy", "guy exit Door"}));
    EXPECT_EQ(door.shown, 1);  // still showing the last stay

    Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(door.shown, 0);  // closed on the first step after the worker left
}

TEST_F(ContactTest, MovePositionLandsAtTheEndOfTheStepAndTransformMovesAtOnce) {
    SceneObject& guy = Worker({0, 0, 1.5f});
    Body& body = *guy.GetComponent<Body>();

    struct Mover : Component {
        Body* body = nullptr;
        Vec2 seenAfterMove;
        void OnPhysicsStep() override {
            body->MovePosition({4, 2});
            seenAfterMove = body->position();
        }
    };
    auto& mover = guy.AddComponent<Mover>();
    mover.body = &body;
    Step();
    EXPECT_EQ(mover.seenAfterMove, Vec2(0, 0));  // the same step still reads the old position
    EXPECT_EQ(guy.transform().position(), Vec3(4, 2, 1.5f));  // z kept
    EXPECT_FALSE(body.pendingMove());
    guy.RemoveComponentImmediate(mover);

    // A move asked for between steps waits for the next step's end.
    body.MovePosition({7, 7});
    EXPECT_EQ(body.position(), Vec2(4, 2));
    world.StepFrame(0.005);  // no step due
    EXPECT_EQ(body.position(), Vec2(4, 2));
    world.StepFrame(0.02);
    EXPECT_EQ(body.position(), Vec2(7, 7));

    guy.transform().SetPosition({1, 1, 0});
    EXPECT_EQ(body.position(), Vec2(1, 1));
    EXPECT_THROW(body.MovePosition({std::numeric_limits<float>::infinity(), 0}), std::invalid_argument);
}

TEST_F(ContactTest, PairsNeedATriggerAndABodyOnOneSide) {
    // Two solid colliders, one with a body: no contact.
    SceneObject& solid = world.scene().CreateObject("Solid");
    solid.AddComponent<BoxCollider>();
    solid.AddComponent<ContactJournal>(&journal, "solid");
    SceneObject& guy = Worker({0, 0, 0});
    Step();
    EXPECT_TRUE(Take().empty());

    // A trigger without a body next to a collider without a body: no contact either.
    guy.RemoveComponentImmediate(*guy.GetComponent<Body>());
    solid.GetComponent<BoxCollider>()->SetIsTrigger(true);
    Step();
    EXPECT_TRUE(Take().empty());

    // The body on the trigger's side is enough.
    solid.AddComponent<Body>();
    Step();
    EXPECT_EQ(Take(), (Journal{"solid enter Guy", "guy enter Solid", "solid stay Guy", "guy stay Solid"}));
}

TEST_F(ContactTest, DisablingOrDeactivatingTheOtherSideExitsOnTheNextStep) {
    Doorway();
    SceneObject& guy = Worker({0, 0, 0});
    Step();
    Take();

    guy.GetComponent<CircleCollider>()->SetEnabled(false);
    EXPECT_TRUE(Take().empty());  // nothing until the step
    Step();
    EXPECT_EQ(Take(), (Journal{"door exit Guy", "guy exit Door"}));
    Step();
    EXPECT_TRUE(Take().empty());

    guy.GetComponent<CircleCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Journal{"door enter Guy", "guy enter Door", "door stay Guy", "guy stay Door"}));

    guy.SetActive(false);
    Step();
    // The worker's components are inactive and get nothing; the door hears the exit.
    EXPECT_EQ(Take(), Journal{"door exit Guy"});
}

TEST_F(ContactTest, DestroyingTheOtherSideSendsTheExitWhileItStillExists) {
    Doorway();
    SceneObject& guy = Worker({0, 0, 0});
    Step();
    Take();

    world.scene().Destroy(guy);
    world.StepFrame(0.005);  // the destroy happens at this frame's end, no step due
    EXPECT_EQ(Take(), Journal{"door exit Guy"});
    world.StepFrame(0.02);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(PhysicsWorld::Current().bodyCount(), 0);
}

TEST_F(ContactTest, EventsFollowColliderCreationOrderAndExitsComeFirst) {
    SceneObject& a = world.scene().CreateObject("A");
    a.AddComponent<BoxCollider>().SetIsTrigger(true);
    a.AddComponent<ContactJournal>(&journal, "a");
    SceneObject& b = world.scene().CreateObject("B");
    b.transform().SetPosition({10, 0, 0});
    b.AddComponent<BoxCollider>().SetIsTrigger(true);
    b.AddComponent<ContactJournal>(&journal, "b");
    SceneObject& guy = Worker({0, 0, 0});
    guy.AddComponent<ContactJournal>(&journal, "guy2");  // every component of the object hears it
    Step();
    EXPECT_EQ(Take(), (Journal{"a enter Guy", "guy enter A", "guy2 enter A", "a stay Guy", "guy stay A",
                               "guy2 stay A"}));

    // Leaving A and entering B in one step: the exit first.
    guy.transform().SetPosition({10, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Journal{"a exit Guy", "guy exit A", "guy2 exit A", "b enter Guy", "guy enter B",
                               "guy2 enter B", "b stay Guy", "guy stay B", "guy2 stay B"}));
}

TEST_F(ContactTest, TwoBodiesMeetOnceAndOwnCollidersNeverPair) {
    SceneObject& g1 = Worker({0, 0, 0});
    g1.GetComponent<CircleCollider>()->SetIsTrigger(true);
    g1.AddComponent<BoxCollider>();  // a second collider on the same object: no pair with the first
    SceneObject& g2 = Worker({0.3f, 0, 0});
    g2.SetName("Other");
    Step();
    // g1's trigger meets g2 (both have bodies: found from both sides, reported once); g1's box is
    // solid and g2's circle is solid: no pair.
    EXPECT_EQ(Take(), (Journal{"guy enter Other", "guy enter Guy", "guy stay Other", "guy stay Guy"}));
}

TEST_F(ContactTest, ADestroyAskedForInsideAStepEndsTheContactAtThatStep) {
    Doorway();
    SceneObject& guy = Worker({0, 0, 0});
    Step();
    Take();

    // The crow case: something decides in its physics step that the worker goes.
    struct Remover : Component {
        SceneObject* target = nullptr;
        void OnPhysicsStep() override {
            if (target) scene().Destroy(*target);
            target = nullptr;
        }
    };
    world.scene().CreateObject("Remover").AddComponent<Remover>().target = &guy;
    Step();
    // Waiting for its destroy, it no longer overlaps anything: both sides hear the exit in the step.
    EXPECT_EQ(Take(), (Journal{"door exit Guy", "guy exit Door"}));
    Step();
    EXPECT_TRUE(Take().empty());
}
