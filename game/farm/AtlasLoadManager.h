#pragma once
// Answers the sprite registry's late request for an atlas: with the scene's own atlas when one is
// set, else by loading the packed asset file named bundleName from the read-only content folder.
// The file holds the atlas description under bundleName and its picture under bundleName + ".png".
// The requested tag is not looked at: the one atlas answers every request.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRegistry.h"

namespace engine {
class PackedAssetFile;
}

class AtlasLoadManager : public engine::Component {
public:
    // File name of the packed asset file, and the name of the atlas inside it (scene value).
    std::string bundleName;
    // The file last opened.
    std::shared_ptr<const engine::PackedAssetFile> bundle;
    // An atlas given in the scene: then no file is read.
    std::shared_ptr<engine::SpriteAtlas> spriteAtlas;

    AtlasLoadManager() = default;
    AtlasLoadManager(const AtlasLoadManager&) = default;

    void OnActivated() override;
    void OnDeactivated() override;

    void RequestAtlas(const std::string& tag, const engine::SpriteRegistry::AtlasCallback& callback);
    engine::Routine LoadFromStreammingAsset(engine::SpriteRegistry::AtlasCallback callback);

private:
    engine::SpriteRegistry::SubscriptionId subscription_ = 0;
};
