/*
 * Combines the control's own switch with the combined canvas group state for its object.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::EffectiveFor(object()).interactable;
}

}  // namespace engine
