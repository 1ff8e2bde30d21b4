#pragma once
// The pool of world item objects. Harvests and production take their dropped objects from here
// and whoever consumes one deactivates it, so steady play makes no new objects: an object is in
// use while active and free while inactive. The pool starts with 100 objects and grows by one
// whenever a request finds none free; it never shrinks.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
class Transform;
}  // namespace engine
class ItemRef;

class ItemTracker : public engine::Component {
public:
    // One pooled object.
    struct ItemTracked {
        engine::Ref<engine::SceneObject> ob;
        engine::Ref<engine::Transform> transform;
        engine::Ref<engine::SpriteRenderer> renderer;
        engine::Ref<ItemRef> itemRef;
    };

    static constexpr int kStartCount = 100;

    static engine::Ref<ItemTracker> instance;
    // The instance, else the first pool in the scene (then kept); nullptr when there is none.
    static ItemTracker* Instance();

    // Scene values: where pooled objects live, and the world item template (it must carry an
    // ItemRef and a sprite renderer).
    engine::Ref<engine::Transform> itemHolder;
    engine::Template emptyItemRef;
    // In creation order.
    std::vector<ItemTracked> allTrackedItems;

    void OnCreated() override;

    // Makes one object at (-999, -999, 0) under itemHolder, records it and returns the record.
    // The object keeps the template's active state.
    ItemTracked AddItemForUse();
    // The first free object, back under itemHolder (when it had a parent) with scale 1 and no
    // rotation, and active; a new one when none is free. Position, sprite and item are the
    // caller's.
    ItemTracked GetItemForUse();

private:
    // Puts a taken object into its fresh state.
    void Reset(const ItemTracked& tracked);
};
