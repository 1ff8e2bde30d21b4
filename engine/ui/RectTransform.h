#pragma once
// RectTransform: the transform of interface elements. Besides position, rotation and scale it
// holds a rectangle placed against the parent's rectangle by anchors (fractions of the parent
// rect), a pivot (fraction of its own rect), an anchored position (pivot relative to the anchor
// reference point) and a size delta (size beyond what the anchors span).
//
//   size            = parentSize * (anchorMax - anchorMin) + sizeDelta
//   rect            = (-pivot * size, size), in local units with the pivot at the origin
//   localPosition   = parentRect.min + parentRect.size * lerp(anchorMin, anchorMax, pivot)
//                     + anchoredPosition          (x and y; z is free)
//   offsetMin / Max = the rect's lower-left / upper-right corner relative to its anchors
//
// Layout is kept current on demand: every setter places the element and its descendants at
// once, and every read sees current values (a screen-space canvas's own rect follows the screen
// and its scaler whenever it is read). Writing localPosition through the Transform moves the
// anchored position with it. Make one with scene.CreateObject<RectTransform>(name, parent) or
// obj.CreateChild<RectTransform>(name).
#include <array>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Canvas;

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    // A copy keeps the layout values; it is placed afresh under its new parent and is not
    // driven by the original's canvas.
    RectTransform(const RectTransform& other);
    ~RectTransform() override = default;

    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 anchor);
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 anchor);
    // Both anchors at once (one placement).
    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);
    Vec2 pivot() const { return pivot_; }
    // The anchored position is kept, so the rect moves around the pivot.
    void SetPivot(Vec2 pivot);
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 size);
    // offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = anchoredPosition +
    // sizeDelta * (1 - pivot). Setting one keeps the other.
    Vec2 offsetMin() const;
    void SetOffsetMin(Vec2 offset);
    Vec2 offsetMax() const;
    void SetOffsetMax(Vec2 offset);

    // The rect in local units (the pivot at the origin), from the parent's rect and the anchors.
    Rect rect() const;
    // The parent's rect size; zero when the parent is not a RectTransform (or there is none).
    Vec2 parentRectSize() const;
    // Sets the size on one axis (the other is kept) by changing sizeDelta.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Corners in the order bottom-left, top-left, top-right, bottom-right (z 0 locally).
    std::array<Vec3, 4> GetLocalCorners() const;
    std::array<Vec3, 4> GetWorldCorners() const;

    // Layout is always current; this re-places the element and its descendants anyway.
    void ForceUpdateLayout();

    // t as a RectTransform; nullptr when it is a plain Transform.
    static RectTransform* AsRectTransform(Transform& t);

protected:
    void OnParentChanged() override;
    void OnChildrenChanged() override;

private:
    friend class Canvas;
    friend class UiWorld;

    RectTransform* ParentRectTransform() const;
    Rect ParentRect() const;
    Rect RectFor(Vec2 parentSize) const;
    Vec2 AnchorReference(const Rect& parentRect) const;
    // Commits a localPosition written through the Transform into the anchored position.
    void Adopt();
    // Writes localPosition x, y from the anchored position against the parent rect.
    void Place(const Rect& parentRect);
    // Places this element, then its descendants whose rect depends on this one.
    void PlaceSubtree(const Rect& parentRect);
    void PlaceChildren();
    // Used by the owning canvas: a root rect of this size and this world placement.
    void Drive(Vec2 size, Vec3 position, Quaternion rotation, Vec3 scale);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100.0f, 100.0f};
    Vec2 appliedReference_{};  // anchor reference point of the last placement
    Vec2 placedAt_{};          // localPosition x, y as last written here
    bool placed_ = false;      // placed under its current parent at least once
    Canvas* driver_ = nullptr; // the canvas on this object that sizes it (screen-space roots)
};

}  // namespace engine
