/*
 * Tests unit quaternions as rotations: building them from Euler angles, an axis or a view
 * direction, combining and inverting them, reading angles back and moving between two of them.
 * Because q and -q are the same rotation, most comparisons go through a helper that measures the
 * angle between two rotations, or through the effect on a vector. Plain equality is kept for
 * results that must be exact, such as identity fallbacks and a target that has been reached.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {
::testing::AssertionResult Near(Vec3 a, Vec3 b, float tol = 1e-4f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ToText(a) << " vs " << ToText(b);
}
::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float degrees = 0.01f) {
    // From the chord between the unit quaternions, in double: acos of a dot near 1 cannot
    // resolve small angles. |a - b| = 2 sin(angle / 4); -b is the same rotation.
    const double na = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z + double(a.w) * a.w);
    const double nb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z + double(b.w) * b.w);
    // Squared distances from a to b and from a to -b; the smaller one belongs to the shorter way
    // round.
    double minus = 0, plus = 0;
    const float ac[] = {a.x, a.y, a.z, a.w}, bc[] = {b.x, b.y, b.z, b.w};
    for (int i = 0; i < 4; ++i) {
        minus += (ac[i] / na - bc[i] / nb) * (ac[i] / na - bc[i] / nb);
        plus += (ac[i] / na + bc[i] / nb) * (ac[i] / na + bc[i] / nb);
    }
    const double chord = std::sqrt(std::fmin(minus, plus));
    // For a quarter turn the chord is 2 * sin(22.5 deg) = 0.765; asin of half of it is 22.5
    // degrees, and four times that is 90.
    const double angle = 4.0 * std::asin(std::fmin(chord / 2.0, 1.0)) * 57.29577951308232;
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ToText(a) << " vs " << ToText(b) << " differ by " << angle << " deg";
}
}  // namespace

TEST(Quaternion, EulerRotatesAboutZThenXThenY) {
    const Vec3 triples[] = {{10, 20, 30}, {-45, 120, 75}, {80, -170, 5}, {0, 0, 90}, {33, 0, -12}};
    for (const Vec3& e : triples) {
        // The rightmost factor turns first, so this product applies z, then x, then y.
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vec3::up()) *
                                    Quaternion::AngleAxis(e.x, Vec3::right()) *
                                    Quaternion::AngleAxis(e.z, Vec3::forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed)) << ToText(e);
    }
}

TEST(Quaternion, PositiveAnglesTurnAxesTheLeftHandedWay) {
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vec3::right(), Vec3::up()));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vec3::forward(), Vec3::right()));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vec3::up(), Vec3::forward()));
    // A half turn about z negates x and y and leaves z alone.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(180, Vec3::forward()) * Vec3(1, 2, 3), Vec3(-1, -2, 3)));
    // Composition applies the right-hand rotation first.
    const Quaternion a = Quaternion::Euler(0, 90, 0), b = Quaternion::Euler(0, 0, 90);
    EXPECT_TRUE(Near((a * b) * Vec3::right(), a * (b * Vec3::right())));
    // b turns right into up, and a, turning about up, leaves it there. In the opposite order the
    // result would be (0, 0, -1).
    EXPECT_TRUE(Near((a * b) * Vec3::right(), Vec3::up()));
}

TEST(Quaternion, EulerAnglesReadBackNormalisedTo0To360) {
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, -10).eulerAngles(), Vec3(0, 0, 350), 1e-3f));
    // Negative angles gain a full turn: -30 becomes 330 and -45 becomes 315.
    EXPECT_TRUE(Near(Quaternion::Euler(-30, 200, -45).eulerAngles(), Vec3(330, 200, 315), 1e-3f));
    EXPECT_TRUE(Near(Quaternion::Euler(10, 20, 30).eulerAngles(), Vec3(10, 20, 30), 1e-3f));
    EXPECT_EQ(Quaternion::identity().eulerAngles(), Vec3::zero());
    // Any rotation: the angles read back are in range and rebuild the same rotation.
    for (int x = -170; x <= 170; x += 34)
        for (int y = -360; y <= 360; y += 45)
            for (int z = -350; z <= 350; z += 70) {
                // Pitches beyond 90 degrees have an equivalent triple with a smaller pitch, so the
                // angles read back may differ from x, y and z; only the rotation is compared.
                const Quaternion q = Quaternion::Euler(float(x), float(y), float(z));
                const Vec3 e = q.eulerAngles();
                for (float c : {e.x, e.y, e.z}) {
                    EXPECT_GE(c, 0.0f);
                    // The upper end is excluded, so an angle that rounds to 360 has to become 0.
                    EXPECT_LT(c, 360.0f);
                }
                EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.02f)) << x << " " << y << " " << z;
            }
}

TEST(Quaternion, EulerAnglesSurviveGimbalLock) {
    // At a pitch of 90 or -90 the y and z turns share one axis, so only their combination can be
    // recovered, not the original 30 and 20.
    for (float x : {90.0f, -90.0f}) {
        const Quaternion q = Quaternion::Euler(x, 30, 20);
        const Vec3 e = q.eulerAngles();
        EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z));
        // The tolerance is wider than in the sweep above, as angles are poorly conditioned at this
        // pitch.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.1f)) << ToText(e);
    }
}

TEST(Quaternion, AngleIsZeroAboveTheDotThresholdAndIgnoresSign) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0, 90)), 90.0f, 1e-3f);
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // The dot of q with its negation is close to -1, so the sign must be dropped before the
    // threshold is applied.
    EXPECT_EQ(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f);
    // 0.05 degrees apart: |dot| = cos(0.025 deg) > 0.999999, so the angle reads 0.
    EXPECT_EQ(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0, 0.05f)), 0.0f);
    // 0.2 degrees: cos(0.1 deg) < 0.999999, measured.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0, 0.2f)), 0.2f, 0.02f);
    EXPECT_TRUE(ApproxEqual(q, Quaternion(-q.x, -q.y, -q.z, -q.w)));
    // 0.2 degrees, measurable above, must also be enough to make two rotations unequal.
    EXPECT_FALSE(ApproxEqual(Quaternion::identity(), Quaternion::Euler(0, 0, 0.2f)));
}

TEST(Quaternion, InverseUndoesTheRotation) {
    const Quaternion q = Quaternion::Euler(25, -60, 110);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vec3(1, 2, 3)), Vec3(1, 2, 3)));
    // A zero quaternion has no inverse, and dividing by its squared length would give NaN, so the
    // identity is returned.
    EXPECT_EQ(Quaternion::Inverse(Quaternion(0, 0, 0, 0)), Quaternion::identity());
    EXPECT_EQ(Quaternion(), Quaternion::identity());
}

TEST(Quaternion, SlerpTakesTheShortPathAndClampsT) {
    const Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 0, 90);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 0, 45)));
    // The negated end has a negative dot with the start. Unless one side is flipped, the path
    // would run the long way, through 270 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Quaternion(-b.x, -b.y, -b.z, -b.w), 0.5f),
                             Quaternion::Euler(0, 0, 45)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    // Without the clamp, t = 2 continues past the end: twice 90 degrees is 180.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 0, 180)));
    // Equal ends have an angle of 0, and the usual slerp weights would divide by its sine.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(b, b, 0.3f), b));
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheAngleAndLandsExactly) {
    const Quaternion to = Quaternion::Euler(0, 0, 90);
    // 30 of the 90 degrees are covered, which leaves 60 for the next call.
    const Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), to, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), step), 30.0f, 0.01f);
    // The remaining 60 degrees are less than 100, so the target itself is returned, with no
    // interpolation error.
    EXPECT_EQ(Quaternion::RotateTowards(step, to, 100.0f), to);
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpClose) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vec3::forward()), Quaternion::identity()));
    const Quaternion q = Quaternion::LookRotation(Vec3::right());
    EXPECT_TRUE(Near(q * Vec3::forward(), Vec3::right()));
    EXPECT_TRUE(Near(q * Vec3::up(), Vec3::up()));
    // The requested up is already perpendicular to forward, so it is kept as it is and the view
    // rolls.
    const Quaternion rolled = Quaternion::LookRotation(Vec3::forward(), Vec3::right());
    EXPECT_TRUE(Near(rolled * Vec3::up(), Vec3::right()));
    // A zero vector has no direction to face.
    EXPECT_EQ(Quaternion::LookRotation(Vec3::zero()), Quaternion::identity());
    // Up parallel to forward: still a valid rotation that faces forward.
    const Quaternion straightUp = Quaternion::LookRotation(Vec3::up(), Vec3::up());
    // The cross product of two parallel vectors is zero, so the side axis has to come from some
    // other reference.
    EXPECT_TRUE(Near(straightUp * Vec3::forward(), Vec3::up()));
    EXPECT_NEAR(straightUp.sqrMagnitude(), 1.0f, 1e-5f);
}

TEST(Quaternion, AngleAxisWithZeroAxisIsTheIdentity) {
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vec3::zero()), Quaternion::identity());
    // An axis of length 5 must be normalised first, or the quaternion would not have unit length.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90.0f, Vec3(0, 0, 5)) * Vec3::right(), Vec3::up()));
    EXPECT_EQ(ToText(Quaternion::identity()), "(0, 0, 0, 1)");
}
