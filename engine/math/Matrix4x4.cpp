/*
 * Builds, multiplies, inverts and takes apart 4x4 transforms held as sixteen floats, column after
 * column, so the translation sits in m[12] to m[14]. Determinant and inverse share one set of 2x2
 * minors, and inverse has a second, column-by-column method for when the first gives nothing
 * usable. rotation and lossyScale apply the same sign test to the linear columns, so a mirror
 * taken out of one turns up in the other. Methods that take an index check it first, while the
 * arithmetic reads m directly.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Without this check a bad row could land silently in another column: row 4 of column 0 would be
// m[4], the top of column 1.
void CheckIndex(int i, const char* what) {
    if (i < 0 || i > 3) throw std::out_of_range(std::string("Matrix4x4 ") + what + " index " + std::to_string(i));
}

bool AllFinite(const Matrix4x4& a) {
    for (float v : a.m)
        if (!std::isfinite(v)) return false;
    return true;
}

Vec3 Column3(const Matrix4x4& a, int c) { return {a.m[c * 4 + 0], a.m[c * 4 + 1], a.m[c * 4 + 2]}; }

// The triple product c0 . (c1 x c2) is negative when the three columns form a mirrored set and 0
// when they are flat.
float Det3(Vec3 c0, Vec3 c1, Vec3 c2) { return Vec3::Dot(c0, Vec3::Cross(c1, c2)); }

// c / |c|^2 with a zero (or unrepresentable) result for a flat column.
Vec3 SafeInverseRow(Vec3 c) {
    const float sq = c.sqrMagnitude();
    // The square underflows before the column itself does, so a column of length 1e-30 also counts
    // as flat.
    if (sq == 0.0f) return Vec3::zero();
    const Vec3 r = c / sq;
    // An infinite entry makes this infinity over infinity, which is NaN, so the quotient is tested
    // as well as the divisor.
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z) ? r : Vec3::zero();
}

}  // namespace

float Matrix4x4::Get(int row, int column) const {
    CheckIndex(row, "row");
    CheckIndex(column, "column");
    return m[column * 4 + row];
}

void Matrix4x4::Set(int row, int column, float value) {
    CheckIndex(row, "row");
    CheckIndex(column, "column");
    m[column * 4 + row] = value;
}

Matrix4x4 Matrix4x4::Translate(Vec3 t) {
    Matrix4x4 r = identity();
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) { return TRS(Vec3::zero(), q, Vec3::one()); }

Matrix4x4 Matrix4x4::Scale(Vec3 s) {
    // Starts from all zeros, so m[15] has to be set below for translations and points to keep w =
    // 1.
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    r.m[15] = 1.0f;
    return r;
}

// Expands the unit quaternion straight into matrix entries, which saves two matrix products. q is
// not normalised here, so a q of another length distorts the linear part.
Matrix4x4 Matrix4x4::TRS(Vec3 t, Quaternion q, Vec3 s) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r;
    // Column 0: the rotated x axis times s.x, and so on.
    r.m[0] = (1.0f - 2.0f * (y * y + z * z)) * s.x;
    r.m[1] = (2.0f * (x * y + w * z)) * s.x;
    r.m[2] = (2.0f * (x * z - w * y)) * s.x;
    r.m[4] = (2.0f * (x * y - w * z)) * s.y;
    r.m[5] = (1.0f - 2.0f * (x * x + z * z)) * s.y;
    r.m[6] = (2.0f * (y * z + w * x)) * s.y;
    r.m[8] = (2.0f * (x * z + w * y)) * s.z;
    r.m[9] = (2.0f * (y * z - w * x)) * s.z;
    r.m[10] = (1.0f - 2.0f * (x * x + y * y)) * s.z;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1.0f;
    return r;
}

Vec4 Matrix4x4::GetColumn(int i) const {
    CheckIndex(i, "column");
    return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]};
}

void Matrix4x4::SetColumn(int i, Vec4 v) {
    CheckIndex(i, "column");
    m[i * 4] = v.x;
    m[i * 4 + 1] = v.y;
    m[i * 4 + 2] = v.z;
    m[i * 4 + 3] = v.w;
}

Vec4 Matrix4x4::GetRow(int i) const {
    CheckIndex(i, "row");
    return {m[i], m[4 + i], m[8 + i], m[12 + i]};
}

void Matrix4x4::SetRow(int i, Vec4 v) {
    CheckIndex(i, "row");
    m[i] = v.x;
    m[4 + i] = v.y;
    m[8 + i] = v.z;
    m[12 + i] = v.w;
}

Vec3 Matrix4x4::MultiplyPoint(Vec3 p) const {
    const Vec3 r = MultiplyPoint3x4(p);
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Affine matrices give w = 1 and skip the division; w = 0 has no finite point, so the
    // undivided result is returned.
    if (w == 0.0f || w == 1.0f) return r;
    return r / w;
}

Vec3 Matrix4x4::MultiplyPoint3x4(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],  //
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],  //
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Matrix4x4::MultiplyVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z,  //
            m[1] * v.x + m[5] * v.y + m[9] * v.z,  //
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Entry (row, c) is row `row` of a times column c of b, so the product applied to a vector applies
// b first and then a. The sum goes into a separate matrix, which keeps `a = a * b` correct.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    return r;
}

Vec4 operator*(const Matrix4x4& a, Vec4 v) {
    const float* m = a.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,  //
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,  //
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,  //
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[row * 4 + c] = m[c * 4 + row];
    return r;
}

namespace {

// The 2x2 minors shared by the determinant and the inverse (aRC = row R, column C).
struct Minors {
    float a[4][4];
    float s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;

    // Copies the entries into row-first order, then pairs up rows: the s values come from rows 0
    // and 1, the c values from rows 2 and 3. Each s is later matched with the c that uses the two
    // other columns, such as s0 (columns 0, 1) with c5 (columns 2, 3).
    explicit Minors(const Matrix4x4& mat) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) a[r][c] = mat.m[c * 4 + r];
        s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
        s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
        s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
        s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
        s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
        s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
        c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
        c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
        c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
        c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
        c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
        c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    }
    // Laplace expansion along the top two rows; the signs follow the column order of each pair and
    // must stay in step with the numbering above.
    float Det() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

}  // namespace

float Matrix4x4::determinant() const { return Minors(*this).Det(); }

Matrix4x4 Matrix4x4::inverse() const {
    const Minors k(*this);
    const float det = k.Det();
    // A determinant can underflow to 0 for an invertible matrix: a uniform scale of 1e-16 gives
    // 1e-48, below float range. The column method further down still gets 1e16 on the diagonal.
    if (det != 0.0f && std::isfinite(det)) {
        const float d = 1.0f / det;
        const auto& a = k.a;
        float b[4][4];
        // The b entries are the adjugate (transposed cofactors) over the determinant. The top two
        // result columns use the c minors and the last two the s minors.
        b[0][0] = (a[1][1] * k.c5 - a[1][2] * k.c4 + a[1][3] * k.c3) * d;
        b[0][1] = (-a[0][1] * k.c5 + a[0][2] * k.c4 - a[0][3] * k.c3) * d;
        b[0][2] = (a[3][1] * k.s5 - a[3][2] * k.s4 + a[3][3] * k.s3) * d;
        b[0][3] = (-a[2][1] * k.s5 + a[2][2] * k.s4 - a[2][3] * k.s3) * d;
        b[1][0] = (-a[1][0] * k.c5 + a[1][2] * k.c2 - a[1][3] * k.c1) * d;
        b[1][1] = (a[0][0] * k.c5 - a[0][2] * k.c2 + a[0][3] * k.c1) * d;
        b[1][2] = (-a[3][0] * k.s5 + a[3][2] * k.s2 - a[3][3] * k.s1) * d;
        b[1][3] = (a[2][0] * k.s5 - a[2][2] * k.s2 + a[2][3] * k.s1) * d;
        b[2][0] = (a[1][0] * k.c4 - a[1][1] * k.c2 + a[1][3] * k.c0) * d;
        b[2][1] = (-a[0][0] * k.c4 + a[0][1] * k.c2 - a[0][3] * k.c0) * d;
        b[2][2] = (a[3][0] * k.s4 - a[3][1] * k.s2 + a[3][3] * k.s0) * d;
        b[2][3] = (-a[2][0] * k.s4 + a[2][1] * k.s2 - a[2][3] * k.s0) * d;
        b[3][0] = (-a[1][0] * k.c3 + a[1][1] * k.c1 - a[1][2] * k.c0) * d;
        b[3][1] = (a[0][0] * k.c3 - a[0][1] * k.c1 + a[0][2] * k.c0) * d;
        b[3][2] = (-a[3][0] * k.s3 + a[3][1] * k.s1 - a[3][2] * k.s0) * d;
        b[3][3] = (a[2][0] * k.s3 - a[2][1] * k.s1 + a[2][2] * k.s0) * d;
        Matrix4x4 r;
        for (int row = 0; row < 4; ++row)
            for (int c = 0; c < 4; ++c) r.m[c * 4 + row] = b[row][c];
        // A tiny determinant can pass the test above and still overflow 1 / det or a product, so
        // the result is checked before it is returned.
        if (AllFinite(r)) return r;
    }
    // The column method assumes a bottom row of exactly 0 0 0 1, since it inverts only the linear
    // part and the translation.
    const bool affine = m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
    if (!affine) return zero();
    // Rows of the linear inverse: column c / |c|^2, a flat axis giving a zero row.
    const Vec3 r0 = SafeInverseRow(Column3(*this, 0));
    const Vec3 r1 = SafeInverseRow(Column3(*this, 1));
    const Vec3 r2 = SafeInverseRow(Column3(*this, 2));
    const Vec3 t{m[12], m[13], m[14]};
    Matrix4x4 r = identity();
    // The last entry undoes the translation after the linear inverse. With scale (2, 0, 4) and
    // translation (6, 5, 8), r0 is (0.5, 0, 0) and its offset -3, so x = 8 maps back to 1; the
    // flat y row is all zeros.
    r.SetRow(0, Vec4(r0, -Vec3::Dot(r0, t)));
    r.SetRow(1, Vec4(r1, -Vec3::Dot(r1, t)));
    r.SetRow(2, Vec4(r2, -Vec3::Dot(r2, t)));
    return AllFinite(r) ? r : zero();
}

Vec3 Matrix4x4::lossyScale() const {
    const Vec3 c0 = Column3(*this, 0), c1 = Column3(*this, 1), c2 = Column3(*this, 2);
    const float sx = c0.magnitude();
    // The sign goes on x whichever axis was mirrored. Scale (2, -3, 4) without rotation reads as
    // (-2, 3, 4), and rotation() then returns a half turn about z, which together give the same
    // matrix.
    return {Det3(c0, c1, c2) < 0.0f ? -sx : sx, c1.magnitude(), c2.magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    Vec3 axes[3] = {Column3(*this, 0), Column3(*this, 1), Column3(*this, 2)};
    if (Det3(axes[0], axes[1], axes[2]) < 0.0f) axes[0] = -axes[0];  // the mirror lives in lossyScale.x
    int present = 0;
    // Counts the axes that keep a direction after normalising; the count picks how the missing
    // ones are rebuilt.
    for (auto& a : axes) {
        a = a.normalized();
        if (a != Vec3::zero()) ++present;
    }
    if (present == 0) return Quaternion::identity();
    if (present == 1) {
        // One axis left: complete it with the next world axis made perpendicular to it.
        int i = 0;
        while (axes[i] == Vec3::zero()) ++i;
        const Vec3 a = axes[i];
        const Vec3 world[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
        Vec3 b = (world[(i + 1) % 3] - a * Vec3::Dot(a, world[(i + 1) % 3])).normalized();
        // The next world axis was parallel to a and left nothing, so the one after it is used; it
        // cannot be parallel as well.
        if (b == Vec3::zero()) b = (world[(i + 2) % 3] - a * Vec3::Dot(a, world[(i + 2) % 3])).normalized();
        axes[(i + 1) % 3] = b;
        // Going round the indices in cyclic order keeps the set right-handed, which a quaternion
        // needs.
        axes[(i + 2) % 3] = Vec3::Cross(a, b);
    } else if (present == 2) {
        // x = y cross z, y = z cross x, z = x cross y.
        for (int i = 0; i < 3; ++i)
            if (axes[i] == Vec3::zero()) axes[i] = Vec3::Cross(axes[(i + 1) % 3], axes[(i + 2) % 3]).normalized();
    }
    // Orthonormalise (a skewed matrix has no exact rotation): keep x, square up y, rebuild z.
    const Vec3 x = axes[0];
    // Subtracting the part of y along x leaves the perpendicular part. If nothing is left, y was
    // parallel to x and is rebuilt from z.
    Vec3 y = (axes[1] - x * Vec3::Dot(x, axes[1])).normalized();
    if (y == Vec3::zero()) y = Vec3::Cross(axes[2], x).normalized();
    const Vec3 z = Vec3::Cross(x, y);
    return Quaternion::FromAxes(x, y, z);
}

std::string ToText(const Matrix4x4& a) {
    std::string s;
    // Walks row by row although storage runs by column. The last row also ends in a newline.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            s += FormatG7(a.m[c * 4 + r]);
            s += c < 3 ? '\t' : '\n';
        }
    }
    return s;
}

}  // namespace engine
