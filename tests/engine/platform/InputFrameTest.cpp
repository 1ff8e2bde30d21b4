// Input as the frame loop sees it: sampled once at frame start, the same for every part of the
// frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TestWorld.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"

namespace engine {
namespace {

// Writes what each part of the frame saw of the S key: "P" physics step, "F" OnFrame,
// "R" routine, "C" delayed call, "L" OnLateFrame; lower case when the key was not down.
class KeyWatcher : public Component {
public:
    std::string seen;
    bool pressDuringFrame = false;

    void OnCreated() override {
        RegisterOperation("Look", [this] { Mark('C'); });
    }
    void OnSceneStart() override { StartRoutine(Watch()); }
    void OnPhysicsStep() override { Mark('P'); }
    void OnFrame() override {
        Mark('F');
        Invoke("Look", 0.0f);
        if (pressDuringFrame) InputScript::Press(KeyCode::S);  // too late for this frame
    }
    void OnLateFrame() override {
        Mark('L');
        seen += '|';
    }

private:
    void Mark(char c) { seen += Input::GetKeyDown(KeyCode::S) ? c : static_cast<char>(c - 'A' + 'a'); }
    Routine Watch() {
        for (;;) {
            co_await NextFrame();
            Mark('R');
        }
    }
};

TEST(InputFrameTest, EveryPartOfTheFrameSeesTheSameSampledState) {
    TestWorld world(0.02);  // one physics step per frame
    auto& watcher = world.scene().CreateObject("Watcher").AddComponent<KeyWatcher>();
    world.StepFrame();
    watcher.seen.clear();

    InputScript::Press(KeyCode::S);
    world.StepFrame();
    world.StepFrame();
    EXPECT_EQ(watcher.seen, "PFRCL|pfrcl|");
}

TEST(InputFrameTest, InputQueuedDuringAFrameShowsFromTheNextFrame) {
    TestWorld world(0.02);
    auto& watcher = world.scene().CreateObject("Watcher").AddComponent<KeyWatcher>();
    world.StepFrame();
    watcher.seen.clear();

    watcher.pressDuringFrame = true;
    world.StepFrame();
    watcher.pressDuringFrame = false;
    world.StepFrame();
    EXPECT_EQ(watcher.seen, "pfrcl|PFRCL|");
}

class FocusWatcher : public Component {
public:
    std::vector<bool> changes;
    void OnFocusChanged(bool focused) override { changes.push_back(focused); }
};

TEST(InputFrameTest, ScriptedFocusReachesComponentsAtTheNextFrame) {
    TestWorld world;
    auto& watcher = world.scene().CreateObject("Watcher").AddComponent<FocusWatcher>();
    InputScript::SetFocus(false);
    EXPECT_TRUE(watcher.changes.empty());
    world.StepFrame();
    EXPECT_EQ(watcher.changes, std::vector<bool>{false});
    EXPECT_FALSE(App::IsFocused());
    world.StepFrame();
    EXPECT_EQ(watcher.changes.size(), 1u);
    InputScript::SetFocus(true);
    world.StepFrame();
    EXPECT_EQ(watcher.changes, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace engine
