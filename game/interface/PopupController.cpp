/*
 * Turns received items and messages into a short stack of animated cards. RecieveItem either
 * refreshes a card that shows an equal item or builds a card object with a Popup record and puts
 * it in slot 0. The record then drives its card through a per-frame tilt, a repeating icon pulse
 * and a scale routine. OnLateFrame ages the cards, destroys expired ones, closes gaps and sets the
 * heights, so the order of the slot array decides where each card stands.
 */
#include "game/interface/PopupController.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3.h"
#include "engine/text/PlainText.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/Translator.h"
#include "game/shared/Item.h"

namespace {

// Built on first use, so it does not depend on the order in which other statics are initialized.
engine::Ref<PopupController>& Slot() {
    static engine::Ref<PopupController> slot;
    return slot;
}

// For parts a card cannot do without: a missing child throws with its name instead of surfacing
// later as a null pointer.
engine::SceneObject& Child(engine::SceneObject& card, std::string_view name) {
    engine::SceneObject* child = card.FindChild(name);
    if (!child) throw engine::MissingReference(std::string(name));
    return *child;
}

// A rich text is preferred over a plain one; a Quantity child with neither is left as it is.
void WriteCount(engine::SceneObject& card, int quantity) {
    engine::SceneObject& q = Child(card, "Quantity");
    const std::string text = std::to_string(quantity);
    if (auto* rich = q.GetComponent<engine::RichText>()) rich->SetText(text);
    else if (auto* plain = q.GetComponent<engine::PlainText>()) plain->SetText(text);
}

// With an item, messageText is ignored; without one, messageText is itself the translation key.
void BindTitle(engine::SceneObject& card, const Item* item, std::string_view messageText) {
    engine::RichText* title = Child(card, "Title").GetComponent<engine::RichText>();
    Translator* translator = nullptr;
    if (item) Manager::ReturnItem(item, title, translator);
    else Manager::ReturnKeyTranslation(std::string(messageText), title, translator);
}

// Compares squared lengths, so 1e-10 means within 0.00001 units. The tolerance keeps rounding from
// holding an animation short of its end.
bool Reached(const engine::Vec3& a, const engine::Vec3& b) { return (a - b).sqrMagnitude() < 1e-10f; }

}  // namespace

// ---------------------------------------------------------------- Popup

PopupController::Popup::Popup() { RegisterOperation("PingPong", &Popup::PingPong); }

// For the first 0.105 s after sp_timer is reset the spring is pulled towards about 5 degrees, then
// back towards 0, which kicks the card to one side and releases it.
void PopupController::Popup::OnFrame() {
    if (!hasSpring) return;
    engine::SceneObject* card = popupOb.Get();
    if (!card) return;
    sp_timer += engine::Time::delta();
    targetValue = sp_timer <= 0.105f ? randomAdd + 4.8f : 0.0f;
    // A fixed step whatever the frame time, as every interface spring.
    Manager::SpringCalculation(spring, targetValue, 0.02f);
    card->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, spring.currentValue));
}

// Grows the icon to 1.2 in width and height, shrinks it back to 1 at a slower rate, then cancels
// its own repeating call, so each start gives one pulse.
void PopupController::Popup::PingPong() {
    engine::Transform* icon = itemSpriteRef.Get();
    // Without its icon the repeating call has nothing left to do and ends itself.
    if (!icon) {
        CancelInvoke("PingPong");
        return;
    }
    const float step = engine::Time::fixedDelta();
    if (grow) {
        const engine::Vec3 target(1.2f, 1.2f, 1.0f);
        icon->SetLocalScale(engine::Vec3::MoveTowards(icon->localScale(), target, 1.5f * step));
        if (Reached(icon->localScale(), target)) grow = false;
    } else {
        const engine::Vec3 target(1.0f, 1.0f, 1.0f);
        icon->SetLocalScale(engine::Vec3::MoveTowards(icon->localScale(), target, step));
        if (Reached(icon->localScale(), target)) {
            // Reset before stopping, so the next pulse starts by growing again.
            grow = true;
            CancelInvoke("PingPong");
        }
    }
}

// Grows the card to 1.035 and back to 1, in steps of at most 0.044 up and 0.03 down. It starts
// from the current scale, so a restarted bounce does not jump.
engine::Routine PopupController::Popup::BounceDisplay() {
    const float step = 0.02f;
    bool growing = true;
    while (true) {
        // Fetched again after every wait, since the card may be destroyed while the routine is
        // suspended.
        engine::SceneObject* card = popupOb.Get();
        if (!card) co_return;
        engine::Transform& t = card->transform();
        const engine::Vec3 target = growing ? engine::Vec3(1.035f, 1.035f, 1.035f) : engine::Vec3(1.0f, 1.0f, 1.0f);
        t.SetLocalScale(engine::Vec3::MoveTowards(t.localScale(), target, step * (growing ? 2.2f : 1.5f)));
        if (Reached(t.localScale(), target)) {
            if (!growing) co_return;
            growing = false;
        }
        co_await engine::Wait(step);
    }
}

// ---------------------------------------------------------------- controller

PopupController* PopupController::instance() { return Slot().Get(); }

// The controller created last takes the slot over from an earlier one.
void PopupController::OnCreated() { Slot() = engine::Ref<PopupController>(this); }

// Objects due for destruction can still be reached, so both record and card are checked for it;
// otherwise a refresh could land on a card about to vanish.
bool PopupController::Shows(const engine::Ref<Popup>& slot) {
    const Popup* p = slot.Get();
    if (!p || p->IsPendingDestroy()) return false;
    const engine::SceneObject* card = p->popupOb.Get();
    return card && !card->IsPendingDestroy();
}

// A null popup gives -1 rather than matching an empty slot.
int PopupController::SlotOf(const Popup* popup) const {
    for (int i = 0; i < kSlots; ++i) {
        if (popup && spawnedPopups[static_cast<std::size_t>(i)].Get() == popup) return i;
    }
    return -1;
}

// The record sits on the pop-up area, not on the card, so destroying one does not remove the
// other. The slot itself is not cleared here.
void PopupController::DestroyCard(Popup& popup) {
    if (engine::SceneObject* card = popup.popupOb.Get()) engine::Destroy(*card);
    engine::Destroy(popup);
}

// Slots behind index stay put: with A B C D and index 2 the result is C A B D. The reference is
// copied first because the loop overwrites its slot.
void PopupController::MoveToFirst(int index) {
    const engine::Ref<Popup> card = spawnedPopups[static_cast<std::size_t>(index)];
    for (int i = index; i > 0; --i) spawnedPopups[static_cast<std::size_t>(i)] = spawnedPopups[static_cast<std::size_t>(i - 1)];
    spawnedPopups[0] = card;
}

// With A, a gap, C, D, a new N gives N A C D and nothing is lost. With A B C D all showing, it
// gives N A B C and D is destroyed.
void PopupController::PlaceNew(Popup& popup) {
    const engine::Ref<Popup> card(&popup);
    int gap = -1;
    for (int i = 0; i < kSlots && gap < 0; ++i) {
        if (!Shows(spawnedPopups[static_cast<std::size_t>(i)])) gap = i;
    }
    if (gap >= 0) {
        // A free slot takes the card; one further down first closes up, so no card is pushed
        // out while a slot stands empty.
        if (gap > 0) {
            for (int i = gap; i > 0; --i) spawnedPopups[static_cast<std::size_t>(i)] = spawnedPopups[static_cast<std::size_t>(i - 1)];
        }
        spawnedPopups[0] = card;
        return;
    }
    // Kept aside because the shift overwrites the last slot.
    const engine::Ref<Popup> oldest = spawnedPopups[kSlots - 1];
    for (int i = kSlots - 1; i > 0; --i) spawnedPopups[static_cast<std::size_t>(i)] = spawnedPopups[static_cast<std::size_t>(i - 1)];
    spawnedPopups[0] = card;
    if (Popup* p = oldest.Get()) DestroyCard(*p);
}

void PopupController::RecieveItem(const Item* item, int quantity, std::string_view messageText) {
    // A call counts what it brings: a harvest of 5 adds 5; a message (quantity 0) counts once.
    const int received = std::max(quantity, 1);

    // Merge: the first card showing an equal item (for a message: the first message card).
    for (int i = 0; i < kSlots; ++i) {
        // This refers to the array position, not the card: after MoveToFirst it may name another
        // one, so the later steps use p.
        const engine::Ref<Popup>& slot = spawnedPopups[static_cast<std::size_t>(i)];
        if (!Shows(slot) || !Item::Same(slot->itemRef, item)) continue;
        Popup& p = *slot.Get();
        engine::SceneObject& card = *p.popupOb.Get();
        // The card gets its full 15 s again, and the zeroed sp_timer below starts a new tilt kick.
        p.aliveTime = 0.0f;
        p.quantity += received;
        p.sp_timer = 0.0f;
        p.spring.currentValue = 0.0f;
        card.transform().SetLocalRotation(engine::Quaternion::identity());
        card.SetAsLastSibling();
        p.randomAdd = engine::Random::Range(-0.3f, 0.6f);
        WriteCount(card, p.quantity);
        BindTitle(card, item, messageText);
        MoveToFirst(i);
        // A pulse already under way runs on; a second series is not started on top of it.
        if (!p.IsInvoking("PingPong")) p.InvokeRepeating("PingPong", 0.0f, engine::Time::fixedDelta());
        // The earlier bounce must stop first, or two routines would pull on the same scale.
        p.StopAllRoutines();
        p.StartRoutine(p.BounceDisplay());
        return;
    }

    // A new card.
    engine::RectTransform& area = popupUIParent.Deref();
    engine::SceneObject& card = scene().Instantiate(item ? itemPopupTemplate : messagePopupTemplate, &area.object());
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&card.transform())) rect->SetAnchoredPosition({0.0f, 0.0f});
    engine::SceneObject& icon = Child(card, "ItemSprite");
    if (item) {
        if (auto* image = icon.GetComponent<engine::Image>()) image->SetSprite(item->displaySprite);
    }
    BindTitle(card, item, messageText);
    // The count shows from the first card on (the count of a message card is how often it came).
    WriteCount(card, received);

    Popup* record = nullptr;
    try {
        record = &area.object().AddComponent<Popup>();
    } catch (const std::exception&) {
        engine::Log::Error("failed to add popup component");
        return;
    }
    record->sp_timer = 0.0f;
    record->spring = motion::SpringValue{};
    record->spring.stiffness = 2510.0f;
    record->spring.damping = engine::Random::Range(15.0f, 19.0f);
    record->hasSpring = true;
    record->randomAdd = engine::Random::Range(-0.1f, 0.4f);
    record->popupOb = engine::Ref<engine::SceneObject>(&card);
    // The record keeps the bare pointer and later merges compare through it, so the item must
    // outlive the card.
    record->itemRef = item;
    record->itemSpriteRef = engine::Ref<engine::Transform>(&icon.transform());
    record->quantity = received;

    if (record->itemSpriteRef) record->InvokeRepeating("PingPong", 0.0f, engine::Time::fixedDelta());
    record->StopAllRoutines();
    record->StartRoutine(record->BounceDisplay());
    // Placed last, when the record is complete: from here on a later call can merge into it.
    PlaceNew(*record);
}

void PopupController::OnLateFrame() {
    const float delta = engine::Time::delta();
    for (const engine::Ref<Popup>& slot : spawnedPopups) {
        if (!Shows(slot)) continue;
        Popup& p = *slot.Get();
        p.aliveTime += delta;
        if (p.aliveTime >= kLifeSeconds) DestroyCard(p);
    }

    // One gap a frame: the first slot whose card is gone moves to the end.
    for (int i = 0; i < kSlots; ++i) {
        const engine::Ref<Popup>& slot = spawnedPopups[static_cast<std::size_t>(i)];
        const Popup* p = slot.Get();
        if (p && p->popupOb.IsAlive()) continue;
        // With A, a gap, C, D this gives A C D and an empty last slot. A second gap waits for the
        // next frame.
        for (int j = i; j < kSlots - 1; ++j) spawnedPopups[static_cast<std::size_t>(j)] = spawnedPopups[static_cast<std::size_t>(j + 1)];
        spawnedPopups[kSlots - 1] = nullptr;
        break;
    }

    for (int i = 0; i < kSlots; ++i) {
        const Popup* p = spawnedPopups[static_cast<std::size_t>(i)].Get();
        if (!p) continue;
        if (engine::SceneObject* card = p->popupOb.Get()) {
            // Slot 0 stands at height 0 and slot 3 at 330. This runs after the gap is closed, so
            // cards that moved up a slot take their new height in the same frame.
            card->transform().SetLocalPosition({0.0f, kSlotSpacing * static_cast<float>(i), 0.0f});
        }
    }
}
