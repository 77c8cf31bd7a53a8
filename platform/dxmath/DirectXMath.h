// Row-major vector, matrix and quaternion maths under the DirectXMath names the 3D engine calls.
//
// Conventions are DirectXMath's: points and directions are row vectors multiplied on the left
// (v' = v * M, so A * B applies A first), matrices are stored row by row with the translation
// in the fourth row, the view and projection matrices are left-handed and map depth to 0..1.
// Everything is plain single-precision C++; an XMVECTOR is four floats aligned to 16 bytes,
// like the SSE register it stands for, so records that embed one keep their layout.
#pragma once

#include <cstddef>
#include <cstdint>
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
XMVECTOR XM_CALLCONV XMVectorZero();
XMVECTOR XM_CALLCONV XMVectorSet(float x, float y, float z, float w);
XMVECTOR XM_CALLCONV XMVectorReplicate(float value);
XMVECTOR XM_CALLCONV XMVectorSplatOne();
float XM_CALLCONV XMVectorGetX(FXMVECTOR v);
float XM_CALLCONV XMVectorGetY(FXMVECTOR v);
float XM_CALLCONV XMVectorGetZ(FXMVECTOR v);
float XM_CALLCONV XMVectorGetW(FXMVECTOR v);
XMVECTOR XM_CALLCONV XMVectorSetX(FXMVECTOR v, float x);
XMVECTOR XM_CALLCONV XMVectorSetY(FXMVECTOR v, float y);
XMVECTOR XM_CALLCONV XMVectorSetZ(FXMVECTOR v, float z);
XMVECTOR XM_CALLCONV XMVectorSetW(FXMVECTOR v, float w);

// Loads fill the missing components with 0; stores drop them.
XMVECTOR XM_CALLCONV XMLoadFloat2(const XMFLOAT2* source);
XMVECTOR XM_CALLCONV XMLoadFloat3(const XMFLOAT3* source);
XMVECTOR XM_CALLCONV XMLoadFloat4(const XMFLOAT4* source);
XMMATRIX XM_CALLCONV XMLoadFloat4x4(const XMFLOAT4X4* source);
void XM_CALLCONV XMStoreFloat(float* destination, FXMVECTOR v);
void XM_CALLCONV XMStoreFloat2(XMFLOAT2* destination, FXMVECTOR v);
void XM_CALLCONV XMStoreFloat3(XMFLOAT3* destination, FXMVECTOR v);
void XM_CALLCONV XMStoreFloat4(XMFLOAT4* destination, FXMVECTOR v);
void XM_CALLCONV XMStoreFloat4x4(XMFLOAT4X4* destination, FXMMATRIX m);

// Per-component arithmetic.
XMVECTOR XM_CALLCONV XMVectorAdd(FXMVECTOR a, FXMVECTOR b);
XMVECTOR XM_CALLCONV XMVectorSubtract(FXMVECTOR a, FXMVECTOR b);
XMVECTOR XM_CALLCONV XMVectorMultiply(FXMVECTOR a, FXMVECTOR b);
XMVECTOR XM_CALLCONV XMVectorDivide(FXMVECTOR a, FXMVECTOR b);
XMVECTOR XM_CALLCONV XMVectorMultiplyAdd(FXMVECTOR a, FXMVECTOR b, FXMVECTOR c);
XMVECTOR XM_CALLCONV XMVectorScale(FXMVECTOR v, float s);
XMVECTOR XM_CALLCONV XMVectorNegate(FXMVECTOR v);
XMVECTOR XM_CALLCONV XMVectorMin(FXMVECTOR a, FXMVECTOR b);
XMVECTOR XM_CALLCONV XMVectorMax(FXMVECTOR a, FXMVECTOR b);
// Each component limited to 0..1 (NaN to 0).
XMVECTOR XM_CALLCONV XMVectorSaturate(FXMVECTOR v);
// Nearest integer, halves to even.
XMVECTOR XM_CALLCONV XMVectorRound(FXMVECTOR v);
// a + t (b - a), per component.
XMVECTOR XM_CALLCONV XMVectorLerp(FXMVECTOR a, FXMVECTOR b, float t);

// Tests on x, y and z only.
bool XM_CALLCONV XMVector3Equal(FXMVECTOR a, FXMVECTOR b);
bool XM_CALLCONV XMVector3NotEqual(FXMVECTOR a, FXMVECTOR b);
bool XM_CALLCONV XMVector3NearEqual(FXMVECTOR a, FXMVECTOR b, FXMVECTOR epsilon);
bool XM_CALLCONV XMVector3IsInfinite(FXMVECTOR v);
bool XM_CALLCONV XMVector3IsNaN(FXMVECTOR v);
bool XM_CALLCONV XMVector4Equal(FXMVECTOR a, FXMVECTOR b);

// Three-component operations. Dot products and lengths come back in all four components; the
// cross product has w = 0.
XMVECTOR XM_CALLCONV XMVector3Dot(FXMVECTOR a, FXMVECTOR b);
XMVECTOR XM_CALLCONV XMVector3Cross(FXMVECTOR a, FXMVECTOR b);
XMVECTOR XM_CALLCONV XMVector3LengthSq(FXMVECTOR v);
XMVECTOR XM_CALLCONV XMVector3Length(FXMVECTOR v);
// All four components divided by the length of (x, y, z): a zero vector stays zero, a vector of
// infinite length becomes NaN.
XMVECTOR XM_CALLCONV XMVector3Normalize(FXMVECTOR v);
// (x, y, z, 1) * M, the whole four-component result.
XMVECTOR XM_CALLCONV XMVector3Transform(FXMVECTOR v, FXMMATRIX m);
// (x, y, z, 1) * M divided by its w.
XMVECTOR XM_CALLCONV XMVector3TransformCoord(FXMVECTOR v, FXMMATRIX m);
// (x, y, z, 0) * M: a direction, without the translation.
XMVECTOR XM_CALLCONV XMVector3TransformNormal(FXMVECTOR v, FXMMATRIX m);
// (x, y, z) turned by the unit quaternion q (conj(q) v q in the product above); w of the result
// is 0 up to rounding.
XMVECTOR XM_CALLCONV XMVector3Rotate(FXMVECTOR v, FXMVECTOR q);

// Four-component operations.
XMVECTOR XM_CALLCONV XMVector4Dot(FXMVECTOR a, FXMVECTOR b);
XMVECTOR XM_CALLCONV XMVector4Length(FXMVECTOR v);
XMVECTOR XM_CALLCONV XMVector4Normalize(FXMVECTOR v);
XMVECTOR XM_CALLCONV XMVector4Transform(FXMVECTOR v, FXMMATRIX m);

// Matrices.
XMMATRIX XM_CALLCONV XMMatrixIdentity();
XMMATRIX XM_CALLCONV XMMatrixSet(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
                                 float m13, float m20, float m21, float m22, float m23, float m30, float m31,
                                 float m32, float m33);
// a * b: a applied first.
XMMATRIX XM_CALLCONV XMMatrixMultiply(FXMMATRIX a, CXMMATRIX b);
// transpose(a * b), the form a shader constant buffer takes.
XMMATRIX XM_CALLCONV XMMatrixMultiplyTranspose(FXMMATRIX a, CXMMATRIX b);
XMMATRIX XM_CALLCONV XMMatrixTranspose(FXMMATRIX m);
// The determinant in all four components.
XMVECTOR XM_CALLCONV XMMatrixDeterminant(FXMMATRIX m);
// The inverse by cofactors divided by the determinant, with no test for a singular matrix (its
// inverse holds infinities or NaNs); the determinant goes to *determinant when it is given.
XMMATRIX XM_CALLCONV XMMatrixInverse(XMVECTOR* determinant, FXMMATRIX m);
XMMATRIX XM_CALLCONV XMMatrixTranslation(float x, float y, float z);
XMMATRIX XM_CALLCONV XMMatrixTranslationFromVector(FXMVECTOR offset);
XMMATRIX XM_CALLCONV XMMatrixScaling(float x, float y, float z);
XMMATRIX XM_CALLCONV XMMatrixScalingFromVector(FXMVECTOR scale);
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
XMVECTOR XM_CALLCONV operator+(FXMVECTOR v);
XMVECTOR XM_CALLCONV operator-(FXMVECTOR v);
XMVECTOR& XM_CALLCONV operator+=(XMVECTOR& a, FXMVECTOR b);
XMVECTOR& XM_CALLCONV operator-=(XMVECTOR& a, FXMVECTOR b);
XMVECTOR& XM_CALLCONV operator*=(XMVECTOR& a, FXMVECTOR b);
XMVECTOR& XM_CALLCONV operator/=(XMVECTOR& a, FXMVECTOR b);
XMVECTOR& operator*=(XMVECTOR& v, float s);
XMVECTOR& operator/=(XMVECTOR& v, float s);
XMVECTOR XM_CALLCONV operator+(FXMVECTOR a, FXMVECTOR b);
XMVECTOR XM_CALLCONV operator-(FXMVECTOR a, FXMVECTOR b);
XMVECTOR XM_CALLCONV operator*(FXMVECTOR a, FXMVECTOR b);
XMVECTOR XM_CALLCONV operator/(FXMVECTOR a, FXMVECTOR b);
XMVECTOR XM_CALLCONV operator*(FXMVECTOR v, float s);
XMVECTOR XM_CALLCONV operator*(float s, FXMVECTOR v);
XMVECTOR XM_CALLCONV operator/(FXMVECTOR v, float s);

}  // namespace DirectX
