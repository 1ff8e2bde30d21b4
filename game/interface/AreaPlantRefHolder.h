#pragma once
// The references of the area-planting confirmation pop-up, set on the pop-up.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RichText;
}  // namespace engine

class AreaPlantRefHolder : public engine::Component {
public:
    // "Plant <seed>", and the cost of the seeds to buy.
    engine::Ref<engine::RichText> title;
    engine::Ref<engine::RichText> cost;
    // The buy-seeds check box's picture.
    engine::Ref<engine::Image> purchaseSeedsButtonSprite;
};
