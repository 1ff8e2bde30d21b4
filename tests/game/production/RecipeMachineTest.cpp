// The cooking pot and the keg: counts, recipe browsing, runs of units, deliveries fixed at their
// recipe, unlocking and relocking, the restore, the harvest, the keg's bursts and the pot's steam,
// removal, and the copy through the save record. Every test runs for both machines.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/LogCapture.h"
#include "engine/effects/ParticleEmitter.h"
#include "game/farm/BuildingRef.h"
#include "game/production/CookingPot.h"
#include "game/production/JuiceBarrel.h"
#include "game/save/SaveRecords.h"
#include "tests/game/production/MachineFarm.h"

namespace {

// What the typed tests need to know about one machine. The first ingredient is unlocked before the
// machine is placed; the second is for tests that add a recipe later, and its production time must
// differ from the first one's.
struct KegKind {
    using Machine = JuiceBarrel;
    static constexpr const char* kBuilding = "Keg";
    static constexpr const char* kFirst = "kale";
    static constexpr const char* kFirstProduct = "kale_juice";
    static constexpr const char* kSecond = "romaine";
};
struct PotKind {
    using Machine = CookingPot;
    static constexpr const char* kBuilding = "Cooking Pot";
    static constexpr const char* kFirst = "oats";
    static constexpr const char* kFirstProduct = "oat_porridge";
    static constexpr const char* kSecond = "barley";
};

// Each test gets a fresh farm with one machine on it. The members are reached through this-> in
// the tests because the base class depends on the type parameter.
template <class K>
class RecipeMachineTest : public ::testing::Test {
protected:
    using Machine = typename K::Machine;
    MachineFarm f;
    Machine* machine = nullptr;

    void SetUp() override {
        // Unlocking comes before placing, so the machine starts with exactly one recipe to show.
        f.Unlock(K::kFirst);
        machine = &f.template Put<Machine>(K::kBuilding, 2, 3);
    }
    Machine& mc() { return *machine; }
    float TimeOf(const StoredRecipe& r) const { return r.recipeRef->productionTime; }
    // Locked in for count units of the shown recipe.
    void Lock(int count) {
        // The count is changed by a step, so the difference to the wanted number is passed. The
        // button call after it toggles the lock, so this helper is meant for a machine that is not
        // locked yet.
        mc().changeProduceAmount(count - mc().playerSetItemProductionCount);
        mc().StartProductionOfItemViaButton();
    }
    // Hands the item straight to the machine, with no worker carrying it.
    void Deliver(const char* id) { mc().AddedTheItemToTheBuilding(MachineFarm::Held(id)); }
};

using Kinds = ::testing::Types<KegKind, PotKind>;
TYPED_TEST_SUITE(RecipeMachineTest, Kinds);

TYPED_TEST(RecipeMachineTest, TheCountWrapsFrom1To99) {
    struct Row {
        int from, step, to;
    };
    // Passing an end jumps to the other end without carrying the excess over: 97 plus 5 gives 1,
    // not 3, and 5 minus 5 gives 99.
    for (const Row r : {Row{1, -1, 99}, Row{97, 5, 1}, Row{99, 1, 1}, Row{5, -5, 99}, Row{50, 5, 55}}) {
        this->mc().playerSetItemProductionCount = r.from;
        this->mc().changeProduceAmount(r.step);
        EXPECT_EQ(this->mc().playerSetItemProductionCount, r.to) << r.from << " " << r.step;
    }
}

TYPED_TEST(RecipeMachineTest, BrowsingWrapsBothWaysAndALaterRecipeJoinsAtTheEnd) {
    auto& mc = this->mc();
    ASSERT_EQ(mc.availableRecipes.size(), 1u);
    // The machine is already placed when the second recipe is unlocked; by the time the swap below
    // returns, its list holds both.
    this->f.Unlock(TypeParam::kSecond);
    mc.SwapRecipe(1);
    ASSERT_EQ(mc.availableRecipes.size(), 2u);
    EXPECT_EQ(mc.availableRecipes.back().recipeRef->requiredItem.get()->Id, TypeParam::kSecond);
    EXPECT_EQ(mc.currentlySelectedRecipe, 1);
    mc.SwapRecipe(1);
    EXPECT_EQ(mc.currentlySelectedRecipe, 0);
    mc.SwapRecipe(-1);
    EXPECT_EQ(mc.currentlySelectedRecipe, 1);
    // The shown recipe has to follow the index, not just the index itself change.
    EXPECT_EQ(mc.recipe.itemHoldingRecipe, mc.availableRecipes[1].itemHoldingRecipe);
}

TYPED_TEST(RecipeMachineTest, ARunOfThreeMakesThreeUnitsAndUnlocksAtTheThirdFill) {
    auto& mc = this->mc();
    this->Lock(3);
    const float t = this->TimeOf(mc.lockedRecipe);
    // One round is deliver, wait, harvest. The lock opens when the third unit is filled, before it
    // is harvested, while wasProducing must still hold at the start of each round.
    for (int unit = 1; unit <= 3; ++unit) {
        ASSERT_TRUE(mc.wasProducing) << unit;
        ASSERT_FALSE(mc.supplied);
        this->Deliver(TypeParam::kFirst);
        // The extra 0.2 s gives the machine a few frames beyond the production time to notice that
        // the unit is done.
        this->f.Run(t + 0.2f);
        ASSERT_TRUE(mc.filled) << unit;
        EXPECT_EQ(mc.producing, unit < 3) << "locked until the third unit is filled";
        mc.Harvest();
        this->f.b.Step();
    }
    EXPECT_EQ(this->f.Made(TypeParam::kFirstProduct), 3);
    EXPECT_FALSE(mc.wasProducing);
    EXPECT_FALSE(mc.producing);
    // Waits longer than a whole unit takes, so a fourth one would have had time to appear.
    this->f.Run(t + 1.0f);
    EXPECT_FALSE(mc.filled) << "no fourth unit";
}

TYPED_TEST(RecipeMachineTest, AUnitKeepsTheTimeOfTheRecipeItWasDeliveredFor) {
    auto& mc = this->mc();
    this->f.Unlock(TypeParam::kSecond);
    this->Lock(1);
    const float locked = this->TimeOf(mc.lockedRecipe);
    this->Deliver(TypeParam::kFirst);
    mc.SwapRecipe(1);
    // With equal times the test could not tell which recipe the unit follows.
    ASSERT_NE(this->TimeOf(mc.recipe), locked);
    // The two runs bracket the delivered recipe's time, ending 0.5 s before it and 0.2 s after it,
    // so a unit that took on a shorter or a longer time is caught either way.
    this->f.Run(locked - 0.5f);
    EXPECT_FALSE(mc.filled);
    this->f.Run(0.7f);
    EXPECT_TRUE(mc.filled);
    EXPECT_EQ(mc.juiceTime, locked);
}

TYPED_TEST(RecipeMachineTest, UnlockingLeavesTheRequestOpenAndLockingAgainResumesIt) {
    auto& mc = this->mc();
    this->Lock(2);
    // A copy, so that the later comparisons show the list unchanged and not merely of the same
    // length.
    const auto open = this->f.m().itemsRequested;
    ASSERT_EQ(open.size(), 1u);
    // The second press unlocks: producing turns false while wasProducing keeps the run open, which
    // is how the third press resumes it without asking for the ingredient again.
    mc.StartProductionOfItemViaButton();
    EXPECT_FALSE(mc.producing);
    EXPECT_TRUE(mc.wasProducing);
    EXPECT_EQ(this->f.m().itemsRequested, open);
    mc.StartProductionOfItemViaButton();
    EXPECT_TRUE(mc.producing);
    EXPECT_EQ(this->f.m().itemsRequested, open) << "no second request";
    this->Deliver(TypeParam::kFirst);
    EXPECT_TRUE(mc.supplied);
}

TYPED_TEST(RecipeMachineTest, AWrongItemIsDroppedBackAndTheUnitWaits) {
    auto& mc = this->mc();
    this->Lock(1);
    // The right ingredient travels behind the wrong one, and the machine still must not count as
    // supplied.
    std::vector<ItemHeld> mixed = MachineFarm::Held("wheat");
    mixed.push_back(MachineFarm::Held(TypeParam::kFirst).front());
    mc.AddedTheItemToTheBuilding(mixed);
    this->f.b.Step();
    EXPECT_FALSE(mc.supplied);
    EXPECT_EQ(this->f.Dropped("wheat"), 1);
}

TYPED_TEST(RecipeMachineTest, TheHarvestDropsTheUnitOrFallsBackToTheLockedProduct) {
    auto& mc = this->mc();
    this->Lock(1);
    this->Deliver(TypeParam::kFirst);
    this->f.Run(this->TimeOf(mc.lockedRecipe) + 0.2f);
    // Clearing the finished product forces the harvest to fall back on the locked recipe's
    // product, which must be dropped once and logged as an error.
    mc.internalProduce = nullptr;
    engine::LogCapture log;
    mc.Harvest();
    this->f.b.Step();
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "Internal Item to produce was Null in"));
    EXPECT_EQ(this->f.Dropped(TypeParam::kFirstProduct), 1);
    EXPECT_FALSE(mc.filled);
    EXPECT_FALSE(mc.supplied);
}

TYPED_TEST(RecipeMachineTest, WithNoRecipeItStartsAndLockingDoesNothing) {
    // The fixture's machine already has its recipe, so a second one is placed after the unlocked
    // items are cleared.
    this->f.m().allUnlockedItems.clear();
    auto& fresh = this->f.template Put<typename TypeParam::Machine>(TypeParam::kBuilding, 3, 3);
    EXPECT_TRUE(fresh.started);
    EXPECT_GT(fresh.targetParticleTime, 0.0f);
    EXPECT_TRUE(fresh.availableRecipes.empty());
    fresh.StartProductionOfItemViaButton();
    EXPECT_FALSE(fresh.producing);
    EXPECT_TRUE(this->f.m().itemsRequested.empty());
}

TYPED_TEST(RecipeMachineTest, RemovalDropsTheFinishedUnitOrTheIngredient) {
    auto& mc = this->mc();
    this->Lock(2);
    this->Deliver(TypeParam::kFirst);
    mc.EjectContents();
    this->f.b.Step();
    EXPECT_EQ(this->f.Dropped(TypeParam::kFirst), 1) << "the ingredient while it works";
    // The second delivery needs no new lock, because the run of two is still open after the first
    // ejection.
    this->Deliver(TypeParam::kFirst);
    this->f.Run(this->TimeOf(mc.lockedRecipe) + 0.2f);
    ASSERT_TRUE(mc.filled);
    mc.EjectContents();
    this->f.b.Step();
    EXPECT_EQ(this->f.Dropped(TypeParam::kFirstProduct), 1) << "the unit once filled";
}

// The load copies these fields through the save record into a fresh machine, then resumes it.
TYPED_TEST(RecipeMachineTest, TheRestoreResumesOrRequestsAgain) {
    struct Row {
        bool producing, wasProducing, supplied, filled;
        bool buildingProducing;
        bool requestsAgain;
    };
    // The building counts as producing exactly when it is supplied and not yet filled. A new
    // request is expected in two rows: the one without its ingredient, and the last, where neither
    // flag survived although an ingredient was in.
    const Row rows[] = {
        {true, true, true, false, true, false},    // working
        {false, true, true, false, true, false},   // unlocked while working
        {true, true, false, false, false, true},   // waiting for its ingredient
        {true, true, true, true, false, false},    // filled
        {false, false, true, false, true, true},   // supplied, neither flag: asks again
    };
    // Gives every restored copy a tile of its own in row 1, clear of the fixture's machine.
    int x = 1;
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.producing << r.wasProducing << r.supplied << r.filled);
        auto& src = this->mc();
        SaveRecords::SaveBuildingInfo info;
        // The record's keg field carries the producing flag for the pot as well.
        info.special_KegLockedForProduction = r.producing;
        info.special_WasProducing = r.wasProducing;
        info.special_wassupplied = r.supplied;
        info.special_Filled = r.filled;
        info.special_FillTimer = 1.5f;
        info.special_PlayerSetProduceCount = 4;
        info.special_RemainingProduceCount = 2;
        info.special_TargetFillTime = this->TimeOf(src.recipe);
        info.internalItemID = src.recipe.itemHoldingRecipe->Id;
        info.special_lockedItemHoldingRecipe = src.recipe.itemHoldingRecipe->Id;
        info.special_producingItemHoldingRecipe = src.recipe.itemHoldingRecipe->Id;

        // Emptied for each row, so that any request found afterwards comes from this copy.
        this->f.m().itemsRequested.clear();
        auto& copy = this->f.template Put<typename TypeParam::Machine>(TypeParam::kBuilding, x++, 1);
        // Placing the machine has already started it, so the flag is cleared to let ExternalStart
        // act on a machine that looks freshly loaded.
        copy.started = false;
        copy.timer = info.special_FillTimer;
        copy.filled = info.special_Filled;
        copy.producing = info.special_KegLockedForProduction;
        copy.playerSetItemProductionCount = info.special_PlayerSetProduceCount;
        copy.amountOfItemsToProduce = info.special_RemainingProduceCount;
        copy.wasProducing = info.special_WasProducing;
        copy.juiceTime = info.special_TargetFillTime;
        copy.supplied = info.special_wassupplied;
        copy.internalProduce = BuildingFarm::ItemOf(*info.internalItemID);
        // The order follows the data: plain fields first, then the list of recipes, then the
        // locked and producing recipes by their saved ids, and ExternalStart last, since what it
        // does depends on all of these.
        copy.CheckAllRecipes();
        copy.RestoreRecipes(*info.special_lockedItemHoldingRecipe, *info.special_producingItemHoldingRecipe);
        copy.ExternalStart();
        EXPECT_EQ(copy.lockedRecipe.itemHoldingRecipe, src.recipe.itemHoldingRecipe);
        EXPECT_EQ(copy.currentlyLockedRecipe, 0);
        EXPECT_EQ(copy.myRef.Get()->isProducing, r.buildingProducing);
        EXPECT_EQ(!this->f.m().itemsRequested.empty(), r.requestsAgain);
        EXPECT_EQ(copy.popupMain.Get()->activeSelf(), r.filled);
    }
}

TYPED_TEST(RecipeMachineTest, ARestoreWithNoProductStopsTheMachine) {
    auto& copy = this->mc();
    this->f.m().allUnlockedItems.clear();
    copy.availableRecipes.clear();
    copy.recipe = {};
    // All three flags are set, so each one found false afterwards was cleared by ExternalStart.
    copy.producing = copy.wasProducing = copy.supplied = true;
    copy.ExternalStart();
    EXPECT_FALSE(copy.producing);
    // The machines differ here: the pot also clears supplied and wasProducing, while the keg keeps
    // both and only drops its lock.
    const bool pot = std::is_same_v<typename TypeParam::Machine, CookingPot>;
    EXPECT_EQ(copy.supplied, !pot);
    EXPECT_EQ(copy.wasProducing, !pot);
}

}  // namespace

// ---- the keg's bursts and the pot's steam

TEST(KegBursts, NeverWhileWaitingOrFilledAndNowAndThenWhileWorking) {
    MachineFarm f;
    f.Unlock("kale");
    auto& keg = f.Put<JuiceBarrel>("Keg", 2, 3);
    keg.StartProductionOfItemViaButton();  // waiting for kale
    // A target of 0 with the timer far beyond it makes a burst due at once, so the zero count
    // below can only come from the waiting state.
    keg.targetParticleTime = 0.0f;
    keg.particleTimer = 100.0f;
    // Count the emitter's particles instead of the Manager's calls.
    auto* splatter = f.m().particle_kegSplatter.Get();
    auto* bubbles = f.m().particle_kegBubbles.Get();
    ASSERT_TRUE(splatter && bubbles);
    // Sums the particles alive in both emitters, so either kind of burst is noticed.
    auto live = [&] { return splatter->particleCount() + bubbles->particleCount(); };
    f.Run(2.0f);
    EXPECT_EQ(live(), 0) << "waiting";
    keg.AddedTheItemToTheBuilding(MachineFarm::Held("kale"));
    keg.targetParticleTime = 0.5f;
    f.b.Step(2);
    EXPECT_GT(live(), 0) << "working";
    f.Run(keg.juiceTime + 1.0f);
    ASSERT_TRUE(keg.filled);
    // Makes a burst due again. The two seconds that follow also let the particles made while
    // working die out, otherwise they would be counted here.
    keg.particleTimer = 100.0f;
    f.Run(2.0f);
    EXPECT_EQ(live(), 0) << "no burst while filled";
}

TEST(PotSteam, StopsEightSecondsAfterTheUnitIsFilled) {
    MachineFarm f;
    f.Unlock("oats");
    auto& pot = f.Put<CookingPot>("Cooking Pot", 2, 3);
    pot.StartProductionOfItemViaButton();
    pot.AddedTheItemToTheBuilding(MachineFarm::Held("oats"));
    engine::ParticleEmitter& steam = pot.steamParticle.Deref();
    EXPECT_TRUE(steam.isEmitting());
    EXPECT_TRUE(pot.anim.Get()->GetBool("Producing"));
    // The unit is filled at some point within the last quarter second of this run, so the steam's
    // eight seconds have hardly begun when it ends.
    f.Run(pot.juiceTime + 0.25f);
    ASSERT_TRUE(pot.filled);
    EXPECT_FALSE(pot.anim.Get()->GetBool("Producing"));
    // The shutdown is a pending call found by its name, so renaming the method means changing this
    // text too.
    EXPECT_TRUE(pot.IsInvoking("TurnOffSteam"));
    // At most about 7.25 s have passed since the filling here, still under eight; the next 1.5 s
    // bring it to at least 8.5 s, safely past.
    f.Run(7.0f);
    EXPECT_TRUE(steam.isEmitting());
    f.Run(1.5f);
    EXPECT_FALSE(steam.isEmitting());
}
