#pragma once
// Keeps the sprite atlases the scene references; nothing reads them.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/SpriteAtlas.h"

class AtlasHolder : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::SpriteAtlas>> atlases;
};
