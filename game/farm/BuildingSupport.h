#pragma once
// Small pieces building placement, build mode and destruction share: a cell's centre and grid
// cell, the refusal pop-ups by key, and a random clip of one of the sound service's arrays.
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"
#include "game/farm/Manager.h"
#include "game/interface/PopupController.h"
#include "game/world/AudioManager.h"

namespace buildings {

inline engine::Vec3 CellCentre(const Manager::FarmTileData& tile) {
    return engine::Vec3(static_cast<float>(tile.tilePos.x) + 0.5f, static_cast<float>(tile.tilePos.y) + 0.5f, 0.0f);
}
inline engine::Vec3i CellOf(const Manager::FarmTileData& tile) { return engine::Vec3i(tile.tilePos.x, tile.tilePos.y, 0); }

// A message pop-up with that translation key (no item, quantity 0).
inline void Popup(engine::Scene& scene, std::string_view key) {
    PopupController* popups = PopupController::instance();
    if (!popups) popups = scene.FindFirst<PopupController>(true);
    if (popups) popups->RecieveItem(nullptr, 0, key);
}

// A random clip of the array at the kind's volume, when the sound service is known.
inline void PlayFrom(AudioManager::ClipArray AudioManager::*clips, const AudioManager::SoundKind& kind,
                     engine::SceneObject* from = nullptr) {
    if (!Manager::audioManagerSet) return;
    if (AudioManager* audio = Manager::audioManager.Get()) audio->PlaySoundKind(audio->*clips, kind, from);
}

}  // namespace buildings
