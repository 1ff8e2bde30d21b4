/*
 * While active, listens to the global sprite registry for atlas requests and replies through the
 * callback that comes with each one. A scene atlas is handed over at once; otherwise a routine
 * loads the packed file and replies later. When the load fails, the routine ends without a reply.
 */
#include "game/farm/AtlasLoadManager.h"

#include <filesystem>

#include "engine/content/PackedAssetFile.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/platform/App.h"
#include "engine/render/Texture2D.h"

void AtlasLoadManager::OnActivated() {
    // A nonzero id means a subscription exists, so a repeated activation adds no second handler.
    if (subscription_ != 0) return;
    subscription_ = engine::SpriteRegistry::Global().SubscribeAtlasRequested(
        [self = engine::Ref<AtlasLoadManager>(this)](const std::string& tag,
                                                     const engine::SpriteRegistry::AtlasCallback& callback) {
            // Goes through a Ref, so a request arriving after the component is gone is dropped.
            if (AtlasLoadManager* m = self.Get()) m->RequestAtlas(tag, callback);
        });
}

void AtlasLoadManager::OnDeactivated() {
    if (subscription_ == 0) return;
    engine::SpriteRegistry::Global().UnsubscribeAtlasRequested(subscription_);
    subscription_ = 0;
}

void AtlasLoadManager::RequestAtlas(const std::string& /*tag*/, const engine::SpriteRegistry::AtlasCallback& callback) {
    if (spriteAtlas) {
        callback(spriteAtlas);
        return;
    }
    StartRoutine(LoadFromStreammingAsset(callback));
}

// Takes the callback by value: the routine outlives the call that started it, so a reference could
// dangle across the co_await.
engine::Routine AtlasLoadManager::LoadFromStreammingAsset(engine::SpriteRegistry::AtlasCallback callback) {
    const std::filesystem::path path = std::filesystem::path(engine::App::AssetsPath()) / bundleName;
    engine::Log::Info("{0}", path.string());
    bundle = co_await engine::PackedAssetFile::LoadPackedAsync(path);
    if (!bundle) {
        engine::Log::Info("Failed to load the packed asset file {0}", path.string());
        co_return;
    }
    const auto description = bundle->LoadAsset(bundleName);
    const auto picture = bundle->LoadAsset(bundleName + ".png");
    if (!description || !picture) {
        engine::Log::Error("The packed asset file {0} holds no atlas named {1}", path.string(), bundleName);
        co_return;
    }
    auto texture = engine::Texture2D::DecodePNG(*picture, bundleName);
    const std::string_view json(reinterpret_cast<const char*>(description->data()), description->size());
    callback(engine::SpriteAtlas::Parse(bundleName, json, std::move(texture), path.string()));
}
