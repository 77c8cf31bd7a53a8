// Row-major vector, matrix and quaternion maths under the DirectXMath names.
#include "dxmath/DirectXMath.h"

#include <cmath>
#include <limits>

namespace DirectX {

using namespace dxmath_detail;

namespace {

// The 2 x 2 minors of the upper and the lower two rows, from which both the determinant and
// the cofactors follow.
struct Minors {
  float s0, s1, s2, s3, s4, s5;  // rows 0 and 1, columns (0,1) (0,2) (0,3) (1,2) (1,3) (2,3)
  float c0, c1, c2, c3, c4, c5;  // rows 2 and 3, the same column pairs
  explicit Minors(const float (&a)[4][4])
      : s0(a[0][0] * a[1][1] - a[1][0] * a[0][1]),
        s1(a[0][0] * a[1][2] - a[1][0] * a[0][2]),
        s2(a[0][0] * a[1][3] - a[1][0] * a[0][3]),
        s3(a[0][1] * a[1][2] - a[1][1] * a[0][2]),
        s4(a[0][1] * a[1][3] - a[1][1] * a[0][3]),
        s5(a[0][2] * a[1][3] - a[1][2] * a[0][3]),
        c0(a[2][0] * a[3][1] - a[3][0] * a[2][1]),
        c1(a[2][0] * a[3][2] - a[3][0] * a[2][2]),
        c2(a[2][0] * a[3][3] - a[3][0] * a[2][3]),
        c3(a[2][1] * a[3][2] - a[3][1] * a[2][2]),
        c4(a[2][1] * a[3][3] - a[3][1] * a[2][3]),
        c5(a[2][2] * a[3][3] - a[3][2] * a[2][3]) {}
  // Laplace expansion along the first two rows: each upper minor multiplies the lower minor of the
  // two remaining columns, with alternating signs fixed by the column pair. For the identity only
  // s0 * c5 = 1 survives.
  float determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

}  // namespace

// ---- Scalars

void XMScalarSinCos(float* sine, float* cosine, float value) {
  *sine = std::sin(value);
  *cosine = std::cos(value);
}

float XMScalarSin(float value) { return std::sin(value); }
float XMScalarCos(float value) { return std::cos(value); }

// std::nearbyint under the default rounding mode rounds halves to even.
XMVECTOR XMVectorRound(FXMVECTOR v) { return each(v, [](float c) { return std::nearbyint(c); }); }

// Because XMQuaternionMultiply applies its first argument first, this nesting is the product q v
// q* in the usual notation. q must be of unit length, or the result is scaled by its squared
// length. The w of v is ignored.
XMVECTOR XMVector3Rotate(FXMVECTOR v, FXMVECTOR q) {
  const XMVECTOR pure = make(x_of(v), y_of(v), z_of(v), 0.0f);
  return XMQuaternionMultiply(XMQuaternionMultiply(XMQuaternionConjugate(q), pure), q);
}

// ---- Matrices

XMVECTOR XMMatrixDeterminant(FXMMATRIX m) { return XMVectorReplicate(Minors(m.m).determinant()); }

// The adjugate divided by the determinant. The determinant pointer may be null. A singular matrix
// is not caught here: the division by zero leaves non-finite elements, so a caller that may pass
// one has to look at the determinant.
XMMATRIX XMMatrixInverse(XMVECTOR* determinant, FXMMATRIX m) {
  const auto& a = m.m;
  const Minors k(a);
  const float det = k.determinant();
  if (determinant) *determinant = XMVectorReplicate(det);
  const float inv = 1.0f / det;
  XMMATRIX out;
  // Cofactors are written already transposed: the two left columns of the result use the lower
  // minors, the two right columns the upper ones. For diag(2, 1, 1, 1) the determinant is 2 and
  // this element becomes 1 * 1 / 2 = 0.5.
  out.m[0][0] = (a[1][1] * k.c5 - a[1][2] * k.c4 + a[1][3] * k.c3) * inv;
  out.m[0][1] = (-a[0][1] * k.c5 + a[0][2] * k.c4 - a[0][3] * k.c3) * inv;
  out.m[0][2] = (a[3][1] * k.s5 - a[3][2] * k.s4 + a[3][3] * k.s3) * inv;
  out.m[0][3] = (-a[2][1] * k.s5 + a[2][2] * k.s4 - a[2][3] * k.s3) * inv;
  out.m[1][0] = (-a[1][0] * k.c5 + a[1][2] * k.c2 - a[1][3] * k.c1) * inv;
  out.m[1][1] = (a[0][0] * k.c5 - a[0][2] * k.c2 + a[0][3] * k.c1) * inv;
  out.m[1][2] = (-a[3][0] * k.s5 + a[3][2] * k.s2 - a[3][3] * k.s1) * inv;
  out.m[1][3] = (a[2][0] * k.s5 - a[2][2] * k.s2 + a[2][3] * k.s1) * inv;
  out.m[2][0] = (a[1][0] * k.c4 - a[1][1] * k.c2 + a[1][3] * k.c0) * inv;
  out.m[2][1] = (-a[0][0] * k.c4 + a[0][1] * k.c2 - a[0][3] * k.c0) * inv;
  out.m[2][2] = (a[3][0] * k.s4 - a[3][1] * k.s2 + a[3][3] * k.s0) * inv;
  out.m[2][3] = (-a[2][0] * k.s4 + a[2][1] * k.s2 - a[2][3] * k.s0) * inv;
  out.m[3][0] = (-a[1][0] * k.c3 + a[1][1] * k.c1 - a[1][2] * k.c0) * inv;
  out.m[3][1] = (a[0][0] * k.c3 - a[0][1] * k.c1 + a[0][2] * k.c0) * inv;
  out.m[3][2] = (-a[3][0] * k.s3 + a[3][1] * k.s1 - a[3][2] * k.s0) * inv;
  out.m[3][3] = (a[2][0] * k.s3 - a[2][1] * k.s1 + a[2][2] * k.s0) * inv;
  return out;
}

// Vectors are rows multiplied from the left, so each matrix row is the image of an axis: at a
// quarter turn y goes to +z.
XMMATRIX XMMatrixRotationX(float angle) {
  float s, c;
  XMScalarSinCos(&s, &c, angle);
  return XMMATRIX(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, c, s, 0.0f, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

// The sine signs are swapped against the X and Z versions, since the cycle runs from z to x: a
// quarter turn takes z to +x.
XMMATRIX XMMatrixRotationY(float angle) {
  float s, c;
  XMScalarSinCos(&s, &c, angle);
  return XMMATRIX(c, 0.0f, -s, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, s, 0.0f, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

// A quarter turn takes x to +y.
XMMATRIX XMMatrixRotationZ(float angle) {
  float s, c;
  XMScalarSinCos(&s, &c, angle);
  return XMMATRIX(c, s, 0.0f, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

// With row vectors the leftmost matrix acts first: roll about z, then pitch about x, then yaw
// about y. Changing the order changes the result.
XMMATRIX XMMatrixRotationRollPitchYaw(float pitch, float yaw, float roll) {
  return XMMatrixMultiply(XMMatrixMultiply(XMMatrixRotationZ(roll), XMMatrixRotationX(pitch)), XMMatrixRotationY(yaw));
}

XMMATRIX XMMatrixRotationRollPitchYawFromVector(FXMVECTOR angles) {
  return XMMatrixRotationRollPitchYaw(x_of(angles), y_of(angles), z_of(angles));
}

// Rodrigues' formula as a matrix. n must already have unit length; XMMatrixRotationAxis is the
// entry for other axes. With n = (0, 0, 1) it reduces to XMMatrixRotationZ.
XMMATRIX XMMatrixRotationNormal(FXMVECTOR n, float angle) {
  float s, c;
  XMScalarSinCos(&s, &c, angle);
  const float t = 1.0f - c;
  const float x = x_of(n), y = y_of(n), z = z_of(n);
  return XMMATRIX(t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0.0f,  //
                  t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0.0f,  //
                  t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0.0f,  //
                  0.0f, 0.0f, 0.0f, 1.0f);
}

XMMATRIX XMMatrixRotationAxis(FXMVECTOR axis, float angle) {
  return XMMatrixRotationNormal(XMVector3Normalize(axis), angle);
}

// Expects a unit quaternion, since the 1 on the diagonal stands for its squared length. For a
// quarter turn about z, z = w = 0.7071 and the first row becomes (0, 1, 0), as in
// XMMatrixRotationZ.
XMMATRIX XMMatrixRotationQuaternion(FXMVECTOR q) {
  const float x = x_of(q), y = y_of(q), z = z_of(q), w = w_of(q);
  return XMMATRIX(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f,
                  2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0.0f,
                  2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0.0f,  //
                  0.0f, 0.0f, 0.0f, 1.0f);
}

// The camera's axes (right, up, forward) become the columns; the fourth row moves the eye to the
// origin.
XMMATRIX XMMatrixLookToLH(FXMVECTOR eye, FXMVECTOR direction, FXMVECTOR up) {
  const XMVECTOR forward = XMVector3Normalize(direction);
  // up need be neither unit nor perpendicular to the view direction, but it must not be parallel
  // to it, as the cross product would vanish.
  const XMVECTOR right = XMVector3Normalize(XMVector3Cross(up, forward));
  // No normalising needed: forward and right are already unit and perpendicular.
  const XMVECTOR upward = XMVector3Cross(forward, right);
  // The translation is the negated eye measured along each camera axis. With the eye at (0, 0, -5)
  // looking along +z, the world origin lands at view z = 5.
  const XMVECTOR back = XMVectorNegate(eye);
  return XMMATRIX(x_of(right), x_of(upward), x_of(forward), 0.0f,  //
                  y_of(right), y_of(upward), y_of(forward), 0.0f,  //
                  z_of(right), z_of(upward), z_of(forward), 0.0f,  //
                  dot3(right, back), dot3(upward, back), dot3(forward, back), 1.0f);
}

// focus must differ from eye, otherwise there is no direction to normalise.
XMMATRIX XMMatrixLookAtLH(FXMVECTOR eye, FXMVECTOR focus, FXMVECTOR up) {
  return XMMatrixLookToLH(eye, XMVectorSubtract(focus, eye), up);
}

XMMATRIX XMMatrixPerspectiveFovLH(float fovAngleY, float aspectRatio, float nearZ, float farZ) {
  float s, c;
  XMScalarSinCos(&s, &c, 0.5f * fovAngleY);
  const float height = c / s;
  const float width = height / aspectRatio;
  // Maps view depth to 0 at nearZ and 1 at farZ after the divide by w, which the 1 in the third
  // row sets to view z. With planes 1 and 101 range is 1.01, and z = 101 gives 1.01 * 100 / 101 =
  // 1. The planes must differ.
  const float range = farZ / (farZ - nearZ);
  return XMMATRIX(width, 0.0f, 0.0f, 0.0f, 0.0f, height, 0.0f, 0.0f, 0.0f, 0.0f, range, 1.0f, 0.0f, 0.0f,
                  -range * nearZ, 0.0f);
}

// ---- Quaternions

XMVECTOR XMQuaternionIdentity() { return make(0.0f, 0.0f, 0.0f, 1.0f); }

// The arguments are swapped on purpose: the result is the Hamilton product q2 q1, which rotates by
// q1 first and then q2, the same reading order as XMMatrixMultiply.
XMVECTOR XMQuaternionMultiply(FXMVECTOR q1, FXMVECTOR q2) {
  const float ax = x_of(q2), ay = y_of(q2), az = z_of(q2), aw = w_of(q2);
  const float bx = x_of(q1), by = y_of(q1), bz = z_of(q1), bw = w_of(q1);
  return make(aw * bx + ax * bw + ay * bz - az * by,  //
              aw * by - ax * bz + ay * bw + az * bx,  //
              aw * bz + ax * by - ay * bx + az * bw,  //
              aw * bw - ax * bx - ay * by - az * bz);
}

// Equals the inverse only for a unit quaternion.
XMVECTOR XMQuaternionConjugate(FXMVECTOR q) { return make(-x_of(q), -y_of(q), -z_of(q), w_of(q)); }

XMVECTOR XMQuaternionInverse(FXMVECTOR q) {
  const float lengthSq = dot4(q, q);
  // The limit applies to the squared length, so quaternions shorter than about 0.00035 yield zero
  // instead of a huge result.
  if (lengthSq <= std::numeric_limits<float>::epsilon()) return XMVectorZero();
  return XMVectorScale(XMQuaternionConjugate(q), 1.0f / lengthSq);
}

XMVECTOR XMQuaternionDot(FXMVECTOR a, FXMVECTOR b) { return XMVector4Dot(a, b); }
XMVECTOR XMQuaternionLength(FXMVECTOR q) { return XMVector4Length(q); }
XMVECTOR XMQuaternionNormalize(FXMVECTOR q) { return XMVector4Normalize(q); }

// The half angle is used because a rotation applies the quaternion twice, once on each side. n
// must be of unit length.
XMVECTOR XMQuaternionRotationNormal(FXMVECTOR n, float angle) {
  float s, c;
  XMScalarSinCos(&s, &c, 0.5f * angle);
  return make(x_of(n) * s, y_of(n) * s, z_of(n) * s, c);
}

XMVECTOR XMQuaternionRotationAxis(FXMVECTOR axis, float angle) {
  return XMQuaternionRotationNormal(XMVector3Normalize(axis), angle);
}

// The product qy qx qz of the half-angle quaternions, written out.
XMVECTOR XMQuaternionRotationRollPitchYaw(float pitch, float yaw, float roll) {
  // Same order as XMMatrixRotationRollPitchYaw: roll, pitch, yaw. With only roll set the result is
  // (0, 0, sr, cr).
  float sp, cp, sy, cy, sr, cr;
  XMScalarSinCos(&sp, &cp, 0.5f * pitch);
  XMScalarSinCos(&sy, &cy, 0.5f * yaw);
  XMScalarSinCos(&sr, &cr, 0.5f * roll);
  return make(cr * sp * cy + sr * cp * sy,  //
              cr * cp * sy - sr * sp * cy,  //
              sr * cp * cy - cr * sp * sy,  //
              cr * cp * cy + sr * sp * sy);
}

XMVECTOR XMQuaternionRotationRollPitchYawFromVector(FXMVECTOR angles) {
  return XMQuaternionRotationRollPitchYaw(x_of(angles), y_of(angles), z_of(angles));
}

// Shepperd's method: the component of largest magnitude is found from the diagonal first and
// taken positive, the others follow from the off-diagonal sums and differences, which keeps the
// division well away from zero.
XMVECTOR XMQuaternionRotationMatrix(FXMMATRIX m) {
  // Only the upper 3 x 3 part is read, and it must be a pure rotation: scale would break the
  // identities used below.
  const auto& a = m.m;
  if (a[2][2] <= 0.0f) {  // x and y outweigh z and w
    // For a unit quaternion diff is 2(yy - xx) and rest is 2(xx + yy), so subtracting or adding
    // them isolates 4xx or 4yy.
    const float diff = a[1][1] - a[0][0];
    const float rest = 1.0f - a[2][2];
    if (diff <= 0.0f) {  // x is the largest
      const float four_xx = rest - diff;
      // four_xx is at least 1 here, since xx is the larger half of a sum of at least 1/2. k equals
      // 1 / (4x), so four_xx * k gives x, and an off-diagonal sum such as 4xy gives y.
      const float k = 0.5f / std::sqrt(four_xx);
      return make(four_xx * k, (a[0][1] + a[1][0]) * k, (a[0][2] + a[2][0]) * k, (a[1][2] - a[2][1]) * k);
    }
    const float four_yy = rest + diff;  // y is the largest
    const float k = 0.5f / std::sqrt(four_yy);
    return make((a[0][1] + a[1][0]) * k, four_yy * k, (a[1][2] + a[2][1]) * k, (a[2][0] - a[0][2]) * k);
  }
  // sum is 2(ww - zz) and rest is 2(zz + ww), so the same trick isolates 4zz or 4ww.
  const float sum = a[1][1] + a[0][0];  // z and w outweigh x and y
  const float rest = 1.0f + a[2][2];
  if (sum <= 0.0f) {  // z is the largest
    const float four_zz = rest - sum;
    const float k = 0.5f / std::sqrt(four_zz);
    return make((a[0][2] + a[2][0]) * k, (a[1][2] + a[2][1]) * k, four_zz * k, (a[0][1] - a[1][0]) * k);
  }
  // The identity ends here: sum = 2, rest = 2, four_ww = 4, k = 0.25, giving (0, 0, 0, 1).
  const float four_ww = rest + sum;  // w is the largest
  const float k = 0.5f / std::sqrt(four_ww);
  return make((a[1][2] - a[2][1]) * k, (a[2][0] - a[0][2]) * k, (a[0][1] - a[1][0]) * k, four_ww * k);
}

}  // namespace DirectX
