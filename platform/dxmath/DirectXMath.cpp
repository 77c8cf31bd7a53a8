// Row-major vector, matrix and quaternion maths under the DirectXMath names.
#include "dxmath/DirectXMath.h"

#include <cmath>
#include <limits>

namespace DirectX {

namespace {

XMVECTOR make(float x, float y, float z, float w) {
  XMVECTOR v;
  v.vector4_f32[0] = x;
  v.vector4_f32[1] = y;
  v.vector4_f32[2] = z;
  v.vector4_f32[3] = w;
  return v;
}

float x_of(FXMVECTOR v) { return v.vector4_f32[0]; }
float y_of(FXMVECTOR v) { return v.vector4_f32[1]; }
float z_of(FXMVECTOR v) { return v.vector4_f32[2]; }
float w_of(FXMVECTOR v) { return v.vector4_f32[3]; }

template <class Op>
XMVECTOR each(FXMVECTOR a, FXMVECTOR b, Op op) {
  return make(op(a.vector4_f32[0], b.vector4_f32[0]), op(a.vector4_f32[1], b.vector4_f32[1]),
              op(a.vector4_f32[2], b.vector4_f32[2]), op(a.vector4_f32[3], b.vector4_f32[3]));
}

template <class Op>
XMVECTOR each(FXMVECTOR a, Op op) {
  return make(op(a.vector4_f32[0]), op(a.vector4_f32[1]), op(a.vector4_f32[2]), op(a.vector4_f32[3]));
}

float dot3(FXMVECTOR a, FXMVECTOR b) { return x_of(a) * x_of(b) + y_of(a) * y_of(b) + z_of(a) * z_of(b); }

float dot4(FXMVECTOR a, FXMVECTOR b) {
  return x_of(a) * x_of(b) + y_of(a) * y_of(b) + z_of(a) * z_of(b) + w_of(a) * w_of(b);
}

// v divided by the square root of lengthSq, with the SSE library's special cases: a zero length
// gives zeros, an infinite one NaNs.
XMVECTOR divide_by_length(FXMVECTOR v, float lengthSq) {
  if (std::isinf(lengthSq)) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return make(nan, nan, nan, nan);
  }
  const float length = std::sqrt(lengthSq);
  if (length == 0.0f) return XMVectorZero();
  return each(v, [length](float c) { return c / length; });
}

// x * r0 + y * r1 + z * r2 + w * r3.
XMVECTOR combine_rows(float x, float y, float z, float w, FXMMATRIX m) {
  XMVECTOR out;
  for (int c = 0; c < 4; ++c) out.vector4_f32[c] = x * m.m[0][c] + y * m.m[1][c] + z * m.m[2][c] + w * m.m[3][c];
  return out;
}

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
  float determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

}  // namespace

// ---- XMMATRIX members

XMMATRIX::XMMATRIX(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                   float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    : r{make(m00, m01, m02, m03), make(m10, m11, m12, m13), make(m20, m21, m22, m23), make(m30, m31, m32, m33)} {}

XMMATRIX::XMMATRIX(const float* array) {
  for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = array[i];
}

XMMATRIX XMMATRIX::operator-() const {
  XMMATRIX out;
  for (int i = 0; i < 4; ++i) out.r[i] = XMVectorNegate(r[i]);
  return out;
}

XMMATRIX& XMMATRIX::operator+=(const XMMATRIX& o) {
  for (int i = 0; i < 4; ++i) r[i] = XMVectorAdd(r[i], o.r[i]);
  return *this;
}

XMMATRIX& XMMATRIX::operator-=(const XMMATRIX& o) {
  for (int i = 0; i < 4; ++i) r[i] = XMVectorSubtract(r[i], o.r[i]);
  return *this;
}

XMMATRIX& XMMATRIX::operator*=(const XMMATRIX& o) { return *this = XMMatrixMultiply(*this, o); }

XMMATRIX& XMMATRIX::operator*=(float s) {
  for (int i = 0; i < 4; ++i) r[i] = XMVectorScale(r[i], s);
  return *this;
}

XMMATRIX& XMMATRIX::operator/=(float s) {
  for (int i = 0; i < 4; ++i) r[i] = each(r[i], [s](float c) { return c / s; });
  return *this;
}

XMMATRIX XMMATRIX::operator+(const XMMATRIX& o) const { return XMMATRIX(*this) += o; }
XMMATRIX XMMATRIX::operator-(const XMMATRIX& o) const { return XMMATRIX(*this) -= o; }
XMMATRIX XMMATRIX::operator*(const XMMATRIX& o) const { return XMMatrixMultiply(*this, o); }
XMMATRIX XMMATRIX::operator*(float s) const { return XMMATRIX(*this) *= s; }
XMMATRIX XMMATRIX::operator/(float s) const { return XMMATRIX(*this) /= s; }
XMMATRIX operator*(float s, const XMMATRIX& m) { return m * s; }

XMFLOAT4X4::XMFLOAT4X4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                       float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}} {}

XMFLOAT4X4::XMFLOAT4X4(const float* array) {
  for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = array[i];
}

// ---- Scalars

void XMScalarSinCos(float* sine, float* cosine, float value) {
  *sine = std::sin(value);
  *cosine = std::cos(value);
}

float XMScalarSin(float value) { return std::sin(value); }
float XMScalarCos(float value) { return std::cos(value); }

// ---- Building, reading, loading and storing

XMVECTOR XMVectorZero() { return make(0.0f, 0.0f, 0.0f, 0.0f); }
XMVECTOR XMVectorSet(float x, float y, float z, float w) { return make(x, y, z, w); }
XMVECTOR XMVectorReplicate(float value) { return make(value, value, value, value); }
XMVECTOR XMVectorSplatOne() { return XMVectorReplicate(1.0f); }
float XMVectorGetX(FXMVECTOR v) { return x_of(v); }
float XMVectorGetY(FXMVECTOR v) { return y_of(v); }
float XMVectorGetZ(FXMVECTOR v) { return z_of(v); }
float XMVectorGetW(FXMVECTOR v) { return w_of(v); }
XMVECTOR XMVectorSetX(FXMVECTOR v, float x) { return make(x, y_of(v), z_of(v), w_of(v)); }
XMVECTOR XMVectorSetY(FXMVECTOR v, float y) { return make(x_of(v), y, z_of(v), w_of(v)); }
XMVECTOR XMVectorSetZ(FXMVECTOR v, float z) { return make(x_of(v), y_of(v), z, w_of(v)); }
XMVECTOR XMVectorSetW(FXMVECTOR v, float w) { return make(x_of(v), y_of(v), z_of(v), w); }

XMVECTOR XMLoadFloat2(const XMFLOAT2* s) { return make(s->x, s->y, 0.0f, 0.0f); }
XMVECTOR XMLoadFloat3(const XMFLOAT3* s) { return make(s->x, s->y, s->z, 0.0f); }
XMVECTOR XMLoadFloat4(const XMFLOAT4* s) { return make(s->x, s->y, s->z, s->w); }
XMMATRIX XMLoadFloat4x4(const XMFLOAT4X4* s) { return XMMATRIX(&s->m[0][0]); }
void XMStoreFloat(float* d, FXMVECTOR v) { *d = x_of(v); }
void XMStoreFloat2(XMFLOAT2* d, FXMVECTOR v) { *d = XMFLOAT2(x_of(v), y_of(v)); }
void XMStoreFloat3(XMFLOAT3* d, FXMVECTOR v) { *d = XMFLOAT3(x_of(v), y_of(v), z_of(v)); }
void XMStoreFloat4(XMFLOAT4* d, FXMVECTOR v) { *d = XMFLOAT4(x_of(v), y_of(v), z_of(v), w_of(v)); }

void XMStoreFloat4x4(XMFLOAT4X4* d, FXMMATRIX m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) d->m[i][j] = m.m[i][j];
}

// ---- Per-component arithmetic

XMVECTOR XMVectorAdd(FXMVECTOR a, FXMVECTOR b) { return each(a, b, [](float p, float q) { return p + q; }); }
XMVECTOR XMVectorSubtract(FXMVECTOR a, FXMVECTOR b) { return each(a, b, [](float p, float q) { return p - q; }); }
XMVECTOR XMVectorMultiply(FXMVECTOR a, FXMVECTOR b) { return each(a, b, [](float p, float q) { return p * q; }); }
XMVECTOR XMVectorDivide(FXMVECTOR a, FXMVECTOR b) { return each(a, b, [](float p, float q) { return p / q; }); }

XMVECTOR XMVectorMultiplyAdd(FXMVECTOR a, FXMVECTOR b, FXMVECTOR c) { return XMVectorAdd(XMVectorMultiply(a, b), c); }

XMVECTOR XMVectorScale(FXMVECTOR v, float s) { return each(v, [s](float c) { return c * s; }); }
XMVECTOR XMVectorNegate(FXMVECTOR v) { return each(v, [](float c) { return -c; }); }

// As the library compares: the first operand unless the second is strictly smaller (larger).
XMVECTOR XMVectorMin(FXMVECTOR a, FXMVECTOR b) { return each(a, b, [](float p, float q) { return p < q ? p : q; }); }
XMVECTOR XMVectorMax(FXMVECTOR a, FXMVECTOR b) { return each(a, b, [](float p, float q) { return p > q ? p : q; }); }

// NaN becomes 0, as with the SSE maximum against zero.
XMVECTOR XMVectorSaturate(FXMVECTOR v) {
  return each(v, [](float c) { return !(c > 0.0f) ? 0.0f : (c > 1.0f ? 1.0f : c); });
}

// std::nearbyint under the default rounding mode rounds halves to even.
XMVECTOR XMVectorRound(FXMVECTOR v) { return each(v, [](float c) { return std::nearbyint(c); }); }

XMVECTOR XMVectorLerp(FXMVECTOR a, FXMVECTOR b, float t) {
  return XMVectorAdd(a, XMVectorScale(XMVectorSubtract(b, a), t));
}

// ---- Tests

bool XMVector3Equal(FXMVECTOR a, FXMVECTOR b) { return x_of(a) == x_of(b) && y_of(a) == y_of(b) && z_of(a) == z_of(b); }

bool XMVector3NotEqual(FXMVECTOR a, FXMVECTOR b) {
  return x_of(a) != x_of(b) || y_of(a) != y_of(b) || z_of(a) != z_of(b);
}

bool XMVector3NearEqual(FXMVECTOR a, FXMVECTOR b, FXMVECTOR epsilon) {
  for (int c = 0; c < 3; ++c)
    if (!(std::fabs(a.vector4_f32[c] - b.vector4_f32[c]) <= epsilon.vector4_f32[c])) return false;
  return true;
}

bool XMVector3IsInfinite(FXMVECTOR v) { return std::isinf(x_of(v)) || std::isinf(y_of(v)) || std::isinf(z_of(v)); }
bool XMVector3IsNaN(FXMVECTOR v) { return std::isnan(x_of(v)) || std::isnan(y_of(v)) || std::isnan(z_of(v)); }
bool XMVector4Equal(FXMVECTOR a, FXMVECTOR b) { return XMVector3Equal(a, b) && w_of(a) == w_of(b); }

// ---- Three and four components

XMVECTOR XMVector3Dot(FXMVECTOR a, FXMVECTOR b) { return XMVectorReplicate(dot3(a, b)); }

XMVECTOR XMVector3Cross(FXMVECTOR a, FXMVECTOR b) {
  return make(y_of(a) * z_of(b) - z_of(a) * y_of(b), z_of(a) * x_of(b) - x_of(a) * z_of(b),
              x_of(a) * y_of(b) - y_of(a) * x_of(b), 0.0f);
}

XMVECTOR XMVector3LengthSq(FXMVECTOR v) { return XMVectorReplicate(dot3(v, v)); }
XMVECTOR XMVector3Length(FXMVECTOR v) { return XMVectorReplicate(std::sqrt(dot3(v, v))); }
XMVECTOR XMVector3Normalize(FXMVECTOR v) { return divide_by_length(v, dot3(v, v)); }

XMVECTOR XMVector3Transform(FXMVECTOR v, FXMMATRIX m) { return combine_rows(x_of(v), y_of(v), z_of(v), 1.0f, m); }

XMVECTOR XMVector3TransformCoord(FXMVECTOR v, FXMMATRIX m) {
  const XMVECTOR h = XMVector3Transform(v, m);
  return XMVectorDivide(h, XMVectorReplicate(w_of(h)));
}

XMVECTOR XMVector3TransformNormal(FXMVECTOR v, FXMMATRIX m) {
  return combine_rows(x_of(v), y_of(v), z_of(v), 0.0f, m);
}

XMVECTOR XMVector3Rotate(FXMVECTOR v, FXMVECTOR q) {
  const XMVECTOR pure = make(x_of(v), y_of(v), z_of(v), 0.0f);
  return XMQuaternionMultiply(XMQuaternionMultiply(XMQuaternionConjugate(q), pure), q);
}

XMVECTOR XMVector4Dot(FXMVECTOR a, FXMVECTOR b) { return XMVectorReplicate(dot4(a, b)); }
XMVECTOR XMVector4Length(FXMVECTOR v) { return XMVectorReplicate(std::sqrt(dot4(v, v))); }
XMVECTOR XMVector4Normalize(FXMVECTOR v) { return divide_by_length(v, dot4(v, v)); }

XMVECTOR XMVector4Transform(FXMVECTOR v, FXMMATRIX m) { return combine_rows(x_of(v), y_of(v), z_of(v), w_of(v), m); }

// ---- Matrices

XMMATRIX XMMatrixIdentity() {
  return XMMATRIX(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

XMMATRIX XMMatrixSet(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                     float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33) {
  return XMMATRIX(m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33);
}

XMMATRIX XMMatrixMultiply(FXMMATRIX a, CXMMATRIX b) {
  XMMATRIX out;
  for (int i = 0; i < 4; ++i) {
    const XMVECTOR& row = a.r[i];
    out.r[i] = combine_rows(x_of(row), y_of(row), z_of(row), w_of(row), b);
  }
  return out;
}

XMMATRIX XMMatrixMultiplyTranspose(FXMMATRIX a, CXMMATRIX b) { return XMMatrixTranspose(XMMatrixMultiply(a, b)); }

XMMATRIX XMMatrixTranspose(FXMMATRIX m) {
  XMMATRIX out;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out.m[i][j] = m.m[j][i];
  return out;
}

XMVECTOR XMMatrixDeterminant(FXMMATRIX m) { return XMVectorReplicate(Minors(m.m).determinant()); }

XMMATRIX XMMatrixInverse(XMVECTOR* determinant, FXMMATRIX m) {
  const auto& a = m.m;
  const Minors k(a);
  const float det = k.determinant();
  if (determinant) *determinant = XMVectorReplicate(det);
  const float inv = 1.0f / det;
  XMMATRIX out;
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

XMMATRIX XMMatrixTranslation(float x, float y, float z) {
  XMMATRIX out = XMMatrixIdentity();
  out.r[3] = make(x, y, z, 1.0f);
  return out;
}

XMMATRIX XMMatrixTranslationFromVector(FXMVECTOR offset) {
  return XMMatrixTranslation(x_of(offset), y_of(offset), z_of(offset));
}

XMMATRIX XMMatrixScaling(float x, float y, float z) {
  return XMMATRIX(x, 0.0f, 0.0f, 0.0f, 0.0f, y, 0.0f, 0.0f, 0.0f, 0.0f, z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

XMMATRIX XMMatrixScalingFromVector(FXMVECTOR scale) { return XMMatrixScaling(x_of(scale), y_of(scale), z_of(scale)); }

XMMATRIX XMMatrixRotationX(float angle) {
  float s, c;
  XMScalarSinCos(&s, &c, angle);
  return XMMATRIX(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, c, s, 0.0f, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

XMMATRIX XMMatrixRotationY(float angle) {
  float s, c;
  XMScalarSinCos(&s, &c, angle);
  return XMMATRIX(c, 0.0f, -s, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, s, 0.0f, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

XMMATRIX XMMatrixRotationZ(float angle) {
  float s, c;
  XMScalarSinCos(&s, &c, angle);
  return XMMATRIX(c, s, 0.0f, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

XMMATRIX XMMatrixRotationRollPitchYaw(float pitch, float yaw, float roll) {
  return XMMatrixMultiply(XMMatrixMultiply(XMMatrixRotationZ(roll), XMMatrixRotationX(pitch)), XMMatrixRotationY(yaw));
}

XMMATRIX XMMatrixRotationRollPitchYawFromVector(FXMVECTOR angles) {
  return XMMatrixRotationRollPitchYaw(x_of(angles), y_of(angles), z_of(angles));
}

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
  const XMVECTOR right = XMVector3Normalize(XMVector3Cross(up, forward));
  const XMVECTOR upward = XMVector3Cross(forward, right);
  const XMVECTOR back = XMVectorNegate(eye);
  return XMMATRIX(x_of(right), x_of(upward), x_of(forward), 0.0f,  //
                  y_of(right), y_of(upward), y_of(forward), 0.0f,  //
                  z_of(right), z_of(upward), z_of(forward), 0.0f,  //
                  dot3(right, back), dot3(upward, back), dot3(forward, back), 1.0f);
}

XMMATRIX XMMatrixLookAtLH(FXMVECTOR eye, FXMVECTOR focus, FXMVECTOR up) {
  return XMMatrixLookToLH(eye, XMVectorSubtract(focus, eye), up);
}

XMMATRIX XMMatrixPerspectiveFovLH(float fovAngleY, float aspectRatio, float nearZ, float farZ) {
  float s, c;
  XMScalarSinCos(&s, &c, 0.5f * fovAngleY);
  const float height = c / s;
  const float width = height / aspectRatio;
  const float range = farZ / (farZ - nearZ);
  return XMMATRIX(width, 0.0f, 0.0f, 0.0f, 0.0f, height, 0.0f, 0.0f, 0.0f, 0.0f, range, 1.0f, 0.0f, 0.0f,
                  -range * nearZ, 0.0f);
}

// ---- Quaternions

XMVECTOR XMQuaternionIdentity() { return make(0.0f, 0.0f, 0.0f, 1.0f); }

XMVECTOR XMQuaternionMultiply(FXMVECTOR q1, FXMVECTOR q2) {
  const float ax = x_of(q2), ay = y_of(q2), az = z_of(q2), aw = w_of(q2);
  const float bx = x_of(q1), by = y_of(q1), bz = z_of(q1), bw = w_of(q1);
  return make(aw * bx + ax * bw + ay * bz - az * by,  //
              aw * by - ax * bz + ay * bw + az * bx,  //
              aw * bz + ax * by - ay * bx + az * bw,  //
              aw * bw - ax * bx - ay * by - az * bz);
}

XMVECTOR XMQuaternionConjugate(FXMVECTOR q) { return make(-x_of(q), -y_of(q), -z_of(q), w_of(q)); }

XMVECTOR XMQuaternionInverse(FXMVECTOR q) {
  const float lengthSq = dot4(q, q);
  if (lengthSq <= std::numeric_limits<float>::epsilon()) return XMVectorZero();
  return XMVectorScale(XMQuaternionConjugate(q), 1.0f / lengthSq);
}

XMVECTOR XMQuaternionDot(FXMVECTOR a, FXMVECTOR b) { return XMVector4Dot(a, b); }
XMVECTOR XMQuaternionLength(FXMVECTOR q) { return XMVector4Length(q); }
XMVECTOR XMQuaternionNormalize(FXMVECTOR q) { return XMVector4Normalize(q); }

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
  const auto& a = m.m;
  if (a[2][2] <= 0.0f) {  // x and y outweigh z and w
    const float diff = a[1][1] - a[0][0];
    const float rest = 1.0f - a[2][2];
    if (diff <= 0.0f) {  // x is the largest
      const float four_xx = rest - diff;
      const float k = 0.5f / std::sqrt(four_xx);
      return make(four_xx * k, (a[0][1] + a[1][0]) * k, (a[0][2] + a[2][0]) * k, (a[1][2] - a[2][1]) * k);
    }
    const float four_yy = rest + diff;  // y is the largest
    const float k = 0.5f / std::sqrt(four_yy);
    return make((a[0][1] + a[1][0]) * k, four_yy * k, (a[1][2] + a[2][1]) * k, (a[2][0] - a[0][2]) * k);
  }
  const float sum = a[1][1] + a[0][0];  // z and w outweigh x and y
  const float rest = 1.0f + a[2][2];
  if (sum <= 0.0f) {  // z is the largest
    const float four_zz = rest - sum;
    const float k = 0.5f / std::sqrt(four_zz);
    return make((a[0][2] + a[2][0]) * k, (a[1][2] + a[2][1]) * k, four_zz * k, (a[0][1] - a[1][0]) * k);
  }
  const float four_ww = rest + sum;  // w is the largest
  const float k = 0.5f / std::sqrt(four_ww);
  return make((a[1][2] - a[2][1]) * k, (a[2][0] - a[0][2]) * k, (a[0][1] - a[1][0]) * k, four_ww * k);
}

// ---- Operators

XMVECTOR operator+(FXMVECTOR v) { return v; }
XMVECTOR operator-(FXMVECTOR v) { return XMVectorNegate(v); }
XMVECTOR& operator+=(XMVECTOR& a, FXMVECTOR b) { return a = XMVectorAdd(a, b); }
XMVECTOR& operator-=(XMVECTOR& a, FXMVECTOR b) { return a = XMVectorSubtract(a, b); }
XMVECTOR& operator*=(XMVECTOR& a, FXMVECTOR b) { return a = XMVectorMultiply(a, b); }
XMVECTOR& operator/=(XMVECTOR& a, FXMVECTOR b) { return a = XMVectorDivide(a, b); }
XMVECTOR& operator*=(XMVECTOR& v, float s) { return v = XMVectorScale(v, s); }
XMVECTOR& operator/=(XMVECTOR& v, float s) { return v = XMVectorDivide(v, XMVectorReplicate(s)); }
XMVECTOR operator+(FXMVECTOR a, FXMVECTOR b) { return XMVectorAdd(a, b); }
XMVECTOR operator-(FXMVECTOR a, FXMVECTOR b) { return XMVectorSubtract(a, b); }
XMVECTOR operator*(FXMVECTOR a, FXMVECTOR b) { return XMVectorMultiply(a, b); }
XMVECTOR operator/(FXMVECTOR a, FXMVECTOR b) { return XMVectorDivide(a, b); }
XMVECTOR operator*(FXMVECTOR v, float s) { return XMVectorScale(v, s); }
XMVECTOR operator*(float s, FXMVECTOR v) { return XMVectorScale(v, s); }
XMVECTOR operator/(FXMVECTOR v, float s) { return XMVectorDivide(v, XMVectorReplicate(s)); }

}  // namespace DirectX
