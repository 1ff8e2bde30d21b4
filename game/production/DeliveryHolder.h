#pragma once
// The HUD delivery list: hands out free slots, stacks the filled ones without gaps, and locks
// the animal purchase buttons while the slots run out.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

class DeliverUI;

class DeliveryHolder : public engine::Component {
public:
    static constexpr float kSlotStep = 55.75f;

    static engine::Ref<DeliveryHolder> instance;
    std::vector<engine::Ref<DeliverUI>> deliverySlots;
    std::vector<engine::Ref<engine::Button>> allAnimalButtons;
    engine::Ref<engine::SceneObject> notifRef;

    DeliveryHolder() = default;
    DeliveryHolder(const DeliveryHolder&) = default;

    void OnCreated() override;
    // The first free slot, started; nullptr when none is free.
    DeliverUI* DeliveryAvailable();
    void SortSlots();
    void NotificationCheck();
    // The holder of the scene.
    static DeliveryHolder* Find(engine::Scene& scene);

private:
    void SetButtons(bool interactable);
};
