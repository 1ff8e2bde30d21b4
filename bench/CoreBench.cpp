// The engine core's per-frame costs: component passes, routine resumes, named-call dispatch and
// a frame that runs the full eight physics steps.
#include <benchmark/benchmark.h>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"

namespace {

using namespace engine;

struct Spinner : Component {
    float angle = 0;
    void OnFrame() override { angle += 0.5f; }
};

// 10,000 components stepped for 1,000 frames: cost per frame per component.
void BM_ComponentFrames(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TestWorld world;
    for (int i = 0; i < n; ++i) world.scene().CreateObject("S").AddComponent<Spinner>();
    world.StepFrame();
    for (auto _ : state) world.StepFrame();
    // Seconds per component per frame (printed with an SI prefix: "n" is nanoseconds).
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(n) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentFrames)->Arg(10000)->Iterations(1000)->Unit(benchmark::kMicrosecond);

struct Waiter : Component {
    long long resumes = 0;
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            ++resumes;
        }
    }
};

// Routine resumes per second: 10,000 routines waiting one frame each.
void BM_RoutineResumes(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TestWorld world;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < n; ++i) {
        auto& w = world.scene().CreateObject("W").AddComponent<Waiter>();
        w.StartRoutine(w.Loop());
        waiters.push_back(&w);
    }
    world.StepFrame();
    for (auto _ : state) world.StepFrame();
    state.counters["resumes_per_s"] = benchmark::Counter(
        static_cast<double>(n) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoutineResumes)->Arg(10000)->Iterations(1000)->Unit(benchmark::kMicrosecond);

struct Ticker : Component {
    int ticks = 0;
    void OnCreated() override { RegisterOperation("Tick", &Ticker::Tick); }
    void Tick() { ++ticks; }
};

// Named-call dispatch: 10,000 components each with a call repeating every frame.
void BM_NamedCallDispatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TestWorld world;
    for (int i = 0; i < n; ++i) {
        auto& t = world.scene().CreateObject("T").AddComponent<Ticker>();
        t.InvokeRepeating("Tick", 0, 1.0f / 60.0f);
    }
    world.StepFrame();
    for (auto _ : state) world.StepFrame();
    state.counters["calls_per_s"] = benchmark::Counter(
        static_cast<double>(n) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NamedCallDispatch)->Arg(10000)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Calling an operation by name at once (animation events, scene-wired listeners).
void BM_CallOperationByName(benchmark::State& state) {
    TestWorld world;
    auto& t = world.scene().CreateObject("T").AddComponent<Ticker>();
    for (auto _ : state) benchmark::DoNotOptimize(t.CallOperation("Tick"));
}
BENCHMARK(BM_CallOperationByName);

struct Body : Component {
    float v = 0;
    void OnPhysicsStep() override { v += 0.02f; }
    void OnFrame() override { v *= 0.999f; }
};

// A frame that runs the full eight physics steps (a slow frame at time scale 8), 1,000 bodies.
void BM_FrameWithEightPhysicsSteps(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TestWorld world;
    for (int i = 0; i < n; ++i) world.scene().CreateObject("B").AddComponent<Body>();
    world.SetTimeScale(8);
    world.StepFrame(1.0 / 60.0);
    const auto before = world.physicsStepCount();
    for (auto _ : state) world.StepFrame(0.2);  // 1.6 s of game time asked: capped at 8 steps
    state.counters["steps_per_frame"] =
        static_cast<double>(world.physicsStepCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithEightPhysicsSteps)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
