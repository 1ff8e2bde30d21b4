/*
 * Finds the folder of compiled sprite atlases and binds it to the global registry, logging the
 * outcome and handing back the count.
 */
#include "game/scene/GameArt.h"

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/render/SpriteRegistry.h"

std::filesystem::path GameArt::AtlasFolder() {
    return std::filesystem::path(engine::App::GeneratedContentPath()) / "Atlases";
}

int GameArt::LoadAtlases() {
    const std::filesystem::path folder = AtlasFolder();
    const int loaded = engine::SpriteRegistry::Global().LoadAllAtlases(folder);
    // Zero atlases is logged, not thrown, so the caller goes on and gets 0.
    if (loaded == 0) {
        engine::Log::Error("No sprite atlas could be loaded from {0}; every sprite is drawn as a placeholder",
                           folder.string());
    } else {
        engine::Log::Info("Loaded {0} sprite atlases from {1}", loaded, folder.string());
    }
    return loaded;
}
