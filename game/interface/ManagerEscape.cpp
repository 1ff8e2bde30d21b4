// Manager: The Escape cascade.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "engine/core/SceneObject.h"
#include "game/farm/Manager.h"

// So far the modes' part of the cascade: the destruction selection, destruction mode, a lifted
// building (build mode stays on), build mode, then a waiting area planting, the sub-area drawers
// and the tools, else the pause panel. The tutorials and menus come with the interface.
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
    } else if ((areaPlant && ap_waitingForConfirm) || sickleTool || axeTool || subAreaDragMode) {
        // The area tools: a waiting rectangle is denied and the press goes on to the drawers and
        // the tools.
        if (areaPlant && ap_waitingForConfirm) AP_DenyPlant();
        if (sickleTool || axeTool || subAreaDragMode) {
            DisableSubAreaDrag();
            sickleTool = false;
            axeTool = false;
        }
    } else {
        Settings_ClosePause();
    }
}
