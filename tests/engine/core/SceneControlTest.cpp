/*
 * Checks how a scene is loaded, reloaded and left, and how frame-level events reach components.
 * Scenes are described by a name, a build index and a build function, which runs again on a
 * reload. Recorder components write their lifecycle calls into a Journal, so tests can assert the
 * exact order of teardown, building and start. Reload and quit requests are only recorded when
 * made; stepping a frame carries them out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "tests/engine/core/CoreTestKit.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;
using ::testing::ElementsAre;

namespace {

TEST(SceneControl, ReloadAtFrameEndRebuildsAndKeepsPersistentObjects) {
    Journal j;
    TestWorld world;
    int builds = 0;
    world.LoadScene({"Farm", 2, [&](Scene& s) {
                         ++builds;
                         s.CreateObject("Field").AddComponent<Recorder>(&j, "field" + std::to_string(builds));
                     }});
    SceneObject& keeper = world.scene().CreateObject("Keeper");
    keeper.AddComponent<Recorder>(&j, "keeper");
    world.scene().MarkPersistent(keeper);
    // A Ref can be asked whether its object is still alive, so it can be checked after the reload,
    // when a plain reference might dangle.
    engine::Ref<SceneObject> keep(keeper);
    world.StepFrame();
    j.clear();

    // Requests the reload from inside a frame. The current scene still gets its LateFrame calls
    // before it is torn down.
    struct Reloader : Component {
        void OnFrame() override {
            scene().Reload();
            object().SetActive(false);
        }
    };
    world.scene().CreateObject("R").AddComponent<Reloader>();
    const float before = Time::time();
    world.StepFrame();
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(keep.IsAlive());
    EXPECT_EQ(world.scene().name(), "Farm");
    EXPECT_EQ(world.scene().buildIndex(), 2);
    // The old field goes, the new one is built and started; the keeper carries on.
    EXPECT_THAT(j, ElementsAre("field1.Frame", "keeper.Frame", "field1.LateFrame", "keeper.LateFrame",
                               "field1.Deactivated", "field1.Destroyed", "field2.Created", "field2.Activated",
                               "field2.SceneStart"));
    EXPECT_GT(Time::time(), before);  // the clock is not reset by a reload
    // R was added after loading and not by the build function, so the rebuilt scene does not
    // contain it.
    EXPECT_EQ(world.scene().FindRoot("R"), nullptr);
}

TEST(SceneControl, LoadedCallbacksRunAfterCreatedAndBeforeSceneStart) {
    Journal j;
    TestWorld world;
    // Registered on the scene before anything is loaded, and still in place when LoadScene fills
    // that same scene.
    auto id = world.scene().AddLoadedCallback([&](Scene& s) { j.push_back("loaded " + s.name()); });
    world.LoadScene({"menu", 0, [&](Scene& s) { s.CreateObject("A").AddComponent<Recorder>(&j, "A"); }});
    EXPECT_THAT(j, ElementsAre("A.Created", "A.Activated", "loaded menu", "A.SceneStart"));
    world.scene().RemoveLoadedCallback(id);
    j.clear();
    // A null build function gives an empty scene. With the callback removed, only the teardown of
    // the previous scene's object is journaled.
    world.LoadScene({"menu", 0, nullptr});
    EXPECT_THAT(j, ElementsAre("A.Deactivated", "A.Destroyed"));
}

TEST(SceneControl, AFailedBuildLeavesNothingAndAFailedReloadIsLogged) {
    TestWorld world;
    LogCapture log;
    bool fail = true;
    // Captures fail by reference, so flipping the flag later changes how the already loaded
    // definition behaves when it is rebuilt.
    SceneDefinition def{"broken", 0, [&](Scene& s) {
                            // Created before the throw so that there is something to clean up: the
                            // object count must still drop to 0.
                            s.CreateObject("Half").AddComponent<Recorder>();
                            if (fail) throw std::runtime_error("bad scene data");
                        }};
    EXPECT_THROW(world.LoadScene(def), std::runtime_error);
    EXPECT_EQ(world.scene().objectCount(), 0);
    fail = false;
    world.LoadScene(def);
    EXPECT_EQ(world.scene().objectCount(), 1);
    fail = true;
    // The rebuild happens while the frame is stepped, with no LoadScene caller to receive the
    // exception, so the failure goes to the log.
    world.scene().Reload();
    world.StepFrame();
    EXPECT_EQ(world.scene().objectCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene.Reload() : Error, bad scene data"));
}

// Registered statically, as game code does: it runs once in the process, before the first scene
// of whichever world loads one first.
int gStartupRuns = 0;
bool gStartupSawNoScene = false;
// Initialising a namespace-scope constant makes the registration run during static initialisation,
// before any test can create a world.
const bool gStartupRegistered = World::RegisterStartupHook([] {
    ++gStartupRuns;
    World* w = World::CurrentOrNull();
    // Stays false if no world is current, so the test also proves that the hook runs with a world
    // already in place.
    gStartupSawNoScene = w && w->scene().name().empty();  // no scene loaded yet
});

TEST(SceneControl, AStaticallyRegisteredStartupHookRunsOnceBeforeTheFirstScene) {
    ASSERT_TRUE(gStartupRegistered);
    TestWorld world;
    // Holds in any test order: the hook ran either for an earlier test's world or for the one just
    // created, and the count stays at 1 from then on.
    EXPECT_EQ(gStartupRuns, 1);
    EXPECT_TRUE(gStartupSawNoScene);
    world.LoadScene({"again", 1, nullptr});
    TestWorld other;
    EXPECT_EQ(gStartupRuns, 1);
}

TEST(SceneControl, AStartupHookRegisteredAfterTheFirstSceneNeverRuns) {
    // Start-up hooks are for static registration before the first world: once a world has
    // existed in this process, a hook registered later never runs.
    { TestWorld first; }
    // Static, so the hook needs no capture and refers to nothing that ends with this test.
    static int runs = 0;
    World::RegisterStartupHook([] { ++runs; });
    TestWorld a;
    TestWorld b;
    EXPECT_EQ(runs, 0);
}

TEST(SceneControl, ReloadDrainsOutstandingJobsFirst) {
    TestWorld world;
    std::vector<std::string> order;
    struct Watcher : Component {
        std::vector<std::string>* order;
        void OnDestroyed() override { order->push_back("destroyed"); }
    };
    world.scene().CreateObject("W").AddComponent<Watcher>().order = &order;
    // The job is still outstanding when the reload is requested. Its completion must come before
    // objects are destroyed, since a job may still refer to them.
    world.AddOutstandingJob([&] { order.push_back("job completed"); });
    world.scene().Reload();
    world.StepFrame();
    EXPECT_THAT(order, ElementsAre("job completed", "destroyed"));
}

TEST(SceneControl, InputIsSampledOnceAtFrameStartForTheWholeFrame) {
    TestWorld world;
    struct Reader : Component {
        bool downInFrame = false, downInLate = false, downInStep = false;
        // Accumulates with "or" because a frame may run no physics step or several, and a later
        // step must not erase a press that was seen.
        void OnPhysicsStep() override { downInStep = downInStep || Input::GetKeyDown(KeyCode::S); }
        void OnFrame() override { downInFrame = Input::GetKeyDown(KeyCode::S); }
        void OnLateFrame() override { downInLate = Input::GetKeyDown(KeyCode::S); }
    };
    auto& r = world.scene().CreateObject("R").AddComponent<Reader>();
    // Frame 1 ends at about 0.0167 s, before the first physics step at 0.02. The press is
    // therefore sampled in frame 2, which does run a step.
    world.StepFrame();
    InputScript::Press(KeyCode::S);
    world.StepFrame();
    EXPECT_TRUE(r.downInFrame);
    EXPECT_TRUE(r.downInLate);
    EXPECT_TRUE(r.downInStep);
    world.StepFrame();
    EXPECT_FALSE(r.downInFrame);
    // The key was never released: GetKeyDown lasts one frame, while GetKey stays true for as long
    // as the key is held.
    EXPECT_TRUE(Input::GetKey(KeyCode::S));
}

TEST(SceneControl, FocusChangesReachComponentsAndAnAllowedQuitStopsTheLoop) {
    TestWorld world;
    struct Listener : Component {
        std::vector<std::string> heard;
        void OnFocusChanged(bool f) override { heard.push_back(f ? "focus" : "blur"); }
        void OnQuitting() override { heard.push_back("quit"); }
    };
    auto& l = world.scene().CreateObject("L").AddComponent<Listener>();
    InputScript::SetFocus(false);
    world.StepFrame();
    InputScript::SetFocus(true);
    world.StepFrame();
    EXPECT_THAT(l.heard, ElementsAre("blur", "focus"));

    bool allow = false;
    // A filter returning false vetoes the quit. The first request then neither stops the world nor
    // calls OnQuitting.
    App::AddQuitFilter([&] { return allow; });
    App::RequestQuit();
    world.StepFrame();
    EXPECT_FALSE(world.IsStopped());
    allow = true;
    App::RequestQuit();
    world.StepFrame();
    EXPECT_TRUE(world.IsStopped());
    EXPECT_THAT(l.heard, ElementsAre("blur", "focus", "quit"));
    world.StepFrame();
    EXPECT_EQ(l.heard.size(), 3u);  // once
}

}  // namespace
