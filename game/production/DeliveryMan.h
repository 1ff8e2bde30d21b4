#pragma once
// The courier who brings an animal's egg: waits off the farm until the last minute, walks in a
// straight line to beside the storage, holds out the egg, and once it is taken walks back and goes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"

namespace engine {
class Animator;
class SpriteRenderer;
class Transform;
}  // namespace engine

class DeliverUI;
class Manager;
struct AnimalPurchaseData;

class DeliveryMan : public engine::Component {
public:
    // Where the caller hangs the carried egg.
    struct PassbackSpawnNParent {
        engine::Transform* parentOb = nullptr;
        engine::Vec3 localPlacePos;
    };

    float TimeToArrival = 0.0f;
    engine::Vec2 targetPos;
    engine::Vec3 startPos;
    float timer = 0.0f;
    float moveStartTime = 60.0f;
    // 1 at the start point, 0 at the target.
    float progress = 1.0f;
    bool started = false;
    bool arrived = false;
    bool goAway = false;
    bool enableShineOnArrive = false;
    bool onDirt = false;
    engine::Vec3i lastTile{2147483647, 2147483647, 0};
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<Manager> manager;
    engine::Ref<DeliverUI> uiRef;

    DeliveryMan() = default;
    DeliveryMan(const DeliveryMan&) = default;

    void OnCreated() override;
    void OnFrame() override;
    PassbackSpawnNParent SetupDeliveryMan(float deliverTime, engine::Vec2 deliverPos, bool carryingHatchable,
                                          const AnimalPurchaseData* purchasedata, DeliverUI* deliverUIRef);
    // The player took the delivery: the courier leaves.
    virtual void SendAwayDeliveryMan();
    void FootStepPlay();
    void FootDust(float xPos);
    void DoWobble();

private:
    void CommitArrival();
    void Place(float along);
    void CheckGround();
    engine::Transform* EggHolder() const;
};
