// Drawing one frame in SDL's software renderer at 1920 x 1280: a 60 x 40 cell view of a
// tilemap, 1,000 sprites and 300 widgets (240 images, 60 texts), against an empty frame (the
// clear alone). "x_empty" is the frame's time as a multiple of the empty frame's. The same
// frame under a global light and a lamp, with the allocations a lit frame makes once warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/backend/sdl/SdlFontLibrary.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/effects/Light2D.h"
#include "engine/math/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Grid.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;

constexpr int kWidth = 1920;
constexpr int kHeight = 1280;  // 60 x 40 cells of 32 pixels

void BuildCamera(TestWorld& world) {
    auto& cam = world.scene().CreateObject("Main Camera");
    cam.SetTag(Camera::kMainCameraTag);
    // Centred on the origin, so the view reaches 30 units to each side and 20 up and down, which
    // is the area BuildScene fills.
    cam.transform().SetPosition({0, 0, -10});
    // The size is half the view's height: 2 x 20 = 40 units over 1280 pixels gives 32 pixels a
    // unit, and 1920 / 32 = 60 units across.
    cam.AddComponent<Camera>().SetOrthographicSize(20.0f);
}

void BuildScene(TestWorld& world) {
    // A fixed seed gives the same tile picks and sprite positions on each call, so the plain and
    // the lit benchmark draw the same scene.
    Random::InitState(7);
    // A 32 x 32 pixel texture with four 16 x 16 tile looks.
    auto tex = std::make_shared<Texture2D>(32, 32);
    // x / 16 and y / 16 are integer divisions giving 0 or 1, so each quadrant is one flat colour:
    // red is 0.2 on the left and 0.7 on the right, and blue steps the same way with y.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            tex->SetPixel(x, y, Color(0.2f + 0.5f * (x / 16), 0.5f, 0.2f + 0.5f * (y / 16), 1.0f));
    tex->SetFilterMode(FilterMode::Point);  // as atlases load
    tex->Apply();
    std::shared_ptr<Tile> tiles[4];
    // i % 2 picks the column and i / 2 the row: i = 3 takes the square at (16, 16). At 16 pixels a
    // unit a tile is one unit wide, so it is drawn at twice its texture size.
    for (int i = 0; i < 4; ++i)
        tiles[i] = std::make_shared<Tile>(
            "ground" + std::to_string(i),
            Sprite::Create("ground" + std::to_string(i), tex, Rect((i % 2) * 16.0f, (i / 2) * 16.0f, 16, 16), Vec2(8, 8), 16));
    auto& gridObject = world.scene().CreateObject("Grid");
    gridObject.AddComponent<Grid>();
    auto& mapObject = gridObject.CreateChild("Ground");
    auto& map = mapObject.AddComponent<Tilemap>();
    mapObject.AddComponent<TilemapRenderer>();
    // 60 columns from -30 to 29 and 40 rows from -20 to 19 make 2,400 tiles, just covering the
    // view. The pick relies on the integer Range leaving out its upper bound, as tiles ends at
    // index 3.
    for (int y = -20; y < 20; ++y)
        for (int x = -30; x < 30; ++x) map.SetTile({x, y, 0}, tiles[Random::Range(0, 4)]);

    const char* names[] = {"Carrot", "Bee", "Cow", "Tree", "Rock", "Hive", "Worker", "Chest", "Well", "Fence"};
    for (int i = 0; i < 1000; ++i) {
        auto& o = world.scene().CreateObject("Thing");
        // Centres stay at least one unit inside the view's edges, so all 1,000 sprites are at
        // least partly on screen and none is a free draw.
        o.transform().SetPosition({Random::Range(-29.0f, 29.0f), Random::Range(-19.0f, 19.0f), 0});
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(SpriteRegistry::Global().GetSprite(names[i % 10]));
        r.SetSortingOrder(1);
    }

    auto& canvasObject = world.scene().CreateObject<RectTransform>("Canvas");
    canvasObject.AddComponent<Canvas>();
    for (int i = 0; i < 300; ++i) {
        auto& o = canvasObject.CreateChild<RectTransform>("Widget");
        // The cast holds because the object was created with RectTransform as its transform type.
        auto* rt = static_cast<RectTransform*>(&o.transform());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        // Twenty columns, 95 apart, and fifteen rows, 80 apart. The last widget, i = 299, sits at
        // (1810, 1160) and ends at (1900, 1196), inside 1920 x 1280, and no two widgets overlap.
        rt->SetAnchoredPosition({static_cast<float>((i % 20) * 95 + 5), static_cast<float>((i / 20) * 80 + 40)});
        rt->SetSizeDelta({90, 36});
        // Every fifth widget is a text, and the number in it differs each time: i = 4 shows "Gold
        // 28", i = 9 "Gold 63".
        if (i % 5 == 4) {
            auto& t = o.AddComponent<RichText>();
            t.SetFontSize(18);
            t.SetText("Gold " + std::to_string(i * 7));
        } else {
            auto& img = o.AddComponent<Image>();
            img.SetSprite(SpriteRegistry::Global().GetSprite(i % 2 ? "Button" : "Panel"));
        }
    }
}

// Mean wall time of a frame over a run of draws; frames must be above zero. The world is not
// stepped between draws, so game logic stays out of the figure.
double SecondsPerFrame(SdlRenderer& renderer, TestWorld& world, int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) renderer.Render(world);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void BM_SdlEmptyFrame(benchmark::State& state) {
    TestWorld world;
    Screen::SetSize(kWidth, kHeight);
    BuildCamera(world);
    SdlOffscreen target(kWidth, kHeight);
    SdlRenderer renderer(target.renderer());
    for (auto _ : state) renderer.Render(world);
}
BENCHMARK(BM_SdlEmptyFrame)->Unit(benchmark::kMillisecond);

// Runs body(world, renderer) with the fonts installed, a camera and an off-screen target of the
// benchmark's size; all of it is taken down after.
template <class F>
void WithOffscreen(F&& body) {
    SdlFontLibrary::Install();
    {
        // The inner block destroys the renderer, the target and the world, in that order, before
        // the fonts are uninstalled, so nothing built here outlives the fonts it may use.
        TestWorld world;
        Screen::SetSize(kWidth, kHeight);
        BuildCamera(world);
        SdlOffscreen target(kWidth, kHeight);
        SdlRenderer renderer(target.renderer());
        body(world, renderer);
    }
    SdlFontLibrary::Uninstall();
    // The registry is global, so without this its sprites would carry over into the next
    // benchmark.
    SpriteRegistry::Global().Clear();
}

void BM_SdlFrame60x40Cells1000Sprites300Widgets(benchmark::State& state) {
    WithOffscreen([&](TestWorld& world, SdlRenderer& renderer) {
        // Must come before BuildScene: the baseline uses this same world while it holds only the
        // camera.
        const double empty = SecondsPerFrame(renderer, world, 300);
        BuildScene(world);
        world.StepFrame();
        renderer.Render(world);  // warm: textures, glyphs, placeholders made
        for (auto _ : state) renderer.Render(world);
        // Timed again by hand so that both sides of x_empty come from the same function: 0.5 ms
        // empty and 10 ms full would give 20.
        const double full = SecondsPerFrame(renderer, world, 30);
        state.counters["x_empty"] = full / empty;
        state.counters["empty_ms"] = empty * 1000.0;
        state.counters["tiles"] = renderer.stats().tiles;
        state.counters["sprites"] = renderer.stats().sprites;
        state.counters["widgets"] = renderer.stats().widgets;
        state.counters["draw_calls"] = renderer.stats().drawCalls;
    });
}
BENCHMARK(BM_SdlFrame60x40Cells1000Sprites300Widgets)->Unit(benchmark::kMillisecond);

void BM_SdlLitFrame60x40Cells1000Sprites300Widgets(benchmark::State& state) {
    WithOffscreen([&](TestWorld& world, SdlRenderer& renderer) {
        BuildScene(world);
        auto& sun = world.scene().CreateObject("Sun").AddComponent<Light2D>();
        sun.lightType = Light2DKind::Global;
        sun.intensity = 0.4f;
        // The lamp keeps its default kind, intensity and position; only the radii are set.
        auto& lamp = world.scene().CreateObject("Lamp").AddComponent<Light2D>();
        lamp.pointLightInnerRadius = 2.0f;
        lamp.pointLightOuterRadius = 6.0f;
        world.StepFrame();
        renderer.Render(world);  // warm
        // Read after the warm-up draw, so what the first frame allocates is left out. The
        // difference is divided as a double: 10 allocations over 4 frames report 2.5.
        const std::uint64_t before = AllocationCount();
        for (auto _ : state) renderer.Render(world);
        state.counters["allocs_per_frame"] =
            static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
        state.counters["lights"] = renderer.stats().lights;
    });
}
BENCHMARK(BM_SdlLitFrame60x40Cells1000Sprites300Widgets)->Unit(benchmark::kMillisecond);

}  // namespace
