// Interface: laying out and hit-testing a canvas of 2,000 widgets (50 rows of 40 buttons with
// images, under a scaled overlay canvas), and one event-system frame over it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Vec2.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWorld.h"

namespace {

using namespace engine;

constexpr int kRows = 50;
constexpr int kColumns = 40;

RectTransform& RectOf(SceneObject& o) { return static_cast<RectTransform&>(o.transform()); }

struct WidgetCanvas {
    TestWorld world;
    SceneObject* panel = nullptr;
    std::vector<RectTransform*> rows;
    std::vector<RectTransform*> widgets;
    std::vector<Vec2> points;  // screen points to test, seeded

    WidgetCanvas() {
        Screen::SetSize(1920, 1080);
        SceneObject& canvasObject = world.scene().CreateObject<RectTransform>("Canvas");
        canvasObject.AddComponent<Canvas>();
        auto& scaler = canvasObject.AddComponent<CanvasScaler>();
        scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1678.08f, 943.92f});

        panel = &world.scene().CreateObject<RectTransform>("Panel", &canvasObject);
        RectTransform& p = RectOf(*panel);
        p.SetAnchors({0, 0}, {1, 1});
        p.SetSizeDelta({-40, -40});
        for (int r = 0; r < kRows; ++r) {
            SceneObject& row = world.scene().CreateObject<RectTransform>("Row", panel);
            RectTransform& rr = RectOf(row);
            rr.SetAnchors({0, 1.0f - (r + 1.0f) / kRows}, {1, 1.0f - static_cast<float>(r) / kRows});
            rr.SetSizeDelta({0, -2});
            rows.push_back(&rr);
            for (int c = 0; c < kColumns; ++c) {
                SceneObject& w = world.scene().CreateObject<RectTransform>("Button", &row);
                RectTransform& wr = RectOf(w);
                wr.SetAnchors({static_cast<float>(c) / kColumns, 0}, {(c + 1.0f) / kColumns, 1});
                wr.SetSizeDelta({-2, 0});
                w.AddComponent<Image>();
                w.AddComponent<Button>();
                widgets.push_back(&wr);
            }
        }
        std::mt19937 rng(2024u);
        std::uniform_real_distribution<float> x(0.0f, 1920.0f), y(0.0f, 1080.0f);
        for (int i = 0; i < 256; ++i) points.emplace_back(x(rng), y(rng));
        world.StepFrame();
    }
    ~WidgetCanvas() { Screen::Reset(); }
};

// The panel changes size: every stretched row and button is placed again, and every button's
// world corners are read back.
void BM_UiLayoutResizeAndReadCorners(benchmark::State& state) {
    WidgetCanvas ui;
    RectTransform& panel = RectOf(*ui.panel);
    float inset = -40.0f;
    for (auto _ : state) {
        inset = inset == -40.0f ? -60.0f : -40.0f;
        panel.SetSizeDelta({inset, inset});
        float sum = 0.0f;
        for (RectTransform* w : ui.widgets) sum += w->GetWorldCorners()[2].x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ui.widgets.size()));
}
BENCHMARK(BM_UiLayoutResizeAndReadCorners)->Unit(benchmark::kMicrosecond);

// The game positions every widget itself (scrolled rows): anchored position and size each.
void BM_UiLayoutPlaceEveryWidget(benchmark::State& state) {
    WidgetCanvas ui;
    float offset = 0.0f;
    for (auto _ : state) {
        offset = offset == 0.0f ? 3.0f : 0.0f;
        for (RectTransform* w : ui.widgets) {
            w->SetAnchoredPosition({offset, -offset});
            w->SetSizeDelta({-2.0f - offset, 0.0f});
        }
        benchmark::DoNotOptimize(ui.widgets.back()->rect());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ui.widgets.size()));
}
BENCHMARK(BM_UiLayoutPlaceEveryWidget)->Unit(benchmark::kMicrosecond);

// Topmost hit at seeded points over the canvas (most land on a button).
void BM_UiHitTest(benchmark::State& state) {
    WidgetCanvas ui;
    UiWorld& uiWorld = ui.world.Extension<UiWorld>();
    std::size_t i = 0;
    for (auto _ : state) {
        const UiHit hit = uiWorld.Raycast(ui.points[i++ & 255u]);
        benchmark::DoNotOptimize(hit.object);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

// A point over no widget: every object of the canvas is visited.
void BM_UiHitTestMiss(benchmark::State& state) {
    WidgetCanvas ui;
    UiWorld& uiWorld = ui.world.Extension<UiWorld>();
    for (auto _ : state) {
        const UiHit hit = uiWorld.Raycast({5.0f, 5.0f});
        benchmark::DoNotOptimize(hit.object);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UiHitTestMiss)->Unit(benchmark::kMicrosecond);

// A whole frame with the mouse moving over the widgets (hover enter and exit each frame).
void BM_UiEventSystemFrame(benchmark::State& state) {
    WidgetCanvas ui;
    std::size_t i = 0;
    for (auto _ : state) {
        InputScript::MovePointer(ui.points[i++ & 255u]);
        ui.world.StepFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UiEventSystemFrame)->Unit(benchmark::kMicrosecond);

// The back end's draw list of every widget.
void BM_UiDrawList(benchmark::State& state) {
    WidgetCanvas ui;
    UiWorld& uiWorld = ui.world.Extension<UiWorld>();
    std::vector<UiDrawItem> items;
    for (auto _ : state) {
        uiWorld.BuildDrawList(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items.size()));
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
