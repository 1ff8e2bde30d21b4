// A frame of the farm's input handling: the pointer, gesture, exit, scroll, hide-key, hotkey and
// name-field steps of OnFrame and the camera step of OnLateFrame, on the authored farm with 200
// stand-in workers, the pointer moving every frame and a pan key held.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchFarm.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/render/SpriteRenderer.h"

namespace {

void BM_InputFrame(benchmark::State& state) {
    BenchFarm farm("tillfolk-inputbench");
    engine::TestWorld& world = farm.world();
    Manager& m = farm.manager();
    // Workers do not exist yet: plain tagged objects stand in for them. No input step walks them.
    for (int i = 0; i < 200; ++i) {
        engine::SceneObject& guy = world.scene().CreateObject("Worker " + std::to_string(i));
        guy.SetTag("Guy");
        guy.AddComponent<engine::SpriteRenderer>();
    }
    m.panCameraWithEdge = true;

    const float dt = 1.0f / 60.0f;
    float x = 100.0f;
    int frame = 0;
    engine::Input::QueueKey(engine::KeyCode::D, true);
    for (auto _ : state) {
        // The pointer sweeps across the screen; the pan key turns every two seconds, so the camera
        // keeps moving instead of resting at a limit.
        x = x >= 1800.0f ? 100.0f : x + 7.0f;
        engine::Input::QueuePointer(engine::Vec2(x, 540.0f));
        if (++frame % 120 == 0) {
            const bool right = (frame / 120) % 2 == 0;
            engine::Input::QueueKey(engine::KeyCode::D, right);
            engine::Input::QueueKey(engine::KeyCode::A, !right);
        }
        engine::Input::NewFrame();
        m.Update_OrientationCheck();
        m.Update_TouchGestures(dt);
        m.Update_MouseSetterPart1();
        m.Update_SecondaryButtonExits();
        m.Update_MouseDetailSetter();
        m.Update_ScrollHandler();
        m.Update_HideInterfaceKey();
        m.Update_Hotkeys();
        m.Update_AnimalNameField();
        m.CameraMovement(dt);
        benchmark::DoNotOptimize(m.mousePos);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InputFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
