/*
 * Registers the hiding operation under the exact name by which animation events call it.
 */
#include "game/interface/layout/AnimationFunctions.h"

#include "engine/core/SceneObject.h"

AnimationFunctions::AnimationFunctions() { RegisterOperation("SetObjectInactive", &AnimationFunctions::SetObjectInactive); }

void AnimationFunctions::SetObjectInactive() { object().SetActive(false); }
