// Farm animals: growth stages and meals, production against hunger, decisions and paths, pastures,
// coops, and the bug food they eat.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/math/Quaternion.h"
#include "engine/math/ScriptedRandom.h"
#include "engine/render/Tilemap.h"
#include "game/farm/FarmTileData.h"
#include "game/farm/Manager.h"
#include "game/farm/Pasture.h"
#include "game/shared/AnimalData.h"
#include "game/world/Animal.h"
#include "game/world/AnimalHome.h"
#include "game/world/Food.h"
#include "game/world/HatchingScript.h"
#include "game/scene/AnimalCatalogue.h"
#include "tests/game/TinyFarm.h"

using engine::LogLevel;
using engine::Vec2;
using engine::Vec3;

namespace {

// Counts the bursts animals emit.
class BurstManager : public Manager {
public:
    // Holds burst sizes in the order they were emitted, so a test can compare both how many bursts
    // there were and how large each was. Tests clear it when earlier growth would otherwise be
    // mixed in.
    std::vector<int> bursts;
    void EmitParticles(engine::ParticleEmitter* emitter, int count, Vec3 at, std::optional<engine::Color> a,
                       std::optional<engine::Color> b) override {
        // Only bursts sent to the grow-up emitter are counted; a null or different emitter goes
        // unrecorded. The call is passed on to Manager either way, so watching the bursts does not
        // change how the farm behaves.
        if (emitter && emitter == particle_AnimalGrowUp.Get()) bursts.push_back(count);
        Manager::EmitParticles(emitter, count, at, a, b);
    }
};

// Looks a species up by its record name, such as "a_Duck". A missing record throws with that name,
// so the test stops there rather than at a later use of a null pointer. The reference is to the
// shared record, so a test that needs other values must copy it first.
const AnimalData& Species(const char* name) {
    const AnimalData* d = engine::Content::Shared().Find<AnimalData>("Animals", name);
    if (!d) throw std::runtime_error(std::string("no animal record ") + name);
    return *d;
}

// Wraps the tiny farm with a BurstManager in place of the plain Manager. The hook passed to
// TinyFarm is what makes the static_cast in m() valid: were the farm built without it, the cast
// would name a type the object does not have.
struct AnimalFarm {
    TinyFarm farm{{.addManager = [](engine::SceneObject& ob) -> Manager& { return ob.AddComponent<BurstManager>(); }}};
    BurstManager& m() { return static_cast<BurstManager&>(farm.manager()); }

    Animal& Spawn(const char* species, Vec3 at = Vec3(3.5f, 3.5f, 0.0f)) {
        const AnimalData& d = Species(species);
        engine::SceneObject& ob = farm.scene().Instantiate(d.prefabAnimal, at, engine::Quaternion::identity());
        Animal& a = *ob.GetComponent<Animal>();
        // The record is assigned before the step, so the animal's first frame already runs with
        // the species the test asked for.
        a.data = &d;
        farm.Step();
        return a;
    }
    // Puts food in the world and enters it in spawnedBugs by hand, which gives a test food at a
    // known place without running the spawning timer. foodValue is the number of meals left: each
    // meal takes one, and at zero the food goes away.
    Food& PlaceFood(Vec3 at, int meals = 3) {
        engine::SceneObject& ob = farm.scene().Instantiate(m().prefabBugFood, at, engine::Quaternion::identity());
        Food& f = *ob.GetComponent<Food>();
        f.foodValue = meals;
        m().spawnedBugs.emplace_back(f);
        return f;
    }
    // Lifting an animal on its way to food makes it eat at once; it is put down again.
    void FeedByPickup(Animal& a, Food* food) {
        // Target and task have to be set before the first Pickup, since that is the call that
        // eats. The second Pickup only puts the animal down, so one call of this helper takes one
        // meal: food with 5 meals is left with 4.
        a.targetedFoodObject = engine::Ref<Food>(food);
        a.taskToComplete = Animal::kTaskEat;
        a.Pickup();
        a.Pickup();
    }
};

}  // namespace

// Both functions are pure, so the tables pin their edges without a farm: growth just short of
// full, hunger at the point where production starts to slow, and hunger so low that nothing is
// produced.
TEST(Animals, StageIndexAndProductionTime) {
    struct Stage {
        int stages;
        float growth;
        int index;
    };
    // The rows all fit growth * (stages - 1) rounded to the nearest index, with an exact half
    // going down. With 4 stages, growth 0.5 gives 1.5 and index 1, while 0.9999 gives 2.9997 and
    // index 3. Full growth lands on stages - 1, the last valid index.
    for (const Stage c : {Stage{2, 0.0f, 0}, Stage{2, 0.5f, 0}, Stage{2, 0.9999f, 1}, Stage{2, 1.0f, 1},
                          Stage{3, 0.0f, 0}, Stage{3, 0.5f, 1}, Stage{3, 0.9999f, 2}, Stage{3, 1.0f, 2},
                          Stage{4, 0.0f, 0}, Stage{4, 0.5f, 1}, Stage{4, 0.9999f, 3}, Stage{4, 1.0f, 3}}) {
        EXPECT_EQ(Animal::StageIndex(c.growth, c.stages), c.index) << c.stages << " stages at " << c.growth;
    }
    struct Production {
        float hunger;
        float seconds;
    };
    // The rows fit a rate of 0.9 + 0.4 * hunger, capped at 1, that divides the base time. Hunger
    // 0.25 gives exactly 1 and so the plain 10 seconds, 0 gives 10 / 0.9, and -2.25 brings the
    // rate to 0. From there down the result is -1, meaning no production time at all.
    for (const Production c : {Production{1.0f, 10.0f}, Production{0.8f, 10.0f}, Production{0.25f, 10.0f},
                               Production{0.0f, 10.0f / 0.9f}, Production{-2.25f, -1.0f}, Production{-5.0f, -1.0f}}) {
        EXPECT_NEAR(Animal::ProductionTime(10.0f, c.hunger), c.seconds, 1e-4f) << c.hunger;
    }
}

TEST(Animals, MealsGrowThroughTheStagesAndEveryAdultMealBursts) {
    AnimalFarm f;
    Animal& duck = f.Spawn("a_Duck");  // two stages, two meals
    Food& food = f.PlaceFood(Vec3(4.5f, 3.5f, 0.0f), 5);
    // Lowered first, so that the 1.0 after the meal shows a refill and not merely the value the
    // duck started with.
    duck.hungerBar = 0.3f;
    f.FeedByPickup(duck, &food);
    EXPECT_FLOAT_EQ(duck.animalGrowth, 0.5f);
    EXPECT_FLOAT_EQ(duck.hungerBar, 1.0f);
    EXPECT_EQ(food.foodValue, 4);  // once, though lifted and dropped
    EXPECT_FALSE(duck.isAdult);
    EXPECT_TRUE(f.m().bursts.empty());
    // With two meals to full growth each adds 0.5, so this one reaches 1.0, makes the duck adult
    // and gives the first burst of 12. The next meal adds no stage but still bursts, hence two
    // equal entries. The half-grown meal gave none, because with two stages 0.5 is still index 0.
    f.FeedByPickup(duck, &food);
    EXPECT_TRUE(duck.isAdult);
    f.FeedByPickup(duck, &food);
    EXPECT_EQ(f.m().bursts, (std::vector<int>{12, 12}));

    // Three stages and two meals: the first meal already reaches the middle one.
    Animal& chicken = f.Spawn("a_Chicken");
    // The meal count is changed on a local copy, so the shared record stays as it is for the other
    // tests. One meal of two gives growth 0.5, which is index 1 of three stages.
    AnimalData twoMeals = Species("a_Chicken");
    twoMeals.foodChunksToFullGrown = 2;
    chicken.data = &twoMeals;
    f.FeedByPickup(chicken, &food);
    EXPECT_EQ(Animal::StageIndex(chicken.animalGrowth, 3), 1);

    // Food gone before arrival: no meal, the hunger stays.
    Food& gone = f.PlaceFood(Vec3(2.5f, 2.5f, 0.0f));
    chicken.targetedFoodObject = engine::Ref<Food>(gone);
    chicken.taskToComplete = Animal::kTaskEat;
    f.farm.scene().Destroy(gone.object());
    // Destruction takes effect with the step, after which the chicken's Ref reads as null while
    // its task still says eat. That is the state being tested: Pickup has to cope with a target
    // that vanished on the way.
    f.farm.Step();
    // Set after the step, so that the frame cannot shift the hunger before it is compared.
    chicken.hungerBar = 0.4f;
    const float growth = chicken.animalGrowth;
    chicken.Pickup();
    EXPECT_FLOAT_EQ(chicken.hungerBar, 0.4f);
    EXPECT_FLOAT_EQ(chicken.animalGrowth, growth);
}

TEST(Animals, AnAdultProducesAnItemForTheWorkers) {
    AnimalFarm f;
    Animal& duck = f.Spawn("a_Duck");
    duck.animalGrowth = 1.0f;
    duck.CheckGrowth();
    // Cleared after growing up, so the final comparison sees just the one burst of 5 that
    // production gives.
    f.m().bursts.clear();
    const std::size_t waiting = f.m().itemsToCarry.size();
    duck.AnimalItemProduction(duck.produceTime - 0.01f);
    EXPECT_FALSE(duck.readyToProduce);
    // Time adds up across calls: 0.01 s short of produceTime plus 0.02 s passes it by 0.01 s. This
    // call only marks the duck as ready; production begins on the following call, which is why
    // that one can pass zero seconds.
    duck.AnimalItemProduction(0.02f);
    EXPECT_TRUE(duck.readyToProduce);
    duck.AnimalItemProduction(0.0f);
    EXPECT_TRUE(duck.isProducing);
    EXPECT_FALSE(duck.taskCompleted);
    f.farm.Step(120);
    EXPECT_FALSE(duck.isProducing);
    EXPECT_TRUE(duck.taskCompleted);
    EXPECT_EQ(f.m().itemsToCarry.size(), waiting + 1);
    EXPECT_EQ(f.m().bursts, (std::vector<int>{5}));
    // The scale must be back at 1 when production ends, or the duck would keep a distorted size
    // and each further item could add to it.
    EXPECT_FLOAT_EQ(duck.transform().localScale().x, 1.0f);
}

TEST(Animals, DecisionsAndPathErrors) {
    AnimalFarm f;
    Animal& a = f.Spawn("a_Chicken");
    // Well fed: it wanders (no food asked for).
    a.hungerBar = 0.9f;
    // A stall time of zero makes the next Moving call decide at once, and passing zero seconds
    // keeps the animal from walking meanwhile. The cases below repeat this, also clearing
    // searchingForPath so that the previous decision's search does not carry over.
    a.stallTime = 0.0f;
    a.Moving(0.0f);
    EXPECT_TRUE(a.searchingForPath);
    EXPECT_TRUE(a.taskToComplete.empty());
    EXPECT_FALSE(f.m().animalRequestingFood);

    // Hungry with no food: the request goes up and it wanders.
    a.searchingForPath = false;
    a.hungerBar = 0.1f;
    a.stallTime = 0.0f;
    {
        // Pushing 0.9 fixes the next random float, so the hungry chicken's decision does not
        // depend on chance. The braces limit the scripted source to this one Moving call, and the
        // source is declared before the scope that uses it so that it outlives that scope.
        engine::ScriptedRandom random(3);
        random.PushFloat(0.9f);
        engine::ScopedRandomSource scoped(random);
        a.Moving(0.0f);
    }
    EXPECT_TRUE(f.m().animalRequestingFood);
    EXPECT_TRUE(a.taskToComplete.empty());

    // Hungry with food: it sets off to eat.
    Food& food = f.PlaceFood(Vec3(2.5f, 2.5f, 0.0f));
    a.searchingForPath = false;
    a.stallTime = 0.0f;
    {
        engine::ScriptedRandom random(3);
        random.PushFloat(0.9f);
        engine::ScopedRandomSource scoped(random);
        a.Moving(0.0f);
    }
    EXPECT_EQ(a.taskToComplete, Animal::kTaskEat);
    EXPECT_EQ(a.targetedFoodObject.Get(), &food);

    // In a pasture it logs and wanders.
    a.searchingForPath = false;
    a.hasPasture = true;
    a.stallTime = 0.0f;
    engine::LogCapture capture;
    {
        engine::ScriptedRandom random(3);
        random.PushFloat(0.9f);
        engine::ScopedRandomSource scoped(random);
        a.Moving(0.0f);
    }
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "has a pasture, and should look for food!"));
    EXPECT_TRUE(a.taskToComplete.empty());

    // A failed or empty path is an error: no walk, and the stall runs out again.
    for (const bool error : {true, false}) {
        engine::Path p;
        // When error is false the path is still unusable, because vectorPath is left empty. Both
        // kinds must end the search without starting a walk; if searchingForPath stayed set, the
        // animal would go on waiting for a path.
        p.error = error;
        p.errorLog = "blocked";
        a.searchingForPath = true;
        a.OnPathComplete(p);
        EXPECT_FALSE(a.searchingForPath);
        EXPECT_FALSE(a.hasPath);
        EXPECT_FALSE(a.move);
    }
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "PATH ERROR: blocked"));
}

TEST(Animals, WalksAPathToItsEndAndFacesTheWay) {
    AnimalFarm f;
    Animal& a = f.Spawn("a_Chicken", Vec3(3.0f, 3.0f, 0.0f));
    engine::Path p;
    p.vectorPath = {Vec3(3.0f, 3.0f, 0.0f), Vec3(1.0f, 3.0f, 0.0f)};
    a.searchingForPath = true;
    a.OnPathComplete(p);
    ASSERT_TRUE(a.hasPath);
    // Half a second covers half a unit, from x 3.0 to 2.5, so the chicken walks one unit a second.
    // Heading left flips the sprite.
    a.Moving(0.5f);
    EXPECT_NEAR(a.transform().position().x, 2.5f, 1e-4f);
    EXPECT_TRUE(a.spriteRenderer->flipX());
    // The cap of 200 calls allows 10 seconds for the 1.5 units left, so a walk that never ends
    // fails the test instead of hanging it. Arrival is accepted within 0.2 of the end point.
    for (int i = 0; i < 200 && a.hasPath; ++i) a.Moving(0.05f);
    EXPECT_FALSE(a.hasPath);
    EXPECT_FALSE(a.move);
    EXPECT_NEAR(a.transform().position().x, 1.0f, 0.2f);
}

TEST(Animals, PastureMembershipFollowsTheDrop) {
    AnimalFarm f;
    Manager& m = f.m();
    auto pasture = [&](const char* name, Vec3 centre) -> Pasture& {
        Pasture& p = f.farm.scene().CreateObject(name).AddComponent<Pasture>();
        p.pastureBounds = engine::Bounds(centre, Vec3(2.0f, 2.0f, 1.0f));
        m.pastures.emplace_back(p);
        return p;
    };
    Pasture& a = pasture("A", Vec3(2.0f, 2.0f, 0.0f));
    Pasture& b = pasture("B", Vec3(6.0f, 2.0f, 0.0f));
    Animal& duck = f.Spawn("a_Duck");
    struct Step {
        Vec2 at;
        Pasture* expected;
    };
    // The drops run in order on the same duck: into A, elsewhere within A, over to B, then outside
    // both. The second must not list it twice, and the third must take it off A's list as well as
    // add it to B's, so both lists are checked after each drop.
    for (const Step s : {Step{{2.0f, 2.0f}, &a}, Step{{2.5f, 1.5f}, &a}, Step{{6.0f, 2.0f}, &b}, Step{{4.0f, 5.0f}, nullptr}}) {
        m.CheckIfInPasture(&duck, s.at);
        EXPECT_EQ(duck.pastureRef.Get(), s.expected);
        EXPECT_EQ(duck.hasPasture, s.expected != nullptr);
        for (Pasture* p : {&a, &b}) {
            EXPECT_EQ(p->currentAnimals.size(), p == s.expected ? 1u : 0u) << p->object().name();
        }
    }
}

TEST(Animals, ACoopTakesAnimalsUpToItsSlots) {
    AnimalFarm f;
    AnimalHome& coop = f.farm.scene().CreateObject("Coop").AddComponent<AnimalHome>();
    coop.animalSlots = 2;
    Animal* animals[] = {&f.Spawn("a_Duck"), &f.Spawn("a_Duck"), &f.Spawn("a_Duck")};
    // The third duck finds both slots taken: it is not added and its homeRef stays null, so the
    // coop's list and the animals' own references agree.
    for (Animal* a : animals) coop.InteractWithHome(a);
    EXPECT_EQ(coop.animals.size(), 2u);
    EXPECT_EQ(animals[1]->homeRef.Get(), &coop);
    EXPECT_EQ(animals[2]->homeRef.Get(), nullptr);
}

TEST(BugFood, AppearsOnDirtOnlyWhenAnAnimalAsksAndIsEatenAway) {
    AnimalFarm f;
    Manager& m = f.m();
    m.bugRate = 1.0f;
    m.animalRequestingFood = true;
    // No named animal: nothing, however long.
    m.Update_AnimalBugFoodSpawning(20.0f);
    EXPECT_TRUE(m.spawnedBugs.empty());

    // An empty slot entry is enough to count as a named animal here. The timer is set back because
    // the 20 seconds above may have been added to it.
    m.animalSlots.emplace_back();
    m.bugTimer = 0.0f;
    m.Update_AnimalBugFoodSpawning(14.9f);
    EXPECT_TRUE(m.spawnedBugs.empty());
    // A scan that places nothing keeps the request.
    m.bugRate = 0.0f;
    // 14.9 + 0.2 passes the 15 second mark, so a scan runs, but a rate of 0 lets no cell through.
    // The timer starts over while the request stays up, so a later scan can still answer it.
    m.Update_AnimalBugFoodSpawning(0.2f);
    EXPECT_TRUE(m.spawnedBugs.empty());
    EXPECT_TRUE(m.animalRequestingFood);
    EXPECT_FLOAT_EQ(m.bugTimer, 0.0f);

    // Without a request the timer runs on; the first request after 15 s places food at once.
    m.bugRate = 1.0f;
    m.animalRequestingFood = false;
    m.Update_AnimalBugFoodSpawning(16.0f);
    EXPECT_TRUE(m.spawnedBugs.empty());
    m.animalRequestingFood = true;
    m.Update_AnimalBugFoodSpawning(0.0f);
    EXPECT_FALSE(m.animalRequestingFood);
    // Column by column, at the centres of the dirt cells.
    std::vector<Vec3> expected;
    const engine::Box3i bounds = m.farmTilemap->cellBounds();
    for (int x = bounds.position.x; x < bounds.position.x + bounds.size.x; ++x) {
        for (int y = bounds.position.y; y < bounds.position.y + bounds.size.y; ++y) {
            const auto& tile = m.GetFarmTileAt(x, y);
            if (tile && tile->isDirt) expected.emplace_back(x + 0.5f, y + 0.5f, 0.0f);
        }
    }
    // Without any dirt cell the comparisons below would pass on two empty lists. Results are
    // compared by index, so the loops above must visit cells in the same order as the spawning
    // does, x outside and y inside.
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(m.spawnedBugs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(m.spawnedBugs[i]->transform().position(), expected[i]);

    // Eaten up: off the list and gone.
    engine::Ref<Food> first = m.spawnedBugs[0];
    first->foodValue = 0;
    f.farm.Step(2);
    EXPECT_FALSE(first);
    EXPECT_EQ(m.spawnedBugs.size(), expected.size() - 1);

    // A pasture animal gets no food, even with food about.
    Food* food = nullptr;
    m.animalRequestingFood = false;
    // The refusal still raises the request flag, and food is left null even though the list is
    // full of it.
    EXPECT_FALSE(m.RequestAnimalFood(true, food));
    EXPECT_EQ(food, nullptr);
    EXPECT_TRUE(m.animalRequestingFood);
    EXPECT_TRUE(m.RequestAnimalFood(false, food));
    EXPECT_NE(food, nullptr);
}

TEST(Hatching, APlacedEggHatchesIntoItsAnimalWithABurst) {
    AnimalFarm f;
    const AnimalData& duck = Species("a_Duck");
    const engine::Template* eggT = AnimalCatalogue::FindTemplate("Egg_Duck");
    ASSERT_NE(eggT, nullptr);
    engine::SceneObject& eggOb = f.farm.scene().Instantiate(*eggT, Vec3(3.5f, 3.5f, 0.0f), engine::Quaternion::identity());
    HatchingScript& egg = *eggOb.GetComponent<HatchingScript>();
    const engine::Ref<HatchingScript> alive(egg);
    // Not bought, or not put down: no hatching.
    egg.hatchTime = 0.05f;
    f.farm.Step(10);
    EXPECT_FLOAT_EQ(egg.timer, 0.0f);
    egg.SetStart(0.05f, duck.prefabAnimal);
    f.farm.Step(10);
    EXPECT_FLOAT_EQ(egg.timer, 0.0f);
    egg.PlaceEgg();
    f.farm.Step(10);
    EXPECT_FALSE(alive);
    ASSERT_EQ(f.m().bursts.size(), 1u);
    EXPECT_TRUE(f.m().bursts[0] == 3 || f.m().bursts[0] == 5 || f.m().bursts[0] == 7);
    const auto animals = f.farm.scene().FindAll<Animal>(true);
    ASSERT_EQ(animals.size(), 1u);
    EXPECT_EQ(animals[0]->data, &duck);
    EXPECT_FLOAT_EQ(animals[0]->animalGrowth, 0.0f);
    // Not compared exactly, since the animal may already have lived through some of the ten steps.
    EXPECT_NEAR(animals[0]->hungerBar, 1.0f, 0.01f);

    // A template without an animal: logged, nothing left behind, the egg tries again.
    engine::SceneObject& bad = f.farm.scene().Instantiate(*eggT, Vec3(2.5f, 2.5f, 0.0f), engine::Quaternion::identity());
    HatchingScript& badEgg = *bad.GetComponent<HatchingScript>();
    // The builder adds nothing, so the spawned object has no Animal. It must be removed again by
    // the egg, which itself stays active; otherwise every retry would leave another empty object
    // in the scene.
    const engine::Template plain("NotAnAnimal", [](engine::SceneObject&) {});
    badEgg.SetStart(0.05f, plain);
    badEgg.PlaceEgg();
    engine::LogCapture capture;
    f.farm.Step(10);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "Cant Find Animal Script on the Spawned Animal"));
    EXPECT_EQ(f.farm.scene().FindRoot("NotAnAnimal"), nullptr);
    EXPECT_TRUE(bad.activeSelf());
}
