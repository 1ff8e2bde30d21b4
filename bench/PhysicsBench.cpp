// 2D physics: a point query among 5,000 colliders (the pointer ray), the same right after a
// collider moved (the grid is re-filed), a brute-force scan for scale, and one physics step of
// trigger contacts with 200 moving bodies. On a planted 200 x 200 farm (40,000 crop triggers):
// the pointer's query after the highlighter glided, and a step with 200 walking workers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/math/RandomGenerator.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr int kColliders = 5000;
constexpr float kSide = 100.0f;  // a 100 x 100 farm

// Crops (circle triggers), buildings and fences (boxes) spread over the farm.
struct Farm {
    std::unique_ptr<TestWorld> world = std::make_unique<TestWorld>();
    std::vector<Collider*> colliders;
    std::vector<Vec2> points;

    explicit Farm(int bodies = 0) {
        RandomGenerator rng(2024);
        for (int i = 0; i < kColliders; ++i) {
            SceneObject& o = world->scene().CreateObject("c");
            o.transform().SetPosition({rng.Range(0.0f, kSide), rng.Range(0.0f, kSide), rng.Range(-0.05f, 0.05f)});
            if (i % 2 == 0) {
                auto& c = o.AddComponent<CircleCollider>();
                c.SetRadius(rng.Range(0.2f, 0.6f));
                c.SetIsTrigger(true);
                colliders.push_back(&c);
            } else {
                auto& b = o.AddComponent<BoxCollider>();
                b.SetSize({rng.Range(0.5f, 2.0f), rng.Range(0.5f, 2.0f)});
                colliders.push_back(&b);
            }
        }
        for (int i = 0; i < bodies; ++i) {
            SceneObject& o = world->scene().CreateObject("Guy");
            o.transform().SetPosition({rng.Range(0.0f, kSide), rng.Range(0.0f, kSide), 0.0f});
            o.AddComponent<CircleCollider>().SetRadius(0.25f);
            o.AddComponent<Body>();
        }
        for (int i = 0; i < 1024; ++i) points.push_back({rng.Range(0.0f, kSide), rng.Range(0.0f, kSide)});
        PhysicsWorld::Current().Raycast({0, 0}, Vec2::zero());  // file the grid once
    }
};

void BM_PointQuery5000(benchmark::State& state) {
    Farm farm;
    PhysicsWorld& physics = PhysicsWorld::Current();
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const RaycastHit h = physics.Raycast(farm.points[i++ & 1023], Vec2::zero(), 10.0f, LayerMask::Everything(),
                                             -0.1f, 0.1f);
        hits += h ? 1 : 0;
        benchmark::DoNotOptimize(h);
    }
    state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PointQuery5000);

// A moved collider re-files the whole grid before the next query.
void BM_PointQuery5000AfterAMove(benchmark::State& state) {
    Farm farm;
    PhysicsWorld& physics = PhysicsWorld::Current();
    Transform& mover = farm.colliders[0]->transform();
    std::size_t i = 0;
    for (auto _ : state) {
        mover.SetPosition({farm.points[i & 1023].x, farm.points[i & 1023].y, 0.0f});
        benchmark::DoNotOptimize(physics.Raycast(farm.points[(i + 7) & 1023], Vec2::zero()));
        ++i;
    }
}
BENCHMARK(BM_PointQuery5000AfterAMove);

// For scale: testing every collider's exact shape, as a query without a broad phase would.
void BM_PointQuery5000BruteForce(benchmark::State& state) {
    Farm farm;
    std::vector<ColliderShape> shapes;
    for (Collider* c : farm.colliders) shapes.push_back(c->worldShape());
    std::size_t i = 0;
    for (auto _ : state) {
        const Vec2 p = farm.points[i++ & 1023];
        int n = 0;
        for (const ColliderShape& s : shapes) n += s.Contains(p) ? 1 : 0;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_PointQuery5000BruteForce);

// One physics step: 200 bodies move a little, then every trigger contact is found and sent.
void BM_ContactStep200Bodies(benchmark::State& state) {
    Farm farm(200);
    PhysicsWorld& physics = PhysicsWorld::Current();
    std::vector<Body*> bodies = farm.world->scene().FindAll<Body>();
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.02f;
        for (Body* b : bodies) b->MovePosition(b->position() + Vec2{t > 1.0f ? -0.05f : 0.05f, 0.0f});
        if (t > 2.0f) t = 0.0f;
        physics.Step();
    }
}
BENCHMARK(BM_ContactStep200Bodies);

// A 200 x 200 farm with a crop trigger on every cell (roots, as the farm plants them), a
// highlighter without a collider, and `walkers` workers with a Body and a box.
struct PlantedPhysicsFarm {
    static constexpr int kSide = 200;
    std::unique_ptr<TestWorld> world = std::make_unique<TestWorld>();
    Transform* highlighter = nullptr;
    std::vector<Transform*> walkers;

    explicit PlantedPhysicsFarm(int walkerCount) {
        for (int x = 0; x < kSide; ++x)
            for (int y = 0; y < kSide; ++y) {
                SceneObject& o = world->scene().CreateObject("Crop");
                o.transform().SetPosition({x + 0.5f, y + 0.5f, 0.0f});
                auto& c = o.AddComponent<CircleCollider>();
                c.SetRadius(0.45f);
                c.SetIsTrigger(true);
            }
        highlighter = &world->scene().CreateObject("Highlighter").transform();
        for (int i = 0; i < walkerCount; ++i) {
            SceneObject& o = world->scene().CreateObject("Worker");
            o.transform().SetPosition({static_cast<float>(i % kSide) + 0.5f, 2.5f + static_cast<float>(i / kSide), 0.0f});
            o.AddComponent<BoxCollider>().SetSize({0.75f, 1.0f});
            o.AddComponent<Body>();
            walkers.push_back(&o.transform());
        }
        PhysicsWorld::Current().Step();  // file the grid once
    }
};

// The pointer's frame: the highlighter glides to the hovered cell, then the pointer's ray.
void BM_PointQuery40000AfterTheHighlighterMoved(benchmark::State& state) {
    PlantedPhysicsFarm farm(0);
    PhysicsWorld& physics = PhysicsWorld::Current();
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.37f;
        if (t > 190.0f) t = 0.0f;
        farm.highlighter->SetPosition({t, t * 0.5f, 0.0f});
        benchmark::DoNotOptimize(physics.Raycast({t + 0.5f, t * 0.5f + 0.5f}, Vec2::zero()));
    }
}
BENCHMARK(BM_PointQuery40000AfterTheHighlighterMoved)->Unit(benchmark::kMicrosecond);

// One physics step with 200 workers walking up the farm through their crops' triggers.
void BM_Step40000Crops200Walkers(benchmark::State& state) {
    PlantedPhysicsFarm farm(200);
    PhysicsWorld& physics = PhysicsWorld::Current();
    int steps = 0;
    for (auto _ : state) {
        const float dy = (steps++ / 2000) % 2 == 0 ? 0.05f : -0.05f;
        for (Transform* w : farm.walkers) w->SetPosition(w->position() + Vec3(0.0f, dy, 0.0f));
        physics.Step();
    }
    state.counters["per_walker"] = benchmark::Counter(200.0 * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Step40000Crops200Walkers)->Unit(benchmark::kMicrosecond);

}  // namespace
