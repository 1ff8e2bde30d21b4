// The world-item pool and dropped items: taking and growing the pool, returning objects home,
// the bounce's timing and landing, template drops and failed spawns.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/ScriptedRandom.h"
#include "engine/render/SpriteRenderer.h"
#include "game/production/ItemRef.h"
#include "game/production/ItemTracker.h"
#include "tests/game/farm/CropFarm.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

ItemTracker& Pool(CropFarm& farm) { return *farm.scene().FindFirst<ItemTracker>(true); }

int ActiveCount(const ItemTracker& pool) {
    // The pool keeps no separate list of used objects: an active object is in use, an inactive one
    // is free.
    return static_cast<int>(std::count_if(pool.allTrackedItems.begin(), pool.allTrackedItems.end(),
                                          [](const ItemTracker::ItemTracked& t) { return t.ob->activeSelf(); }));
}

// A second pool whose template makes inactive objects.
ItemTracker& InactiveTemplatePool(CropFarm& farm) {
    SceneObject& ob = farm.scene().CreateObject("InactivePool");
    // The object is off while its tracker is set up. The pool fills from emptyItemRef when the
    // object is switched on, so the holder and the template must be in place before that.
    ob.SetActive(false);
    auto& pool = ob.AddComponent<ItemTracker>();
    pool.itemHolder = engine::Ref<engine::Transform>(ob.CreateChild("Holder").transform());
    pool.emptyItemRef = engine::Template("HiddenItem", [](SceneObject& root) {
        root.AddComponent<engine::SpriteRenderer>();
        root.AddComponent<ItemRef>();
        // Copies of this template start switched off, so an object is active only if the pool
        // itself activates it.
        root.SetActive(false);
    });
    ob.SetActive(true);
    return pool;
}

}  // namespace

TEST(ItemPool, StartsWithAHundredParkedInactiveObjects) {
    CropFarm farm;
    ItemTracker& pool = Pool(farm);
    ASSERT_EQ(pool.allTrackedItems.size(), 100u);
    EXPECT_EQ(ActiveCount(pool), 0);
    const auto& first = pool.allTrackedItems.front();
    // Free objects wait far off the farm, under the holder.
    EXPECT_EQ(first.transform->position(), Vec3(-999.0f, -999.0f, 0.0f));
    EXPECT_EQ(first.transform->parent(), pool.itemHolder.Get());
    EXPECT_NE(first.itemRef.Get(), nullptr);
    EXPECT_NE(first.renderer.Get(), nullptr);
    EXPECT_EQ(ItemTracker::Instance(), &pool);
}

TEST(ItemPool, TheHundredAndFirstRequestGrowsThePoolWithAnActiveObject) {
    CropFarm farm;
    ItemTracker& pool = InactiveTemplatePool(farm);
    ASSERT_EQ(pool.allTrackedItems.size(), 100u);
    // Each request activates what it hands out, so a hundred of them use up the pool without
    // growing it.
    for (int i = 0; i < 100; ++i) pool.GetItemForUse();
    EXPECT_EQ(ActiveCount(pool), 100);
    // No object is free now, so this one is made from the template that switches itself off. Left
    // inactive, it would look free and be given to the next caller as well.
    const auto made = pool.GetItemForUse();
    EXPECT_EQ(pool.allTrackedItems.size(), 101u);
    // Handed out active, so the next request cannot hand it out again.
    EXPECT_TRUE(made.ob->activeSelf());
    const auto next = pool.GetItemForUse();
    EXPECT_NE(next.ob, made.ob);
    // Both extra requests grew the pool: 100 + 2.
    EXPECT_EQ(pool.allTrackedItems.size(), 102u);
}

TEST(ItemPool, AFreedObjectComesHomeUnscaledAndUnturned) {
    CropFarm farm;
    ItemTracker& pool = Pool(farm);
    SceneObject& worker = farm.scene().CreateObject("Worker");
    const auto carried = pool.GetItemForUse();
    // The parent, scale and turn are all changed here, as a carrier might leave them, so the next
    // request has each of them to undo.
    carried.transform->SetParent(&worker.transform());
    carried.transform->SetLocalScale(Vec3(0.5f, 0.5f, 0.5f));
    carried.transform->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 30.0f));
    // Switching the object off is all it takes to free it; there is no call to give it back.
    carried.ob->SetActive(false);  // delivered
    const auto again = pool.GetItemForUse();
    // The other 99 objects are free too, so getting the same one back shows that the search takes
    // the first free object in the list.
    ASSERT_EQ(again.ob, carried.ob);
    EXPECT_EQ(again.transform->parent(), pool.itemHolder.Get());
    EXPECT_EQ(again.transform->localScale(), Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(again.transform->rotation(), engine::Quaternion::identity());
    EXPECT_TRUE(again.ob->activeSelf());

    // One taken out of every parent stays without one.
    again.transform->SetParent(nullptr);
    again.ob->SetActive(false);
    // Only an object found under some other parent is moved back to the holder. With no parent at
    // all it is handed out as it is.
    EXPECT_EQ(pool.GetItemForUse().transform->parent(), nullptr);
}

TEST(DroppedItems, ADelayedDropWaitsFiveStepsSoundsOnTheFifthAndMovesOnTheSixth) {
    CropFarm farm;
    farm.m().assignIdleWorkers = false;  // the worker's steps would sound too
    engine::AudioSource& sound = farm.EnableSound();
    const Item& wheat = CropFarm::ItemById("wheat");
    const Vec3 start(3.5f, 2.5f, 0.0f);
    // The drop below takes the first free object, so front() is the dropped item.
    const auto& pool = Pool(farm).allTrackedItems;
    // A delay of 0.1 s is five steps of 0.02 s. The four in the loop reach 0.08 s, during which
    // nothing moves or sounds.
    farm.m().SpawnItemWithBounce(0.1f, start, 1.0f, nullptr, &wheat);
    SceneObject& ob = *pool.front().ob;
    for (int step = 1; step <= 4; ++step) {
        farm.world().StepFrames(1, 0.02);
        EXPECT_EQ(ob.transform().position(), start) << step;
        EXPECT_EQ(sound.oneShotCount(), 0) << step;
    }
    farm.world().StepFrames(1, 0.02);
    // The step that ends the delay plays the sound but does not yet move the item.
    EXPECT_EQ(ob.transform().position(), start);
    EXPECT_EQ(sound.oneShotCount(), 1);
    farm.world().StepFrames(1, 0.02);
    EXPECT_NE(ob.transform().position(), start);
}

TEST(DroppedItems, ADropRisesAndLandsItsHeightBelowShiftedSideways) {
    struct Case {
        float height;
        float rise;   // R
        float side;   // S
        float offset; // S x r / 1.5 with r = R h^2 / 2, h = max(0.75, height / 2)
    };
    // First row: h = max(0.75, 4 / 2) = 2, r = 1.5 x 2 x 2 / 2 = 3, offset = 1 x 3 / 1.5 = 2. For
    // heights under 1.5 the 0.75 takes over, so even a drop of height 0 hops: r = 2 x 0.5625 / 2 =
    // 0.5625 and offset = -0.375.
    const Case cases[] = {
        {4.0f, 1.5f, 1.0f, 2.0f},          // r 3
        {4.0f, 2.0f, -1.0f, -4.0f / 1.5f}, // r 4
        {1.5f, 1.5f, 1.0f, 0.28125f},      // r 0.421875
        {1.0f, 2.0f, 1.0f, 0.375f},        // r 0.5625
        {0.0f, 2.0f, -1.0f, -0.375f},      // the load's drop: back at the start height
    };
    for (const Case& c : cases) {
        // A new farm for each case starts with an empty itemsToCarry and a free first pool object,
        // and both are relied on below.
        CropFarm farm;
        engine::ScriptedRandom random(3);
        engine::ScopedRandomSource use(random);
        // The order matters: the drop draws its rise first and its side second. The scripted
        // source must be in use before the spawn.
        random.PushFloat(c.rise).PushFloat(c.side);
        const Vec3 start(3.5f, 2.5f, 0.0f);
        farm.m().SpawnItemWithBounce(0.0f, start, c.height, nullptr, &CropFarm::ItemById("wheat"));
        SceneObject& ob = *Pool(farm).allTrackedItems.front().ob;
        EXPECT_EQ(ob.tag(), "Untagged");
        float highest = start.y;
        int steps = 0;
        // Landing is what adds the item to itemsToCarry. The limit of 2000 steps, 40 s, makes a
        // drop that never lands fail below and not hang the test.
        while (farm.m().itemsToCarry.empty() && steps++ < 2000) {
            farm.world().StepFrames(1, 0.02);
            highest = std::max(highest, ob.transform().position().y);
            // Checked again after the step, since the step that lands the item also changes its
            // tag.
            if (farm.m().itemsToCarry.empty()) {
                EXPECT_EQ(ob.tag(), "Untagged");
            }
        }
        ASSERT_EQ(farm.m().itemsToCarry.size(), 1u) << c.height;
        const Vec3 landed = ob.transform().position();
        // The height is compared exactly, so the landing must put the item on its final y and not
        // leave it where the last step carried it. The sideways place may differ by float
        // rounding.
        EXPECT_EQ(landed.y, start.y - c.height) << c.height;
        EXPECT_FLOAT_EQ(landed.x, start.x + c.offset) << c.height;
        EXPECT_GT(highest, start.y) << c.height;  // it popped up first
        EXPECT_EQ(ob.tag(), "Carry");
        farm.world().StepFrames(20, 0.02);
        // Twenty more steps must not enter the landed item a second time.
        EXPECT_EQ(farm.m().itemsToCarry.size(), 1u);
    }
}

TEST(DroppedItems, ATemplateDropShowsTheTemplatesPictureAndMarksTheItemMet) {
    CropFarm farm;
    const Item& wheat = CropFarm::ItemById("wheat");
    SceneObject& templ = farm.scene().CreateObject("WheatBundle");
    templ.AddComponent<ItemRef>().itemRef = &wheat;
    const engine::SpritePtr bundle = engine::Sprite::Placeholder("WheatBundle");
    templ.AddComponent<engine::SpriteRenderer>().SetSprite(bundle);
    // No item is passed: it comes from the template's ItemRef, and the picture from the template's
    // renderer.
    SceneObject* ob = farm.m().SpawnItem(Vec3(1.0f, 1.0f, 0.0f), &templ, nullptr);
    ASSERT_NE(ob, nullptr);
    EXPECT_EQ(ob->GetComponent<engine::SpriteRenderer>()->sprite(), bundle);
    EXPECT_NE(bundle, wheat.displaySprite);
    EXPECT_EQ(ob->GetComponent<ItemRef>()->itemRef, &wheat);
    EXPECT_EQ(ob->transform().position(), Vec3(1.0f, 1.0f, 0.0f));
    ASSERT_EQ(farm.m().allUnlockedItems.size(), 1u);
    EXPECT_EQ(farm.m().allUnlockedItems[0], &wheat);

    // By item, the item's own picture.
    SceneObject* byItem = farm.m().SpawnItem(Vec3(), nullptr, &wheat);
    EXPECT_EQ(byItem->GetComponent<engine::SpriteRenderer>()->sprite(), wheat.displaySprite);
    // Wheat was met with the first spawn, so the second adds no duplicate.
    EXPECT_EQ(farm.m().allUnlockedItems.size(), 1u);
}

TEST(DroppedItems, NothingToDropAndFailedSpawnsLeaveNoObjectBehind) {
    CropFarm farm;
    ItemTracker& pool = Pool(farm);
    SceneObject& noItem = farm.scene().CreateObject("Empty template");
    // The template has a picture but no ItemRef, so there is no item to spawn from it.
    noItem.AddComponent<engine::SpriteRenderer>();
    EXPECT_EQ(farm.m().SpawnItem(Vec3(), nullptr, nullptr), nullptr);
    EXPECT_EQ(farm.m().SpawnItem(Vec3(), &noItem, nullptr), nullptr);
    farm.m().SpawnItemWithBounce(0.0f, Vec3(), 1.0f, nullptr, nullptr);
    EXPECT_EQ(ActiveCount(pool), 0);

    engine::LogCapture log;
    // The unlock now fails after the call has a valid item. The spawn must return null and leave
    // no pool object active, or that object would count as used for good.
    farm.m().failUnlock = true;
    EXPECT_EQ(farm.m().SpawnItem(Vec3(), nullptr, &CropFarm::ItemById("wheat")), nullptr);
    EXPECT_EQ(ActiveCount(pool), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SpawnItem() : Error, unlock failed"));
    // One second of steps would give a stray bounce time to land.
    farm.world().StepFrames(50, 0.02);
    EXPECT_TRUE(farm.m().itemsToCarry.empty());
}
