/*
 * Hands out item objects from a growing list in which the active flag alone tells used from free.
 * OnCreated stocks the list with inactive objects. GetItemForUse takes the first inactive one or
 * has AddItemForUse make another, and Reset activates it either way, which claims it for the
 * caller.
 */
#include "game/production/ItemTracker.h"

#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"
#include "engine/render/SpriteRenderer.h"
#include "game/production/ItemRef.h"

using engine::Ref;

engine::Ref<ItemTracker> ItemTracker::instance;

namespace {
const engine::Vec3 kParkedAt(-999.0f, -999.0f, 0.0f);
}

// Covers calls made while the static reference is empty, such as before OnCreated has run. Without
// a current world the result is null.
ItemTracker* ItemTracker::Instance() {
    if (ItemTracker* t = instance.Get()) return t;
    engine::World* w = engine::World::CurrentOrNull();
    if (!w) return nullptr;
    ItemTracker* t = w->scene().FindFirst<ItemTracker>(true);
    if (t) instance = Ref<ItemTracker>(t);
    return t;
}

void ItemTracker::OnCreated() {
    instance = Ref<ItemTracker>(this);
    allTrackedItems.reserve(kStartCount);
    // Switched off at once: an object from an active template would otherwise count as taken.
    for (int i = 0; i < kStartCount; ++i) AddItemForUse().ob->SetActive(false);
}

ItemTracker::ItemTracked ItemTracker::AddItemForUse() {
    engine::SceneObject* holder = itemHolder ? &itemHolder->object() : nullptr;
    engine::SceneObject& ob = scene().Instantiate(emptyItemRef, kParkedAt, engine::Quaternion::identity(), holder);
    ItemTracked tracked;
    tracked.ob = Ref<engine::SceneObject>(ob);
    tracked.transform = Ref<engine::Transform>(ob.transform());
    tracked.itemRef = Ref<ItemRef>(&engine::Deref(ob.GetComponent<ItemRef>(), "ItemRef on the world item template"));
    tracked.renderer = Ref<engine::SpriteRenderer>(
        &engine::Deref(ob.GetComponent<engine::SpriteRenderer>(), "SpriteRenderer on the world item template"));
    // The caller gets a copy of the refs, since a reference into the vector could dangle when it
    // grows.
    allTrackedItems.push_back(tracked);
    return tracked;
}

void ItemTracker::Reset(const ItemTracked& tracked) {
    engine::Transform& t = *tracked.transform;
    // An object carried under a worker comes home; one without a parent stays without.
    if (t.parent() != nullptr) t.SetParent(itemHolder.Get());
    t.SetLocalScale(engine::Vec3(1.0f, 1.0f, 1.0f));
    t.SetRotation(engine::Quaternion::identity());
    tracked.ob->SetActive(true);
}

ItemTracker::ItemTracked ItemTracker::GetItemForUse() {
    for (const ItemTracked& tracked : allTrackedItems) {
        engine::SceneObject* ob = tracked.ob.Get();
        // A record whose object was destroyed stays in the list and is passed over.
        if (ob && !ob->activeSelf()) {
            Reset(tracked);
            return tracked;
        }
    }
    // A new object is handed out in the same state as a reused one, so an inactive template
    // cannot give the same object to two callers.
    ItemTracked made = AddItemForUse();
    Reset(made);
    return made;
}
