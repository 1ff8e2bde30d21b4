// Manager: World click dispatch, grabbing and carrying.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/world/AudioManager.h"

void Manager::Update_BuildingSeedPlaceHandler(engine::Vec3i /*cellPos*/, engine::Vec3 /*target*/, float /*delta*/) {}

// ---- called by building placement and build mode: the poke's sound and bounce
void Manager::InteractWithBuilding(BuildingRef* building, const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (audioManagerSet) {
        if (AudioManager* audio = audioManager.Get()) {
            engine::SceneObject* from = building ? &building->object() : nullptr;
            if (clip) {
                audio->PlayAudio_SoundEffect(clip, volume, AudioManager::kBuildInteractStore.type, from);
            } else {
                audio->PlaySoundKind(audio->buildingPlace, AudioManager::kBuildPlace, from);
            }
        }
    }
    if (building) building->Interact();
}
