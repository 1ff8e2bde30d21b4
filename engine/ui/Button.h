#pragma once
// Button: onClick runs when a press and its release both land on this button while it is
// interactable (the event system decides; a press alone never clicks). onClick.Invoke() runs
// the listeners directly, whatever the state (programmatic clicks, tests).
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Button() = default;
    Button(const Button&) = default;

    Event<> onClick;

    void OnClicked(const PointerEvent& e) override;
};

}  // namespace engine
