#pragma once
// What a transform job sees of one transform: the values read when the job was scheduled, and
// the values it sets, which JobHandle::Complete writes back on the main thread.
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

namespace engine {

class TransformView {
public:
    // False when the transform was already gone at scheduling (writes are then dropped).
    bool isValid() const { return valid_; }
    Vec3 position() const { return position_; }
    Quaternion rotation() const { return rotation_; }
    Vec3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }

    void SetPosition(Vec3 p) {
        position_ = p;
        writes_ |= kPosition;
    }
    void SetRotation(Quaternion q) {
        rotation_ = q;
        writes_ |= kRotation;
    }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        writes_ |= kLocalPosition;
    }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        writes_ |= kLocalRotation;
    }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        writes_ |= kLocalScale;
    }

private:
    friend class JobHandle;
    friend class TransformSet;
    enum : unsigned { kPosition = 1, kRotation = 2, kLocalPosition = 4, kLocalRotation = 8, kLocalScale = 16 };
    Vec3 position_{}, localPosition_{}, localScale_{1, 1, 1};
    Quaternion rotation_{}, localRotation_{};
    unsigned writes_ = 0;
    bool valid_ = false;
};

}  // namespace engine
