/*
 * Checks templates, which pair a name with a builder function, and the copying of live objects. A
 * template answers queries through a prototype that lies outside the scene and runs no hooks,
 * while Instantiate puts a new tree into the scene. Body carries plain values and references of
 * several kinds, so tests can see what is copied and what is redirected. Failed builds and copies
 * must leave the scene's object count as it was.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/LogCapture.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

struct Body : Component {
    int hp = 10;
    Ref<SceneObject> shadow;  // inside the tree
    Ref<SceneObject> home;    // outside it
    // References held inside a container have to be redirected on copying too, not only those that
    // are direct members.
    std::vector<Ref<Body>> friends;
    // Counts OnCreated calls, but is copied like any other field, so the copy of a live object
    // does not start from 0.
    int created = 0;
    void OnCreated() override { ++created; }
};

// The root has a non-zero local position and a reference to its own child, so instances can be
// checked for placement and for redirected references.
Template MakeBee() {
    return Template("Bee", [](SceneObject& root) {
        root.transform().SetLocalPosition({1, 2, 0});
        auto& b = root.AddComponent<Body>();
        SceneObject& s = root.CreateChild("Shadow");
        s.SetTag("Shadow");
        b.shadow = Ref<SceneObject>(s);
    });
}

TEST(Template, PrototypeIsBuiltOnceAndAnswersQueriesWithoutHooks) {
    int builds = 0;
    Template t("Thing", [&](SceneObject& root) {
        ++builds;
        root.AddComponent<Body>().hp = 3;
        root.CreateChild("Child").AddComponent<Body>().hp = 4;
    });
    TestWorld world;
    EXPECT_EQ(t.GetComponent<Body>()->hp, 3);
    EXPECT_EQ(t.GetComponent<Body>()->created, 0);
    EXPECT_EQ(t.prototype().FindChild("Child")->GetComponent<Body>()->hp, 4);
    EXPECT_EQ(builds, 1);
    Template copy = t;
    // Copies of a template share one prototype, so copying does not run the builder again.
    EXPECT_EQ(&copy.prototype(), &t.prototype());
    EXPECT_EQ(world.scene().objectCount(), 0);
}

TEST(Template, InstantiateWithParentKeepsTheTemplatesLocalTransform) {
    TestWorld world;
    Template bee = MakeBee();
    SceneObject& hive = world.scene().CreateObject("Hive");
    hive.transform().SetPosition({10, 0, 0});
    SceneObject& b = world.scene().Instantiate(bee, &hive);
    EXPECT_EQ(b.name(), "Bee");
    EXPECT_EQ(b.parent(), &hive);
    EXPECT_EQ(b.transform().localPosition(), Vec3(1, 2, 0));
    // The parent's (10, 0, 0) plus the template's local (1, 2, 0) gives (11, 2, 0).
    EXPECT_EQ(b.transform().position(), Vec3(11, 2, 0));
    Body* body = b.GetComponent<Body>();
    EXPECT_EQ(body->created, 1);
    EXPECT_EQ(body->shadow.Get(), b.FindChild("Shadow"));
    // Hive, Bee and Bee's Shadow child; the template's prototype is not counted.
    EXPECT_EQ(world.scene().objectCount(), 3);
}

TEST(Template, CopyOfALiveObjectPointsInsideReferencesAtTheCopies) {
    TestWorld world;
    SceneObject& home = world.scene().CreateObject("Home");
    SceneObject& original = world.scene().Instantiate(MakeBee(), Vec3{0, 0, 0}, Quaternion::identity());
    Body& ob = *original.GetComponent<Body>();
    ob.home = Ref<SceneObject>(home);
    ob.hp = 99;
    // The body refers to itself, so in the copy this entry must lead to the new body and not back
    // to the original.
    ob.friends.push_back(Ref<Body>(ob));
    // Changed on the live object and not in the template, so finding the copy's child inactive
    // shows that current state is copied.
    original.FindChild("Shadow")->SetActive(false);

    SceneObject& copy = world.scene().Instantiate(original, Vec3{5, 5, 0}, Quaternion::identity());
    Body& cb = *copy.GetComponent<Body>();
    EXPECT_NE(&cb, &ob);
    EXPECT_EQ(cb.hp, 99);
    EXPECT_EQ(cb.created, 2);  // the copied field, then its own OnCreated
    EXPECT_EQ(cb.shadow.Get(), copy.FindChild("Shadow"));
    EXPECT_EQ(cb.home.Get(), &home);
    ASSERT_EQ(cb.friends.size(), 1u);
    EXPECT_EQ(cb.friends[0].Get(), &cb);
    EXPECT_FALSE(copy.FindChild("Shadow")->activeSelf());
    EXPECT_EQ(copy.FindChild("Shadow")->tag(), "Shadow");
    EXPECT_EQ(copy.transform().position(), Vec3(5, 5, 0));
    EXPECT_EQ(ob.shadow.Get(), original.FindChild("Shadow"));  // the original is untouched
}

TEST(Template, CopyOfANonCopyableComponentThrowsAndLeavesNothing) {
    struct Owner : Component {
        // A unique_ptr member removes the copy constructor. Such a component can be added
        // normally, but copying its object throws.
        std::unique_ptr<int> p = std::make_unique<int>(1);
    };
    TestWorld world;
    SceneObject& o = world.scene().CreateObject("O");
    o.AddComponent<Owner>();
    const int before = world.scene().objectCount();
    EXPECT_THROW(world.scene().Instantiate(o), std::logic_error);
    EXPECT_EQ(world.scene().objectCount(), before);
}

TEST(Template, AThrowingBuilderLeavesNothingHalfBuilt) {
    TestWorld world;
    Template broken("Broken", [](SceneObject& root) {
        root.AddComponent<Body>();
        root.CreateChild("Part");
        // Thrown once a component and a child exist, so the checks below cover the removal of
        // both, and the builder's own exception must reach the caller.
        throw std::runtime_error("missing sprite");
    });
    EXPECT_THROW(world.scene().Instantiate(broken), std::runtime_error);
    EXPECT_EQ(world.scene().objectCount(), 0);
    EXPECT_EQ(world.scene().FindFirst<Body>(true), nullptr);
    // A default-constructed template has no builder, and this is reported as an invalid argument.
    EXPECT_THROW(world.scene().Instantiate(Template()), std::invalid_argument);
}

TEST(Template, InactiveTemplateRootWaitsForActivation) {
    TestWorld world;
    Template t("Off", [](SceneObject& root) {
        root.AddComponent<Body>();
        root.SetActive(false);
    });
    SceneObject& o = world.scene().Instantiate(t);
    // The instance keeps the root's inactive state, and OnCreated is held back until the first
    // activation.
    EXPECT_EQ(o.GetComponent<Body>()->created, 0);
    o.SetActive(true);
    EXPECT_EQ(o.GetComponent<Body>()->created, 1);
}

TEST(Template, NestedInstantiateInsideABuilderRunsHooksOnceAfterPlacement) {
    TestWorld world;
    Template inner = MakeBee();
    Vec3 seen{};
    struct Probe : Component {
        Vec3* seen;
        // Reads the position at the moment the hook runs, which shows whether placement has
        // already happened.
        void OnCreated() override { *seen = transform().position(); }
    };
    Template outer("Hive", [&](SceneObject& root) {
        world.scene().Instantiate(inner, &root);
        // The pointer is assigned after AddComponent returns, so OnCreated must not run during
        // that call or it would write through an unset pointer.
        root.AddComponent<Probe>().seen = &seen;
    });
    SceneObject& h = world.scene().Instantiate(outer, Vec3{3, 0, 0}, Quaternion::identity());
    EXPECT_EQ(seen, Vec3(3, 0, 0));
    // The inner bee was instantiated while the outer builder was still running, yet its hook must
    // run just once for the finished tree.
    EXPECT_EQ(h.FindChild("Bee")->GetComponent<Body>()->created, 1);
}

}  // namespace
