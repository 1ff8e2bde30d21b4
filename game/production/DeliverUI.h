#pragma once
// One slot of the HUD delivery list: the countdown to an animal's arrival, its bar over the
// courier's walk-in and the notification once it has arrived.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RichText;
class SceneObject;
class Slider;
}  // namespace engine

struct AnimalPurchaseData;

class DeliverUI : public engine::Component {
public:
    static constexpr float kEmpty = -1.0f;

    bool filled = false;
    engine::Ref<engine::SceneObject> notification;
    engine::Ref<engine::Slider> slideRef;
    engine::Ref<engine::RichText> text;
    // Seconds left of the delivery; kEmpty while the slot is empty. Saved.
    float holdProgressForSave = kEmpty;
    const AnimalPurchaseData* purchaseDataSave = nullptr;

    DeliverUI() = default;
    DeliverUI(const DeliverUI&) = default;

    void OnFrame() override;
    void StartProgress();
    // The bar at progress (0..1); full shows the notification.
    void UpdateProgress(float progress);
    void ItemWasRecieved();
    // The countdown text for that many seconds: "{0}m {1}s", hours dropped, parts truncated.
    static std::string Countdown(float seconds);
};
