#include "engine/ui/UiWorld.h"

#include <algorithm>
#include <optional>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

namespace {

Matrix4x4 LocalMatrixOf(const Transform& t) {
    return Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
}

// A disabled canvas hides its whole tree.
bool HasDisabledCanvas(const SceneObject& o) {
    const int n = o.componentCount();
    for (int i = 1; i < n; ++i) {
        const auto* c = dynamic_cast<const Canvas*>(&o.GetComponentAt(i));
        if (c && !c->enabled()) return true;
    }
    return false;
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

UiWorld::UiWorld(World& world) : world_(world) {
    // The event system runs with the interface it serves.
    world.Extension<EventSystem>();
}

void UiWorld::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiWorld::Unregister(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    std::erase(roots_, &canvas);
}

void UiWorld::UpdateLayout() {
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
    std::sort(order_.begin(), order_.end(), [this](int a, int b) {
        const Canvas& ca = *roots_[static_cast<std::size_t>(a)];
        const Canvas& cb = *roots_[static_cast<std::size_t>(b)];
        const bool oa = ca.renderMode() == RenderMode::Overlay, ob = cb.renderMode() == RenderMode::Overlay;
        if (oa != ob) return oa;
        if (ca.sortingOrder() != cb.sortingOrder()) return ca.sortingOrder() > cb.sortingOrder();
        return paths_[static_cast<std::size_t>(a)] > paths_[static_cast<std::size_t>(b)];  // later on top
    });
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
            const Camera* camera = canvas->eventCamera();
            if (!camera) continue;
            const Vec3 w = camera->ScreenToWorldPoint(Vec3(screenPoint.x, screenPoint.y, 0.0f));
            point = Vec2(w.x, w.y);
        }
        const Start s = StartOf(*canvas);
        if (HitIn(canvas->object(), s.parentWorld, s.parentSize, s.state, point, hit)) {
            hit.canvas = canvas;
            return hit;
        }
    }
    return hit;
}

bool UiWorld::HitIn(SceneObject& o, const Matrix4x4& parentWorld, Vec2 parentSize,
                    const CanvasGroup::State& parentState, Vec2 point, UiHit& hit) const {
    if (!o.activeInHierarchy() || HasDisabledCanvas(o)) return false;
    const Transform& t = o.transform();
    const Matrix4x4 world = parentWorld * LocalMatrixOf(t);
    const auto* rt = dynamic_cast<const RectTransform*>(&t);
    Rect r;
    if (rt) r = rt->RectFor(parentSize);
    const CanvasGroup::State state = CanvasGroup::Combine(parentState, o);

    for (int i = o.childCount() - 1; i >= 0; --i)
        if (HitIn(o.GetChild(i), world, r.size(), state, point, hit)) return true;

    if (!rt || !state.blocksRaycasts) return false;
    const int n = o.componentCount();
    for (int i = 1; i < n; ++i) {
        Component& c = o.GetComponentAt(i);
        const auto* g = dynamic_cast<const UiGraphic*>(&c);
        if (!g || !c.enabled() || c.IsDestroyed() || !g->raycastTarget()) continue;
        const std::optional<Vec2> local = RectUtility::WorldToLocal2D(world, point);
        if (local && r.Contains(*local)) {
            hit.object = &o;
            hit.graphic = &c;
            return true;
        }
        return false;  // the same rect for every graphic of the object
    }
    return false;
}

void UiWorld::BuildDrawList(std::vector<UiDrawItem>& out) {
    UpdateLayout();
    out.clear();
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        const Start s = StartOf(**it);
        DrawIn((*it)->object(), *it, s.parentWorld, s.parentSize, s.state, out);
    }
}

void UiWorld::DrawIn(SceneObject& o, Canvas* canvas, const Matrix4x4& parentWorld, Vec2 parentSize,
                     const CanvasGroup::State& parentState, std::vector<UiDrawItem>& out) const {
    if (!o.activeInHierarchy() || HasDisabledCanvas(o)) return;
    Transform& t = o.transform();
    const Matrix4x4 world = parentWorld * LocalMatrixOf(t);
    auto* rt = dynamic_cast<RectTransform*>(&t);
    Rect r;
    if (rt) r = rt->RectFor(parentSize);
    const CanvasGroup::State state = CanvasGroup::Combine(parentState, o);
    if (rt) {
        const int n = o.componentCount();
        for (int i = 1; i < n; ++i) {
            Component& c = o.GetComponentAt(i);
            if (!dynamic_cast<const UiGraphic*>(&c) || !c.enabled() || c.IsDestroyed()) continue;
            out.push_back({canvas, &c, rt, world, r, state.alpha});
        }
    }
    const int children = o.childCount();
    for (int i = 0; i < children; ++i) DrawIn(o.GetChild(i), canvas, world, r.size(), state, out);
}

}  // namespace engine
