// Manager: The Escape cascade.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "engine/core/SceneObject.h"
#include "game/farm/Manager.h"

// So far the modes' part of the cascade: the destruction selection, destruction mode, a lifted
// building (build mode stays on), build mode, else the pause panel. The tutorials, area planting, tools, menus and the
// pause panels come with the interface.
void Manager::EscapePressed() {
    if (!started) return;
    if (destructionSelectUI && destructionSelectUI->activeSelf()) {
        ResetDestructionMode();
    } else if (destructionMode) {
        destructionMode = false;
        CheckDestructionMode();
    } else if (buildMove_IsMoving) {
        ResetBuildingMove();
    } else if (buildMode) {
        buildMode = false;
        CheckBuildMode();
    } else {
        Settings_ClosePause();
    }
}
