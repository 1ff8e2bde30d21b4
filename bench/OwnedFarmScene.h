#pragma once
// The farm scene on a square farm of `side` cells, all of it owned, for benchmarks.
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/scene/FarmScene.h"

inline engine::SceneDefinition OwnedFarmScene(int side, bool withSaveService = true) {
    return {"Main", 0, [side, withSaveService](engine::Scene& scene) {
                FarmSceneOptions o;
                o.layout = FarmLayout::Tiny();
                o.layout.farm = {0, 0, side, side};
                o.layout.owned = o.layout.farm;
                o.layout.cameraClampX = {0.0f, static_cast<float>(side)};
                o.layout.cameraClampY = {0.0f, static_cast<float>(side)};
                o.withSaveService = withSaveService;
                BuildFarmScene(scene, o);
            }};
}
