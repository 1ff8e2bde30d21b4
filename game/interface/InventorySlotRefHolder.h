#pragma once
// The references of one inventory row, set on the row template.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class RichText;
class SceneObject;
}  // namespace engine
class ButtonHover;
class Translator;

class InventorySlotRefHolder : public engine::Component {
public:
    engine::Ref<ButtonHover> hoverRef;
    engine::Ref<ButtonHover> slotHoverRef;
    // The name, shown on hover.
    engine::Ref<Translator> mainTranslator;
    // Shown under the row while its sell button is hovered.
    engine::Ref<engine::SceneObject> overlay;
    engine::Ref<engine::RichText> valueText;
    // The sell button.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::RichText> nameText;
    engine::Ref<engine::RichText> amountText;
    engine::Ref<engine::RichText> amountShadowText;
    engine::Ref<engine::Image> image;
};
