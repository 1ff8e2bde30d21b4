#pragma once
// A 4x4 float matrix for column vectors (p' = M * p), stored column by column.
// TRS(t, r, s) scales first, then rotates, then translates.
#include <string>

#include "engine/core/Format.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace engine {

struct Matrix4x4 {
    // m[column * 4 + row]. Zero-initialised; use identity() for the identity.
    float m[16] = {};

    // Entry at row r, column c (both 0..3, checked: anything else throws std::out_of_range).
    float Get(int row, int column) const;
    void Set(int row, int column, float value);

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }
    static Matrix4x4 Translate(Vec3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vec3 s);
    // Translate(t) * Rotate(r) * Scale(s).
    static Matrix4x4 TRS(Vec3 t, Quaternion r, Vec3 s);

    // Columns and rows by index 0..3 (checked).
    Vec4 GetColumn(int i) const;
    void SetColumn(int i, Vec4 v);
    Vec4 GetRow(int i) const;
    void SetRow(int i, Vec4 v);

    // Full projective transform: M * (p, 1), divided by the resulting w (unless that w is 0).
    Vec3 MultiplyPoint(Vec3 p) const;
    // Affine transform: the bottom row is ignored (faster; right for TRS matrices).
    Vec3 MultiplyPoint3x4(Vec3 p) const;
    // Direction: rotation and scale only, no translation.
    Vec3 MultiplyVector(Vec3 v) const;

    float determinant() const;
    Matrix4x4 transpose() const;
    // Inverse that never yields NaN or infinity. A regular matrix gets its exact inverse. A
    // singular affine matrix (a transform with a zero-scale axis) gets the inverse that treats
    // 1/0 as 0 on the flat axis: each linear column c becomes the row c / |c|^2 (0 for a zero
    // column), exact for scale-rotate-translate matrices. Any other singular matrix gives zero().
    Matrix4x4 inverse() const;
    // The rotation part: columns normalised, a mirror (det < 0) taken off the x axis, a flat
    // axis rebuilt from the other two. Identity when every axis is flat.
    Quaternion rotation() const;
    // Lengths of the three linear columns, x negated when the determinant is negative (so a
    // mirrored x scale survives a TRS round trip).
    Vec3 lossyScale() const;
    bool isIdentity() const { return *this == identity(); }

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vec4 operator*(const Matrix4x4& a, Vec4 v);
    // Exact comparison.
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) = default;
};

// Four rows, tab-separated columns.
std::string ToText(const Matrix4x4& m);

}  // namespace engine
