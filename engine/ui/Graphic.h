#pragma once
// Graphic: the base of the interface's own drawn components (Image, RawImage): a colour, a
// material and whether it takes pointer hits. Drawn by its canvas in hierarchy order.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;

class Graphic : public Component, public UiGraphic {
public:
    ~Graphic() override = default;

    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool raycastTarget() const override { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // nullptr: the back end's default interface material.
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // nullptr when the object has a plain Transform (then it is neither drawn nor hit).
    RectTransform* rectTransform() const;
    // The nearest enabled canvas on the object or above it; nullptr outside every canvas.
    Canvas* canvas() const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
};

}  // namespace engine
