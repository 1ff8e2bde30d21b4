/*
 * Shows one delivery's countdown, bar and notification, and calls on the DeliveryHolder when the
 * slot fills or its bar completes.
 */
#include "game/production/DeliverUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/text/RichText.h"
#include "engine/ui/Slider.h"
#include "game/production/DeliveryHolder.h"

std::string DeliverUI::Countdown(float seconds) {
    // 3725.9 s truncates to 3725, whose 62 minutes wrap to 2 with 5 seconds over, giving "2m 5s";
    // a negative value gives "0m 0s".
    const long total = static_cast<long>(std::max(0.0f, seconds));
    return std::to_string((total / 60) % 60) + "m " + std::to_string(total % 60) + "s";
}

void DeliverUI::OnFrame() {
    engine::RichText* t = text.Get();
    if (!t) return;
    if (holdProgressForSave >= 0.0f) {
        t->SetText(Countdown(holdProgressForSave));
    } else {
        t->object().SetActive(false);
    }
}

void DeliverUI::StartProgress() {
    if (engine::Slider* s = slideRef.Get()) s->SetValue(0.0f);
    // SortSlots skips unfilled slots, so the flag has to be set first.
    filled = true;
    if (DeliveryHolder* holder = DeliveryHolder::Find(scene())) holder->SortSlots();
}

void DeliverUI::UpdateProgress(float value) {
    filled = true;
    const float v = std::clamp(value, 0.0f, 1.0f);
    if (engine::Slider* s = slideRef.Get()) s->SetValue(v);
    // The clamp returns exactly 1.0 for larger values, so the equality test is reliable.
    if (v == 1.0f) {
        if (engine::SceneObject* n = notification.Get()) n->SetActive(true);
        if (DeliveryHolder* holder = DeliveryHolder::instance.Get()) holder->NotificationCheck();
    }
}

void DeliverUI::ItemWasRecieved() {
    holdProgressForSave = kEmpty;
    filled = false;
    if (engine::SceneObject* n = notification.Get()) n->SetActive(false);
    object().SetActive(false);
    // OnFrame only hides the text, so it is switched back on here for the slot's next delivery.
    if (engine::RichText* t = text.Get()) t->object().SetActive(true);
}
