/*
 * Tests a 4x4 transform that acts on column vectors, with the translation in column 3. Matrices
 * are composed from translation, rotation and scale, then inverted, decomposed and applied to
 * points and vectors, and the results are compared with the same work done through quaternions and
 * vectors. Much of the weight lies on degenerate input: zero scales, mirrored axes and singular
 * projective matrices have to give finite, defined results.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace engine;

namespace {
::testing::AssertionResult Near(Vec3 a, Vec3 b, float tol = 1e-4f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ToText(a) << " vs " << ToText(b);
}
::testing::AssertionResult Near(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
    // The comparison is negated so that a NaN element fails; testing for a difference above the
    // tolerance would let it pass.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m[i] - b.m[i]) <= tol))
            return ::testing::AssertionFailure() << "\n" << ToText(a) << "vs\n" << ToText(b);
    return ::testing::AssertionSuccess();
}
bool AllFinite(const Matrix4x4& a) {
    for (float v : a.m)
        if (!std::isfinite(v)) return false;
    return true;
}
}  // namespace

TEST(Matrix4x4, TRSScalesThenRotatesThenTranslates) {
    const Vec3 t{1, 2, 3};
    const Quaternion r = Quaternion::Euler(10, 40, 70);
    // Unequal scales with one mirror make a wrong order of scale and rotation visible.
    const Vec3 s{2, -3, 0.5f};
    const Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    for (Vec3 p : {Vec3(1, 0, 0), Vec3(0.5f, -2, 4), Vec3(0, 0, 0)})
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), t + r * Vec3::Scale(s, p)));
    // The rightmost factor acts first: scale, then rotation, then translation.
    EXPECT_TRUE(Near(m, Matrix4x4::Translate(t) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(s)));
    // A vector takes scale and rotation but no translation, so (1, 1, 1) becomes the rotated
    // scale.
    EXPECT_TRUE(Near(m.MultiplyVector(Vec3(1, 1, 1)), r * s));
    EXPECT_TRUE(Near(m.MultiplyPoint(Vec3(1, 1, 1)), m.MultiplyPoint3x4(Vec3(1, 1, 1))));
    EXPECT_EQ(m.GetColumn(3), Vec4(t, 1.0f));
}

TEST(Matrix4x4, InverseOfARegularMatrixUndoesIt) {
    const Matrix4x4 m = Matrix4x4::TRS({4, -1, 2}, Quaternion::Euler(30, -20, 125), {2, 0.5f, -1.5f});
    EXPECT_TRUE(Near(m * m.inverse(), Matrix4x4::identity()));
    EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(Vec3(3, 1, -2))), Vec3(3, 1, -2)));
    // Rotation has determinant 1 and translation adds nothing, so only the scales count: 2 * 0.5 *
    // -1.5 = -1.5.
    EXPECT_NEAR(m.determinant(), 2 * 0.5f * -1.5f, 1e-4f);
    // A general (projective) matrix too.
    Matrix4x4 p = m;
    // With a bottom row other than (0, 0, 0, 1), an inverse that assumes an affine matrix would be
    // wrong.
    p.SetRow(3, Vec4(0.1f, 0.2f, 0.0f, 1.5f));
    EXPECT_TRUE(Near(p * p.inverse(), Matrix4x4::identity()));
    EXPECT_EQ(Matrix4x4::identity().inverse(), Matrix4x4::identity());
}

TEST(Matrix4x4, InverseWithAZeroScaleAxisIsFiniteAndTreatsThatAxisAsZero) {
    const Vec3 flatScales[] = {{2, 3, 0}, {0, 1, 1}, {-1, 0, 2}, {0, 0, 0}};
    for (const Vec3& s : flatScales) {
        const Matrix4x4 m = Matrix4x4::TRS({5, -2, 1}, Quaternion::Euler(0, 0, 30), s);
        const Matrix4x4 inv = m.inverse();
        ASSERT_TRUE(AllFinite(inv)) << ToText(s);
        // A point the matrix can reach maps back with the flat axes at 0.
        const Vec3 local{0.75f, -1.25f, 2.0f};
        // A zero scale discards that coordinate, so it cannot be recovered: with scale (2, 3, 0)
        // the local z of 2 comes back as 0.
        const Vec3 expected{s.x == 0 ? 0.0f : local.x, s.y == 0 ? 0.0f : local.y, s.z == 0 ? 0.0f : local.z};
        EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(local)), expected, 1e-3f)) << ToText(s);
    }
    // Nearly flat axes (the determinant may underflow to 0) still give finite inverses.
    for (float tiny : {1e-30f, 1e-40f, 1e-45f})
        EXPECT_TRUE(AllFinite(Matrix4x4::TRS({5, -2, 1}, Quaternion::Euler(0, 0, 30), {tiny, 1, 1}).inverse()));
    // A singular matrix that is not affine has no such inverse: zero, still no NaN.
    Matrix4x4 projective = Matrix4x4::zero();
    // Its determinant is 0 and its bottom row is not that of an affine matrix, so the flat-axis
    // treatment does not apply.
    projective.SetRow(3, Vec4(1, 0, 0, 0));
    EXPECT_EQ(projective.inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, RotationAndLossyScaleRebuildTheMatrixAndKeepMirrors) {
    const Quaternion r = Quaternion::Euler(0, 0, 35);
    const Vec3 scales[] = {{2, 3, 4}, {-2, 3, 4}, {2, -3, 4}, {-2, -3, -4}, {2, 3, 0}, {-2, 3, 0}, {0, 3, 0}, {0, 0, 0}};
    for (const Vec3& s : scales) {
        const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, r, s);
        const Vec3 lossy = m.lossyScale();
        // The signs of the original scale cannot always be recovered, so what must hold is that
        // rotation and scale together rebuild the matrix.
        EXPECT_TRUE(Near(Matrix4x4::TRS({1, 2, 3}, m.rotation(), lossy), m, 1e-3f)) << ToText(s);
        // A column of length 0 gives no direction to normalise; the rotation must still come out
        // free of NaN.
        EXPECT_TRUE(std::isfinite(m.rotation().w)) << ToText(s);
    }
    // The decision for mirrors: column lengths, x negated when the determinant is negative.
    EXPECT_TRUE(Near(Matrix4x4::TRS({}, r, {-2, 3, 4}).lossyScale(), Vec3(-2, 3, 4)));
    // Mirroring y has the same determinant, -24, as mirroring x. The flip is reported on x, and
    // the rotation takes up the remaining half turn about z.
    EXPECT_TRUE(Near(Matrix4x4::TRS({}, r, {2, -3, 4}).lossyScale(), Vec3(-2, 3, 4)));
    EXPECT_TRUE(Near(Matrix4x4::TRS({}, r, {2, 3, 4}).lossyScale(), Vec3(2, 3, 4)));
    EXPECT_NEAR(Quaternion::Angle(Matrix4x4::TRS({}, r, {2, 3, 4}).rotation(), r), 0.0f, 0.01f);
}

TEST(Matrix4x4, MultiplyPointDividesByTheProjectedW) {
    Matrix4x4 m = Matrix4x4::identity();
    // The projected w is now 2, so (2, 4, 6) is halved; the 3x4 variant ignores the bottom row and
    // skips the division.
    m.Set(3, 3, 2.0f);
    EXPECT_EQ(m.MultiplyPoint(Vec3(2, 4, 6)), Vec3(1, 2, 3));
    EXPECT_EQ(m.MultiplyPoint3x4(Vec3(2, 4, 6)), Vec3(2, 4, 6));
    EXPECT_EQ(Matrix4x4::Translate({1, 1, 1}).MultiplyVector(Vec3(2, 0, 0)), Vec3(2, 0, 0));
}

TEST(Matrix4x4, AccessByRowColumnAndIndexIsChecked) {
    Matrix4x4 m = Matrix4x4::identity();
    m.Set(1, 3, 7.0f);
    EXPECT_EQ(m.Get(1, 3), 7.0f);
    // The 7 sits at row 1, column 3, so it is second in the column and last in the row; swapped
    // indices would show.
    EXPECT_EQ(m.GetColumn(3), Vec4(0, 7, 0, 1));
    EXPECT_EQ(m.GetRow(1), Vec4(0, 1, 0, 7));
    EXPECT_EQ(m.transpose().Get(3, 1), 7.0f);
    // Row and column are checked separately, because a flat offset computed from a bad pair could
    // still land inside the 16 values.
    EXPECT_THROW(m.Get(4, 0), std::out_of_range);
    EXPECT_THROW(m.Set(0, -1, 1.0f), std::out_of_range);
    EXPECT_THROW(m.GetColumn(4), std::out_of_range);
    EXPECT_THROW(m.SetRow(-1, Vec4()), std::out_of_range);
    EXPECT_TRUE(Matrix4x4::identity().isIdentity());
    EXPECT_FALSE(m.isIdentity());
}
