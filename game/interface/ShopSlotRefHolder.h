#pragma once
// The references of one shop entry, set on the entry template.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RichText;
class SceneObject;
}  // namespace engine
class ButtonHover;
class Translator;

class ShopSlotRefHolder : public engine::Component {
public:
    engine::Ref<ButtonHover> hoverRef;
    // The name, shown on hover.
    engine::Ref<Translator> mainTranslator;
    engine::Ref<engine::RichText> titleText;
    engine::Ref<engine::RichText> descriptionText;
    engine::Ref<engine::RichText> costText;
    engine::Ref<engine::RichText> costShadowText;
    engine::Ref<engine::Image> image;
    // The notification dot.
    engine::Ref<engine::SceneObject> notif;
    // The price of one unit when the entry was made.
    int cost = 0;
    bool isBuilding = false;
};
