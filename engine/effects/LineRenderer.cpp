/*
 * Stores the points of a line and works out their bounding boxes in local or world space. The
 * position count is the only thing that resizes the list; bulk reads and writes clamp to it. Both
 * bounds functions go through one helper and transform points only when the stored space differs
 * from the one asked for.
 */
#include "engine/effects/LineRenderer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Transform.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) throw std::invalid_argument("LineRenderer position count " + std::to_string(count));
    positions_.resize(static_cast<std::size_t>(count), Vec3::zero());
}

Vec3 LineRenderer::GetPosition(int index) const { return At(positions_, index); }

void LineRenderer::SetPosition(int index, Vec3 position) { At(positions_, index) = position; }

void LineRenderer::SetPositions(std::span<const Vec3> points) {
    // With 3 stored positions and 5 points given, the first 3 are written and the list stays at 3.
    const std::size_t n = std::min(points.size(), positions_.size());
    std::copy_n(points.begin(), n, positions_.begin());
}

int LineRenderer::GetPositions(std::span<Vec3> out) const {
    const std::size_t n = std::min(out.size(), positions_.size());
    std::copy_n(positions_.begin(), n, out.begin());
    return static_cast<int>(n);
}

namespace {
template <class F>
Bounds BoxOf(const std::vector<Vec3>& points, F&& map) {
    // Seeded with a mapped point, so the origin is not pulled into the box; callers must rule out
    // an empty list first.
    Bounds b(map(points.front()), Vec3::zero());
    for (const Vec3& p : points) b.Encapsulate(map(p));
    return b;
}
}  // namespace

Bounds LineRenderer::localBounds() const {
    if (positions_.empty()) return Bounds(Vec3::zero(), Vec3::zero());
    if (!useWorldSpace_) return BoxOf(positions_, [](Vec3 p) { return p; });
    const Matrix4x4 toLocal = transform().worldToLocalMatrix();
    return BoxOf(positions_, [&](Vec3 p) { return toLocal.MultiplyPoint3x4(p); });
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Bounds(transform().position(), Vec3::zero());
    if (useWorldSpace_) return BoxOf(positions_, [](Vec3 p) { return p; });
    const Matrix4x4 toWorld = transform().localToWorldMatrix();
    return BoxOf(positions_, [&](Vec3 p) { return toWorld.MultiplyPoint3x4(p); });
}

}  // namespace engine
