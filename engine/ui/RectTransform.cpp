/*
 * Derives rects from anchors, pivot and size delta, and writes the resulting pivot point into
 * localPosition. A setter changes the layout values, Place then positions the element, and
 * PlaceChildren carries the change down the tree. Rects are not stored: rect() works them out by
 * climbing through the parents. appliedReference_ and placedAt_ remember the last placement, so a
 * localPosition written from outside shows up as a difference and is folded into the anchored
 * position.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

void CheckFinite(Vec2 v, const char* what) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y))
        throw std::invalid_argument(std::string("RectTransform ") + what + " must be finite, got " + ToText(v));
}

Vec2 XY(Vec3 v) { return {v.x, v.y}; }

}  // namespace

// The anchored position is read through its getter, so a localPosition written on the original but
// not yet adopted is carried over. placedAt_ takes the original's current position, leaving no
// such write pending on the copy, and placed_ = false lets OnChildrenChanged of the new parent
// place it.
RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition()),
      sizeDelta_(other.sizeDelta_),
      appliedReference_(other.appliedReference_),
      placedAt_(XY(other.localPosition())),
      placed_(false),
      driver_(nullptr) {}

// ---- reading ----

RectTransform* RectTransform::ParentRectTransform() const {
    SceneObject* p = object().parent();
    return p ? AsRectTransform(p->transform()) : nullptr;
}

RectTransform* RectTransform::AsRectTransform(Transform& t) {
    // Most rect transforms are exactly this class: skip the cast's hierarchy walk for them.
    static const ComponentType* const exact = &ComponentTypeOf<RectTransform>();
    // Only an exact type match makes the static cast valid; classes derived from RectTransform go
    // on to the dynamic cast.
    if (&t.type() == exact) return static_cast<RectTransform*>(&t);
    return dynamic_cast<RectTransform*>(&t);
}

Rect RectTransform::ParentRect() const {
    RectTransform* p = ParentRectTransform();
    // Without a rect parent the size is zero, so the anchors span nothing and the element's size
    // is sizeDelta alone.
    return p ? p->rect() : Rect{};
}

Vec2 RectTransform::parentRectSize() const { return ParentRect().size(); }

// In an 800 x 600 parent, anchors (0, 0) to (1, 0) with sizeDelta (-20, 50) give a size of 780 x
// 50; pivot (0.5, 0) then puts the lower-left corner at (-390, 0).
Rect RectTransform::RectFor(Vec2 parentSize) const {
    const Vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {Vec2(-pivot_.x * size.x, -pivot_.y * size.y), size};
}

Rect RectTransform::rect() const {
    // A screen-space canvas sizes its own rect from the screen: bring it up to date first.
    if (driver_) driver_->UpdateRootLayout();
    // Climbs through rect() of each rect parent, so a driven ancestor is updated before its size
    // is used here.
    return RectFor(parentRectSize());
}

// The pivot picks a point between the anchors: x anchors 0.25 and 0.75 with pivot 0.5 give 0.5,
// which in a parent spanning -400 to 400 is x = 0.
Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parentRect.min() + parentRect.size() * a;
}

Vec2 RectTransform::anchoredPosition() const {
    // A localPosition written through the Transform counts against the last anchor reference.
    const Vec2 xy = XY(localPosition());
    // With a reference x of 100 and an anchored x of 20, placedAt_ holds 120; an outside write of
    // 150 then reads as 50. Exact comparison works because placedAt_ records the position last
    // placed or adopted.
    return xy == placedAt_ ? anchoredPosition_ : xy - appliedReference_;
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2::one() - pivot_); }

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vec3(r.xMin(), r.yMin(), 0.0f), Vec3(r.xMin(), r.yMax(), 0.0f), Vec3(r.xMax(), r.yMax(), 0.0f),
            Vec3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vec3, 4> c = GetLocalCorners();  // brings a driven canvas up to date first
    const Matrix4x4 m = localToWorldMatrix();
    for (Vec3& p : c) p = m.MultiplyPoint3x4(p);
    return c;
}

// ---- placing ----

void RectTransform::Adopt() {
    // Must come before placedAt_ is updated: the getter compares against it, and the outside write
    // would otherwise be lost.
    anchoredPosition_ = anchoredPosition();
    placedAt_ = XY(localPosition());
}

void RectTransform::Place(const Rect& parentRect) {
    // Must run while appliedReference_ is still the old one, since a pending outside write is
    // measured against it.
    Adopt();
    const Vec2 reference = AnchorReference(parentRect);
    const Vec2 target = reference + anchoredPosition_;
    const Vec3 lp = localPosition();
    if (lp.x != target.x || lp.y != target.y) SetLocalPosition({target.x, target.y, lp.z});
    placedAt_ = target;
    appliedReference_ = reference;
    placed_ = true;
}

// Unlike PlaceChildren, goes down into point-anchored children too, for subtrees that may not have
// been placed yet. Sizes are handed down through RectFor, which spares a climb to the root at each
// level. A child with a plain Transform ends the descent.
void RectTransform::PlaceSubtree(const Rect& parentRect) {
    Place(parentRect);
    const int n = object().childCount();
    if (n == 0) return;
    const Rect mine = RectFor(parentRect.size());
    for (int i = 0; i < n; ++i)
        if (auto* c = AsRectTransform(object().GetChild(i).transform())) c->PlaceSubtree(mine);
}

// A point-anchored child keeps a size equal to its sizeDelta whatever this rect becomes, so its
// own children have nothing to follow; the walk continues only into stretched children.
void RectTransform::PlaceChildren() {
    const int n = object().childCount();
    if (n == 0) return;
    const Rect mine = rect();
    for (int i = 0; i < n; ++i) {
        auto* c = AsRectTransform(object().GetChild(i).transform());
        if (!c) continue;
        c->Place(mine);
        // Grandchildren move only when the child's own rect follows this one.
        if (c->anchorMin_ != c->anchorMax_) c->PlaceChildren();
    }
}

void RectTransform::Drive(Vec2 size, Vec3 position, Quaternion rotation, Vec3 scale) {
    const Vec2 half(0.5f, 0.5f);
    // Compared before the fields are overwritten. Children are positioned relative to this
    // transform, so a new position, rotation or scale carries them along and only a changed rect
    // needs them placed again.
    const bool rectChanged = sizeDelta_ != size || anchorMin_ != Vec2::zero() || anchorMax_ != Vec2::zero() ||
                             pivot_ != half;
    // Equal anchors make sizeDelta the whole size, so the rect owes nothing to a parent.
    anchorMin_ = Vec2::zero();
    anchorMax_ = Vec2::zero();
    pivot_ = half;
    sizeDelta_ = size;
    if (this->position() != position) SetPosition(position);
    if (this->rotation() != rotation) SetRotation(rotation);
    if (localScale() != scale) SetLocalScale(scale);
    // The canvas owns this placement: keep the anchored position tied to it.
    placedAt_ = XY(localPosition());
    // Keeps localPosition = appliedReference_ + anchoredPosition_, which SetAnchoredPosition
    // relies on once placed_ is true.
    anchoredPosition_ = placedAt_ - appliedReference_;
    placed_ = true;
    if (rectChanged) PlaceChildren();
}

// ---- setting ----

void RectTransform::SetAnchorMin(Vec2 anchor) {
    CheckFinite(anchor, "anchorMin");
    if (anchor == anchorMin_) return;
    Adopt();
    // The anchored position and size delta stay as they are, so the element moves and resizes with
    // its anchors.
    anchorMin_ = anchor;
    Place(ParentRect());
    PlaceChildren();
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
    CheckFinite(anchor, "anchorMax");
    if (anchor == anchorMax_) return;
    Adopt();
    anchorMax_ = anchor;
    Place(ParentRect());
    PlaceChildren();
}

void RectTransform::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
    CheckFinite(anchorMin, "anchorMin");
    CheckFinite(anchorMax, "anchorMax");
    if (anchorMin == anchorMin_ && anchorMax == anchorMax_) return;
    Adopt();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    Place(ParentRect());
    PlaceChildren();
}

void RectTransform::SetPivot(Vec2 pivot) {
    CheckFinite(pivot, "pivot");
    if (pivot == pivot_) return;
    Adopt();
    pivot_ = pivot;
    Place(ParentRect());
    // Needed although the size is the same: the rect starts at -pivot * size, so the corner the
    // children's anchors count from has shifted.
    PlaceChildren();
}

// Children are not placed again, because moving the pivot point leaves the rect in local units
// unchanged.
void RectTransform::SetAnchoredPosition(Vec2 position) {
    CheckFinite(position, "anchoredPosition");
    placedAt_ = XY(localPosition());  // the new value replaces any localPosition written meanwhile
    anchoredPosition_ = position;
    if (placed_) {
        // Placed before: the anchor reference is current (every change re-places at once).
        const Vec2 target = appliedReference_ + position;
        const Vec3 lp = localPosition();
        if (lp.x != target.x || lp.y != target.y) SetLocalPosition({target.x, target.y, lp.z});
        placedAt_ = target;
    } else {
        Place(ParentRect());
    }
}

void RectTransform::SetSizeDelta(Vec2 size) {
    CheckFinite(size, "sizeDelta");
    if (size == sizeDelta_) return;
    sizeDelta_ = size;
    // The pivot's place in the parent does not depend on the size, so an element placed before
    // stays put and only its children need placing.
    if (!placed_) Place(ParentRect());
    PlaceChildren();
}

void RectTransform::SetOffsetMin(Vec2 offset) {
    CheckFinite(offset, "offsetMin");
    // Read before sizeDelta_ changes, since offsetMax() is computed from it. With x offsets 0 and
    // 100 and pivot 0.5, a new minimum of 20 gives size delta 80 and anchored x 60, and 60 + 80 *
    // 0.5 keeps the maximum at 100.
    const Vec2 max = offsetMax();
    const Vec2 size = max - offset;
    const Vec2 position = offset + size * pivot_;
    sizeDelta_ = size;
    SetAnchoredPosition(position);
    PlaceChildren();
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    CheckFinite(offset, "offsetMax");
    // Read first for the same reason: this corner stays fixed while size and position are worked
    // out around it.
    const Vec2 min = offsetMin();
    const Vec2 size = offset - min;
    const Vec2 position = min + size * pivot_;
    sizeDelta_ = size;
    SetAnchoredPosition(position);
    PlaceChildren();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (!std::isfinite(size))
        throw std::invalid_argument("RectTransform size must be finite, got " + ToText(size));
    const Vec2 parent = parentRectSize();
    Vec2 delta = sizeDelta_;
    if (axis == Axis::Horizontal) {
        // The anchors already supply part of the size: in a parent 800 wide, x anchors 0.25 to
        // 0.75 span 400, so a size of 300 needs a delta of -100.
        delta.x = size - parent.x * (anchorMax_.x - anchorMin_.x);
    } else {
        delta.y = size - parent.y * (anchorMax_.y - anchorMin_.y);
    }
    SetSizeDelta(delta);
}

void RectTransform::ForceUpdateLayout() { PlaceSubtree(ParentRect()); }

// ---- hierarchy ----

void RectTransform::OnParentChanged() {
    const Rect parentRect = ParentRect();
    if (parentChangeKeptWorld()) {
        // The world position stayed: the anchored position follows from the new parent.
        const Vec2 xy = XY(localPosition());
        // Chosen so that reference plus anchored position gives xy again; the Place below then
        // leaves the element where it is, up to rounding.
        anchoredPosition_ = xy - AnchorReference(parentRect);
        placedAt_ = xy;
    } else {
        Adopt();  // local values kept: the anchored position holds against the new parent
    }
    Place(parentRect);
    PlaceChildren();
}

void RectTransform::OnChildrenChanged() {
    // A new child (made here, copied here, or moved here keeping its local values) is placed
    // against this rect. One moved here keeping its world position places itself when it
    // hears of its new parent; reordered children are placed already.
    SceneObject* last = object().LastChild();
    if (!last) return;
    auto* c = AsRectTransform(last->transform());
    // A position that differs from placedAt_ was written from outside, and such a child is left
    // alone here.
    if (!c || c->placed_ || XY(c->localPosition()) != c->placedAt_) return;
    // The child may arrive with descendants of its own, so the whole subtree is placed.
    c->PlaceSubtree(rect());
}

}  // namespace engine
