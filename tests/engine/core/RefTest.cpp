/*
 * Tests Ref, a handle that reads as empty once its object or component is destroyed, and Service,
 * which keeps one such reference per type. The tests create targets in a TestWorld, take
 * references, destroy the targets and step a frame, because a deferred destroy leaves references
 * alive until then. Afterwards they check that reads give null and dereferencing throws.
 */
#include <gtest/gtest.h>

#include <unordered_map>
#include <unordered_set>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "engine/core/TestWorld.h"

using namespace engine;

namespace {

struct Target : Component {
    int value = 7;
};
struct Manager : Component {
    // Registration depends on this hook, so a Manager on an inactive object stays unknown until it
    // is activated or searched for.
    void OnCreated() override { Service<Manager>::Set(this); }
};

TEST(Ref, ReadsEmptyAfterTheDestroyTookEffect) {
    TestWorld world;
    auto& t = world.scene().CreateObject("T").AddComponent<Target>();
    Ref<Target> r(t);
    Ref<Target> copy = r;
    Ref<Component> base = r;
    Ref<SceneObject> obj(t.object());
    EXPECT_TRUE(r.IsAlive());
    EXPECT_EQ(r->value, 7);
    EXPECT_EQ(base.Get(), &t);
    Destroy(t.object());
    EXPECT_TRUE(r.IsAlive());  // deferred
    world.StepFrame();
    for (bool alive : {r.IsAlive(), copy.IsAlive(), base.IsAlive(), obj.IsAlive(), static_cast<bool>(r)})
        EXPECT_FALSE(alive);
    EXPECT_TRUE(r == nullptr);
    EXPECT_EQ(r.Get(), nullptr);
    // Comparing with nullptr asks whether the target lives, but comparing two references compares
    // handles, so dead ones can still be told apart.
    EXPECT_EQ(r, copy);  // still the same handle
}

TEST(Ref, DereferencingAnEmptyRefThrowsMissingReferenceNamingTheType) {
    TestWorld world;
    Ref<Target> never;
    try {
        (void)never->value;
        // Reached only if the dereference did not throw.
        FAIL();
    } catch (const MissingReference& e) {
        EXPECT_NE(std::string(e.what()).find("'Target'"), std::string::npos);
    }
    auto& t = world.scene().CreateObject("T").AddComponent<Target>();
    Ref<Target> r(t);
    t.object().RemoveComponentImmediate(t);
    // Immediate removal empties the reference without a frame step.
    EXPECT_THROW(*r, MissingReference);
    Ref<SceneObject> o(world.scene().CreateObject("O"));
    Destroy(*o);
    world.StepFrame();
    EXPECT_THROW(o->name(), MissingReference);
}

TEST(Ref, ASlotReusedByANewObjectDoesNotRevive) {
    TestWorld world;
    Ref<SceneObject> old(world.scene().CreateObject("Old"));
    Destroy(*old);
    world.StepFrame();
    SceneObject& fresh = world.scene().CreateObject("New");
    EXPECT_FALSE(old.IsAlive());
    // The handles must differ even if storage is reused, or the old reference would silently point
    // at the new object.
    EXPECT_NE(old.handle(), Ref<SceneObject>(fresh).handle());
}

TEST(Ref, WorksAsAMapKey) {
    TestWorld world;
    auto& a = world.scene().CreateObject("A").AddComponent<Target>();
    auto& b = world.scene().CreateObject("B").AddComponent<Target>();
    std::unordered_map<Ref<Target>, int> m;
    m[Ref<Target>(a)] = 1;
    m[Ref<Target>(b)] = 2;
    // A separately built reference to the same object finds the same entry: 1 + 10 = 11.
    m[Ref<Target>(a)] += 10;
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m.at(Ref<Target>(a)), 11);
    Destroy(a.object());
    world.StepFrame();
    int dead = 0;
    // Dead keys stay in the map and compare equal to nullptr, so entries do not vanish with their
    // objects.
    for (auto& [k, v] : m)
        if (k == nullptr) ++dead;
    EXPECT_EQ(dead, 1);
}

TEST(Service, ResolvesTheInstanceElseSearchesAndReadsEmptyAfterItsObjectDies) {
    TestWorld world;
    EXPECT_EQ(Service<Manager>::Get(), nullptr);
    SceneObject& holder = world.scene().CreateObject("Holder");
    holder.SetActive(false);
    Manager& m = holder.AddComponent<Manager>();  // inactive: OnCreated has not run
    EXPECT_EQ(Service<Manager>::instance().Get(), nullptr);
    EXPECT_EQ(Service<Manager>::Get(), nullptr);
    // The wider search also stores what it finds, so instance() returns it afterwards although
    // OnCreated never ran.
    EXPECT_EQ(Service<Manager>::Get(true), &m);  // found including inactive, then kept
    EXPECT_EQ(Service<Manager>::instance().Get(), &m);
    Destroy(holder);
    world.StepFrame();
    EXPECT_EQ(Service<Manager>::Get(), nullptr);
    EXPECT_THROW(Service<Manager>::Require(), MissingReference);

    world.scene().Reload();
    world.StepFrame();
    Manager& again = world.scene().CreateObject("M").AddComponent<Manager>();
    EXPECT_EQ(Service<Manager>::Get(), &again);
    // Empties the slot, which is reached by type and not through the world, before the test ends.
    Service<Manager>::Clear();
}

}  // namespace
