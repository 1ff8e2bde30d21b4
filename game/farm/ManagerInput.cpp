// Manager: Pointer, touch and key input. The gated key queries are here; the pointer, gesture, exit,
// hotkey and name-field steps are built with the pointer and key input.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"
#include "engine/platform/Input.h"

bool Manager::GetKey(engine::KeyCode keyCode) const { return !InputDisabled() && engine::Input::GetKey(keyCode); }
bool Manager::GetKeyDown(engine::KeyCode keyCode) const {
    return !InputDisabled() && engine::Input::GetKeyDown(keyCode);
}
bool Manager::GetKeyUp(engine::KeyCode keyCode) const { return !InputDisabled() && engine::Input::GetKeyUp(keyCode); }

void Manager::Update_OrientationCheck() {}
void Manager::Update_TouchGestures(float /*delta*/) {}
void Manager::Update_MouseSetterPart1() {}
void Manager::Update_MouseDetailSetter() {}
void Manager::Update_SecondaryButtonExits() {}
void Manager::Update_HideInterfaceKey() {}
void Manager::Update_Hotkeys() {}
void Manager::Update_AnimalNameField() {}
