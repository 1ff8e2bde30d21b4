/*
 * Checks how Event runs two kinds of listener: persistent ones, which call an operation by name on
 * a component or object in the scene, and runtime closures. The Wiring component on the fixture's
 * target turns a named call into a line in a shared vector, and most closures append to the same
 * vector, so one comparison after Invoke shows both who ran and in what order. The tests also
 * cover removal, copying, changes made during an Invoke, and targets that are gone or that throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/ui/Event.h"

using namespace engine;

namespace {

// Scene-side operations that a persistent listener calls by name.
class Wiring : public Component {
public:
    // Must be set before one of the three operations below runs, since their lambdas dereference
    // it unchecked.
    std::vector<std::string>* calls = nullptr;
    void OnCreated() override {
        RegisterOperation("Plain", [this] { calls->push_back("plain"); });
        RegisterOperation("Amount", [this](float v) { calls->push_back("amount " + std::to_string(v)); });
        RegisterOperation("Named", [this](const std::string& s) { calls->push_back("named " + s); });
    }
};

struct EventFixture : ::testing::Test {
    TestWorld world;
    std::vector<std::string> calls;
    SceneObject& target = world.scene().CreateObject("Target");
    // The lambda is called on the spot so that calls is set before a test body runs. Members
    // initialise in declaration order, so calls and target have to stay above this one.
    Wiring& wiring = [this]() -> Wiring& {
        auto& w = target.AddComponent<Wiring>();
        w.calls = &calls;
        return w;
    }();
};

TEST_F(EventFixture, PersistentListenersRunFirstThenRuntimeOnesInAddOrder) {
    Event<> e;
    e.AddListener([this] { calls.push_back("code 1"); });
    e.AddPersistentListener(wiring, "Plain");
    e.AddListener([this] { calls.push_back("code 2"); });
    // Given the object instead of the component, the event still finds the operation that Wiring
    // registered.
    e.AddPersistentListener(target, "Plain");
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"plain", "plain", "code 1", "code 2"}));
}

TEST_F(EventFixture, RemoveAllListenersKeepsTheSceneWiring) {
    Event<> e;
    e.AddPersistentListener(wiring, "Plain");
    e.AddListener([this] { calls.push_back("old closure"); });
    e.RemoveAllListeners();
    e.AddListener([this] { calls.push_back("new closure"); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"plain", "new closure"}));
    EXPECT_EQ(e.persistentListenerCount(), 1);
    EXPECT_EQ(e.listenerCount(), 1);
}

TEST_F(EventFixture, PersistentListenersGetTheEventArgumentOrTheirOwn) {
    Event<float> changed;
    changed.AddPersistentListener(wiring, "Amount");
    // The fixed 2.5 replaces the 0.25 passed to Invoke, for this listener only.
    changed.AddPersistentListener(wiring, "Amount", OperationArg(2.5f));
    changed.Invoke(0.25f);
    Event<std::string> named;
    named.AddPersistentListener(target, "Named");
    named.Invoke("Rosie");
    EXPECT_EQ(calls, (std::vector<std::string>{"amount " + std::to_string(0.25f), "amount " + std::to_string(2.5f),
                                               "named Rosie"}));
}

TEST_F(EventFixture, ListenersChangingTheListWhileItRuns) {
    Event<int> e;
    std::vector<int> seen;
    e.AddListener([&](int v) {
        seen.push_back(v);
        e.RemoveAllListeners();                             // the second one must not run now
        e.AddListener([&](int w) { seen.push_back(100 + w); });  // runs from the next Invoke
    });
    e.AddListener([&](int v) { seen.push_back(-v); });
    e.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    // Only the closure added during the first Invoke is left, so 2 gives 100 + 2 = 102.
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 102}));
}

TEST_F(EventFixture, AGoneTargetIsSkippedAndAThrowingOneIsLogged) {
    LogCapture log;
    SceneObject& other = world.scene().CreateObject("Other");
    auto& w = other.AddComponent<Wiring>();
    w.calls = &calls;
    Event<> e;
    e.AddPersistentListener(w, "Plain");
    e.AddPersistentListener(wiring, "Plain");
    world.scene().Destroy(other);
    // The destroyed object is gone only at the end of the frame, so a step is needed before
    // Invoke.
    world.StepFrame();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"plain"}));

    auto& thrower = target.AddComponent<Wiring>();
    thrower.RegisterOperation("Boom", [] { throw std::runtime_error("bad wiring"); });
    Event<> boom;
    boom.AddPersistentListener(thrower, "Boom");
    boom.AddListener([this] { calls.push_back("after"); });
    boom.Invoke();
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "bad wiring"));
    // The exception neither leaves Invoke nor keeps the next listener from running.
    EXPECT_EQ(calls.back(), "after");
}

TEST_F(EventFixture, CopiesKeepTheWiringButNotTheClosures) {
    Event<> e;
    e.AddPersistentListener(wiring, "Plain");
    e.AddListener([this] { calls.push_back("closure"); });
    Event<> copy(e);
    copy.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"plain"}));
    EXPECT_EQ(copy.listenerCount(), 0);
}

}  // namespace
