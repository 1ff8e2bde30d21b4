/*
 * Turns pointer and click events on a control into hover effects and undoes them when the hover
 * ends. Ordinary controls follow pointer enter and exit, while inventory slots toggle on clicks;
 * both paths meet in HoverSteps and UnHoverSteps. Those two set flags on the shared Manager and
 * choose targets for scale, wiggle and fade, which HoverScale and OnFrame then approach over time.
 * Deactivation and destruction also go through UnHover, so shared hover state is released with the
 * control.
 */
#include "game/interface/ButtonHover.h"

#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"
#include "game/interface/CursorHandler.h"
#include "game/interface/ShopSlotRefHolder.h"
#include "game/interface/Translator.h"
#include "game/production/ProgressRefHolder.h"
#include "game/world/AudioManager.h"

using engine::Vec3;

// Shared by all controls, so that hovering one inventory slot can end the hover of the slot
// touched before it.
engine::Ref<ButtonHover> ButtonHover::lastTouchedInventorySlot;

namespace {

constexpr float kStopSlideSeconds = 0.15f;
// Handed to the spring calculation once per frame, whatever the frame's real length.
constexpr float kSpringStep = 0.02f;
constexpr float kSpringyStart = 0.6f;
constexpr float kSpringyStiffness = 1200.0f;
constexpr float kSpringyDamping = 18.0f;
constexpr float kWiggleStiffness = 2510.0f;
constexpr float kWiggleDamping = 17.2f;
// Compared with a squared distance, so scaling counts as finished within 0.00001 of the target.
constexpr float kDoneSqr = 1e-10f;

// The glide runs on the Manager, so a row removed while hovered still brings the camera home.
void Glide(Manager& m, const std::string& name, Vec3 target, bool reseting) {
    if (m.IsPendingDestroy() || !m.isActiveAndEnabled()) return;
    // One glide at a time: the running one is stopped first, otherwise two routines would move the
    // camera towards different targets.
    if (m.movingCam) m.moveCamRoutine.Stop();
    m.movingCam = true;
    m.moveCamRoutine = m.StartRoutine(m.MoveCameraOverTime(name, target, reseting));
}

void SetHoveringUI(bool on) {
    if (CursorHandler* cursor = CursorHandler::instance.Get()) cursor->hoveringUI = on;
}

// Where the pop-up points for a control: its world position; a control on an overlay canvas
// stands in screen pixels, so its point is where that screen point lies in the main camera's view.
Vec3 PopupPoint(const engine::Transform& control) {
    const Vec3 p = control.position();
    const engine::Canvas* canvas = engine::RectUtility::CanvasOf(control);
    const engine::Camera* camera = engine::Camera::Main();
    if (!canvas || canvas->renderMode() != engine::RenderMode::Overlay || !camera) return p;
    // The third value is the distance from the camera to depth 0: a camera at z = -10 looking
    // along +z gives 10, which puts the point on the farm's plane.
    return camera->ScreenToWorldPoint(Vec3(p.x, p.y, -camera->transform().position().z));
}

// Lands exactly on the target instead of overshooting: with step 0.02, 1.0 towards 0.4 gives 0.98,
// and 0.41 gives 0.4.
float StepToward(float current, float target, float step) {
    if (std::abs(target - current) <= step) return target;
    return current + (target > current ? step : -step);
}

}  // namespace

ButtonHover::ButtonHover() { RegisterOperation("StopSlide", &ButtonHover::StopSlide); }

// Looks the Manager up on first need and again for as long as none is found; callers must handle
// null.
Manager* ButtonHover::TakeManager() {
    if (!manager) manager = engine::Ref<Manager>(Manager::Find());
    return manager.Get();
}

// ---------------------------------------------------------------- lifecycle

void ButtonHover::OnCreated() {
    // Every hover scale is worked out from this size, so it is read before any scaling can change
    // it.
    baseScale = transform().localScale();
    currentScale = baseScale;
    targetScale = baseScale;
    imag = engine::Ref<engine::Image>(object().GetComponent<engine::Image>());
    // A resting sprite that is already set wins over the one the image shows now.
    if (!baseSprite) {
        if (const engine::Image* image = imag.Get()) baseSprite = image->sprite();
    }
}

// Lets un-hovering start routines and delayed calls again after an earlier deactivation blocked
// them.
void ButtonHover::OnActivated() { disableDestroy = false; }

void ButtonHover::GoingAway() {
    // Must be set before UnHover, which checks it to avoid starting a scale routine or a delayed
    // call on an object that is going away.
    disableDestroy = true;
    // Remembered here because UnHover clears hovering, and the scale reset below still needs to
    // know.
    const bool wasHovering = hovering;
    if (hovering) UnHover();
    // The scale routine ends with the object: the control shows at its own size when it is back.
    if (wasHovering || currentlyScaling) {
        currentlyScaling = false;
        currentScale = baseScale;
        targetScale = baseScale;
        if (scaleTarget != 0.0f) transform().SetLocalScale(baseScale);
    }
}

void ButtonHover::OnDeactivated() { GoingAway(); }
void ButtonHover::OnDestroyed() { GoingAway(); }

// ---------------------------------------------------------------- pointer

void ButtonHover::OnHoverEnter(const engine::PointerEvent& /*e*/) {
    // Inventory slots ignore the pointer passing over them; OnClicked toggles their hover instead.
    if (inventorySlot) return;
    engine::Guard("OnHoverEnter() : Error, ", [this] { Hover(); });
}

void ButtonHover::OnHoverExit(const engine::PointerEvent& /*e*/) {
    if (inventorySlot) return;
    engine::Guard("OnHoverExit() : Error, ", [this] { UnHover(); });
}

void ButtonHover::OnClicked(const engine::PointerEvent& /*e*/) {
    // An item lying over a slot passes its click down: the slot below toggles its hover and its
    // button's listeners run, while this control's own state stays as it was.
    if (inventoryHoverItem) {
        if (ButtonHover* below = belowSlotToHoverAtSameTime.Get()) {
            below->ClickCheck();
            if (engine::Button* button = below->buttonToInvokeOnClickOfAboveHover.Get()) button->onClick.Invoke();
        }
        return;
    }
    if (inventorySlot) ClickCheck();
}

void ButtonHover::ClickCheck() {
    engine::Guard("ClickCheck() : Error, ", [this] {
        // Tests hovered, not hovering: a control that left HoverSteps early has hovering set but
        // hovered still false, so the next click tries Hover again.
        if (hovered) {
            UnHover();
        } else {
            Hover();
        }
    });
}

// ---------------------------------------------------------------- hover

void ButtonHover::Hover() { HoverSteps(); }

void ButtonHover::HoverSteps() {
    // 1. An inventory row un-hovers the row touched before it.
    if (inventorySlot) {
        ButtonHover* last = lastTouchedInventorySlot.Get();
        // Clicking the same slot again must not un-hover it from here; ClickCheck already decides
        // that case.
        if (last && last != this) last->UnHover();
        lastTouchedInventorySlot = engine::Ref<ButtonHover>(this);
        if (engine::SceneObject* under = inventorySellUnderlayOb.Get()) under->SetActive(true);
    }
    // 2.
    hovering = true;
    // May be null. The later steps check it one by one, so the control's own sprite, scale and
    // spring effects work without a Manager.
    Manager* m = TakeManager();
    // 3. A control that cannot be pressed only counts as hovering.
    if (const engine::Button* button = object().GetComponent<engine::Button>(); button && !button->interactable()) return;
    // 4, 5.
    if (littlePersonButton && m) m->wasAbovePersonCreatorUI = true;
    if (littlePersonCreatorCanvas) {
        if (m) m->mouseOverPersonCreateUI = true;
        return;
    }
    // 6. Showing another object; silent when it already showed or still does not.
    bool silent = false;
    if (enableUIOnHover) {
        if (engine::SceneObject* ui = uiToEnableOnHover.Get()) {
            if (ui->activeSelf()) {
                // Tells UnHoverSteps that the object was showing before this hover and must be
                // left on.
                wasAlreadyEnabled = true;
                silent = true;
            } else {
                ui->SetActive(true);
                // An object switched on under an inactive parent still does not show, so the hover
                // sound is dropped.
                silent = !ui->activeInHierarchy();
            }
        }
    }
    // 7.
    if (shopSlotForHoverCheck && m) {
        m->multi_HoveredShopObject = true;
        m->multi_HoveringShop = true;
        m->multi_HoverRef = shopRef;
    }
    // 8, 9.
    SetHoveringUI(true);
    if (!ignoreNoise && !silent) {
        if (AudioManager* audio = AudioManager::instance()) audio->PlaySoundKind(audio->blips, AudioManager::kButtonHover);
    }
    if (m) {
        // 10.
        if (destroyHover_hoverCheckMenu) {
            m->hov_hoveringList = true;
            m->activeScroll = &m->hov_destructScrollbar;
        }
        // 11.
        if (object().CompareTag("InWorldUI")) m->inWorldHoveredUI = engine::Ref<engine::SceneObject>(object());
        // 12.
        if (isFarmNameChangerUI) {
            m->hasInteractedWithFarmNameUI = true;
            m->hoveringFarmNameUI = true;
            m->farmNameTimer = 0.0f;
        }
    }
    // 13, 14.
    if (hasWiggle) springTarget = wiggleStrength;
    // Set only past the early returns, so it means the full hover applies; hovering above merely
    // says that the pointer arrived.
    hovered = true;
    unhovered = false;
    // 15. The glide to the row's building, remembering where the camera was before the first.
    if (moveCameraOnHover && m) {
        if (engine::Transform* camera = m->cameraTransform.Get()) {
            // Moving from one row to another while the camera is still away keeps the first saved
            // position. Saving again would make a point in mid-glide the place to return to.
            if (m->dl_atHomePos) {
                m->dl_snapbackCameraPos = camera->position();
                m->dl_atHomePos = false;
            }
            // Keeps the camera's own depth; only x and y come from the row.
            const Vec3 target(cameraWorldPosOfHover.x, cameraWorldPosOfHover.y, camera->position().z);
            Glide(*m, destroyHover_buildingName, target, false);
        }
    }
    // 16. The description pop-up.
    if (!hoverText.empty() && m) {
        if (Translator* t = translatorToReloadUponHover.Get()) t->ReloadKey();
        m->mouseOverUI = true;
        m->dp_currentDescription = hoverText;
        m->dp_plainDescription = plainText;
        m->dp_InWorldPos = PopupPoint(transform());
        m->dp_set = false;
        m->dp_descriptionPopupActive = true;
        m->DP_ForceSide(forceDir);
    }
    // 17, 18.
    if (shopButton && !alreadyInteractedFirstTime) ClearShopDot();
    if (progressButton) {
        if (ProgressRefHolder* panel = refHolder.Get()) panel->sliding = true;
    }
    // 19.
    if (scaleTarget != 0.0f) {
        // Relative to the resting size, so repeated hovers do not add up: a base of 1 with
        // scaleTarget 0.1 aims at 1.1 each time.
        targetScale = baseScale * (1.0f + scaleTarget);
        pauseTimer = 0.0f;
        StartScaling();
    }
    // 20 - 22.
    engine::Image* image = imag.Get();
    if (swapSpriteOnHover && image && hoveredSprite) image->SetSprite(hoveredSprite);
    engine::SceneObject* shown = objectToEnable.Get();
    if (enableObjectOnHover && shown) shown->SetActive(true);
    if (enableSpringy && shown) {
        // Zero means not measured yet. The size is read once, before the spring first changes the
        // scale; a later reading could catch the object half grown.
        if (enableBaseSize == engine::Vec2(0.0f, 0.0f)) {
            const Vec3 s = shown->transform().localScale();
            enableBaseSize = engine::Vec2(s.x, s.y);
        }
        springSet = true;
        const float w = kSpringyStart * enableBaseSize.x;
        const float h = kSpringyStart * enableBaseSize.y;
        // The object appears at 60% of its size, for example 0.6 for a base of 1, and OnFrame
        // springs it up from there.
        shown->transform().SetLocalScale(Vec3(w, h, 0.0f));
        if (!enableSpringX) enableSpringX = motion::MakeSpring(kSpringyStiffness, kSpringyDamping, w);
        if (!enableSpringY) enableSpringY = motion::MakeSpring(kSpringyStiffness, kSpringyDamping, h);
        // The springs are kept between hovers, so their value has to be put back to the starting
        // size each time.
        enableSpringX->currentValue = w;
        enableSpringY->currentValue = h;
    }
}

// ---------------------------------------------------------------- un-hover

void ButtonHover::UnHover() {
    engine::GuardSrc("UnHover() : Error, (source:{0}) {1}", [this] { UnHoverSteps(); });
}

void ButtonHover::UnHoverSteps() {
    // 1, 2.
    if (inventorySlot) {
        if (engine::SceneObject* under = inventorySellUnderlayOb.Get()) under->SetActive(false);
    }
    // Cleared ahead of the Manager check, so it is reset even when the rest of the steps cannot
    // run.
    hovering = false;
    Manager* m = TakeManager();
    if (!m) return;
    // 3 - 5.
    SetHoveringUI(false);
    if (littlePersonButton) m->wasAbovePersonCreatorUI = true;
    if (littlePersonCreatorCanvas) {
        m->mouseOverPersonCreateUI = false;
        // The pop-up is shared; it is closed here only while it still shows this control's text.
        if (m->dp_descriptionPopupActive && m->dp_currentDescription == hoverText) m->dp_descriptionPopupActive = false;
        return;
    }
    // 6.
    if (enableUIOnHover) {
        // Hides the object only if this control's hover was what switched it on.
        if (engine::SceneObject* ui = uiToEnableOnHover.Get(); ui && !wasAlreadyEnabled) ui->SetActive(false);
        wasAlreadyEnabled = false;
    }
    // 7. While the buttons row slides back, leaving a building entry keeps its delay.
    if (shopSlotForHoverCheck) {
        m->multi_HoveringShop = false;
        // Read before multi_HoverRef is cleared below. During the slide, a building entry or an
        // empty reference keeps the delay; any other entry sets it to 0, as does leaving when
        // nothing slides.
        const ShopSlotRefHolder* left = m->multi_HoverRef.Get();
        if (!m->multi_bottomAlreadySliding || (left && !left->isBuilding)) m->multi_buildingDelay = 0.0f;
        m->multi_HoverRef = {};
    }
    // 8. Back to where the camera was before the first row.
    if (moveCameraOnHover && !m->dl_atHomePos) Glide(*m, std::string(), m->dl_snapbackCameraPos, true);
    // 9 - 12.
    if (isFarmNameChangerUI) {
        m->hasInteractedWithFarmNameUI = true;
        m->hoveringFarmNameUI = false;
        m->farmNameTimer = 0.0f;
    }
    if (destroyHover_hoverCheckMenu) m->hov_hoveringList = false;
    if (hasWiggle) springTarget = 0.0f;
    // Another control may have taken the reference since, and its claim must stay.
    if (object().CompareTag("InWorldUI") && m->inWorldHoveredUI.Get() == &object()) m->inWorldHoveredUI.Reset();
    // 13, 14.
    hovered = false;
    // Makes HoverScale hold the current size until pauseTimer, restarted below, reaches waitTime.
    unhovered = true;
    if (scaleTarget != 0.0f) {
        targetScale = baseScale;
        pauseTimer = 0.0f;
        if (!disableDestroy) StartScaling();
    }
    // 15. A control going away schedules nothing.
    if (progressButton && !IsPendingDestroy() && !disableDestroy && !IsInvoking("StopSlide")) Invoke("StopSlide", kStopSlideSeconds);
    // 16. Only this control's own text goes.
    if (!hoverText.empty() && hoverText == m->dp_currentDescription) m->dp_descriptionPopupActive = false;
    // 17, 18.
    engine::Image* image = imag.Get();
    if (swapSpriteOnHover && image && baseSprite) image->SetSprite(baseSprite);
    if (engine::SceneObject* shown = objectToEnable.Get(); enableObjectOnHover && shown) shown->SetActive(false);
}

// ---------------------------------------------------------------- scale

void ButtonHover::StartScaling() {
    // The handle, not currentlyScaling: a routine stopped with its object never clears the flag.
    if (scaleRoutine_.handle.IsRunning() || !isActiveAndEnabled()) return;
    // A running routine needs no restart, because it reads targetScale anew at each step: changing
    // the target is enough to turn it round.
    scaleRoutine_.handle = StartRoutine(HoverScale());
}

engine::Routine ButtonHover::HoverScale() {
    currentlyScaling = true;
    // Speed is scaleTarget * 50 units per second. With scaleTarget 0.1 and a base of 1 on all
    // axes, the distance is about 0.173 at 5 per second, so roughly 0.035 s, rounded up to whole
    // steps.
    const float step = scaleTarget * 50.0f * kScaleStep;
    for (;;) {
        co_await engine::Wait(kScaleStep);
        pauseTimer += kScaleStep;
        // Only shrinking back waits; growing starts with the first step. A new hover during the
        // wait clears unhovered and ends it at once.
        if (unhovered && pauseTimer < waitTime) continue;
        currentScale = Vec3::MoveTowards(currentScale, targetScale, step);
        transform().SetLocalScale(currentScale);
        // Checked after the move, so a routine that starts at its target still ends after one
        // step.
        if ((currentScale - targetScale).sqrMagnitude() < kDoneSqr) break;
    }
    currentlyScaling = false;
}

// ---------------------------------------------------------------- per frame

void ButtonHover::OnFrame() {
    const bool first = !frameSeen_;
    frameSeen_ = true;
    if (hasWiggle) {
        if (!spring) {
            // The frame that makes the spring does not move it; the wiggle starts on the next one.
            spring = motion::MakeSpring(kWiggleStiffness, kWiggleDamping, 0.0f);
        } else {
            Manager::SpringCalculation(*spring, springTarget, kSpringStep);
            const Vec3 e = transform().localEulerAngles();
            // Only the z angle follows the spring; x and y keep what they had.
            transform().SetLocalEulerAngles(Vec3(e.x, e.y, spring->currentValue));
        }
    }
    if (enableSpringy && springSet) {
        if (engine::SceneObject* shown = objectToEnable.Get()) {
            if (hovered && enableSpringX && enableSpringY) {
                Manager::SpringCalculation(*enableSpringX, enableBaseSize.x, kSpringStep);
                Manager::SpringCalculation(*enableSpringY, enableBaseSize.y, kSpringStep);
                shown->transform().SetLocalScale(Vec3(enableSpringX->currentValue, enableSpringY->currentValue, 1.0f));
            } else {
                // Without a hover the size is put back directly, with no spring on the way out.
                shown->transform().SetLocalScale(Vec3(enableBaseSize.x, enableBaseSize.y, 0.0f));
            }
        }
    }
    if (fade) {
        if (first) {
            // The group is looked up on the first frame only, so turning fade on later finds no
            // group and changes nothing.
            render = engine::Ref<engine::CanvasGroup>(object().GetComponent<engine::CanvasGroup>());
        } else if (engine::CanvasGroup* group = render.Get()) {
            // Alpha changes by 1 per second: from 1 to a fadeValue of 0.4 takes 0.6 s, and leaving
            // brings it back at the same speed.
            group->SetAlpha(StepToward(group->alpha(), hovered ? fadeValue : 1.0f, engine::Time::delta()));
        }
    }
}

// ---------------------------------------------------------------- shop and progress

void ButtonHover::ClearShopDot() {
    const ShopSlotRefHolder* holder = shopRef.Get();
    const engine::SceneObject* dot = holder ? holder->notif.Get() : nullptr;
    // With no visible dot alreadyInteractedFirstTime stays false, so later hovers look again; it
    // otherwise takes the result of ShopNotificationRemove.
    if (!dot || !dot->activeSelf()) return;
    if (Manager* m = TakeManager())
        alreadyInteractedFirstTime =
            m->ShopNotificationRemove(&holder->transform(), notification_Building, notification_ItemRef, notification_BuildingRef);
}

void ButtonHover::StopSlide() {
    // The pointer may be back before the delay ends: leaving at 0 s and returning at 0.1 s means
    // the call at 0.15 s finds hovered set and lets the panel keep sliding.
    if (hovered) return;
    if (ProgressRefHolder* panel = refHolder.Get()) panel->sliding = false;
}
