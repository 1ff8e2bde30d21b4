#pragma once
// A sign below a column of the farm: it shows the crop growing in the first planted cell above
// it, or nothing when the column holds none up to the grid's edge.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3i.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
class Tilemap;
}  // namespace engine

class Sign : public engine::Component {
public:
    // The sign's own cell.
    engine::Vec3i startPos;
    engine::Ref<engine::SpriteRenderer> displayPlantRender;
    engine::Ref<engine::Tilemap> farmTile;

    void OnSceneStart() override;
    void OnFrame() override;
    // Shows the picture on the sign (bound in the scene).
    void SetPlantSprite(engine::SpritePtr sprite);
};
