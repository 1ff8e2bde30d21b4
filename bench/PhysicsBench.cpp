// 2D physics: a point query among 5,000 colliders (the pointer ray), the same right after a
// collider moved (the grid is re-filed), a brute-force scan for scale, and one physics step of
// trigger contacts with 200 moving bodies.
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

}  // namespace
