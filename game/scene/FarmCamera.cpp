/*
 * Copies the camera's limits and pan speed from the layout to the manager, makes two named
 * materials, and builds a hover label from a highlight, a pointer and a text box. The label's
 * parts are left inactive, and the manager keeps references through which they can be filled and
 * shown. The box and its text have scales that cancel out, so each can be sized in its own unit.
 */
#include "game/scene/FarmCamera.h"

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/scene/FarmScene.h"

using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The label's box is measured in pixels, 16 to a world unit; its text in world units.
constexpr float kPixelsPerUnit = 16.0f;
constexpr float kLabelFontSize = 0.5f;

// Each call makes a new material, so a change to the grid's doesn't reach the one that fades
// around the mouse.
std::shared_ptr<engine::Material> NamedMaterial(const char* name) {
    auto material = std::make_shared<engine::Material>();
    material->SetName(name);
    return material;
}

// The renderer is returned with its object already inactive; the reference stays usable, and the
// caller can reach the transform through it.
engine::SpriteRenderer& HoverSprite(engine::Scene& scene, const char* name, const char* sprite, int order) {
    SceneObject& ob = scene.CreateObject(name);
    auto& rend = ob.AddComponent<engine::SpriteRenderer>();
    rend.SetSprite(SpriteNamed(sprite));
    rend.SetSortingLayerName("Hovering");
    rend.SetSortingOrder(order);
    ob.SetActive(false);
    return rend;
}

}  // namespace

void BuildFarmCamera(engine::Scene& scene, const FarmLayout& layout, Manager& m) {
    m.cameraClampX = layout.cameraClampX;
    m.cameraClampY = layout.cameraClampY;
    m.riverHeight = layout.riverHeight;
    m.cameraMoveSpeed = layout.cameraMoveSpeed;

    m.gridMaterial = NamedMaterial("Grid");
    m.fadeAroundMouseMaterial = NamedMaterial("FadeAroundMouse");

    // The glide's label: a cell highlight with a pointer above it and the building's name in a box.
    m.hov_highlightRend = Ref<engine::SpriteRenderer>(HoverSprite(scene, "HoverHighlight", "hov_highlight", 10));
    m.hov_highlightPointer = Ref<engine::Transform>(HoverSprite(scene, "HoverPointer", "hov_pointer", 11).transform());

    SceneObject& boxOb = scene.CreateObject<RectTransform>("HoverTextBox");
    auto& canvas = boxOb.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::WorldSpace);
    canvas.SetSortingOrder(5);
    auto& box = static_cast<RectTransform&>(boxOb.transform());
    box.SetLocalScale(Vec3(1.0f / kPixelsPerUnit, 1.0f / kPixelsPerUnit, 1.0f));
    // The pivot at the bottom centre makes the box extend upwards and equally to both sides from
    // where it is placed.
    box.SetPivot(Vec2(0.5f, 0.0f));
    // At a scale of 1/16 this comes to 2.5 by 1.375 world units.
    box.SetSizeDelta(Vec2(40.0f, 22.0f));
    boxOb.AddComponent<engine::Image>().SetSprite(SpriteNamed("hov_textbox"));
    SceneObject& textOb = boxOb.CreateChild<RectTransform>("Text");
    auto& textRect = static_cast<RectTransform&>(textOb.transform());
    // The text is laid out in world units inside the pixel box.
    textRect.SetLocalScale(Vec3(kPixelsPerUnit, kPixelsPerUnit, 1.0f));
    // The scale of 16 undoes the box's 1/16, so this area is 16 by 1.5 world units. It is far
    // wider than the box, and with wrapping off a long name stays on one line, centred.
    textRect.SetSizeDelta(Vec2(16.0f, 1.5f));
    auto& text = textOb.AddComponent<engine::RichText>();
    text.SetFontSize(kLabelFontSize);
    text.SetWordWrapping(false);
    text.SetAlignment(engine::TextAlignment::Center);
    m.hov_highlightTextBox = Ref<RectTransform>(box);
    m.hov_highlightTextRef = Ref<engine::RichText>(text);
    boxOb.SetActive(false);
}
