// Manager: the way back to the main menu and the menu's panel toggles.
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/CloudTransitions.h"

// Leaves the farm by clearing the started flag and cutting input on the fade group before handing
// over to the cloud transition, which is configured first and then started. Without clouds it logs
// and stops there.
void Manager::QuitToMainMenu() {
    started = false;
    if (engine::CanvasGroup* group = fadeOutGroup.Get()) group->SetInteractable(false);
    CloudTransitions* clouds = CloudTransitions::instance.Get();
    if (!clouds) {
        engine::Log::Error("QuitToMainMenu() : there is no cloud transition in the scene");
        return;
    }
    clouds->SetMiddleSectionOfTransition(nullptr, {}, std::string(), -1, true);
    clouds->StartCloudTransition();
}

// Climbs two parents up from the button list's object; a missing link gives null.
engine::SceneObject* Manager::ButtonBar() const {
    const engine::Transform* ob = buttonListObject.Get();
    engine::SceneObject* list = ob ? ob->object().parent() : nullptr;
    return list ? list->parent() : nullptr;
}

