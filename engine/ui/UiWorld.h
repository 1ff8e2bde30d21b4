#pragma once
// UiWorld: the interface state of one world: its active canvases, their order, hit testing and
// the draw list for the back end. Made on first use (the first canvas to become active).
//
// Order. Hits are tested on overlay canvases first (higher sortingOrder first, then later in
// the hierarchy first), then on camera-space and world-space canvases in the same way, seen
// through each canvas's event camera. Inside a canvas, later siblings and children are on top
// of earlier ones and of their parent. Drawing is the reverse: back to front.
// Candidates for a hit are enabled UiGraphic components with raycastTarget on active objects
// with a RectTransform, not under a canvas group that lets hits through, whose rect contains
// the point. The point is mapped through the element's x, y placement; an element scaled to
// nothing on x or y is never hit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

class Camera;
class Canvas;
class Component;
class RectTransform;
class SceneObject;
class World;

// The topmost graphic under a point.
struct UiHit {
    SceneObject* object = nullptr;  // the graphic's object; nullptr: nothing of the interface
    Component* graphic = nullptr;
    Canvas* canvas = nullptr;       // the root canvas it belongs to
    explicit operator bool() const { return object != nullptr; }
};

// One graphic to draw, back to front.
struct UiDrawItem {
    Canvas* canvas = nullptr;          // its root canvas (render mode, sorting order, camera)
    Component* graphic = nullptr;      // an Image, RawImage or text component
    RectTransform* rectTransform = nullptr;
    Matrix4x4 localToWorld;            // overlay: world units are screen pixels
    Rect rect;                         // local rect (pivot at the origin)
    float alpha = 1.0f;                // product of the canvas groups above it
};

class UiWorld {
public:
    explicit UiWorld(World& world);
    UiWorld(const UiWorld&) = delete;
    UiWorld& operator=(const UiWorld&) = delete;

    World& world() const { return world_; }

    // Canvases call these when they become active / inactive.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    int canvasCount() const { return static_cast<int>(canvases_.size()); }

    // Brings every screen-space root up to date with the screen and its scaler, and sorts the
    // root canvases.
    void UpdateLayout();
    // Root canvases in hit order (topmost first), as of the last UpdateLayout.
    const std::vector<Canvas*>& rootCanvases() const { return roots_; }

    // The topmost hit under a screen point (pixels, origin bottom-left).
    UiHit Raycast(Vec2 screenPoint);
    // Every drawn graphic of every active root canvas, back to front: camera-space and
    // world-space canvases first, then overlays.
    void BuildDrawList(std::vector<UiDrawItem>& out);

private:
    friend class EventSystem;
    // What the walks need to know of a component class, worked out once per class.
    enum Kind : std::uint8_t { kNone = 0, kCanvas = 1, kGroup = 2, kGraphic = 4, kRect = 8, kOwnGraphic = 16 };
    struct KindEntry {
        const void* type = nullptr;  // the class's ComponentType; nullptr: a free slot
        std::uint8_t kind = 0;
    };
    static constexpr std::size_t kKindSlots = 64;  // open addressing; far more than the classes in use
    // One object as the walks see it.
    struct Visit {
        bool hidden = false;               // a disabled canvas on it hides its tree
        CanvasGroup::State state;          // groups combined with the parent's state
        Component* firstTarget = nullptr;  // first enabled graphic that takes hits
    };
    std::uint8_t KindOf(const Component& c) const;
    Visit Scan(const SceneObject& o, const CanvasGroup::State& parentState) const;
    // Raycast without updating the layout (the event system updates once per frame).
    UiHit RaycastPrepared(Vec2 screenPoint) const;
    bool HitIn(SceneObject& o, const Matrix4x4& parentWorld, Vec2 parentSize, const CanvasGroup::State& parentState,
               Vec2 point, UiHit& hit) const;
    void DrawIn(SceneObject& o, Canvas* canvas, const Matrix4x4& parentWorld, Vec2 parentSize,
                const CanvasGroup::State& parentState, std::vector<UiDrawItem>& out) const;

    World& world_;
    std::vector<Canvas*> canvases_;  // active, enabled, in registration order
    std::vector<Canvas*> roots_;     // hit order
    std::vector<std::vector<int>> paths_;  // scratch: hierarchy paths for sorting
    std::vector<int> order_;               // scratch
    std::vector<Canvas*> sorted_;          // scratch
    mutable std::array<KindEntry, kKindSlots> kinds_{};
    mutable std::size_t kindCount_ = 0;
};

}  // namespace engine
