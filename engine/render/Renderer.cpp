/*
 * Handles the sorting layer, material ownership and draw list membership common to renderers.
 * OnActivated enters the renderer in its world's DrawOrder, and OnDeactivated or the destructor
 * takes it out; drawOrder_ being set means it is listed.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Material.h"
#include "engine/render/SortingLayers.h"

namespace engine {

// List membership and ownMaterial_ are left at their defaults: the copy is not yet listed, and its
// first material() call clones the material it shares with the source.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      sortingLayerId_(other.sortingLayerId_),
      sortingOrder_(other.sortingOrder_),
      material_(other.material_) {}

Renderer::~Renderer() {
    if (drawOrder_) drawOrder_->Remove(*this);
}

std::string Renderer::sortingLayerName() const { return SortingLayers::IdToName(sortingLayerId_); }

void Renderer::SetSortingLayerName(std::string_view name) {
    SortingLayers::AssignByName(sortingLayerId_, name, object().name());
}

void Renderer::SetSortingLayerID(int id) { SortingLayers::AssignById(sortingLayerId_, id, object().name()); }

Bounds Renderer::TransformBounds(const Matrix4x4& m, const Bounds& local) {
    const Vec3 lo = local.min(), hi = local.max();
    // Starts as a zero-size box at the transformed low corner, then grows by the other seven. The
    // bits of i pick the high side per axis: i = 5 is (hi.x, lo.y, hi.z).
    Bounds out(m.MultiplyPoint3x4(lo), Vec3::zero());
    for (int i = 1; i < 8; ++i) {
        const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        out.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return out;
}

Vec3 Renderer::SortPoint() const { return transform().position(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownMaterial_ = false;
}

const std::shared_ptr<Material>& Renderer::material() {
    if (!ownMaterial_) {
        // A destroyed material is not cloned, because the clone would be destroyed as well.
        material_ = material_ && !material_->IsDestroyed() ? std::make_shared<Material>(*material_)
                                                           : std::make_shared<Material>();
        ownMaterial_ = true;
    }
    return material_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownMaterial_ = true;
}

void Renderer::OnActivated() {
    // Prototypes are never listed, and a repeated call changes nothing.
    if (drawOrder_ || object().IsPrototype()) return;
    DrawOrder::Of(scene().world()).Add(*this);
}

void Renderer::OnDeactivated() {
    if (drawOrder_) drawOrder_->Remove(*this);
}

}  // namespace engine
