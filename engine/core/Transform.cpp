/*
 * Stores only local position, rotation and scale, and derives world values on request by walking
 * up the parents, so a world read costs more the deeper the object sits. World setters convert
 * into the parent's space and store the local result. Stored changes go through Moved(), which
 * stamps this transform and everything below it. Hierarchy calls are passed on to the owning
 * object.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
Vec3 Normalized360(Vec3 e) {
    return {Mathf::NormalizeAngle360(e.x), Mathf::NormalizeAngle360(e.y), Mathf::NormalizeAngle360(e.z)};
}
}  // namespace

// Children hold their own stamp so a reader needs no walk up the parents.
void Transform::StampBelow(const SceneObject& o, std::uint64_t stamp) {
    // Visits the whole subtree, so moving an object costs one visit for each descendant.
    for (const auto& child : o.children_) {
        child->transform_->placementStamp_ = stamp;
        StampBelow(*child, stamp);
    }
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    Moved();
    // The remembered angles describe an earlier rotation; left in place, localEulerAngles() would
    // go on reporting them.
    hasEulerHint_ = false;
}

Vec3 Transform::localEulerAngles() const {
    return hasEulerHint_ ? localEulerHint_ : localRotation_.eulerAngles();
}

void Transform::SetLocalEulerAngles(Vec3 degrees) {
    localRotation_ = Quaternion::Euler(degrees);
    Moved();
    // Many angle triples give the same rotation, so the quaternion alone could read back as a
    // different one. Keeping the input makes (-90, 0, 370) read back as (270, 0, 10).
    localEulerHint_ = Normalized360(degrees);
    hasEulerHint_ = true;
}

Matrix4x4 Transform::LocalMatrix() const { return Matrix4x4::TRS(localPosition_, localRotation_, localScale_); }

Matrix4x4 Transform::InverseLocalMatrix() const {
    // S^-1 R^-1 T^-1, with 1/0 taken as 0 on a flat axis.
    return Matrix4x4::Scale(Vec3::SafeInverse(localScale_)) * Matrix4x4::Rotate(Quaternion::Inverse(localRotation_)) *
           Matrix4x4::Translate(-localPosition_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m = LocalMatrix();
    // Each parent multiplies from the left, so a point passes through this transform's own matrix
    // first and the root's last.
    for (const SceneObject* p = object().parent(); p; p = p->parent()) m = p->transform().LocalMatrix() * m;
    return m;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    Matrix4x4 m = InverseLocalMatrix();
    // Inverses chain in the opposite order, the root's acting first. Composing them level by level
    // keeps the flat-axis rule, which inverting the finished product would not.
    for (const SceneObject* p = object().parent(); p; p = p->parent()) m = m * p->transform().InverseLocalMatrix();
    return m;
}

Vec3 Transform::position() const {
    const SceneObject* p = object().parent();
    // The local position is already in the parent's space, so this transform's own rotation and
    // scale play no part.
    return p ? p->transform().localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    const SceneObject* p = object().parent();
    // Under a parent at x = 10 with scale 2 and no rotation, world x = 14 is stored as (14 - 10) /
    // 2 = 2. If the parent's scale on an axis is 0, the stored value there is 0 whatever was
    // asked.
    localPosition_ = p ? p->transform().worldToLocalMatrix().MultiplyPoint3x4(world) : world;
    Moved();
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const SceneObject* p = object().parent(); p; p = p->parent()) q = p->transform().localRotation_ * q;
    return q;
}

void Transform::SetRotation(Quaternion q) {
    const SceneObject* p = object().parent();
    if (!p) {
        SetLocalRotation(q);
        return;
    }
    // Solves parent * local = q for local, so rotation() gives q again.
    SetLocalRotation(Quaternion::Inverse(p->transform().rotation()) * q);
}

Vec3 Transform::eulerAngles() const {
    if (!object().parent()) return localEulerAngles();
    return rotation().eulerAngles();
}

void Transform::SetEulerAngles(Vec3 degrees) {
    // A root takes the local path so that its angles read back as given; under a parent they are
    // worked out from the quaternion.
    if (!object().parent()) {
        SetLocalEulerAngles(degrees);
        return;
    }
    SetRotation(Quaternion::Euler(degrees));
}

void Transform::SetPositionAndRotation(Vec3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::lossyScale() const {
    if (!object().parent()) return localScale_;
    return localToWorldMatrix().lossyScale();
}

Vec3 Transform::TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
Vec3 Transform::InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
Vec3 Transform::TransformVector(Vec3 v) const { return localToWorldMatrix().MultiplyVector(v); }
Vec3 Transform::InverseTransformVector(Vec3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

// ---- hierarchy ----

Transform* Transform::parent() const {
    SceneObject* p = object().parent();
    return p ? &p->transform() : nullptr;
}
Transform& Transform::root() const { return object().root().transform(); }
void Transform::SetParent(Transform* p, bool worldPositionStays) {
    object().SetParent(p ? &p->object() : nullptr, worldPositionStays);
}
int Transform::childCount() const { return object().childCount(); }
Transform& Transform::GetChild(int index) const { return object().GetChild(index).transform(); }
Transform* Transform::Find(std::string_view path) const {
    SceneObject* o = object().FindChild(path);
    return o ? &o->transform() : nullptr;
}
bool Transform::IsChildOf(const Transform& ancestor) const { return object().IsChildOf(ancestor.object()); }
int Transform::GetSiblingIndex() const { return object().GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { object().SetSiblingIndex(index); }
void Transform::SetAsFirstSibling() { object().SetAsFirstSibling(); }
void Transform::SetAsLastSibling() { object().SetAsLastSibling(); }

}  // namespace engine
