// The ambient creatures and falling leaves on a 200 x 200 farm with 300 farm animals about:
// the per-frame step of each creature (150 butterflies, 20 crows, 20 frogs, 10 bug foods), the
// move step per live sprite particle (2,000 aloft), and a mass spawn of 8 from a pool whose
// leaves are all reused.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/OwnedBenchFarm.h"
#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/shared/AnimalData.h"
#include "game/shared/PlantData.h"
#include "game/world/Animal.h"
#include "game/world/Butterfly.h"
#include "game/world/Crow.h"
#include "game/world/CrowHandler.h"
#include "game/world/Food.h"
#include "game/world/Frog.h"

namespace {

constexpr int kSide = 200;
constexpr int kAnimals = 300;
constexpr int kButterflies = 150;
constexpr int kCrows = 20;
constexpr int kFrogs = 20;
constexpr int kBugFoods = 10;
constexpr int kParticles = 2000;

// The scene owns every creature; the vectors hold borrowed pointers, so they are good only while
// this farm's world lives and none of those objects is destroyed. All set-up happens in the
// constructor, which keeps it outside the benchmark loops.
class CreatureFarm : public OwnedBenchFarm {
public:
    CreatureFarm() : OwnedBenchFarm("tillfolk-creaturebench", kSide, 30, 1.0 / 60.0) {
        engine::Scene& scene = world_.scene();
        Manager& mm = m();
        const auto species = engine::Content::Shared().LoadAll<AnimalData>("Animals");
        // The size test also guards the modulo below: with no species loaded the farm simply gets
        // no animals. With 7 species, animal 8 takes record 1, so the kinds are spread evenly.
        for (int i = 0; species.size() > 0 && i < kAnimals; ++i) {
            const AnimalData& d = *species[static_cast<std::size_t>(i) % species.size()];
            engine::SceneObject& ob = scene.Instantiate(d.prefabAnimal, Cell(i), engine::Quaternion::identity());
            // The pointer is to the content record itself, not to an element of the local list, so
            // it stays good after the constructor returns.
            ob.GetComponent<Animal>()->data = &d;
        }
        // The stride of 7 spreads the butterflies out: the last, i = 149, gives index 1043, which
        // is column 143 of row 6, or (163.5, 26.5).
        for (int i = 0; i < kButterflies; ++i)
            butterflies_.push_back(
                scene.Instantiate(mm.prefabButterfly, Cell(i * 7), engine::Quaternion::identity()).GetComponent<Butterfly>());
        // The farm scene must already hold a CrowHandler, since the result is dereferenced at
        // once.
        CrowHandler& handler = *scene.FindFirst<CrowHandler>();
        for (int i = 0; i < kCrows; ++i) crows_.push_back(handler.SpawnCrow());
        // At least one frog must stand in the scene to serve as the template. The list is taken
        // before the copying starts, and the placed frogs stay out of frogs_, so StepCreatures
        // steps exactly kFrogs copies.
        const std::vector<Frog*> placed = scene.FindAll<Frog>();
        for (int i = 0; i < kFrogs; ++i) {
            engine::SceneObject& copy = scene.Instantiate(placed.front()->object(), Cell(i * 13 + 5), engine::Quaternion::identity());
            frogs_.push_back(copy.GetComponent<Frog>());
        }
        for (int i = 0; i < kBugFoods; ++i) {
            engine::SceneObject& ob = scene.Instantiate(mm.prefabBugFood, Cell(i * 31 + 3), engine::Quaternion::identity());
            foods_.push_back(ob.GetComponent<Food>());
            // The Manager's own list of bugs is told of each food as well, since these are
            // instantiated here directly.
            mm.spawnedBugs.emplace_back(*foods_.back());
        }
        // Two frames run before any timing, so first-frame work of the new objects is not
        // measured.
        world_.StepFrames(2);
    }
    // Maps an index to a cell centre, row by row, 150 to a row: 0 gives (20.5, 20.5) and 151 gives
    // (21.5, 21.5). Both coordinates stay between 20.5 and 169.5; indices from 22,500 on repeat
    // earlier cells, and a negative index is not expected.
    static engine::Vec3 Cell(int i) {
        return engine::Vec3(20.5f + static_cast<float>(i % 150), 20.5f + static_cast<float>((i / 150) % 150), 0.0f);
    }
    // One frame of every creature's own step.
    void StepCreatures() {
        // The hooks are called directly rather than through a world frame, so the 300 animals and
        // the rest of the scene add no step of their own to the time.
        for (Butterfly* b : butterflies_) b->OnFrame();
        for (Crow* c : crows_) c->OnFrame();
        for (Frog* f : frogs_) f->OnFrame();
        for (Food* f : foods_) f->OnFrame();
    }
    // Leaves far above the ground, so none lands within a run.
    void FillParticles(int count) {
        Manager& mm = m();
        for (Manager::Particle& p : mm.particlesToMove) p.height = 1.0e6f;
        // Starts from the current size, so just the shortfall is requested: with 500 particles
        // present and a count of 2,000, 1,500 calls are made. A list already at the count gets
        // none.
        for (int i = static_cast<int>(mm.particlesToMove.size()); i < count; ++i)
            mm.CreateParticle(Cell(i), 1.0e6f, 0.0f, engine::Color::white(), nullptr);
    }

private:
    std::vector<Butterfly*> butterflies_;
    std::vector<Crow*> crows_;
    std::vector<Frog*> frogs_;
    std::vector<Food*> foods_;
};

// 150 + 20 + 20 + 10 = 200, the divisor of the per-creature time. It must cover the same lists
// that StepCreatures walks, or that figure is skewed.
constexpr int kCreatures = kButterflies + kCrows + kFrogs + kBugFoods;

void BM_CreatureStepPerCreature(benchmark::State& state) {
    CreatureFarm farm;
    for (auto _ : state) farm.StepCreatures();
    // A rate divides by the elapsed time and the inversion turns it into seconds per creature:
    // 1,000 iterations of 200 creatures in 0.2 s give 1 microsecond.
    state.counters["per_creature"] =
        benchmark::Counter(static_cast<double>(kCreatures) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreatureStepPerCreature)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_ParticleHandlerPerParticle(benchmark::State& state) {
    CreatureFarm farm;
    farm.FillParticles(kParticles);
    Manager& m = farm.m();
    for (auto _ : state) m.Update_ParticleHandler(engine::Time::time(), 1.0f / 60.0f);
    // Divides by the list's real size instead of kParticles, so the figure holds even if the list
    // is longer than asked for.
    state.counters["per_particle"] =
        benchmark::Counter(static_cast<double>(m.particlesToMove.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleHandlerPerParticle)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_MassSpawnEightFromAFullPool(benchmark::State& state) {
    CreatureFarm farm;
    Manager& m = farm.m();
    const PlantData* wheat = engine::Content::Shared().Find<PlantData>("Plants", "Plant_Wheat");
    // Remembered so that growth of the pool can be detected after the loop.
    const std::size_t pool = m.particlesToMove.size();
    for (auto _ : state) {
        // Retiring the leaves is untimed. Each iteration needs it, because leaves from the
        // previous spawn would otherwise still be in use and not free to be taken again.
        state.PauseTiming();
        for (Manager::Particle& p : m.particlesToMove) {
            if (!p.active) continue;
            p.active = false;
            // The flag and the scene object are switched off together, so the pool's record and
            // the scene agree.
            p.trans->object().SetActive(false);
        }
        state.ResumeTiming();
        m.MassSpawnParticles(8, engine::Vec3(50.5f, 50.5f, 0.0f), 1.0f, 0.2f, 0.0f, wheat);
    }
    // A changed size means some calls created leaves, so the time would mix creation with reuse;
    // the run is then reported as an error.
    if (m.particlesToMove.size() != pool) state.SkipWithError("the pool grew: a leaf was not reused");
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MassSpawnEightFromAFullPool)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
