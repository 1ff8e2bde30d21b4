#pragma once
// The notification cards in a corner of the screen: one card per item that just reached the
// inventory, and one for a refusal message. Four slots, the newest in slot 0 at the bottom;
// a card that gets the same item again (or any message, for the message card) counts up,
// comes to the front and bounces again, so a stream of harvests shows as one climbing count.
// A card goes 15 s of game time after its last refresh.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "game/shared/Motion.h"

namespace engine {
class RectTransform;
class SceneObject;
class Transform;
}  // namespace engine
struct Item;

class PopupController : public engine::Component {
public:
    static constexpr int kSlots = 4;
    static constexpr float kLifeSeconds = 15.0f;
    static constexpr float kSlotSpacing = 110.0f;

    // One card. The records sit on the pop-up area's object, one per card; a record owns its
    // card object.
    class Popup : public engine::Component {
    public:
        engine::Ref<engine::SceneObject> popupOb;
        engine::Ref<engine::Transform> itemSpriteRef;
        // None for a message card.
        const Item* itemRef = nullptr;
        float aliveTime = 0.0f;
        int quantity = 0;
        // The icon pulse is growing.
        bool grow = true;
        // The card's tilt in degrees.
        motion::SpringValue spring;
        bool hasSpring = false;
        float targetValue = 5.0f;
        float sp_timer = 0.0f;
        float randomAdd = 0.0f;

        Popup();
        Popup(const Popup&) = default;

        // The tilt kick.
        void OnFrame() override;
        // One physics step of the icon pulse (a repeating named call).
        void PingPong();
        // The card's scale bounce.
        engine::Routine BounceDisplay();
    };

    // The controller set at creation; nullptr when there is none.
    static PopupController* instance();

    // The pop-up area: cards are made under it and their records sit on its object.
    engine::Ref<engine::RectTransform> popupUIParent;
    // The two card templates, each with the children "ItemSprite" (an image), "Title" and
    // "Quantity" (texts).
    engine::Template itemPopupTemplate;
    engine::Template messagePopupTemplate;
    // Slot 0 is the newest card; a slot may be empty.
    std::array<engine::Ref<Popup>, kSlots> spawnedPopups;

    PopupController() = default;
    PopupController(const PopupController&) = default;

    void OnCreated() override;
    // Ages the cards, removes expired ones, closes one gap and places the cards.
    void OnLateFrame() override;

    // Shows or refreshes a card: an item with the quantity received, or no item, quantity 0 and
    // a translation key for a message.
    void RecieveItem(const Item* item, int quantity, std::string_view messageText);

    // The slot index of a card, or -1.
    int SlotOf(const Popup* popup) const;

private:
    static bool Shows(const engine::Ref<Popup>& slot);
    void DestroyCard(Popup& popup);
    void MoveToFirst(int index);
    void PlaceNew(Popup& popup);
};
