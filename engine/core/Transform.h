#pragma once
// Transform: position, rotation and scale of an object relative to its parent, and the
// hierarchy as seen from transforms. Every object has exactly one, as its first component.
// Zero scale on an axis is legal: inverses treat 1/0 as 0 there, never NaN or inf.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform&) = default;
    ~Transform() override = default;

    // ---- local (relative to the parent) ----
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Moved();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    // Degrees, each axis in [0, 360). A value set here reads back as set, normalised.
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(Vec3 degrees);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Moved();
    }

    // ---- world ----
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vec3 eulerAngles() const;  // degrees in [0, 360)
    void SetEulerAngles(Vec3 degrees);
    void SetPositionAndRotation(Vec3 p, Quaternion q);
    // The world scale as far as a scale vector can say (x negative for a mirror).
    Vec3 lossyScale() const;
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformVector(Vec3 v) const;
    Vec3 InverseTransformVector(Vec3 v) const;

    // ---- hierarchy (the object's) ----
    Transform* parent() const;
    Transform& root() const;
    // nullptr makes the object a root. worldPositionStays keeps world position, rotation and
    // scale; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform& GetChild(int index) const;  // throws std::out_of_range
    // A child by name or path "A/B/C"; nullptr when absent.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();

    // Raised by every change of any transform's local values or parent (an over-count is
    // harmless): caches of world placement compare it to know when to look again.
    static std::uint64_t changeCount() { return changeCount_; }
    // The changeCount() of the latest change that can have moved this transform in the world:
    // of its own local values, of an ancestor's, or of the parent of it or of an ancestor. A
    // cache that read the placement when changeCount() was n is still right while this is <= n.
    std::uint64_t placementStamp() const { return placementStamp_; }

protected:
    // Subclasses (RectTransform) hear of hierarchy changes here.
    virtual void OnParentChanged() {}
    virtual void OnChildrenChanged() {}
    // Inside OnParentChanged: whether that SetParent kept the world placement (true) or the
    // local values (false).
    bool parentChangeKeptWorld() const { return parentChangeKeptWorld_; }

private:
    friend class SceneObject;
    friend class Scene;
    Matrix4x4 LocalMatrix() const;
    Matrix4x4 InverseLocalMatrix() const;
    // Counts a change of this transform's placement: a new stamp for it and everything below.
    void Moved() {
        placementStamp_ = ++changeCount_;
        if (hadChildren_) StampBelow(object(), placementStamp_);
    }
    static void StampBelow(const SceneObject& o, std::uint64_t stamp);

    Vec3 localPosition_{};
    Quaternion localRotation_{};
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    Vec3 localEulerHint_{};
    bool hasEulerHint_ = true;  // identity rotation reads (0, 0, 0)
    bool parentChangeKeptWorld_ = false;
    std::uint64_t placementStamp_ = 0;
    bool hadChildren_ = false;  // set when a child is first attached, so a leaf's move stays cheap
    static inline std::uint64_t changeCount_ = 0;
};

}  // namespace engine
