/*
 * Hands out delivery slots, keeps the filled ones stacked and switches the purchase buttons as a
 * group, working from each slot's filled flag and active notification.
 */
#include "game/production/DeliveryHolder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/production/DeliverUI.h"

engine::Ref<DeliveryHolder> DeliveryHolder::instance;

void DeliveryHolder::OnCreated() { instance = engine::Ref<DeliveryHolder>(this); }

DeliveryHolder* DeliveryHolder::Find(engine::Scene& scene) {
    // Before OnCreated has run, instance is empty and the scene is searched instead.
    if (DeliveryHolder* h = instance.Get()) return h;
    return scene.FindFirst<DeliveryHolder>(true);
}

void DeliveryHolder::SetButtons(bool interactable) {
    for (const engine::Ref<engine::Button>& b : allAnimalButtons) {
        if (engine::Button* button = b.Get()) button->SetInteractable(interactable);
    }
}

DeliverUI* DeliveryHolder::DeliveryAvailable() {
    DeliverUI* slot = nullptr;
    std::size_t index = 0;
    for (; index < deliverySlots.size(); ++index) {
        DeliverUI* s = deliverySlots[index].Get();
        if (s && !s->filled) {
            slot = s;
            break;
        }
    }
    // StartProgress marks the slot filled and re-sorts the list, so the next call does not hand
    // out the same slot.
    if (slot) slot->StartProgress();
    // The lock assumes three slots: the third delivery takes the last one.
    if (!slot || index >= 2) SetButtons(false);
    return slot;
}

void DeliveryHolder::SortSlots() {
    int k = 0;
    for (const engine::Ref<DeliverUI>& s : deliverySlots) {
        DeliverUI* slot = s.Get();
        if (!slot || !slot->filled) continue;
        // Only filled slots advance k: three of them sit at 55.75, 0 and -55.75, and if just slots
        // 0 and 2 are filled they take 55.75 and 0.
        slot->transform().SetLocalPosition(engine::Vec3(0.0f, kSlotStep - kSlotStep * static_cast<float>(k), 0.0f));
        ++k;
    }
}

void DeliveryHolder::NotificationCheck() {
    int active = 0;
    for (const engine::Ref<DeliverUI>& s : deliverySlots) {
        const DeliverUI* slot = s.Get();
        if (slot && slot->notification && slot->notification->activeSelf()) ++active;
    }
    // Two active notifications leave the buttons on, three lock them.
    SetButtons(active <= 2);
    if (engine::SceneObject* n = notifRef.Get()) n->SetActive(active > 0);
}
