/*
 * Keeps the active canvases, sorts the root ones topmost first, and walks their object trees to
 * find a hit or list what to draw. UpdateLayout fills roots_, and both walks read it, so it must
 * run before RaycastPrepared. The hit walk goes front to back and stops at the first match; the
 * draw walk goes through the same trees in the opposite order. Both carry world matrix, parent
 * size and group state down the recursion, using Scan and Compose at each object, so that neither
 * has to climb back up the hierarchy.
 */
#include "engine/ui/UiWorld.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

namespace {

// parent * TRS(t), with the common unrotated case done by columns.
Matrix4x4 Compose(const Matrix4x4& parent, const Transform& t) {
    const Quaternion r = t.localRotation();
    if (!(r == Quaternion::identity())) return parent * Matrix4x4::TRS(t.localPosition(), r, t.localScale());
    const Vec3 p = t.localPosition(), s = t.localScale();
    Matrix4x4 m;
    const float* a = parent.m;
    // Matrices are stored by columns: the first three are the parent's axes scaled, the last is
    // the parent applied to the local position. A parent with x scale 2 and x offset 10 puts a
    // child at local x 5 at 2 * 5 + 10 = 20.
    for (int row = 0; row < 4; ++row) {
        m.m[0 + row] = a[0 + row] * s.x;
        m.m[4 + row] = a[4 + row] * s.y;
        m.m[8 + row] = a[8 + row] * s.z;
        m.m[12 + row] = a[0 + row] * p.x + a[4 + row] * p.y + a[8 + row] * p.z + a[12 + row];
    }
    return m;
}

// Where a root canvas starts: the world placement, rect size and groups of its parent.
struct Start {
    Matrix4x4 parentWorld = Matrix4x4::identity();
    Vec2 parentSize;
    CanvasGroup::State state;
};

Start StartOf(const Canvas& canvas) {
    Start s;
    if (const SceneObject* p = canvas.object().parent()) {
        s.parentWorld = p->transform().localToWorldMatrix();
        if (const auto* prt = dynamic_cast<const RectTransform*>(&p->transform())) s.parentSize = prt->rect().size();
        // Starts at the parent because Scan adds the groups on the canvas's own object; starting
        // at the canvas would count them twice.
        s.state = CanvasGroup::EffectiveFor(*p);
    }
    return s;
}

// Hierarchy path of an object: sibling indices from its scene root down.
void PathOf(const SceneObject& o, std::vector<int>& path) {
    path.clear();
    for (const SceneObject* x = &o; x; x = x->parent()) path.push_back(x->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
}

}  // namespace

// Answers from a hash table keyed by the address of the component's type, so the dynamic casts run
// once for a cached class. The table is filled from const walks, hence the mutable members.
std::uint8_t UiWorld::KindOf(const Component& c) const {
    const void* type = &c.type();
    // The shift drops the low address bits, and the mask works because the slot count is a power
    // of two: address 0x1230 gives 0x123, then slot 35 of 64.
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (kKindSlots - 1);
    for (std::size_t probe = 0; probe < kKindSlots; ++probe, slot = (slot + 1) & (kKindSlots - 1)) {
        const KindEntry& e = kinds_[slot];
        if (e.type == type) return e.kind;
        // Entries are never removed, so a free slot proves the class isn't cached. The loop leaves
        // slot pointing at it, and the new entry is stored there.
        if (!e.type) break;
    }
    std::uint8_t k = kNone;
    if (dynamic_cast<const Canvas*>(&c)) k |= kCanvas;
    if (dynamic_cast<const CanvasGroup*>(&c)) k |= kGroup;
    if (dynamic_cast<const UiGraphic*>(&c)) k |= kGraphic;
    if (dynamic_cast<const RectTransform*>(&c)) k |= kRect;
    if (dynamic_cast<const Graphic*>(&c)) k |= kOwnGraphic;
    // Keep the table at most half full so probes stay short; past that, answer uncached.
    if (kindCount_ < kKindSlots / 2) {
        kinds_[slot] = {type, k};
        ++kindCount_;
    }
    return k;
}

// Combines one object's components into what both walks need. Destroyed components are skipped, a
// disabled group has no effect, and a disabled canvas hides the object with everything below it.
UiWorld::Visit UiWorld::Scan(const SceneObject& o, const CanvasGroup::State& parentState) const {
    Visit v;
    CanvasGroup::State own;
    bool anyGroup = false, ignoresParents = false;
    const int n = o.componentCount();
    for (int i = 1; i < n; ++i) {
        Component& c = o.GetComponentAt(i);
        const std::uint8_t k = KindOf(c);
        if (k == kNone || c.IsDestroyed()) continue;
        if ((k & kCanvas) && !c.enabled()) v.hidden = true;
        if ((k & kGroup) && c.enabled()) {
            const auto& g = static_cast<const CanvasGroup&>(c);
            anyGroup = true;
            // Several groups on one object combine: two alphas of 0.5 give 0.25, and a single one
            // that blocks interaction or lets hits through decides for the object.
            own.alpha *= g.alpha();
            own.interactable = own.interactable && g.interactable();
            own.blocksRaycasts = own.blocksRaycasts && g.blocksRaycasts();
            ignoresParents = ignoresParents || g.ignoreParentGroups();
        }
        if ((k & kGraphic) && !v.firstTarget && c.enabled()) {
            // UiGraphic is not derived from Component, so reaching it takes a dynamic_cast.
            // Graphic classes, flagged in the cached kind, get by with a cheaper static_cast.
            const bool target = (k & kOwnGraphic) ? static_cast<const Graphic&>(c).raycastTarget()
                                                  : dynamic_cast<const UiGraphic&>(c).raycastTarget();
            if (target) v.firstTarget = &c;
        }
    }
    // With a parent alpha of 0.5 and an own alpha of 0.8 the result is 0.4, or 0.8 when any
    // enabled group here ignores its parents.
    if (!anyGroup) {
        v.state = parentState;
    } else if (ignoresParents) {
        v.state = own;
    } else {
        v.state = {parentState.alpha * own.alpha, parentState.interactable && own.interactable,
                   parentState.blocksRaycasts && own.blocksRaycasts};
    }
    return v;
}

UiWorld::UiWorld(World& world) : world_(world) {
    // The event system runs with the interface it serves.
    world.Extension<EventSystem>();
}

void UiWorld::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiWorld::Unregister(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    // roots_ holds raw pointers between layouts, so the canvas must leave it too, not just the
    // registration list.
    std::erase(roots_, &canvas);
}

void UiWorld::UpdateLayout() {
    // Indexed on purpose: a canvas registering during this call may reallocate the vector, which
    // would invalidate iterators.
    for (std::size_t i = 0; i < canvases_.size(); ++i) canvases_[i]->UpdateRootLayout();

    roots_.clear();
    for (Canvas* c : canvases_)
        if (c->isRootCanvas()) roots_.push_back(c);
    if (roots_.size() < 2) return;

    paths_.resize(roots_.size());
    order_.resize(roots_.size());
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        PathOf(roots_[i]->object(), paths_[i]);
        order_[i] = static_cast<int>(i);
    }
    // Indices are sorted instead of canvases so that each one still finds its path in paths_. An
    // overlay with order 0 comes before a camera canvas with order 10, since the mode is compared
    // first. On equal orders, path {0, 2} comes before {0, 1, 5}.
    std::sort(order_.begin(), order_.end(), [this](int a, int b) {
        const Canvas& ca = *roots_[static_cast<std::size_t>(a)];
        const Canvas& cb = *roots_[static_cast<std::size_t>(b)];
        const bool oa = ca.renderMode() == RenderMode::Overlay, ob = cb.renderMode() == RenderMode::Overlay;
        if (oa != ob) return oa;
        if (ca.sortingOrder() != cb.sortingOrder()) return ca.sortingOrder() > cb.sortingOrder();
        return paths_[static_cast<std::size_t>(a)] > paths_[static_cast<std::size_t>(b)];  // later on top
    });
    // Built in a second vector because order_ indexes the unsorted roots_; the swap keeps both
    // buffers for the next call.
    sorted_.clear();
    for (int i : order_) sorted_.push_back(roots_[static_cast<std::size_t>(i)]);
    roots_.swap(sorted_);
}

UiHit UiWorld::Raycast(Vec2 screenPoint) {
    UpdateLayout();
    return RaycastPrepared(screenPoint);
}

UiHit UiWorld::RaycastPrepared(Vec2 screenPoint) const {
    UiHit hit;
    for (Canvas* canvas : roots_) {
        Vec2 point = screenPoint;
        if (canvas->renderMode() != RenderMode::Overlay) {
            // A camera-space canvas without a camera is laid out as an overlay.
            const Camera* camera = canvas->eventCamera();
            if (camera) {
                // From here the walk compares world x and y, so the pixel position is converted
                // once per canvas. Overlays skip this because their world units are pixels.
                const Vec3 w = camera->ScreenToWorldPoint(Vec3(screenPoint.x, screenPoint.y, 0.0f));
                point = Vec2(w.x, w.y);
            } else if (canvas->renderMode() == RenderMode::WorldSpace) {
                continue;  // nothing shows it
            }
        }
        const Start s = StartOf(*canvas);
        if (HitIn(canvas->object(), s.parentWorld, s.parentSize, s.state, point, hit)) {
            hit.canvas = canvas;
            return hit;
        }
    }
    return hit;
}

// Tests a subtree topmost first and returns true as soon as something is hit. It fills in the
// object and graphic; the caller adds the canvas.
bool UiWorld::HitIn(SceneObject& o, const Matrix4x4& parentWorld, Vec2 parentSize,
                    const CanvasGroup::State& parentState, Vec2 point, UiHit& hit) const {
    if (!o.activeInHierarchy()) return false;
    const Visit v = Scan(o, parentState);
    if (v.hidden) return false;
    const Transform& t = o.transform();
    const Matrix4x4 world = Compose(parentWorld, t);
    const RectTransform* rt = (KindOf(t) & kRect) ? static_cast<const RectTransform*>(&t) : nullptr;
    Rect r;
    if (rt) r = rt->RectFor(parentSize);

    // Children come before the object itself, last one first, because they are drawn over it. A
    // child may also be hit outside its parent's rect, as no clipping is applied.
    for (int i = o.childCount() - 1; i >= 0; --i)
        if (HitIn(o.GetChild(i), world, r.size(), v.state, point, hit)) return true;

    // Checked only after the children: a group further down that ignores its parents can take hits
    // even where this object lets them through.
    if (!rt || !v.firstTarget || !v.state.blocksRaycasts) return false;
    const std::optional<Vec2> local = RectUtility::WorldToLocal2D(world, point);
    if (!local || !r.Contains(*local)) return false;
    hit.object = &o;
    hit.graphic = v.firstTarget;
    return true;
}

void UiWorld::BuildDrawList(std::vector<UiDrawItem>& out) {
    UpdateLayout();
    out.clear();
    // roots_ is topmost first, so walking it backwards puts the overlays at the end of the list,
    // over everything else.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        const Start s = StartOf(**it);
        DrawIn((*it)->object(), *it, s.parentWorld, s.parentSize, s.state, out);
    }
}

// Adds the object's own graphics before going into its children, which therefore land on top. An
// object without a RectTransform adds nothing itself, but its children are still visited.
void UiWorld::DrawIn(SceneObject& o, Canvas* canvas, const Matrix4x4& parentWorld, Vec2 parentSize,
                     const CanvasGroup::State& parentState, std::vector<UiDrawItem>& out) const {
    if (!o.activeInHierarchy()) return;
    const Visit v = Scan(o, parentState);
    if (v.hidden) return;
    Transform& t = o.transform();
    const Matrix4x4 world = Compose(parentWorld, t);
    RectTransform* rt = (KindOf(t) & kRect) ? static_cast<RectTransform*>(&t) : nullptr;
    Rect r;
    if (rt) {
        r = rt->RectFor(parentSize);
        const int n = o.componentCount();
        for (int i = 1; i < n; ++i) {
            Component& c = o.GetComponentAt(i);
            // Unlike the hit test, this takes every enabled graphic on the object, whether or not
            // it is a raycast target.
            if (!(KindOf(c) & kGraphic) || !c.enabled() || c.IsDestroyed()) continue;
            out.push_back({canvas, &c, rt, world, r, v.state.alpha});
        }
    }
    const int children = o.childCount();
    for (int i = 0; i < children; ++i) DrawIn(o.GetChild(i), canvas, world, r.size(), v.state, out);
}

}  // namespace engine
