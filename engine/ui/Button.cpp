/*
 * Passes a click on to the onClick listeners only for button 0 and while the button is active,
 * enabled and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/PointerEvent.h"

namespace engine {

void Button::OnClicked(const PointerEvent& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
