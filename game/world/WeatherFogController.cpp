/*
 * Copies the fog material at scene start, hands the copy to the raw image and writes the settings
 * into it on each frame, so a changed fogStrength shows without further calls.
 */
#include "game/world/WeatherFogController.h"

#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/ui/RawImage.h"

engine::Ref<WeatherFogController> WeatherFogController::instance;

void WeatherFogController::OnSceneStart() {
    fogMat = std::make_shared<engine::Material>(engine::Deref(fogMaterialRef.get(), "WeatherFogController.fogMaterialRef"));
    engine::Deref(rawImag.Get(), "WeatherFogController.rawImag").SetMaterial(fogMat);
    fogMat->SetFloat("_PixelSize", 0.0625f);
    // Set last, once fogMat exists and is on the image.
    instance = engine::Ref<WeatherFogController>(this);
}

void WeatherFogController::OnFrame() {
    // Null until OnSceneStart has run.
    if (!fogMat) return;
    timeOffset += engine::Time::delta();
    fogMat->SetFloat("_TimeOffset", timeOffset);
    fogMat->SetFloat("_FogStrength", fogStrength);
    fogMat->SetFloat("_BaseColorStrength", baseOverlayStrength);
    fogMat->SetVector("_TileScale", engine::Vec4(tileScale.x, tileScale.y, 0.0f, 0.0f));
}
