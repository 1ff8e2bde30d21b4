#pragma once
// A player's click on a control: the pointer moves onto its middle, then the left button goes
// down and up, a frame each, as the interface reads them.
#include "engine/core/SceneObject.h"
#include "engine/platform/InputScript.h"
#include "tests/game/ScreenCentre.h"
#include "tests/game/TinyFarm.h"

inline void ClickControl(TinyFarm& farm, engine::SceneObject& control) {
    engine::InputScript::MovePointer(ScreenCentre(control));
    farm.Step();
    engine::InputScript::PressMouse(0);
    farm.Step();
    engine::InputScript::ReleaseMouse(0);
    farm.Step();
}
