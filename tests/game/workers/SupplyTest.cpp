// Supply: buildings' requests, the trips that serve them from storage, the hand-over by the kind
// of building, and what stock, trips and requests do when the farm changes under them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "game/shared/BuildingData.h"
#include "tests/game/workers/BrainFarm.h"

using engine::LogLevel;
using Request = std::shared_ptr<Manager::RequestedItem>;

namespace {

// The tests care only whether two items are the same, but stock is addressed by name. Changing an
// item here means changing the matching Stock("wheat") and Stock("barley") calls as well.
const Item* X() { return WorkerFarm::ItemOf("wheat"); }
const Item* Y() { return WorkerFarm::ItemOf("barley"); }

// A delivery building of the record at (1, 3): a plain one, or one whose component notes what
// it is handed.
Deliveries* Plain(BrainFarm& b, BuildingRef*& building, const BuildingData* record) {
    building = &b.AddBuilding<BuildingRef>(record, 1, 3);
    return nullptr;
}
// T has to be a component that AddBuilding can create and also a Deliveries, since the one object
// is handed back through that base. The caller needs the BuildingRef too, so it is looked up on
// the same scene object.
template <class T>
Deliveries* Noting(BrainFarm& b, BuildingRef*& building, const BuildingData* record) {
    T& component = b.AddBuilding<T>(record, 1, 3);
    // The type of component depends on T, so the template keyword is needed for the angle bracket
    // to be read as a template argument list.
    building = component.object().template GetComponent<BuildingRef>();
    return &component;
}

// Compares the shared pointers and not their contents: another request for the same item and
// amount does not count as this one.
bool Listed(BrainFarm& b, const Request& r) {
    const auto& list = b.m().itemsRequested;
    return std::find(list.begin(), list.end(), r) != list.end();
}

}  // namespace

// Each case sends its asks to one pot in order. Asking for X 1, Y 1 and Y 2 leaves 1, 1, 2: the
// third ask is compared with the pot's first request, which is for X, so it becomes a request of
// its own instead of raising the second to 3.
TEST(SupplyRequests, ABuildingsRequestMergesOnlyIntoItsFirstOpenRequestOfTheSameItem) {
    struct Ask {
        const Item* item;
        int amount;
        bool filed;  // a new request is returned
    };
    struct Case {
        const char* name;
        std::vector<Ask> asks;
        std::vector<int> amounts;  // of the open requests afterwards
    };
    const Case cases[] = {
        {"the same item as its first request", {{X(), 1, true}, {X(), 1, false}}, {2}},
        {"another item", {{X(), 1, true}, {Y(), 3, true}}, {1, 3}},
        {"the item of a later request", {{X(), 1, true}, {Y(), 1, true}, {Y(), 2, true}}, {1, 1, 2}},
        {"nothing of an item", {{X(), 0, false}, {X(), -2, false}, {nullptr, 3, false}}, {}},
    };
    for (const Case& c : cases) {
        BrainFarm b;
        RequestingPot& pot = b.AddPot(1, 3);
        for (const Ask& ask : c.asks) {
            // Starts out non-null, so a null afterwards shows that the call cleared it. Starting
            // from null, a call that left the argument untouched would look like a merge.
            Request got = std::make_shared<Manager::RequestedItem>();
            b.m().RequestItemAtBuilding(ask.item, pot.object().GetComponent<BuildingRef>(), got, ask.amount);
            EXPECT_EQ(got != nullptr, ask.filed) << c.name;
        }
        // The amounts are compared in list order, so this also checks that new requests go to the
        // end.
        std::vector<int> amounts;
        for (const Request& r : b.m().itemsRequested) amounts.push_back(r->amountRequested);
        EXPECT_EQ(amounts, c.amounts) << c.name;
    }
}

// With loads of 2, the wheat request of 5 is split into 2, 2 and 1, and only then does the barley
// request get a trip. Barley asks for 3 but 2 are in stock, so that trip takes 2 and leaves 1
// open.
TEST(SupplyRequests, FourWorkersSplitTwoRequestsInListOrder) {
    BrainFarm b;
    RequestingPot& a = b.AddPot(1, 3);
    RequestingPot& other = b.AddPot(6, 3);
    a.Ask(b.m(), X(), 5);
    other.Ask(b.m(), Y(), 3);
    b.Stock("wheat", 10);
    b.Stock("barley", 2);
    std::vector<LittleGuy*> guys{&b.guy()};
    for (int i = 0; i < 3; ++i) guys.push_back(&b.AddWorker(2 + i, 3));
    struct Trip {
        const Item* item;
        int size;
        // Expected only for the third trip, where the 1 wheat still asked for is less than a full
        // load of 2.
        bool limited;
        // These are the totals after the trip, not changes, so each row builds on the one before
        // and the rows can't be reordered. What is left and what is waiting add up to the amount
        // first asked for: 5 for the wheat request and 3 for the barley one.
        int amountLeftA, waitingA, amountLeftB, waitingB;
        bool aListed;
    };
    const Trip trips[] = {
        {X(), 2, false, 3, 2, 3, 0, true},
        {X(), 2, false, 1, 4, 3, 0, true},
        {X(), 1, true, 0, 5, 3, 0, false},
        {Y(), 2, false, 0, 5, 1, 2, false},
    };
    // No frame runs between the calls, so nobody has taken anything from the storage yet. Each
    // worker's share follows from the promises made to the workers before it.
    for (std::size_t i = 0; i < 4; ++i) {
        LittleGuy& g = *guys[i];
        const Trip& t = trips[i];
        ASSERT_TRUE(b.m().Supply(g, false)) << i;
        EXPECT_EQ(g.GetTask(), TasksToAccomplish::Supply) << i;
        EXPECT_EQ(g.itemTypeToGrab, t.item) << i;
        EXPECT_EQ(g.carryRequested, t.size) << i;
        EXPECT_EQ(g.carryLimit, t.limited) << i;
        // The trip must point to the very request it serves, because the promise is later settled
        // on that object.
        EXPECT_EQ(g.requestRef, t.item == X() ? a.request : other.request) << i;
        EXPECT_EQ(a.request->amountRequested, t.amountLeftA) << i;
        EXPECT_EQ(a.request->currentItemsWaitingToBeRetrieved, t.waitingA) << i;
        EXPECT_EQ(other.request->amountRequested, t.amountLeftB) << i;
        EXPECT_EQ(other.request->currentItemsWaitingToBeRetrieved, t.waitingB) << i;
        EXPECT_EQ(Listed(b, a.request), t.aListed) << i;
        EXPECT_FLOAT_EQ(g.GetStall(), 0.62f);
        EXPECT_EQ(g.GetTarget(), engine::Vec2(i < 3 ? 1.0f : 6.0f, 3.0f)) << "the requesting building's cell";
        EXPECT_EQ(g.marketRef.Get(), &b.Storage());
        EXPECT_EQ(g.buildingToInteractWith.Get(), (i < 3 ? &a : &other)->object().GetComponent<BuildingRef>());
    }
}

TEST(SupplyRequests, ARequestWhoseStockIsAllPromisedIsPassedOver) {
    BrainFarm b;
    RequestingPot& a = b.AddPot(1, 3);
    RequestingPot& other = b.AddPot(6, 3);
    a.Ask(b.m(), X(), 5);
    other.Ask(b.m(), Y(), 1);
    b.Stock("wheat", 4);
    // Set by hand in place of real trips. The request still asks for 5, but all 4 wheat in stock
    // are now promised, which leaves 4 - 4 = 0 for a new trip.
    a.request->currentItemsWaitingToBeRetrieved = 4;
    // Not a possible count, so the 0 expected below must have been written by the call.
    int owned = -1;
    EXPECT_EQ(b.m().GetRequestedItem(owned), nullptr) << "Y is not in stock";
    EXPECT_EQ(owned, 0) << "the count of the last request visited";
    b.Stock("barley", 1);
    EXPECT_EQ(b.m().GetRequestedItem(owned), other.request);
    EXPECT_EQ(owned, 1);
}

TEST(SupplyRequests, OnlyAWorkerFocusedOnCarryingOrNotFocusedTakesATrip) {
    struct Case {
        // A null member pointer stands for a worker with no focus flag set.
        bool LittleGuy::*focus;
        bool taken;
    };
    // Each case gets a farm of its own, because a trip that is taken uses up the single wheat
    // asked for.
    for (const Case c : {Case{nullptr, true}, Case{&LittleGuy::focus_Carry, true}, Case{&LittleGuy::focus_Plant, false}}) {
        BrainFarm b;
        b.AddPot(1, 3).Ask(b.m(), X(), 1);
        b.Stock("wheat", 1);
        LittleGuy& g = b.guy();
        if (c.focus) g.*c.focus = true;
        // The second argument is worked out from the worker after its flag is set, so each case
        // covers isFocused and Supply together.
        EXPECT_EQ(b.m().Supply(g, Manager::isFocused(g)), c.taken);
    }
}

TEST(SupplyRequests, WithNoMarketListedAnInactiveStorageIsWokenForTheTrip) {
    BrainFarm b;
    b.AddPot(1, 3).Ask(b.m(), X(), 1);
    b.Stock("wheat", 1);
    // Held from before the storage is put to sleep, so the checks below need not find it again.
    engine::SceneObject& storage = b.Storage().object();
    b.m().markets.clear();
    storage.SetActive(false);
    ASSERT_TRUE(b.m().Supply(b.guy(), false));
    EXPECT_TRUE(storage.activeSelf());
    EXPECT_EQ(b.guy().marketRef.Get(), storage.GetComponent<BuildingRef>());
}

TEST(SupplyHandOver, EachKindOfBuildingTakesTheHeldItemsItsOwnWay) {
    // Static so that the lambda in the last case can return its address without a capture; a
    // capturing lambda would not convert to the plain function pointer in Case. Its record is none
    // of the Manager's own kinds.
    static BuildingData bench;
    bench.name = "Bench";
    using Make = Deliveries* (*)(BrainFarm&, BuildingRef*&, const BuildingData*);
    struct Case {
        const char* name;
        // A function and not a pointer to the record, since each case builds its own farm and the
        // Manager to ask exists only inside the loop.
        const BuildingData* (*record)(Manager&);
        Make make;  // the building, and what it noted (none: a kind that notes nothing)
        int stocked;
        // Expected without a record and for a feeding spot. A record of an unknown kind takes the
        // items without this message and without adding to the stock.
        bool errorCall;
    };
    const Case cases[] = {
        {"no record", [](Manager&) -> const BuildingData* { return nullptr; }, Plain, 0, true},
        {"the storage", [](Manager& m) { return m.storage; }, Plain, 2, false},
        {"a worker creator", [](Manager& m) { return m.personCreator; }, Noting<SuppliedCreator>, 0, false},
        {"a compost heap", [](Manager& m) { return m.compostHeap; }, Noting<SuppliedHeap>, 0, false},
        {"a keg", [](Manager& m) { return m.juiceBarrel; }, Noting<SuppliedKeg>, 0, false},
        {"a cooking pot", [](Manager& m) { return m.cookingPot; }, Noting<RequestingPot>, 0, false},
        {"a feeding spot", [](Manager& m) { return m.feedingSpot; }, Plain, 0, true},
        {"another kind", [](Manager&) -> const BuildingData* { return &bench; }, Plain, 0, false},
    };
    for (const Case& c : cases) {
        BrainFarm b;
        BuildingRef* building = nullptr;
        Deliveries* noted = c.make(b, building, c.record(b.m()));
        LittleGuy& g = b.guy();
        // AddMaterials is passed only the record, so the task set here is what ties the worker to
        // this particular building.
        g.SetTask({1, 3}, TasksToAccomplish::GoToBuilding, 0.58f, nullptr, building);
        // The object reference is left empty: these held items exist only as entries, with no
        // scene object behind them.
        for (int i = 0; i < 2; ++i) g.objectsHeld.push_back({X(), {}});
        engine::LogCapture log;
        g.AddMaterials(building->dataRef);
        EXPECT_EQ(b.Stock("wheat"), c.stocked) << c.name;
        EXPECT_EQ(log.Contains(LogLevel::Error, "SOMETHING IN LITTLEGUY NOT YET IMPLEMENTED"), c.errorCall) << c.name;
        if (noted) {
            // One inner list with two names means a single delivery of both items; two deliveries
            // of one item each would fail.
            EXPECT_EQ(noted->received, (std::vector<std::vector<std::string>>{{"wheat", "wheat"}})) << c.name;
        }
    }
}

TEST(SupplyHandOver, ABuildingOfAKindWithoutItsComponentLeavesTheItemsOnTheFarm) {
    BrainFarm b;
    // The record says keg, but the object is given only a BuildingRef, so the hand-over finds the
    // kind and then misses the component that should take the items.
    BuildingRef& keg = b.AddBuilding<BuildingRef>(b.m().juiceBarrel, 1, 3);
    LittleGuy& g = b.guy();
    g.SetTask({1, 3}, TasksToAccomplish::GoToBuilding, 0.58f, nullptr, &keg);
    engine::SceneObject& item = b.Drop("wheat", 1.5f, 3.5f);
    // Drop offers the item for carrying. Emptying the list and removing the tag puts it in the
    // state of an item already picked up, so the single entry found at the end must come from the
    // failed hand-over.
    b.m().itemsToCarry.clear();
    item.SetTag(Manager::tag_Untagged);
    g.objectsHeld.push_back({X(), engine::Ref<engine::SceneObject>(item)});
    engine::LogCapture log;
    // Goes through the end of the task instead of calling AddMaterials directly, so the whole path
    // that a worker takes on arrival is covered.
    g.CompleteTask();
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "AddMaterials() : the building has no JuiceBarrel"));
    EXPECT_TRUE(item.activeSelf());
    EXPECT_EQ(b.m().itemsToCarry.size(), 1u) << "offered for carrying again";
}

TEST(SupplyRequests, TheWorkerCreatorsReCheckWithTheFirstCreatorsGearStack) {
    BrainFarm b;
    SuppliedCreator& first = b.AddBuilding<SuppliedCreator>(b.m().personCreator, 1, 3);
    SuppliedCreator& second = b.AddBuilding<SuppliedCreator>(b.m().personCreator, 6, 3);
    SuppliedCreator& idle = b.AddBuilding<SuppliedCreator>(b.m().personCreator, 6, 4);
    // The two gear items differ on purpose: if each creator were checked with its own stack, the
    // second would see barley and the last comparison would fail.
    first.gearItemRef = X();
    second.gearItemRef = Y();
    first.lockedIn = second.lockedIn = true;
    // Each Stock call runs one re-check, which gives the 2 checks expected below. Barley goes in
    // first, so both stacks exist by the time of the last re-check and seeing the wheat stack is
    // not just a lack of the other.
    b.Stock("barley", 1);
    b.Stock("wheat", 2);  // stocking runs the re-check
    EXPECT_EQ(first.checks, 2);
    EXPECT_EQ(first.gearSeen, b.m().FindStack(X()));
    EXPECT_EQ(second.gearSeen, b.m().FindStack(X())) << "one gear stack for all";
    EXPECT_EQ(idle.checks, 0) << "only creators locked in";
}

// ---------------------------------------------------------------- stock that changes under a trip

TEST(SupplyStock, OneUnitForTwoBuildingsIsDeliveredOnceAndAskedForAgain) {
    // Both trips are granted although there is one wheat for the two of them. The shortage comes
    // to light only at the storage, where the later worker finds nothing, and its unit must then
    // go back to its request.
    BrainFarm b;
    RequestingPot& near = b.AddPot(4, 1);
    RequestingPot& far = b.AddPot(1, 4);
    near.Ask(b.m(), X(), 1);
    far.Ask(b.m(), X(), 1);
    b.Stock("wheat", 1);
    LittleGuy& first = b.AddWorker(5, 2);  // beside the storage
    LittleGuy& second = b.guy();
    ASSERT_TRUE(b.m().Supply(first, false));
    ASSERT_TRUE(b.m().Supply(second, false)) << "each request counts only its own promises";
    ASSERT_GT(b.RunUntil([&] { return !first.doingTask && !second.doingTask; }), 0);
    EXPECT_EQ(b.Stock("wheat"), 0) << "never below 0";
    EXPECT_EQ(near.Count() + far.Count(), 1) << "no item from nothing";
    // The loser is picked by the outcome, so the test does not depend on which worker reaches the
    // storage first.
    RequestingPot& unserved = near.Count() == 1 ? far : near;
    ASSERT_TRUE(Listed(b, unserved.request)) << "asked for again";
    EXPECT_EQ(unserved.request->amountRequested, 1);
    EXPECT_EQ(unserved.request->currentItemsWaitingToBeRetrieved, 0);
    // A restock serves it.
    b.Stock("wheat", 1);
    // The earlier trips were given out by hand through Supply. From here the manager assigns them
    // itself, which shows that the relisted request is picked up in the normal way.
    b.m().assignIdleWorkers = true;
    ASSERT_GT(b.RunUntil([&] { return unserved.Count() == 1; }), 0);
    EXPECT_EQ(b.Stock("wheat"), 0);
    EXPECT_TRUE(b.m().itemsRequested.empty());
}

TEST(SupplyStock, StockSoldDuringTheWalkIsCarriedAsFarAsItExistsAndTheRestAskedForAgain) {
    BrainFarm b;
    RequestingPot& pot = b.AddPot(1, 3);
    pot.Ask(b.m(), X(), 2);
    b.Stock("wheat", 2);
    LittleGuy& g = b.guy();
    ASSERT_TRUE(b.m().Supply(g, false));
    // Both units are promised, so the request has left the list. Without this check, finding it
    // listed later would not prove that it was put back.
    ASSERT_FALSE(Listed(b, pot.request));
    // Taken out after the promise was made: the trip is for 2, but only 1 is left when the worker
    // arrives.
    b.m().RemoveItemFromInventory(X(), 1, false);  // sold meanwhile
    ASSERT_GT(b.RunUntil([&] { return g.GetTask() == TasksToAccomplish::GoToBuilding; }), 0);
    EXPECT_EQ(g.objectsHeld.size(), 1u);
    EXPECT_EQ(b.Stock("wheat"), 0);
    // The whole promise of 2 is released at the withdrawal, not just the 1 unit found. The missing
    // 2 - 1 = 1 returns to the amount requested.
    EXPECT_EQ(pot.request->currentItemsWaitingToBeRetrieved, 0);
    EXPECT_EQ(pot.request->amountRequested, 1);
    EXPECT_TRUE(Listed(b, pot.request)) << "listed again";
    ASSERT_GT(b.RunUntilIdle(g), 0);
    EXPECT_EQ(pot.Count(), 1);
}

TEST(SupplyStock, ATripKeepsTheSizeItWasGivenWhenACarryUpgradeIsBoughtOnTheWay) {
    BrainFarm b;
    RequestingPot& pot = b.AddPot(1, 3);
    pot.Ask(b.m(), X(), 5);
    b.Stock("wheat", 10);
    LittleGuy& g = b.guy();
    ASSERT_TRUE(b.m().Supply(g, false));
    // Raised only after Supply has fixed the trip at 2. If the load were worked out again at the
    // storage, the worker would take more than was promised and the figures below (10 - 2 = 8 in
    // stock, 5 - 2 = 3 still asked for) would not hold.
    g.levelup_CarryUpgradeLevel = 10;  // carries 6 from now on
    ASSERT_GT(b.RunUntilIdle(g), 0);
    EXPECT_EQ(pot.Count(), 2);
    EXPECT_EQ(b.Stock("wheat"), 8);
    EXPECT_EQ(pot.request->currentItemsWaitingToBeRetrieved, 0);
    EXPECT_EQ(pot.request->amountRequested, 3);
}

TEST(SupplyStock, ARequestForNothingIsNotFiledAndTheRealOneAfterItIsServed) {
    BrainFarm b;
    RequestingPot& pot = b.AddPot(1, 3);
    pot.Ask(b.m(), X(), 0);
    EXPECT_EQ(pot.request, nullptr);
    RequestingPot& other = b.AddPot(6, 3);
    other.Ask(b.m(), X(), 1);
    b.Stock("wheat", 1);
    b.m().assignIdleWorkers = true;
    ASSERT_GT(b.RunUntil([&] { return other.Count() == 1; }), 0);
    // A listed request left with nothing to ask for stands aside for the next one.
    other.Ask(b.m(), X(), 1);
    // Emptied by hand while it stands first in the list, with the pot's request filed behind it.
    // No frame runs in between, so no trip can start before both are in place.
    other.request->amountRequested = 0;
    pot.Ask(b.m(), X(), 1);
    b.Stock("wheat", 1);
    ASSERT_GT(b.RunUntil([&] { return pot.Count() == 1; }), 0);
    // The empty request is removed from the list, not merely skipped, so it can't hold up later
    // ones.
    EXPECT_FALSE(Listed(b, other.request));
}

TEST(SupplyStock, ATripGivenUpAsksAgainForItsSize) {
    struct Case {
        const char* name;
        bool afterWithdrawal;
    };
    for (const Case c : {Case{"before the storage", false}, Case{"on the way to the building", true}}) {
        BrainFarm b;
        RequestingPot& pot = b.AddPot(1, 3);
        pot.Ask(b.m(), X(), 2);
        b.Stock("wheat", 2);
        LittleGuy& g = b.guy();
        ASSERT_TRUE(b.m().Supply(g, false));
        ASSERT_FALSE(Listed(b, pot.request));
        if (c.afterWithdrawal) {
            ASSERT_GT(b.RunUntil([&] { return g.GetTask() == TasksToAccomplish::GoToBuilding; }), 0);
        }
        WorkerFarm::Place(g, -30.0f, -30.0f);  // off the path graph: the next path fails
        // Drops the path already found, so the worker can't simply carry on along it from its new
        // place.
        g.hasPath = g.searchingForPath = false;
        g.taskCompleted = true;
        ASSERT_GT(b.RunUntilIdle(g, 20), 0) << c.name;
        EXPECT_TRUE(Listed(b, pot.request)) << c.name;
        EXPECT_EQ(pot.request->amountRequested, 2) << c.name;
        // The promise has to be released together with the relisting; if it stayed, those 2 units
        // would count as spoken for and the request could not be served from them.
        EXPECT_EQ(pot.request->currentItemsWaitingToBeRetrieved, 0) << c.name;
        EXPECT_EQ(pot.Count(), 0) << c.name;
        // Nothing is lost: what was taken lies on the ground for carrying.
        EXPECT_EQ(b.Stock("wheat") + static_cast<int>(b.m().itemsToCarry.size()), 2) << c.name;
        // Before the withdrawal both wheat are still in stock and none on the ground; afterwards
        // the stock is 0 and both lie on the farm.
        EXPECT_EQ(b.m().itemsToCarry.size(), c.afterWithdrawal ? 2u : 0u) << c.name;
        EXPECT_EQ(g.requestRef, nullptr);
    }
}

TEST(SupplyStock, ATripWhoseBuildingIsRemovedBeforeTheStorageHoldsNoStockBack) {
    BrainFarm b;
    RequestingPot& pot = b.AddPot(1, 3);
    // Asking for 4 keeps the request listed after the one trip of 2, so there is still something
    // for the last Supply call to drop.
    pot.Ask(b.m(), X(), 4);
    b.Stock("wheat", 4);
    LittleGuy& g = b.guy();
    ASSERT_TRUE(b.m().Supply(g, false));
    // A shared copy, because the pot is destroyed on the next line and its own member must not be
    // read after that.
    const Request request = pot.request;
    b.scene().Destroy(pot.object());
    ASSERT_GT(b.RunUntilIdle(g), 0);
    EXPECT_EQ(b.Stock("wheat"), 4) << "nothing taken for a building that has gone";
    EXPECT_EQ(request->currentItemsWaitingToBeRetrieved, 0);
    // The next supply attempt drops the request.
    EXPECT_FALSE(b.m().Supply(b.AddWorker(2, 3), false));
    EXPECT_TRUE(b.m().itemsRequested.empty());
}
