#pragma once
// A line through a list of points, with colours and widths blended from start to end, optional
// loop (back to the first point) and rounded corners and caps. The points are world positions
// with useWorldSpace (the default), else local to the object. Drawn by the back end in its
// sorting layer and order with its material.
#include <span>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;

    // ---- points ----
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin; a negative count throws std::invalid_argument.
    void SetPositionCount(int count);
    // Checked: an index outside [0, positionCount) throws std::out_of_range.
    Vec3 GetPosition(int index) const;
    void SetPosition(int index, Vec3 position);
    // Writes the first min(points.size(), positionCount) points; set the count first.
    void SetPositions(std::span<const Vec3> points);
    // Copies up to out.size() points; returns how many.
    int GetPositions(std::span<Vec3> out) const;
    std::span<const Vec3> positions() const { return positions_; }

    // ---- look ----
    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    Color startColor() const { return startColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    Color endColor() const { return endColor_; }
    void SetEndColor(Color c) { endColor_ = c; }
    float startWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }
    // Extra vertices rounding each corner and each end; negative counts read as 0.
    int numCornerVertices() const { return cornerVertices_; }
    void SetNumCornerVertices(int n) { cornerVertices_ = n < 0 ? 0 : n; }
    int numCapVertices() const { return capVertices_; }
    void SetNumCapVertices(int n) { capVertices_ = n < 0 ? 0 : n; }

    // ---- bounds ----
    // The points' box in the object's local space (world points are brought into it); empty at
    // the origin without points.
    Bounds localBounds() const;
    // The points' box in world space.
    Bounds bounds() const override;

private:
    std::vector<Vec3> positions_;
    bool useWorldSpace_ = true;
    bool loop_ = false;
    Color startColor_ = Color::white();
    Color endColor_ = Color::white();
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    int cornerVertices_ = 0;
    int capVertices_ = 0;
};

}  // namespace engine
