#pragma once
// What every drawn component shares: a sorting layer and order, materials and world bounds.
// Active, enabled renderers are listed in their world's DrawOrder, which the back end walks
// back to front. A subclass that overrides OnActivated or OnDeactivated must call these.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vec3.h"

namespace engine {

class Material;
class DrawOrder;

class Renderer : public Component {
public:
    ~Renderer() override;

    // ---- sorting ----
    std::string sortingLayerName() const;
    // An unknown name logs a warning and keeps the current layer.
    void SetSortingLayerName(std::string_view name);
    int sortingLayerID() const { return sortingLayerId_; }
    // An id not in the table logs a warning and keeps the current layer.
    void SetSortingLayerID(int id);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // The world point whose y orders renderers of equal layer and order (higher y draws first).
    virtual Vec3 SortPoint() const;

    // ---- materials ----
    // The material shared with other renderers (nullptr: the back end's default sprite look).
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: a copy of the shared one made on first access (a new plain
    // material when there is none) that replaces it here. Later calls return the same copy.
    const std::shared_ptr<Material>& material();
    // Uses `material` as this renderer's own (no copy is made).
    void SetMaterial(std::shared_ptr<Material> material);

    // ---- bounds ----
    // World-space axis-aligned bounds of what is drawn.
    virtual Bounds bounds() const = 0;

    void OnActivated() override;
    void OnDeactivated() override;

protected:
    Renderer() = default;
    Renderer(const Renderer& other);
    // The axis-aligned box around a local box seen through a matrix.
    static Bounds TransformBounds(const Matrix4x4& m, const Bounds& local);

private:
    friend class DrawOrder;
    int sortingLayerId_ = 0;
    int sortingOrder_ = 0;
    std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;
    DrawOrder* drawOrder_ = nullptr;  // the list this renderer is in while active
    int drawIndex_ = -1;
};

}  // namespace engine
