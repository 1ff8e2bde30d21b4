// Manager: buying animals and restoring their pending deliveries.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "game/farm/Manager.h"
#include "game/production/DeliverUI.h"
#include "game/production/DeliveryHolder.h"
#include "game/production/DeliveryMan.h"
#include "game/shared/AnimalPurchaseData.h"
#include "game/world/HatchingScript.h"

namespace {

// Sends the courier with the egg; false (nothing changed) without a market or a free slot.
bool SendCourier(Manager& m, const AnimalPurchaseData& data, float arrivalSeconds) {
    // Market, template and slot are all checked before anything is made, so these failures leave
    // no object behind.
    engine::SceneObject* market = m.markets.empty() ? nullptr : m.markets[0].Get();
    if (!market) {
        engine::Log::Error("PurchaseAnimal() : no market to deliver {0} to", data.name);
        return false;
    }
    if (!m.prefabDeliveryMan.IsValid()) {
        engine::Log::Error("PurchaseAnimal() : no courier template");
        return false;
    }
    DeliveryHolder* holder = DeliveryHolder::Find(m.scene());
    DeliverUI* slot = holder ? holder->DeliveryAvailable() : nullptr;
    if (!slot) return false;
    const engine::Vec3 at = market->transform().position();
    // One random direction serves both points, so the courier starts and stops on the same line
    // through the market: for d = (0, 1) both differ from it only in y.
    const engine::Vec2 d = engine::Random::onUnitCircle();
    const engine::Vec3 start(at.x + Manager::kCourierStartDistance * d.x, at.y + Manager::kCourierStartDistance * d.y,
                             at.z);
    const engine::Vec2 target(at.x + Manager::kCourierStopDistance * d.x, at.y + Manager::kCourierStopDistance * d.y);
    engine::SceneObject& courierOb = m.scene().Instantiate(m.prefabDeliveryMan, start, engine::Quaternion::identity());
    DeliveryMan* courier = courierOb.GetComponent<DeliveryMan>();
    if (!courier) {
        engine::Log::Error("PurchaseAnimal() : the courier template has no DeliveryMan");
        m.scene().Destroy(courierOb);
        // This failure comes after the slot was obtained, so the slot is notified as well as the
        // courier removed.
        slot->ItemWasRecieved();
        return false;
    }
    const DeliveryMan::PassbackSpawnNParent hang =
        courier->SetupDeliveryMan(arrivalSeconds, target, data.hatchable, &data, slot);
    if (data.hatchable && data.prefabToSpawn.IsValid()) {
        // The egg hangs on the parent reported by the courier, or on the courier itself when there
        // is none; localPlacePos counts from that parent.
        engine::SceneObject* parent = hang.parentOb ? &hang.parentOb->object() : &courierOb;
        engine::SceneObject& egg = m.scene().Instantiate(data.prefabToSpawn, parent);
        egg.transform().SetLocalPosition(hang.localPlacePos);
        // SetStart leaves placed false, so the hatch time does not run during the delivery; it
        // begins with PlaceEgg.
        if (HatchingScript* hatch = egg.GetComponent<HatchingScript>())
            hatch->SetStart(data.hatchTimeInSeconds, data.prefabAnimal);
    }
    return true;
}

}  // namespace

void Manager::PurchaseAnimal(const AnimalPurchaseData* data) {
    if (!data) return;
    // Gold equal to the price is enough: 100 gold buys an animal at 100 and leaves 0.
    if (GoldCurrency() < data->basePurchasePrice) {
        Popup_NotEnoughMoney();
        return;
    }
    // The gold is taken only after the courier has been sent, so a failed delivery costs nothing.
    if (!SendCourier(*this, *data, kDeliverySeconds)) return;
    SetGoldCurrency(GoldCurrency() - data->basePurchasePrice);
}

void Manager::LoadAnimal(const AnimalPurchaseData* data, float passInExternalTime, bool /*loadInDeliveries*/) {
    if (!data) {
        engine::Log::Error("LoadAnimal() : no animal record");
        return;
    }
    // Restores a delivery with the given arrival time in place of kDeliverySeconds. Gold is left
    // alone, as PurchaseAnimal takes it when the delivery is first made.
    SendCourier(*this, *data, passInExternalTime);
}
