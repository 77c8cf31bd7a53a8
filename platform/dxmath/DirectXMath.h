// Row-major vector, matrix and quaternion maths under the DirectXMath names the 3D engine calls.
//
// Conventions are DirectXMath's: points and directions are row vectors multiplied on the left
// (v' = v * M, so A * B applies A first), matrices are stored row by row with the translation
// in the fourth row, the view and projection matrices are left-handed and map depth to 0..1.
// Everything is plain single-precision C++; an XMVECTOR is four floats aligned to 16 bytes,
// like the SSE register it stands for, so records that embed one keep their layout.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#ifndef XM_CALLCONV
#define XM_CALLCONV
#endif

namespace DirectX {

constexpr float XM_PI = 3.141592654f;
constexpr float XM_2PI = 6.283185307f;
constexpr float XM_1DIVPI = 0.318309886f;
constexpr float XM_1DIV2PI = 0.159154943f;
constexpr float XM_PIDIV2 = 1.570796327f;
constexpr float XM_PIDIV4 = 0.785398163f;

constexpr float XMConvertToRadians(float degrees) { return degrees * (XM_PI / 180.0f); }
constexpr float XMConvertToDegrees(float radians) { return radians * (180.0f / XM_PI); }

struct alignas(16) XMVECTOR {
  union {
    float vector4_f32[4];
    uint32_t vector4_u32[4];
  };
};

// Argument forms of the DirectXMath signatures; all by reference here.
using FXMVECTOR = const XMVECTOR&;
using GXMVECTOR = const XMVECTOR&;
using HXMVECTOR = const XMVECTOR&;
using CXMVECTOR = const XMVECTOR&;

struct alignas(16) XMMATRIX {
  union {
    XMVECTOR r[4];
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    float m[4][4];
  };

  XMMATRIX() = default;
  XMMATRIX(FXMVECTOR r0, FXMVECTOR r1, FXMVECTOR r2, CXMVECTOR r3) : r{r0, r1, r2, r3} {}
  XMMATRIX(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
           float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33);
  // Sixteen floats, row by row.
  explicit XMMATRIX(const float* array);

  float operator()(size_t row, size_t column) const { return m[row][column]; }
  float& operator()(size_t row, size_t column) { return m[row][column]; }

  XMMATRIX operator+() const { return *this; }
  XMMATRIX operator-() const;
  XMMATRIX& operator+=(const XMMATRIX& o);
  XMMATRIX& operator-=(const XMMATRIX& o);
  // The matrix product, this matrix first.
  XMMATRIX& operator*=(const XMMATRIX& o);
  XMMATRIX& operator*=(float s);
  XMMATRIX& operator/=(float s);
  XMMATRIX operator+(const XMMATRIX& o) const;
  XMMATRIX operator-(const XMMATRIX& o) const;
  XMMATRIX operator*(const XMMATRIX& o) const;
  XMMATRIX operator*(float s) const;
  XMMATRIX operator/(float s) const;
  friend XMMATRIX operator*(float s, const XMMATRIX& m);
};

using FXMMATRIX = const XMMATRIX&;
using CXMMATRIX = const XMMATRIX&;

// Storage types: unaligned floats, as they sit inside records.
struct XMFLOAT2 {
  float x, y;
  XMFLOAT2() = default;
  constexpr XMFLOAT2(float px, float py) : x(px), y(py) {}
  explicit XMFLOAT2(const float* array) : x(array[0]), y(array[1]) {}
};

struct XMFLOAT3 {
  float x, y, z;
  XMFLOAT3() = default;
  constexpr XMFLOAT3(float px, float py, float pz) : x(px), y(py), z(pz) {}
  explicit XMFLOAT3(const float* array) : x(array[0]), y(array[1]), z(array[2]) {}
};

struct XMFLOAT4 {
  float x, y, z, w;
  XMFLOAT4() = default;
  constexpr XMFLOAT4(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}
  explicit XMFLOAT4(const float* array) : x(array[0]), y(array[1]), z(array[2]), w(array[3]) {}
};

struct XMFLOAT4X4 {
  union {
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    float m[4][4];
  };
  XMFLOAT4X4() = default;
  XMFLOAT4X4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
             float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33);
  explicit XMFLOAT4X4(const float* array);
  float operator()(size_t row, size_t column) const { return m[row][column]; }
  float& operator()(size_t row, size_t column) { return m[row][column]; }
};

// A constant vector written as four floats, e.g. a colour: XMVECTORF32 red = {{{1, 0, 0, 1}}}.
struct alignas(16) XMVECTORF32 {
  union {
    float f[4];
    XMVECTOR v;
  };
  operator XMVECTOR() const { return v; }
  operator const float*() const { return f; }
};

static_assert(sizeof(XMVECTOR) == 16 && alignof(XMVECTOR) == 16);
static_assert(sizeof(XMMATRIX) == 64 && sizeof(XMFLOAT4X4) == 64);
static_assert(sizeof(XMFLOAT3) == 12 && sizeof(XMFLOAT4) == 16 && sizeof(XMVECTORF32) == 16);
// Plain data, so that records holding them can be copied and stored byte for byte.
static_assert(std::is_trivial_v<XMVECTOR> && std::is_trivial_v<XMMATRIX> && std::is_trivial_v<XMFLOAT4X4>);
static_assert(std::is_trivial_v<XMFLOAT3> && std::is_trivial_v<XMFLOAT4> && std::is_trivial_v<XMVECTORF32>);

// Scalars. Sine and cosine are the single-precision library ones.
void XMScalarSinCos(float* sine, float* cosine, float value);
float XMScalarSin(float value);
float XMScalarCos(float value);

// Building and reading vectors.
inline XMVECTOR XM_CALLCONV XMVectorZero();
inline XMVECTOR XM_CALLCONV XMVectorSet(float x, float y, float z, float w);
inline XMVECTOR XM_CALLCONV XMVectorReplicate(float value);
inline XMVECTOR XM_CALLCONV XMVectorSplatOne();
inline float XM_CALLCONV XMVectorGetX(FXMVECTOR v);
inline float XM_CALLCONV XMVectorGetY(FXMVECTOR v);
inline float XM_CALLCONV XMVectorGetZ(FXMVECTOR v);
inline float XM_CALLCONV XMVectorGetW(FXMVECTOR v);
inline XMVECTOR XM_CALLCONV XMVectorSetX(FXMVECTOR v, float x);
inline XMVECTOR XM_CALLCONV XMVectorSetY(FXMVECTOR v, float y);
inline XMVECTOR XM_CALLCONV XMVectorSetZ(FXMVECTOR v, float z);
inline XMVECTOR XM_CALLCONV XMVectorSetW(FXMVECTOR v, float w);

// Loads fill the missing components with 0; stores drop them.
inline XMVECTOR XM_CALLCONV XMLoadFloat2(const XMFLOAT2* source);
inline XMVECTOR XM_CALLCONV XMLoadFloat3(const XMFLOAT3* source);
inline XMVECTOR XM_CALLCONV XMLoadFloat4(const XMFLOAT4* source);
inline XMMATRIX XM_CALLCONV XMLoadFloat4x4(const XMFLOAT4X4* source);
inline void XM_CALLCONV XMStoreFloat(float* destination, FXMVECTOR v);
inline void XM_CALLCONV XMStoreFloat2(XMFLOAT2* destination, FXMVECTOR v);
inline void XM_CALLCONV XMStoreFloat3(XMFLOAT3* destination, FXMVECTOR v);
inline void XM_CALLCONV XMStoreFloat4(XMFLOAT4* destination, FXMVECTOR v);
inline void XM_CALLCONV XMStoreFloat4x4(XMFLOAT4X4* destination, FXMMATRIX m);

// Per-component arithmetic.
inline XMVECTOR XM_CALLCONV XMVectorAdd(FXMVECTOR a, FXMVECTOR b);
inline XMVECTOR XM_CALLCONV XMVectorSubtract(FXMVECTOR a, FXMVECTOR b);
inline XMVECTOR XM_CALLCONV XMVectorMultiply(FXMVECTOR a, FXMVECTOR b);
inline XMVECTOR XM_CALLCONV XMVectorDivide(FXMVECTOR a, FXMVECTOR b);
inline XMVECTOR XM_CALLCONV XMVectorMultiplyAdd(FXMVECTOR a, FXMVECTOR b, FXMVECTOR c);
inline XMVECTOR XM_CALLCONV XMVectorScale(FXMVECTOR v, float s);
inline XMVECTOR XM_CALLCONV XMVectorNegate(FXMVECTOR v);
inline XMVECTOR XM_CALLCONV XMVectorMin(FXMVECTOR a, FXMVECTOR b);
inline XMVECTOR XM_CALLCONV XMVectorMax(FXMVECTOR a, FXMVECTOR b);
// Each component limited to 0..1 (NaN to 0).
inline XMVECTOR XM_CALLCONV XMVectorSaturate(FXMVECTOR v);
// Nearest integer, halves to even.
XMVECTOR XM_CALLCONV XMVectorRound(FXMVECTOR v);
// a + t (b - a), per component.
inline XMVECTOR XM_CALLCONV XMVectorLerp(FXMVECTOR a, FXMVECTOR b, float t);

// Tests on x, y and z only.
inline bool XM_CALLCONV XMVector3Equal(FXMVECTOR a, FXMVECTOR b);
inline bool XM_CALLCONV XMVector3NotEqual(FXMVECTOR a, FXMVECTOR b);
inline bool XM_CALLCONV XMVector3NearEqual(FXMVECTOR a, FXMVECTOR b, FXMVECTOR epsilon);
inline bool XM_CALLCONV XMVector3IsInfinite(FXMVECTOR v);
inline bool XM_CALLCONV XMVector3IsNaN(FXMVECTOR v);
inline bool XM_CALLCONV XMVector4Equal(FXMVECTOR a, FXMVECTOR b);

// Three-component operations. Dot products and lengths come back in all four components; the
// cross product has w = 0.
inline XMVECTOR XM_CALLCONV XMVector3Dot(FXMVECTOR a, FXMVECTOR b);
inline XMVECTOR XM_CALLCONV XMVector3Cross(FXMVECTOR a, FXMVECTOR b);
inline XMVECTOR XM_CALLCONV XMVector3LengthSq(FXMVECTOR v);
inline XMVECTOR XM_CALLCONV XMVector3Length(FXMVECTOR v);
// All four components divided by the length of (x, y, z): a zero vector stays zero, a vector of
// infinite length becomes NaN.
inline XMVECTOR XM_CALLCONV XMVector3Normalize(FXMVECTOR v);
// (x, y, z, 1) * M, the whole four-component result.
inline XMVECTOR XM_CALLCONV XMVector3Transform(FXMVECTOR v, FXMMATRIX m);
// (x, y, z, 1) * M divided by its w.
inline XMVECTOR XM_CALLCONV XMVector3TransformCoord(FXMVECTOR v, FXMMATRIX m);
// (x, y, z, 0) * M: a direction, without the translation.
inline XMVECTOR XM_CALLCONV XMVector3TransformNormal(FXMVECTOR v, FXMMATRIX m);
// (x, y, z) turned by the unit quaternion q (conj(q) v q in the product above); w of the result
// is 0 up to rounding.
XMVECTOR XM_CALLCONV XMVector3Rotate(FXMVECTOR v, FXMVECTOR q);

// Four-component operations.
inline XMVECTOR XM_CALLCONV XMVector4Dot(FXMVECTOR a, FXMVECTOR b);
inline XMVECTOR XM_CALLCONV XMVector4Length(FXMVECTOR v);
inline XMVECTOR XM_CALLCONV XMVector4Normalize(FXMVECTOR v);
inline XMVECTOR XM_CALLCONV XMVector4Transform(FXMVECTOR v, FXMMATRIX m);

// Matrices.
inline XMMATRIX XM_CALLCONV XMMatrixIdentity();
inline XMMATRIX XM_CALLCONV XMMatrixSet(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
                                 float m13, float m20, float m21, float m22, float m23, float m30, float m31,
                                 float m32, float m33);
// a * b: a applied first.
inline XMMATRIX XM_CALLCONV XMMatrixMultiply(FXMMATRIX a, CXMMATRIX b);
// transpose(a * b), the form a shader constant buffer takes.
inline XMMATRIX XM_CALLCONV XMMatrixMultiplyTranspose(FXMMATRIX a, CXMMATRIX b);
inline XMMATRIX XM_CALLCONV XMMatrixTranspose(FXMMATRIX m);
// The determinant in all four components.
XMVECTOR XM_CALLCONV XMMatrixDeterminant(FXMMATRIX m);
// The inverse by cofactors divided by the determinant, with no test for a singular matrix (its
// inverse holds infinities or NaNs); the determinant goes to *determinant when it is given.
XMMATRIX XM_CALLCONV XMMatrixInverse(XMVECTOR* determinant, FXMMATRIX m);
inline XMMATRIX XM_CALLCONV XMMatrixTranslation(float x, float y, float z);
inline XMMATRIX XM_CALLCONV XMMatrixTranslationFromVector(FXMVECTOR offset);
inline XMMATRIX XM_CALLCONV XMMatrixScaling(float x, float y, float z);
inline XMMATRIX XM_CALLCONV XMMatrixScalingFromVector(FXMVECTOR scale);
// Turns by an angle in radians about one axis, clockwise when looking along the axis towards
// the origin in the left-handed frame (XMMatrixRotationX rows (1,0,0), (0,c,s), (0,-s,c)).
XMMATRIX XM_CALLCONV XMMatrixRotationX(float angle);
XMMATRIX XM_CALLCONV XMMatrixRotationY(float angle);
XMMATRIX XM_CALLCONV XMMatrixRotationZ(float angle);
// Roll about z first, then pitch about x, then yaw about y: RotationZ * RotationX * RotationY.
XMMATRIX XM_CALLCONV XMMatrixRotationRollPitchYaw(float pitch, float yaw, float roll);
// (pitch, yaw, roll) in x, y, z.
XMMATRIX XM_CALLCONV XMMatrixRotationRollPitchYawFromVector(FXMVECTOR angles);
// About a unit axis.
XMMATRIX XM_CALLCONV XMMatrixRotationNormal(FXMVECTOR normalAxis, float angle);
// About any axis (normalised first).
XMMATRIX XM_CALLCONV XMMatrixRotationAxis(FXMVECTOR axis, float angle);
XMMATRIX XM_CALLCONV XMMatrixRotationQuaternion(FXMVECTOR quaternion);
// Left-handed view of a camera at eye looking along direction (LookTo) or at a point (LookAt).
XMMATRIX XM_CALLCONV XMMatrixLookToLH(FXMVECTOR eye, FXMVECTOR direction, FXMVECTOR up);
XMMATRIX XM_CALLCONV XMMatrixLookAtLH(FXMVECTOR eye, FXMVECTOR focus, FXMVECTOR up);
// Left-handed perspective with depth 0 at the near plane and 1 at the far plane.
XMMATRIX XM_CALLCONV XMMatrixPerspectiveFovLH(float fovAngleY, float aspectRatio, float nearZ, float farZ);

// Quaternions (x, y, z, w), w the scalar part.
XMVECTOR XM_CALLCONV XMQuaternionIdentity();
// The rotation q1 followed by q2 (the Hamilton product q2 q1).
XMVECTOR XM_CALLCONV XMQuaternionMultiply(FXMVECTOR q1, FXMVECTOR q2);
XMVECTOR XM_CALLCONV XMQuaternionConjugate(FXMVECTOR q);
// Conjugate divided by the squared length; zero for a quaternion of (nearly) zero length.
XMVECTOR XM_CALLCONV XMQuaternionInverse(FXMVECTOR q);
XMVECTOR XM_CALLCONV XMQuaternionDot(FXMVECTOR a, FXMVECTOR b);
XMVECTOR XM_CALLCONV XMQuaternionLength(FXMVECTOR q);
XMVECTOR XM_CALLCONV XMQuaternionNormalize(FXMVECTOR q);
XMVECTOR XM_CALLCONV XMQuaternionRotationNormal(FXMVECTOR normalAxis, float angle);
XMVECTOR XM_CALLCONV XMQuaternionRotationAxis(FXMVECTOR axis, float angle);
// The same turn as XMMatrixRotationRollPitchYaw.
XMVECTOR XM_CALLCONV XMQuaternionRotationRollPitchYaw(float pitch, float yaw, float roll);
XMVECTOR XM_CALLCONV XMQuaternionRotationRollPitchYawFromVector(FXMVECTOR angles);
// The unit quaternion of the rotation in the upper 3 x 3 of m. Of q and -q it is the one whose
// larger of x and y is positive when x^2 + y^2 >= z^2 + w^2, else whose larger of z and w is.
XMVECTOR XM_CALLCONV XMQuaternionRotationMatrix(FXMMATRIX m);

// Per-component operators on vectors.
inline XMVECTOR XM_CALLCONV operator+(FXMVECTOR v);
inline XMVECTOR XM_CALLCONV operator-(FXMVECTOR v);
inline XMVECTOR& XM_CALLCONV operator+=(XMVECTOR& a, FXMVECTOR b);
inline XMVECTOR& XM_CALLCONV operator-=(XMVECTOR& a, FXMVECTOR b);
inline XMVECTOR& XM_CALLCONV operator*=(XMVECTOR& a, FXMVECTOR b);
inline XMVECTOR& XM_CALLCONV operator/=(XMVECTOR& a, FXMVECTOR b);
inline XMVECTOR& operator*=(XMVECTOR& v, float s);
inline XMVECTOR& operator/=(XMVECTOR& v, float s);
inline XMVECTOR XM_CALLCONV operator+(FXMVECTOR a, FXMVECTOR b);
inline XMVECTOR XM_CALLCONV operator-(FXMVECTOR a, FXMVECTOR b);
inline XMVECTOR XM_CALLCONV operator*(FXMVECTOR a, FXMVECTOR b);
inline XMVECTOR XM_CALLCONV operator/(FXMVECTOR a, FXMVECTOR b);
inline XMVECTOR XM_CALLCONV operator*(FXMVECTOR v, float s);
inline XMVECTOR XM_CALLCONV operator*(float s, FXMVECTOR v);
inline XMVECTOR XM_CALLCONV operator/(FXMVECTOR v, float s);

// ---- Definitions of the small functions, in the header so that inner loops inline them.

namespace dxmath_detail {

inline XMVECTOR make(float x, float y, float z, float w) {
  XMVECTOR v;
  v.vector4_f32[0] = x;
  v.vector4_f32[1] = y;
  v.vector4_f32[2] = z;
  v.vector4_f32[3] = w;
  return v;
}

inline float x_of(FXMVECTOR v) { return v.vector4_f32[0]; }
inline float y_of(FXMVECTOR v) { return v.vector4_f32[1]; }
inline float z_of(FXMVECTOR v) { return v.vector4_f32[2]; }
inline float w_of(FXMVECTOR v) { return v.vector4_f32[3]; }

template <class Op>
inline XMVECTOR each(FXMVECTOR a, FXMVECTOR b, Op op) {
  return make(op(a.vector4_f32[0], b.vector4_f32[0]), op(a.vector4_f32[1], b.vector4_f32[1]),
              op(a.vector4_f32[2], b.vector4_f32[2]), op(a.vector4_f32[3], b.vector4_f32[3]));
}

template <class Op>
inline XMVECTOR each(FXMVECTOR a, Op op) {
  return make(op(a.vector4_f32[0]), op(a.vector4_f32[1]), op(a.vector4_f32[2]), op(a.vector4_f32[3]));
}

inline float dot3(FXMVECTOR a, FXMVECTOR b) { return x_of(a) * x_of(b) + y_of(a) * y_of(b) + z_of(a) * z_of(b); }

inline float dot4(FXMVECTOR a, FXMVECTOR b) {
  return x_of(a) * x_of(b) + y_of(a) * y_of(b) + z_of(a) * z_of(b) + w_of(a) * w_of(b);
}

// v divided by the square root of lengthSq, with the SSE library's special cases: a zero length
// gives zeros, an infinite one NaNs.
inline XMVECTOR divide_by_length(FXMVECTOR v, float lengthSq) {
  if (std::isinf(lengthSq)) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return make(nan, nan, nan, nan);
  }
  const float length = std::sqrt(lengthSq);
  if (length == 0.0f) return make(0.0f, 0.0f, 0.0f, 0.0f);
  return each(v, [length](float c) { return c / length; });
}

// x * r0 + y * r1 + z * r2 + w * r3.
inline XMVECTOR combine_rows(float x, float y, float z, float w, FXMMATRIX m) {
  XMVECTOR out;
  for (int c = 0; c < 4; ++c) out.vector4_f32[c] = x * m.m[0][c] + y * m.m[1][c] + z * m.m[2][c] + w * m.m[3][c];
  return out;
}

}  // namespace dxmath_detail

// ---- XMMATRIX and XMFLOAT4X4 members

inline XMMATRIX::XMMATRIX(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                          float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    : r{dxmath_detail::make(m00, m01, m02, m03), dxmath_detail::make(m10, m11, m12, m13),
        dxmath_detail::make(m20, m21, m22, m23), dxmath_detail::make(m30, m31, m32, m33)} {}

inline XMMATRIX::XMMATRIX(const float* array) {
  for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = array[i];
}

inline XMMATRIX XMMATRIX::operator-() const {
  XMMATRIX out;
  for (int i = 0; i < 4; ++i) out.r[i] = XMVectorNegate(r[i]);
  return out;
}

inline XMMATRIX& XMMATRIX::operator+=(const XMMATRIX& o) {
  for (int i = 0; i < 4; ++i) r[i] = XMVectorAdd(r[i], o.r[i]);
  return *this;
}

inline XMMATRIX& XMMATRIX::operator-=(const XMMATRIX& o) {
  for (int i = 0; i < 4; ++i) r[i] = XMVectorSubtract(r[i], o.r[i]);
  return *this;
}

inline XMMATRIX& XMMATRIX::operator*=(const XMMATRIX& o) { return *this = XMMatrixMultiply(*this, o); }

inline XMMATRIX& XMMATRIX::operator*=(float s) {
  for (int i = 0; i < 4; ++i) r[i] = XMVectorScale(r[i], s);
  return *this;
}

inline XMMATRIX& XMMATRIX::operator/=(float s) {
  for (int i = 0; i < 4; ++i) r[i] = dxmath_detail::each(r[i], [s](float c) { return c / s; });
  return *this;
}

inline XMMATRIX XMMATRIX::operator+(const XMMATRIX& o) const { return XMMATRIX(*this) += o; }
inline XMMATRIX XMMATRIX::operator-(const XMMATRIX& o) const { return XMMATRIX(*this) -= o; }
inline XMMATRIX XMMATRIX::operator*(const XMMATRIX& o) const { return XMMatrixMultiply(*this, o); }
inline XMMATRIX XMMATRIX::operator*(float s) const { return XMMATRIX(*this) *= s; }
inline XMMATRIX XMMATRIX::operator/(float s) const { return XMMATRIX(*this) /= s; }
inline XMMATRIX operator*(float s, const XMMATRIX& m) { return m * s; }

inline XMFLOAT4X4::XMFLOAT4X4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                              float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}} {}

inline XMFLOAT4X4::XMFLOAT4X4(const float* array) {
  for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = array[i];
}

// ---- Building, reading, loading and storing

inline XMVECTOR XMVectorZero() { return dxmath_detail::make(0.0f, 0.0f, 0.0f, 0.0f); }
inline XMVECTOR XMVectorSet(float x, float y, float z, float w) { return dxmath_detail::make(x, y, z, w); }
inline XMVECTOR XMVectorReplicate(float value) { return dxmath_detail::make(value, value, value, value); }
inline XMVECTOR XMVectorSplatOne() { return XMVectorReplicate(1.0f); }
inline float XMVectorGetX(FXMVECTOR v) { return dxmath_detail::x_of(v); }
inline float XMVectorGetY(FXMVECTOR v) { return dxmath_detail::y_of(v); }
inline float XMVectorGetZ(FXMVECTOR v) { return dxmath_detail::z_of(v); }
inline float XMVectorGetW(FXMVECTOR v) { return dxmath_detail::w_of(v); }
inline XMVECTOR XMVectorSetX(FXMVECTOR v, float x) {
  return dxmath_detail::make(x, v.vector4_f32[1], v.vector4_f32[2], v.vector4_f32[3]);
}
inline XMVECTOR XMVectorSetY(FXMVECTOR v, float y) {
  return dxmath_detail::make(v.vector4_f32[0], y, v.vector4_f32[2], v.vector4_f32[3]);
}
inline XMVECTOR XMVectorSetZ(FXMVECTOR v, float z) {
  return dxmath_detail::make(v.vector4_f32[0], v.vector4_f32[1], z, v.vector4_f32[3]);
}
inline XMVECTOR XMVectorSetW(FXMVECTOR v, float w) {
  return dxmath_detail::make(v.vector4_f32[0], v.vector4_f32[1], v.vector4_f32[2], w);
}

inline XMVECTOR XMLoadFloat2(const XMFLOAT2* s) { return dxmath_detail::make(s->x, s->y, 0.0f, 0.0f); }
inline XMVECTOR XMLoadFloat3(const XMFLOAT3* s) { return dxmath_detail::make(s->x, s->y, s->z, 0.0f); }
inline XMVECTOR XMLoadFloat4(const XMFLOAT4* s) { return dxmath_detail::make(s->x, s->y, s->z, s->w); }
inline XMMATRIX XMLoadFloat4x4(const XMFLOAT4X4* s) { return XMMATRIX(&s->m[0][0]); }
inline void XMStoreFloat(float* d, FXMVECTOR v) { *d = dxmath_detail::x_of(v); }
inline void XMStoreFloat2(XMFLOAT2* d, FXMVECTOR v) { *d = XMFLOAT2(v.vector4_f32[0], v.vector4_f32[1]); }
inline void XMStoreFloat3(XMFLOAT3* d, FXMVECTOR v) {
  *d = XMFLOAT3(v.vector4_f32[0], v.vector4_f32[1], v.vector4_f32[2]);
}
inline void XMStoreFloat4(XMFLOAT4* d, FXMVECTOR v) {
  *d = XMFLOAT4(v.vector4_f32[0], v.vector4_f32[1], v.vector4_f32[2], v.vector4_f32[3]);
}

inline void XMStoreFloat4x4(XMFLOAT4X4* d, FXMMATRIX m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) d->m[i][j] = m.m[i][j];
}

// ---- Per-component arithmetic

inline XMVECTOR XMVectorAdd(FXMVECTOR a, FXMVECTOR b) {
  return dxmath_detail::each(a, b, [](float p, float q) { return p + q; });
}
inline XMVECTOR XMVectorSubtract(FXMVECTOR a, FXMVECTOR b) {
  return dxmath_detail::each(a, b, [](float p, float q) { return p - q; });
}
inline XMVECTOR XMVectorMultiply(FXMVECTOR a, FXMVECTOR b) {
  return dxmath_detail::each(a, b, [](float p, float q) { return p * q; });
}
inline XMVECTOR XMVectorDivide(FXMVECTOR a, FXMVECTOR b) {
  return dxmath_detail::each(a, b, [](float p, float q) { return p / q; });
}

inline XMVECTOR XMVectorMultiplyAdd(FXMVECTOR a, FXMVECTOR b, FXMVECTOR c) {
  return XMVectorAdd(XMVectorMultiply(a, b), c);
}

inline XMVECTOR XMVectorScale(FXMVECTOR v, float s) { return dxmath_detail::each(v, [s](float c) { return c * s; }); }
inline XMVECTOR XMVectorNegate(FXMVECTOR v) { return dxmath_detail::each(v, [](float c) { return -c; }); }

// As the library compares: the first operand unless the second is strictly smaller (larger).
inline XMVECTOR XMVectorMin(FXMVECTOR a, FXMVECTOR b) {
  return dxmath_detail::each(a, b, [](float p, float q) { return p < q ? p : q; });
}
inline XMVECTOR XMVectorMax(FXMVECTOR a, FXMVECTOR b) {
  return dxmath_detail::each(a, b, [](float p, float q) { return p > q ? p : q; });
}

// NaN becomes 0, as with the SSE maximum against zero.
inline XMVECTOR XMVectorSaturate(FXMVECTOR v) {
  return dxmath_detail::each(v, [](float c) { return !(c > 0.0f) ? 0.0f : (c > 1.0f ? 1.0f : c); });
}

inline XMVECTOR XMVectorLerp(FXMVECTOR a, FXMVECTOR b, float t) {
  return XMVectorAdd(a, XMVectorScale(XMVectorSubtract(b, a), t));
}

// ---- Tests

inline bool XMVector3Equal(FXMVECTOR a, FXMVECTOR b) {
  return a.vector4_f32[0] == b.vector4_f32[0] && a.vector4_f32[1] == b.vector4_f32[1] &&
         a.vector4_f32[2] == b.vector4_f32[2];
}

inline bool XMVector3NotEqual(FXMVECTOR a, FXMVECTOR b) {
  return a.vector4_f32[0] != b.vector4_f32[0] || a.vector4_f32[1] != b.vector4_f32[1] ||
         a.vector4_f32[2] != b.vector4_f32[2];
}

inline bool XMVector3NearEqual(FXMVECTOR a, FXMVECTOR b, FXMVECTOR epsilon) {
  for (int c = 0; c < 3; ++c)
    if (!(std::fabs(a.vector4_f32[c] - b.vector4_f32[c]) <= epsilon.vector4_f32[c])) return false;
  return true;
}

inline bool XMVector3IsInfinite(FXMVECTOR v) {
  return std::isinf(v.vector4_f32[0]) || std::isinf(v.vector4_f32[1]) || std::isinf(v.vector4_f32[2]);
}
inline bool XMVector3IsNaN(FXMVECTOR v) {
  return std::isnan(v.vector4_f32[0]) || std::isnan(v.vector4_f32[1]) || std::isnan(v.vector4_f32[2]);
}
inline bool XMVector4Equal(FXMVECTOR a, FXMVECTOR b) {
  return XMVector3Equal(a, b) && a.vector4_f32[3] == b.vector4_f32[3];
}

// ---- Three and four components

inline XMVECTOR XMVector3Dot(FXMVECTOR a, FXMVECTOR b) { return XMVectorReplicate(dxmath_detail::dot3(a, b)); }

inline XMVECTOR XMVector3Cross(FXMVECTOR a, FXMVECTOR b) {
  using namespace dxmath_detail;
  return make(y_of(a) * z_of(b) - z_of(a) * y_of(b), z_of(a) * x_of(b) - x_of(a) * z_of(b),
              x_of(a) * y_of(b) - y_of(a) * x_of(b), 0.0f);
}

inline XMVECTOR XMVector3LengthSq(FXMVECTOR v) { return XMVectorReplicate(dxmath_detail::dot3(v, v)); }
inline XMVECTOR XMVector3Length(FXMVECTOR v) { return XMVectorReplicate(std::sqrt(dxmath_detail::dot3(v, v))); }
inline XMVECTOR XMVector3Normalize(FXMVECTOR v) {
  return dxmath_detail::divide_by_length(v, dxmath_detail::dot3(v, v));
}

inline XMVECTOR XMVector3Transform(FXMVECTOR v, FXMMATRIX m) {
  return dxmath_detail::combine_rows(v.vector4_f32[0], v.vector4_f32[1], v.vector4_f32[2], 1.0f, m);
}

inline XMVECTOR XMVector3TransformCoord(FXMVECTOR v, FXMMATRIX m) {
  const XMVECTOR h = XMVector3Transform(v, m);
  return XMVectorDivide(h, XMVectorReplicate(h.vector4_f32[3]));
}

inline XMVECTOR XMVector3TransformNormal(FXMVECTOR v, FXMMATRIX m) {
  return dxmath_detail::combine_rows(v.vector4_f32[0], v.vector4_f32[1], v.vector4_f32[2], 0.0f, m);
}

inline XMVECTOR XMVector4Dot(FXMVECTOR a, FXMVECTOR b) { return XMVectorReplicate(dxmath_detail::dot4(a, b)); }
inline XMVECTOR XMVector4Length(FXMVECTOR v) { return XMVectorReplicate(std::sqrt(dxmath_detail::dot4(v, v))); }
inline XMVECTOR XMVector4Normalize(FXMVECTOR v) {
  return dxmath_detail::divide_by_length(v, dxmath_detail::dot4(v, v));
}

inline XMVECTOR XMVector4Transform(FXMVECTOR v, FXMMATRIX m) {
  return dxmath_detail::combine_rows(v.vector4_f32[0], v.vector4_f32[1], v.vector4_f32[2], v.vector4_f32[3], m);
}

// ---- Matrices

inline XMMATRIX XMMatrixIdentity() {
  return XMMATRIX(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

inline XMMATRIX XMMatrixSet(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                            float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33) {
  return XMMATRIX(m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33);
}

inline XMMATRIX XMMatrixMultiply(FXMMATRIX a, CXMMATRIX b) {
  XMMATRIX out;
  for (int i = 0; i < 4; ++i) {
    const XMVECTOR& row = a.r[i];
    out.r[i] =
        dxmath_detail::combine_rows(row.vector4_f32[0], row.vector4_f32[1], row.vector4_f32[2], row.vector4_f32[3], b);
  }
  return out;
}

inline XMMATRIX XMMatrixMultiplyTranspose(FXMMATRIX a, CXMMATRIX b) {
  return XMMatrixTranspose(XMMatrixMultiply(a, b));
}

inline XMMATRIX XMMatrixTranspose(FXMMATRIX m) {
  XMMATRIX out;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out.m[i][j] = m.m[j][i];
  return out;
}

inline XMMATRIX XMMatrixTranslation(float x, float y, float z) {
  XMMATRIX out = XMMatrixIdentity();
  out.r[3] = dxmath_detail::make(x, y, z, 1.0f);
  return out;
}

inline XMMATRIX XMMatrixTranslationFromVector(FXMVECTOR offset) {
  return XMMatrixTranslation(offset.vector4_f32[0], offset.vector4_f32[1], offset.vector4_f32[2]);
}

inline XMMATRIX XMMatrixScaling(float x, float y, float z) {
  return XMMATRIX(x, 0.0f, 0.0f, 0.0f, 0.0f, y, 0.0f, 0.0f, 0.0f, 0.0f, z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

inline XMMATRIX XMMatrixScalingFromVector(FXMVECTOR scale) {
  return XMMatrixScaling(scale.vector4_f32[0], scale.vector4_f32[1], scale.vector4_f32[2]);
}

// ---- Operators

inline XMVECTOR operator+(FXMVECTOR v) { return v; }
inline XMVECTOR operator-(FXMVECTOR v) { return XMVectorNegate(v); }
inline XMVECTOR& operator+=(XMVECTOR& a, FXMVECTOR b) { return a = XMVectorAdd(a, b); }
inline XMVECTOR& operator-=(XMVECTOR& a, FXMVECTOR b) { return a = XMVectorSubtract(a, b); }
inline XMVECTOR& operator*=(XMVECTOR& a, FXMVECTOR b) { return a = XMVectorMultiply(a, b); }
inline XMVECTOR& operator/=(XMVECTOR& a, FXMVECTOR b) { return a = XMVectorDivide(a, b); }
inline XMVECTOR& operator*=(XMVECTOR& v, float s) { return v = XMVectorScale(v, s); }
inline XMVECTOR& operator/=(XMVECTOR& v, float s) { return v = XMVectorDivide(v, XMVectorReplicate(s)); }
inline XMVECTOR operator+(FXMVECTOR a, FXMVECTOR b) { return XMVectorAdd(a, b); }
inline XMVECTOR operator-(FXMVECTOR a, FXMVECTOR b) { return XMVectorSubtract(a, b); }
inline XMVECTOR operator*(FXMVECTOR a, FXMVECTOR b) { return XMVectorMultiply(a, b); }
inline XMVECTOR operator/(FXMVECTOR a, FXMVECTOR b) { return XMVectorDivide(a, b); }
inline XMVECTOR operator*(FXMVECTOR v, float s) { return XMVectorScale(v, s); }
inline XMVECTOR operator*(float s, FXMVECTOR v) { return XMVectorScale(v, s); }
inline XMVECTOR operator/(FXMVECTOR v, float s) { return XMVectorDivide(v, XMVectorReplicate(s)); }

}  // namespace DirectX
