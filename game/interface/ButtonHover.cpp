#include "game/interface/ButtonHover.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/farm/Manager.h"
#include "game/interface/ShopSlotRefHolder.h"
#include "game/production/ProgressRefHolder.h"

namespace {
constexpr float kStopSlideSeconds = 0.15f;
}  // namespace

ButtonHover::ButtonHover() { RegisterOperation("StopSlide", &ButtonHover::StopSlide); }

void ButtonHover::OnHoverEnter(const engine::PointerEvent& /*e*/) { Hover(); }
void ButtonHover::OnHoverExit(const engine::PointerEvent& /*e*/) { UnHover(); }

void ButtonHover::OnDeactivated() {
    if (hovered) UnHover();
}
void ButtonHover::OnDestroyed() {
    if (hovered) UnHover();
}

namespace {

// The glide runs on the Manager, so a row removed while hovered still brings the camera home.
void Glide(Manager& m, const std::string& name, engine::Vec3 target, bool reseting) {
    if (m.IsPendingDestroy() || !m.isActiveAndEnabled()) return;
    if (m.movingCam) m.moveCamRoutine.Stop();
    m.movingCam = true;
    m.moveCamRoutine = m.StartRoutine(m.MoveCameraOverTime(name, target, reseting));
}

}  // namespace

void ButtonHover::Hover() {
    hovered = true;
    if (shopSlotForHoverCheck) {
        if (Manager* m = Manager::Find()) {
            m->multi_HoveredShopObject = true;
            m->multi_HoveringShop = true;
            m->multi_HoverRef = shopRef;
        }
    }
    if (shopButton) ClearShopDot();
    if (progressButton) {
        if (ProgressRefHolder* panel = refHolder.Get()) panel->sliding = true;
    }
    if (!moveCameraOnHover) return;
    Manager* m = Manager::Find();
    engine::Transform* camera = m ? m->cameraTransform.Get() : nullptr;
    if (!camera) return;
    if (m->dl_atHomePos) {
        m->dl_snapbackCameraPos = camera->position();
        m->dl_atHomePos = false;
    }
    const engine::Vec3 target(cameraWorldPosOfHover.x, cameraWorldPosOfHover.y, camera->position().z);
    Glide(*m, destroyHover_buildingName, target, false);
}

void ButtonHover::UnHover() {
    hovered = false;
    // A control going away schedules nothing.
    if (progressButton && !IsPendingDestroy() && !IsInvoking("StopSlide")) Invoke("StopSlide", kStopSlideSeconds);
    if (shopSlotForHoverCheck) {
        if (Manager* m = Manager::Find()) {
            m->multi_HoveringShop = false;
            // While the buttons row slides back, leaving a building entry keeps its delay.
            const ShopSlotRefHolder* left = m->multi_HoverRef.Get();
            if (!m->multi_bottomAlreadySliding || (left && !left->isBuilding)) m->multi_buildingDelay = 0.0f;
            m->multi_HoverRef = {};
        }
    }
    if (!moveCameraOnHover) return;
    Manager* m = Manager::Find();
    if (!m || m->dl_atHomePos) return;
    Glide(*m, std::string(), m->dl_snapbackCameraPos, true);
}

void ButtonHover::ClearShopDot() {
    const ShopSlotRefHolder* holder = shopRef.Get();
    const engine::SceneObject* dot = holder ? holder->notif.Get() : nullptr;
    if (!dot || !dot->activeSelf()) return;
    if (Manager* m = Manager::Find())
        m->ShopNotificationRemove(&holder->transform(), notification_Building, notification_ItemRef, notification_BuildingRef);
}

void ButtonHover::StopSlide() {
    if (hovered) return;
    if (ProgressRefHolder* panel = refHolder.Get()) panel->sliding = false;
}
