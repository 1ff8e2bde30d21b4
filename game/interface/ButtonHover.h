#pragma once
// Hover feedback of a control: it grows a little with a blip, marks the pointer as over the
// interface and shows its hover text in the description pop-up; it shrinks back after a short
// pause once the pointer leaves. Options add a wiggle, a fade, a sprite swap, an object that pops
// up on springs, a camera glide to a building, the shop's buy-several buttons, the farm-name panel
// and inventory rows toggled by taps. Every button of the scene gets one at the farm's creation.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Sprite.h"
#include "game/farm/Manager.h"
#include "game/interface/KeyID.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class SceneObject;
}  // namespace engine
class ProgressRefHolder;
class ShopSlotRefHolder;
class Translator;
struct BuildingData;
struct Item;

class ButtonHover : public engine::Component {
public:
    static constexpr float kDefaultScaleTarget = 0.15f;
    static constexpr float kScaleStep = 0.02f;
    static constexpr float kBlipVolume = 0.75f;

    // ---- options (scene values) ----
    // The shortcut shown with the hover text; none for controls without one.
    KeyID id = KeyID::none;
    std::string hoverText;
    // The hover text is shown as written, never read as markup (it holds a player-typed name).
    bool plainText = false;
    Manager::DPForceSide forceDir = Manager::DPForceSide::NoForce;
    engine::Ref<Translator> translatorToReloadUponHover;
    bool ignoreNoise = false;
    // Hover growth: 0.15 grows to 1.15 times the size; 0 does not scale.
    float scaleTarget = kDefaultScaleTarget;
    // The pause before shrinking back.
    float waitTime = 0.08f;
    bool hasWiggle = false;
    float wiggleStrength = 8.0f;
    bool fade = false;
    float fadeValue = 0.5f;
    bool swapSpriteOnHover = false;
    engine::SpritePtr baseSprite;
    engine::SpritePtr hoveredSprite;
    bool enableObjectOnHover = false;
    engine::Ref<engine::SceneObject> objectToEnable;
    // The shown object pops up on springs from 0.6 of its full size; (0, 0) takes the full size
    // from the object at the first hover.
    bool enableSpringy = false;
    engine::Vec2 enableBaseSize;
    bool enableUIOnHover = false;
    engine::Ref<engine::SceneObject> uiToEnableOnHover;
    // A destruction row: while hovered the camera glides to its cell and names its building, and
    // glides back to where it was on exit.
    bool moveCameraOnHover = false;
    engine::Vec3 cameraWorldPosOfHover;
    std::string destroyHover_buildingName;
    bool destroyHover_hoverCheckMenu = false;
    // A shop entry with its new-item dot: what it sells and whether that is a building.
    bool shopButton = false;
    bool notification_Building = false;
    const Item* notification_ItemRef = nullptr;
    const BuildingData* notification_BuildingRef = nullptr;
    // Hovering drives the shop's buy-several buttons for this entry.
    bool shopSlotForHoverCheck = false;
    engine::Ref<ShopSlotRefHolder> shopRef;
    // The progress button: while hovered its goal panel peeks; the peek ends 0.15 s after the
    // pointer leaves, unless it came back.
    bool progressButton = false;
    engine::Ref<ProgressRefHolder> refHolder;
    bool littlePersonButton = false;
    bool littlePersonCreatorCanvas = false;
    bool isFarmNameChangerUI = false;
    // An inventory row: hovered by taps, not by the pointer.
    bool inventorySlot = false;
    // Shown under an inventory row while it is hovered.
    engine::Ref<engine::SceneObject> inventorySellUnderlayOb;
    // A control drawn over a row: tapping it toggles the row below and clicks the row's button.
    bool inventoryHoverItem = false;
    engine::Ref<ButtonHover> belowSlotToHoverAtSameTime;
    engine::Ref<engine::Button> buttonToInvokeOnClickOfAboveHover;

    // ---- state ----
    bool hovered = false;
    bool unhovered = false;
    bool hovering = false;
    engine::Vec3 baseScale{1.0f, 1.0f, 1.0f};
    engine::Vec3 currentScale{1.0f, 1.0f, 1.0f};
    engine::Vec3 targetScale{1.0f, 1.0f, 1.0f};
    bool currentlyScaling = false;
    float pauseTimer = 0.0f;
    std::optional<Manager::SpringValue> spring;
    float springTarget = 0.0f;
    std::optional<Manager::SpringValue> enableSpringX;
    std::optional<Manager::SpringValue> enableSpringY;
    bool springSet = false;
    bool wasAlreadyEnabled = false;
    bool alreadyInteractedFirstTime = false;
    // Being deactivated or destroyed: an un-hover then starts no shrink.
    bool disableDestroy = false;
    engine::Ref<engine::Image> imag;
    engine::Ref<engine::CanvasGroup> render;
    engine::Ref<Manager> manager;
    // The inventory row touched last; touching another one un-hovers it.
    static engine::Ref<ButtonHover> lastTouchedInventorySlot;

    ButtonHover();
    ButtonHover(const ButtonHover&) = default;

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void OnFrame() override;
    void OnHoverEnter(const engine::PointerEvent& e) override;
    void OnHoverExit(const engine::PointerEvent& e) override;
    void OnClicked(const engine::PointerEvent& e) override;

    // Un-hovers when hovered, else hovers (an inventory row's tap).
    void ClickCheck();
    void Hover();
    void UnHover();
    // The named delayed call "StopSlide".
    void StopSlide();

    // The running scale routine, if any (it ends with the control's object).
    bool ScaleRoutineRunning() const { return scaleRoutine_.handle.IsRunning(); }

private:
    engine::Routine HoverScale();
    void StartScaling();
    // The steps of Hover and UnHover; the public ones catch and log what these throw.
    void HoverSteps();
    void UnHoverSteps();
    void GoingAway();
    void ClearShopDot();
    Manager* TakeManager();

    // A copy of the control starts with no scale routine of its own.
    struct OwnRoutine {
        engine::RoutineHandle handle;
        OwnRoutine() = default;
        OwnRoutine(const OwnRoutine&) {}
        OwnRoutine& operator=(const OwnRoutine&) { return *this; }
    };
    OwnRoutine scaleRoutine_;
    bool frameSeen_ = false;
};
