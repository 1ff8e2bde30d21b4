#pragma once
// Hover feedback of a control. Every button of the scene gets one at the farm's creation. So far
// the text the description pop-up shows, the hovered flag, and the camera glide of a destruction
// row; the hover feedback fills in the rest.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "game/interface/KeyID.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine
class ProgressRefHolder;
class ShopSlotRefHolder;
struct BuildingData;
struct Item;

class ButtonHover : public engine::Component {
public:
    std::string hoverText;
    // The hover text is shown as written, never read as markup (it holds a player-typed name).
    bool plainText = false;
    // The shortcut shown with the hover text; none for controls without one.
    KeyID id = KeyID::none;
    bool hovered = false;
    float scaleTarget = 1.1f;
    // The control pressed when this hover area itself is clicked (an inventory row's click).
    engine::Ref<engine::Button> buttonToInvokeOnClickOfAboveHover;
    // Shown under an inventory row while its sell button is hovered.
    engine::Ref<engine::SceneObject> inventorySellUnderlayOb;
    // A destruction row: while hovered the camera glides to its cell and names its building, and
    // glides back home on exit.
    bool moveCameraOnHover = false;
    engine::Vec3 cameraWorldPosOfHover;
    std::string destroyHover_buildingName;
    // A shop entry: its references, and (once its identity is handed over) that it is one, what
    // it sells and whether that is a building. Entering an entry that shows its dot clears it.
    engine::Ref<ShopSlotRefHolder> shopRef;
    bool shopSlotForHoverCheck = false;
    bool shopButton = false;
    bool notification_Building = false;
    const Item* notification_ItemRef = nullptr;
    const BuildingData* notification_BuildingRef = nullptr;
    // The progress button: while hovered its goal panel peeks; the peek ends 0.15 s after the
    // pointer leaves, unless it came back.
    bool progressButton = false;
    engine::Ref<ProgressRefHolder> refHolder;

    ButtonHover();
    ButtonHover(const ButtonHover&) = default;

    void OnHoverEnter(const engine::PointerEvent& e) override;
    void OnHoverExit(const engine::PointerEvent& e) override;
    // A control going away while hovered is un-hovered first.
    void OnDeactivated() override;
    void OnDestroyed() override;

    void Hover();
    void UnHover();
    // The named delayed call "StopSlide".
    void StopSlide();

private:
    void ClearShopDot();
};
