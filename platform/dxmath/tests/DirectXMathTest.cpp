/*
 * Compares the vector, matrix and quaternion functions with GLM, and with Eigen for determinants,
 * inverses and quaternions taken from matrices. Helpers widen the float inputs to double for the
 * reference, and the near checks compare the results and report the first component that differs.
 * Tests that draw random numbers seed their own generator, so they do not depend on the order in
 * which they run. Hand-worked cases cover what random input hardly reaches, such as zero lengths,
 * infinities, singular matrices and quarter turns.
 */
#include "dxmath/DirectXMath.h"

#include <gtest/gtest.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <Eigen/Dense>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

// The references run in double on the same float inputs. A row-major matrix for row vectors
// holds the same sixteen numbers in the same order as GLM's column-major matrix of the same
// transform for column vectors, so element [r][c] of one is compared with element [r][c] of the
// other; products swap their order (A * B here is B * A in GLM).

using namespace DirectX;

namespace {

constexpr int kCases = 200;
// Roughly eight times the float epsilon of 1.2e-7, which leaves room for a few roundings per
// result.
constexpr double kTol = 1e-6;

// The engine's sequence for a seed is fixed by the C++ standard, but the distribution's mapping is
// not, so the drawn values may differ between standard libraries. The checks must hold for other
// draws too.
struct Random {
  std::mt19937 engine;
  explicit Random(unsigned seed) : engine(seed) {}
  float operator()(float lo = -1.0f, float hi = 1.0f) { return std::uniform_real_distribution<float>(lo, hi)(engine); }
  XMVECTOR vec(float lo = -1.0f, float hi = 1.0f) {
    // Drawn in separate declarators, which are evaluated from left to right. As arguments of one
    // call the four draws could happen in any order.
    const float x = (*this)(lo, hi), y = (*this)(lo, hi), z = (*this)(lo, hi), w = (*this)(lo, hi);
    return XMVectorSet(x, y, z, w);
  }
  XMMATRIX mat(float lo = -1.0f, float hi = 1.0f) {
    XMMATRIX m;
    for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = (*this)(lo, hi);
    return m;
  }
  // Well conditioned: identity times 2 plus a small random part.
  XMMATRIX invertible() {
    XMMATRIX m = mat(-0.5f, 0.5f);
    // Diagonal entries end up between 1.5 and 2.5 in magnitude with either sign, while the other
    // three entries of a row add up to at most 1.5. That keeps the matrix away from singular and
    // gives determinants of both signs.
    for (int i = 0; i < 4; ++i) m.m[i][i] += (*this)() < 0 ? -2.0f : 2.0f;
    return m;
  }
  XMVECTOR unitQuaternion() {
    // Normalised in double and then rounded, so the length is 1 only up to float precision.
    const glm::dvec4 q = glm::normalize(glm::dvec4(g(), g(), g(), g()));
    return XMVectorSet(float(q.x), float(q.y), float(q.z), float(q.w));
  }
  double g() { return (*this)(); }
};

// Every float is exactly representable as a double, so the reference starts from the same input.
glm::dvec4 gv(FXMVECTOR v) {
  return {XMVectorGetX(v), XMVectorGetY(v), XMVectorGetZ(v), XMVectorGetW(v)};
}
glm::dvec3 gv3(FXMVECTOR v) { return {XMVectorGetX(v), XMVectorGetY(v), XMVectorGetZ(v)}; }

glm::dmat4 gm(FXMMATRIX m) {
  glm::dmat4 out;
  // out[r] is a column in GLM, so the translation row m[3] lands in GLM's translation column.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[r][c] = m.m[r][c];
  return out;
}

// A quaternion as GLM stores it (w, x, y, z).
glm::dquat gq(FXMVECTOR q) { return {XMVectorGetW(q), XMVectorGetX(q), XMVectorGetY(q), XMVectorGetZ(q)}; }

Eigen::Matrix4d em(FXMMATRIX m) {
  Eigen::Matrix4d out;
  // Eigen's call operator takes row, then column, so this copy is the same matrix and not its
  // transpose. Determinant and inverse can be compared element by element.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out(r, c) = m.m[r][c];
  return out;
}

// The tolerance is absolute for references up to 1 and relative above: at 500 it allows 5e-4. A
// NaN result fails, because the comparison with it is false, and a tolerance of 0 demands
// equality.
bool near(double got, double want, double tol = kTol) {
  return std::fabs(got - want) <= tol * std::max(1.0, std::fabs(want));
}

::testing::AssertionResult vecNear(FXMVECTOR got, const glm::dvec4& want, double tol = kTol) {
  for (int i = 0; i < 4; ++i)
    if (!near(got.vector4_f32[i], want[i], tol))
      return ::testing::AssertionFailure() << "component " << i << ": " << got.vector4_f32[i] << " vs " << want[i];
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult vec3Near(FXMVECTOR got, const glm::dvec3& want, double tol = kTol) {
  // w is left out, for results where only the direction or position matters.
  for (int i = 0; i < 3; ++i)
    if (!near(got.vector4_f32[i], want[i], tol))
      return ::testing::AssertionFailure() << "component " << i << ": " << got.vector4_f32[i] << " vs " << want[i];
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult matNear(FXMMATRIX got, const glm::dmat4& want, double tol = kTol) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!near(got.m[r][c], want[r][c], tol))
        return ::testing::AssertionFailure() << "[" << r << "][" << c << "]: " << got.m[r][c] << " vs " << want[r][c];
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult matNear(FXMMATRIX got, const Eigen::Matrix4d& want, double tol = kTol) {
  // The message uses round brackets, which tells an Eigen mismatch from a GLM one.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!near(got.m[r][c], want(r, c), tol))
        return ::testing::AssertionFailure() << "(" << r << ", " << c << "): " << got.m[r][c] << " vs " << want(r, c);
  return ::testing::AssertionSuccess();
}

// q and -q are the same turn.
::testing::AssertionResult sameTurn(FXMVECTOR got, const glm::dquat& want, double tol = kTol) {
  // GLM's quaternion constructor takes w first, so the parts are picked by name to get the x, y,
  // z, w order of XMVECTOR.
  const glm::dvec4 w(want.x, want.y, want.z, want.w);
  // The sign is flipped for the whole quaternion; one with only some components negated is a
  // different turn and fails.
  if (vecNear(got, w, tol) || vecNear(got, -w, tol)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << XMVectorGetX(got) << ", " << XMVectorGetY(got) << ", "
                                       << XMVectorGetZ(got) << ", " << XMVectorGetW(got) << ") vs (" << w.x << ", "
                                       << w.y << ", " << w.z << ", " << w.w << ")";
}

}  // namespace

TEST(DirectXMath, StorageLayoutMatchesTheLibrary) {
  XMMATRIX m;
  // Element [r][c] holds 4r + c, so each accessor can be checked by value: row 2, column 3 is 11,
  // and the one-based _41 is 12.
  for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = float(i);
  EXPECT_EQ(m._12, 1.0f);
  EXPECT_EQ(m._41, 12.0f);
  EXPECT_EQ(m(2, 3), 11.0f);
  EXPECT_EQ(XMVectorGetY(m.r[1]), 5.0f);
  EXPECT_TRUE(XMVector4Equal(XMMATRIX(&m.m[0][0]).r[3], XMVectorSet(12, 13, 14, 15)));

  XMFLOAT4X4 stored;
  XMStoreFloat4x4(&stored, m);
  // Compares bytes, so both types must hold the sixteen floats in the same order without padding
  // between them.
  EXPECT_EQ(std::memcmp(&stored, &m, sizeof stored), 0);
  EXPECT_EQ(stored._34, 11.0f);
  EXPECT_TRUE(XMVector4Equal(XMLoadFloat4x4(&stored).r[2], m.r[2]));

  // Loads fill the missing components with zero.
  const XMFLOAT3 p3(1, 2, 3);
  const XMFLOAT2 p2(4, 5);
  EXPECT_TRUE(XMVector4Equal(XMLoadFloat3(&p3), XMVectorSet(1, 2, 3, 0)));
  EXPECT_TRUE(XMVector4Equal(XMLoadFloat2(&p2), XMVectorSet(4, 5, 0, 0)));
  XMFLOAT3 back3;
  // The fourth component, 10, has no place in the target and is dropped.
  XMStoreFloat3(&back3, XMVectorSet(7, 8, 9, 10));
  EXPECT_EQ(back3.z, 9.0f);

  const XMVECTORF32 colour = {{{0.25f, 0.5f, 0.75f, 1.0f}}};
  // The constant converts to a vector here and to a float pointer on the next line.
  EXPECT_TRUE(XMVector4Equal(colour, XMVectorSet(0.25f, 0.5f, 0.75f, 1.0f)));
  EXPECT_EQ(static_cast<const float*>(colour)[2], 0.75f);
}

TEST(DirectXMath, ScalarSineAndCosineMatchDoublePrecision) {
  Random rnd(1);
  for (int i = 0; i < kCases; ++i) {
    // Two full turns either way, so angles outside -pi..pi are covered as well.
    const float a = rnd(-4.0f * XM_PI, 4.0f * XM_PI);
    float s, c;
    XMScalarSinCos(&s, &c, a);
    EXPECT_NEAR(s, std::sin(double(a)), kTol) << a;
    EXPECT_NEAR(c, std::cos(double(a)), kTol) << a;
    // Exact equality: the single functions must agree with the combined one to the last bit.
    EXPECT_EQ(XMScalarSin(a), s);
    EXPECT_EQ(XMScalarCos(a), c);
  }
  EXPECT_NEAR(XMConvertToRadians(180.0f), M_PI, kTol);
  // Neighbouring floats near 90 are about 7.6e-6 apart, so the usual 1e-6 would be too strict.
  EXPECT_NEAR(XMConvertToDegrees(XM_PIDIV2), 90.0, 1e-4);
}

TEST(DirectXMath, PerComponentOperationsMatchGlm) {
  Random rnd(2);
  for (int i = 0; i < kCases; ++i) {
    const XMVECTOR a = rnd.vec(), b = rnd.vec(), c = rnd.vec();
    // Divisors from 0.5 to 2 keep the quotients small and away from a division by zero.
    const XMVECTOR nonzero = XMVectorAdd(rnd.vec(0.5f, 2.0f), XMVectorZero());
    const float s = rnd(-3.0f, 3.0f), t = rnd(0.0f, 1.0f);
    EXPECT_TRUE(vecNear(XMVectorAdd(a, b), gv(a) + gv(b)));
    EXPECT_TRUE(vecNear(XMVectorSubtract(a, b), gv(a) - gv(b)));
    EXPECT_TRUE(vecNear(XMVectorMultiply(a, b), gv(a) * gv(b)));
    EXPECT_TRUE(vecNear(XMVectorDivide(a, nonzero), gv(a) / gv(nonzero)));
    EXPECT_TRUE(vecNear(XMVectorMultiplyAdd(a, b, c), gv(a) * gv(b) + gv(c)));
    EXPECT_TRUE(vecNear(XMVectorScale(a, s), gv(a) * double(s)));
    EXPECT_TRUE(vecNear(XMVectorNegate(a), -gv(a)));
    EXPECT_TRUE(vecNear(XMVectorMin(a, b), glm::min(gv(a), gv(b))));
    EXPECT_TRUE(vecNear(XMVectorMax(a, b), glm::max(gv(a), gv(b))));
    EXPECT_TRUE(vecNear(XMVectorLerp(a, b, t), glm::mix(gv(a), gv(b), double(t))));
    // Doubling spreads the values over -2..2, so both limits and the range between them are
    // reached.
    EXPECT_TRUE(vecNear(XMVectorSaturate(XMVectorScale(a, 2.0f)), glm::clamp(gv(a) * 2.0, 0.0, 1.0)));
    // The operators are the same functions.
    EXPECT_TRUE(XMVector4Equal(a + b * c - a / nonzero, XMVectorSubtract(XMVectorAdd(a, XMVectorMultiply(b, c)),
                                                                          XMVectorDivide(a, nonzero))));
    // The scalar may stand on either side, with exactly the same result.
    EXPECT_TRUE(XMVector4Equal(s * a, a * s));
    // The compound operators change acc in place, so they work on a copy and a keeps its value for
    // the comparison.
    XMVECTOR acc = a;
    acc += b;
    acc *= 2.0f;
    EXPECT_TRUE(XMVector4Equal(acc, XMVectorScale(XMVectorAdd(a, b), 2.0f)));
  }
}

TEST(DirectXMath, RoundingAndSaturationFollowTheLibrary) {
  // Ties go to the even neighbour: 0.5 to 0, 1.5 to 2 and -2.5 to -2.
  const XMVECTOR r = XMVectorRound(XMVectorSet(0.5f, 1.5f, -2.5f, 2.4f));
  EXPECT_TRUE(XMVector4Equal(r, XMVectorSet(0.0f, 2.0f, -2.0f, 2.0f)));  // halves to even
  Random rnd(12);
  for (int i = 0; i < kCases; ++i) {
    // Quarters, so that halves come up often.
    const XMVECTOR v = XMVectorRound(rnd.vec(-40.0f, 40.0f)) * 0.25f;
    // Rounding has one right answer, hence the tolerance of 0.
    EXPECT_TRUE(vecNear(XMVectorRound(v), glm::roundEven(gv(v)), 0.0)) << i;
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN must become 0 and not pass through. XMStoreColor depends on this, since it casts the
  // saturated lanes to integers.
  EXPECT_TRUE(XMVector4Equal(XMVectorSaturate(XMVectorSet(nan, -1.0f, 7.0f, 0.25f)), XMVectorSet(0, 0, 1, 0.25f)));
}

TEST(DirectXMath, ThreeAndFourComponentOperationsMatchGlm) {
  Random rnd(3);
  for (int i = 0; i < kCases; ++i) {
    const XMVECTOR a = rnd.vec(-2.0f, 2.0f), b = rnd.vec(-2.0f, 2.0f);
    const XMMATRIX m = rnd.mat(-2.0f, 2.0f);
    const double d3 = glm::dot(gv3(a), gv3(b));
    // A scalar result is repeated in all four components, which is what the one-argument dvec4
    // holds.
    EXPECT_TRUE(vecNear(XMVector3Dot(a, b), glm::dvec4(d3)));
    // The cross product leaves 0 in w, whatever the inputs have there.
    EXPECT_TRUE(vecNear(XMVector3Cross(a, b), glm::dvec4(glm::cross(gv3(a), gv3(b)), 0.0)));
    EXPECT_TRUE(vecNear(XMVector3LengthSq(a), glm::dvec4(glm::dot(gv3(a), gv3(a)))));
    EXPECT_TRUE(vecNear(XMVector3Length(a), glm::dvec4(glm::length(gv3(a)))));
    // w is divided by the three-component length as well.
    EXPECT_TRUE(vecNear(XMVector3Normalize(a), gv(a) / glm::length(gv3(a))));
    EXPECT_TRUE(vecNear(XMVector4Dot(a, b), glm::dvec4(glm::dot(gv(a), gv(b)))));
    EXPECT_TRUE(vecNear(XMVector4Length(a), glm::dvec4(glm::length(gv(a)))));
    EXPECT_TRUE(vecNear(XMVector4Normalize(a), glm::normalize(gv(a))));

    // Row vector times matrix here is matrix times column vector in GLM.
    const glm::dvec4 h = gm(m) * glm::dvec4(gv3(a), 1.0);
    // The input's own w is ignored and taken as 1, and the resulting w is kept without a division.
    EXPECT_TRUE(vecNear(XMVector3Transform(a, m), h));
    // Divides by the resulting w, which can be small for a random matrix and magnifies the
    // rounding; hence the looser tolerance and the w in the message.
    EXPECT_TRUE(vecNear(XMVector3TransformCoord(a, m), h / h.w, 1e-5)) << "w " << h.w;
    // w counts as 0 here, so the translation row has no effect.
    EXPECT_TRUE(vecNear(XMVector3TransformNormal(a, m), gm(m) * glm::dvec4(gv3(a), 0.0)));
    // The one transform of the four that uses the input's own w.
    EXPECT_TRUE(vecNear(XMVector4Transform(a, m), gm(m) * gv(a)));
  }
}

TEST(DirectXMath, NormalisationOfZeroInfiniteAndLightDirections) {
  // A zero length gives the zero vector instead of a division by zero, and the w of 5 is cleared
  // with it.
  EXPECT_TRUE(XMVector4Equal(XMVector3Normalize(XMVectorSet(0, 0, 0, 5)), XMVectorZero()));
  EXPECT_TRUE(XMVector4Equal(XMVector4Normalize(XMVectorZero()), XMVectorZero()));
  const float inf = std::numeric_limits<float>::infinity();
  // An infinite length turns all components into NaN, even those that were 0.
  const XMVECTOR n = XMVector3Normalize(XMVectorSet(inf, 1, 0, 0));
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(std::isnan(n.vector4_f32[c])) << c;
  // The sun light's direction (0, -0.1, 0.9, 1) divided by its three-component length.
  const XMVECTOR sun = XMVector3Normalize(XMVectorSet(0.0f, -0.1f, 0.9f, 1.0f));
  const double len = std::sqrt(0.01 + 0.81);
  EXPECT_TRUE(vecNear(sun, glm::dvec4(0.0, -0.1 / len, 0.9 / len, 1.0 / len)));
  // 1 / sqrt(0.82) is about 1.1043, so w does not stay 1 after normalising; code that reads it
  // later must expect that.
  EXPECT_NEAR(XMVectorGetW(sun), 1.1043, 1e-4);
}

TEST(DirectXMath, VectorTestsLookAtXyzOnly) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(XMVector3Equal(XMVectorSet(1, 2, 3, 4), XMVectorSet(1, 2, 3, 9)));
  // The same pair as above, now unequal because the fourth component counts.
  EXPECT_FALSE(XMVector4Equal(XMVectorSet(1, 2, 3, 4), XMVectorSet(1, 2, 3, 9)));
  EXPECT_TRUE(XMVector3NotEqual(XMVectorSet(1, 2, 3, 4), XMVectorSet(1, 2, 4, 4)));
  EXPECT_TRUE(XMVector3Equal(XMVectorSet(0, 0, 0, 1), XMVectorZero()));
  // Negative infinity counts too.
  EXPECT_TRUE(XMVector3IsInfinite(XMVectorSet(0, -inf, 0, 0)));
  EXPECT_FALSE(XMVector3IsInfinite(XMVectorSet(0, 0, 0, inf)));
  EXPECT_TRUE(XMVector3IsNaN(XMVectorSet(0, 0, nan, 0)));
  EXPECT_FALSE(XMVector3IsNaN(XMVectorSet(0, 0, 0, nan)));
  // x differs by 0.05, within the 0.1 allowed per component, and the differing w is not looked at.
  // Below, z differs by 0.2 and fails.
  EXPECT_TRUE(XMVector3NearEqual(XMVectorSet(1, 2, 3, 0), XMVectorSet(1.05f, 2, 3, 7), XMVectorReplicate(0.1f)));
  EXPECT_FALSE(XMVector3NearEqual(XMVectorSet(1, 2, 3, 0), XMVectorSet(1, 2, 3.2f, 0), XMVectorReplicate(0.1f)));
}

TEST(DirectXMath, MatrixProductsAndTransposeMatchGlm) {
  Random rnd(4);
  for (int i = 0; i < kCases; ++i) {
    const XMMATRIX a = rnd.mat(), b = rnd.mat();
    const float s = rnd(-2.0f, 2.0f);
    EXPECT_TRUE(matNear(XMMatrixMultiply(a, b), gm(b) * gm(a)));
    EXPECT_TRUE(matNear(a * b, gm(b) * gm(a)));
    EXPECT_TRUE(matNear(XMMatrixTranspose(a), glm::transpose(gm(a))));
    // The transpose of the product, not the product of the transposes.
    EXPECT_TRUE(matNear(XMMatrixMultiplyTranspose(a, b), glm::transpose(gm(b) * gm(a))));
    EXPECT_TRUE(matNear(a + b, gm(a) + gm(b)));
    EXPECT_TRUE(matNear(a - b, gm(a) - gm(b)));
    EXPECT_TRUE(matNear(-a, -gm(a)));
    EXPECT_TRUE(matNear(a * s, gm(a) * double(s)));
    EXPECT_TRUE(matNear(s * a, gm(a) * double(s)));
    EXPECT_TRUE(matNear(a / 2.0f, gm(a) / 2.0));
    XMMATRIX acc = a;
    // Means acc = acc * b, so the turn already in acc is applied first.
    acc *= b;
    EXPECT_TRUE(matNear(acc, gm(b) * gm(a)));
    // Applying the product to a point is applying a, then b.
    const XMVECTOR p = rnd.vec();
    EXPECT_TRUE(vecNear(XMVector4Transform(p, XMMatrixMultiply(a, b)),
                        gv(XMVector4Transform(XMVector4Transform(p, a), b)), 1e-5));
  }
}

TEST(DirectXMath, InverseAndDeterminantMatchEigen) {
  Random rnd(5);
  for (int i = 0; i < kCases; ++i) {
    const XMMATRIX m = rnd.invertible();
    const Eigen::Matrix4d e = em(m);
    XMVECTOR det;
    // The determinant comes back through the pointer, repeated in all four components.
    const XMMATRIX inv = XMMatrixInverse(&det, m);
    EXPECT_TRUE(vecNear(det, glm::dvec4(e.determinant()))) << i;
    EXPECT_TRUE(vecNear(XMMatrixDeterminant(m), glm::dvec4(e.determinant()))) << i;
    EXPECT_TRUE(matNear(inv, Eigen::Matrix4d(e.inverse()))) << i;
    // The determinant is optional; a null pointer must leave the inverse unchanged.
    EXPECT_TRUE(matNear(XMMatrixInverse(nullptr, m), Eigen::Matrix4d(e.inverse()))) << i;
  }
  // A rigid motion: its inverse is exact up to rounding, with determinant 1.
  const XMMATRIX rigid = XMMatrixRotationRollPitchYaw(0.3f, -1.1f, 2.0f) * XMMatrixTranslation(10, -20, 30);
  XMVECTOR det;
  // The translation entries of the product are differences of terms in the tens that cancel, so
  // their rounding exceeds the usual tolerance.
  EXPECT_TRUE(matNear(XMMatrixInverse(&det, rigid) * rigid, glm::dmat4(1.0), 1e-5));
  EXPECT_NEAR(XMVectorGetX(det), 1.0, kTol);
}

TEST(DirectXMath, SingularInverseReportsZeroDeterminant) {
  const struct {
    const char* name;
    XMMATRIX m;
  } cases[] = {
      {"zero row", XMMATRIX(1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 9, 1, 2, 3)},
      {"equal rows", XMMATRIX(1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 2, 0, 1, 1)},
      {"projection flattening z", XMMatrixScaling(1, 1, 0)},
      {"zero", XMMATRIX(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    // A marker value, so that a call that left the determinant unwritten would fail.
    XMVECTOR det = XMVectorReplicate(99.0f);
    const XMMATRIX inv = XMMatrixInverse(&det, c.m);
    // Compared with exact zero: the small integers keep the products exact, so equal rows cancel
    // completely.
    EXPECT_TRUE(XMVector4Equal(det, XMVectorZero())) << c.name;
    EXPECT_EQ(XMVectorGetX(XMMatrixDeterminant(c.m)), 0.0f) << c.name;
    // No test for singularity: the division by zero shows in the result.
    bool finite = true;
    // One infinite or NaN element is enough; the others may be finite. Callers have to look at the
    // determinant to detect a singular matrix.
    for (int k = 0; k < 16; ++k) finite = finite && std::isfinite(inv.m[k / 4][k % 4]);
    EXPECT_FALSE(finite) << c.name;
  }
}

TEST(DirectXMath, TranslationScalingAndAxisRotationsMatchGlm) {
  Random rnd(6);
  const glm::dmat4 one(1.0);
  for (int i = 0; i < kCases; ++i) {
    // w is random as well, which shows that the FromVector variants below ignore it.
    const XMVECTOR v = rnd.vec(-50.0f, 50.0f);
    const float a = rnd(-2.0f * XM_PI, 2.0f * XM_PI);
    EXPECT_TRUE(matNear(XMMatrixTranslation(XMVectorGetX(v), XMVectorGetY(v), XMVectorGetZ(v)),
                        glm::translate(one, gv3(v))));
    EXPECT_TRUE(matNear(XMMatrixTranslationFromVector(v), glm::translate(one, gv3(v))));
    EXPECT_TRUE(matNear(XMMatrixScaling(XMVectorGetX(v), XMVectorGetY(v), XMVectorGetZ(v)), glm::scale(one, gv3(v))));
    EXPECT_TRUE(matNear(XMMatrixScalingFromVector(v), glm::scale(one, gv3(v))));
    EXPECT_TRUE(matNear(XMMatrixRotationX(a), glm::rotate(one, double(a), glm::dvec3(1, 0, 0))));
    EXPECT_TRUE(matNear(XMMatrixRotationY(a), glm::rotate(one, double(a), glm::dvec3(0, 1, 0))));
    EXPECT_TRUE(matNear(XMMatrixRotationZ(a), glm::rotate(one, double(a), glm::dvec3(0, 0, 1))));

    // The axis is not of unit length. XMMatrixRotationAxis has to normalise it, while
    // XMMatrixRotationNormal receives it already normalised.
    const XMVECTOR axis = rnd.vec(-3.0f, 3.0f);
    const glm::dvec3 unit = glm::normalize(gv3(axis));
    EXPECT_TRUE(matNear(XMMatrixRotationAxis(axis, a), glm::rotate(one, double(a), unit)));
    EXPECT_TRUE(matNear(XMMatrixRotationNormal(XMVector3Normalize(axis), a), glm::rotate(one, double(a), unit)));

    // Roll about z first, then pitch about x, then yaw about y.
    const float pitch = rnd(-XM_PI, XM_PI), yaw = rnd(-XM_PI, XM_PI), roll = rnd(-XM_PI, XM_PI);
    // GLM takes yaw first where the function under test takes pitch first. Its product applies the
    // rightmost factor, the roll, first to a column vector.
    const glm::dmat4 ypr = glm::eulerAngleYXZ(double(yaw), double(pitch), double(roll));
    EXPECT_TRUE(matNear(XMMatrixRotationRollPitchYaw(pitch, yaw, roll), ypr));
    // The vector form packs pitch, yaw and roll into x, y and z.
    EXPECT_TRUE(matNear(XMMatrixRotationRollPitchYawFromVector(XMVectorSet(pitch, yaw, roll, 0)), ypr));
  }
}

TEST(DirectXMath, RotationsTurnLeftHandedAsDirect3D) {
  // A quarter turn about z takes +x to +y; about x, +y to +z; about y, +z to +x.
  const float q = XM_PIDIV2;
  EXPECT_TRUE(vec3Near(XMVector3TransformNormal(XMVectorSet(1, 0, 0, 0), XMMatrixRotationZ(q)), {0, 1, 0}));
  EXPECT_TRUE(vec3Near(XMVector3TransformNormal(XMVectorSet(0, 1, 0, 0), XMMatrixRotationX(q)), {0, 0, 1}));
  EXPECT_TRUE(vec3Near(XMVector3TransformNormal(XMVectorSet(0, 0, 1, 0), XMMatrixRotationY(q)), {1, 0, 0}));
  // The rotation a shape uses to turn its +Y axis onto a segment d: about (dz, 0, -dx) by
  // acos(dy / |d|).
  const XMVECTOR d = XMVectorSet(3, -4, 12, 0);
  // (12, 0, -3) is the cross product of +Y and d, perpendicular to both and not normalised.
  const XMMATRIX r = XMMatrixRotationAxis(XMVectorSet(12, 0, -3, 0), std::acos(-4.0f / 13.0f));
  EXPECT_TRUE(vec3Near(XMVector3TransformNormal(XMVectorSet(0, 1, 0, 0), r), gv3(d) / 13.0));
}

TEST(DirectXMath, QuaternionMatrixMatchesGlm) {
  Random rnd(7);
  for (int i = 0; i < kCases; ++i) {
    const XMVECTOR q = rnd.unitQuaternion();
    EXPECT_TRUE(matNear(XMMatrixRotationQuaternion(q), glm::mat4_cast(gq(q))));
    // Rotating a vector by the quaternion and by its matrix agree.
    const XMVECTOR v = rnd.vec();
    EXPECT_TRUE(vec3Near(XMVector3Rotate(v, q), (gq(q) * gv3(v))));
    // The rotated vector has w = 0 although v carries a random w.
    EXPECT_NEAR(XMVectorGetW(XMVector3Rotate(v, q)), 0.0, kTol);
    EXPECT_TRUE(vec3Near(XMVector3TransformNormal(v, XMMatrixRotationQuaternion(q)), (gq(q) * gv3(v))));
  }
  EXPECT_TRUE(matNear(XMMatrixRotationQuaternion(XMQuaternionIdentity()), glm::dmat4(1.0)));
}

TEST(DirectXMath, QuaternionAlgebraMatchesGlm) {
  Random rnd(8);
  for (int i = 0; i < kCases; ++i) {
    const XMVECTOR q1 = rnd.unitQuaternion(), q2 = rnd.unitQuaternion();
    // Deliberately not of unit length, since conjugate, inverse, normalise, length and dot must
    // work for any quaternion.
    const XMVECTOR loose = rnd.vec(-2.0f, 2.0f);
    // The first argument is applied first: the Hamilton product q2 q1.
    EXPECT_TRUE(sameTurn(XMQuaternionMultiply(q1, q2), gq(q2) * gq(q1)));
    const glm::dquat product = gq(q2) * gq(q1);
    // Stricter than the line above: the sign must match the Hamilton product too.
    EXPECT_TRUE(vecNear(XMQuaternionMultiply(q1, q2), glm::dvec4(product.x, product.y, product.z, product.w)));
    const XMVECTOR v = rnd.vec();
    // Checks the order without GLM: turning by the product equals turning by q1 and then by q2.
    EXPECT_TRUE(vec3Near(XMVector3Rotate(v, XMQuaternionMultiply(q1, q2)), gv3(XMVector3Rotate(XMVector3Rotate(v, q1), q2)),
                         1e-5));
    const glm::dquat conj = glm::conjugate(gq(loose));
    EXPECT_TRUE(vecNear(XMQuaternionConjugate(loose), glm::dvec4(conj.x, conj.y, conj.z, conj.w)));
    const glm::dquat inv = glm::inverse(gq(loose));
    // The inverse divides by the squared length, which magnifies the rounding when that length is
    // small.
    EXPECT_TRUE(vecNear(XMQuaternionInverse(loose), glm::dvec4(inv.x, inv.y, inv.z, inv.w), 1e-5));
    const glm::dquat unit = glm::normalize(gq(loose));
    EXPECT_TRUE(vecNear(XMQuaternionNormalize(loose), glm::dvec4(unit.x, unit.y, unit.z, unit.w)));
    EXPECT_TRUE(vecNear(XMQuaternionLength(loose), glm::dvec4(glm::length(gq(loose)))));
    EXPECT_TRUE(vecNear(XMQuaternionDot(q1, loose), glm::dvec4(glm::dot(gq(q1), gq(loose)))));
  }
  // A quaternion of (nearly) zero length has the zero inverse.
  EXPECT_TRUE(XMVector4Equal(XMQuaternionInverse(XMVectorSet(1e-4f, 0, 0, 0)), XMVectorZero()));
}

TEST(DirectXMath, QuaternionsFromAnglesMatchGlm) {
  Random rnd(9);
  for (int i = 0; i < kCases; ++i) {
    const float a = rnd(-2.0f * XM_PI, 2.0f * XM_PI);
    const XMVECTOR axis = rnd.vec(-3.0f, 3.0f);
    const glm::dvec3 unit = glm::normalize(gv3(axis));
    const glm::dquat want = glm::angleAxis(double(a), unit);
    // Compared with its sign. The half angle reaches pi here, so w = cos(a / 2) is negative for
    // turns beyond a half, and the function must not flip it.
    EXPECT_TRUE(vecNear(XMQuaternionRotationAxis(axis, a), glm::dvec4(want.x, want.y, want.z, want.w)));
    EXPECT_TRUE(vecNear(XMQuaternionRotationNormal(XMVector3Normalize(axis), a),
                        glm::dvec4(want.x, want.y, want.z, want.w)));

    const float pitch = rnd(-XM_PI, XM_PI), yaw = rnd(-XM_PI, XM_PI), roll = rnd(-XM_PI, XM_PI);
    const glm::dquat ypr = glm::quat_cast(glm::eulerAngleYXZ(double(yaw), double(pitch), double(roll)));
    // The reference comes from a matrix, which cannot tell q from -q, so either sign is accepted.
    EXPECT_TRUE(sameTurn(XMQuaternionRotationRollPitchYaw(pitch, yaw, roll), ypr));
    EXPECT_TRUE(sameTurn(XMQuaternionRotationRollPitchYawFromVector(XMVectorSet(pitch, yaw, roll, 0)), ypr));
    // The quaternion and matrix routes must agree on the order of the three angles.
    EXPECT_TRUE(matNear(XMMatrixRotationQuaternion(XMQuaternionRotationRollPitchYaw(pitch, yaw, roll)),
                        gm(XMMatrixRotationRollPitchYaw(pitch, yaw, roll))));
  }
}

TEST(DirectXMath, QuaternionFromMatrixMatchesEigenWithItsSignRule) {
  Random rnd(10);
  // Random turns, and turns near the edges of the method's four branches: half turns about
  // each axis, and a turn near zero.
  std::vector<XMVECTOR> turns;
  for (int i = 0; i < kCases; ++i) turns.push_back(rnd.unitQuaternion());
  // 3.1 is just short of pi, so w is only about 0.02 and one of x, y and z dominates, a different
  // one for each axis.
  for (const XMVECTOR& axis : {XMVectorSet(1, 0.01f, 0, 0), XMVectorSet(0, 1, 0.02f, 0), XMVectorSet(0.03f, 0, 1, 0)})
    turns.push_back(XMQuaternionRotationAxis(axis, 3.1f));
  // The opposite case: w is nearly 1 and the vector part is tiny.
  turns.push_back(XMQuaternionRotationAxis(XMVectorSet(1, 2, 3, 0), 0.01f));
  for (const XMVECTOR& q : turns) {
    // The translation row must not matter.
    const XMMATRIX m = XMMatrixRotationQuaternion(q) * XMMatrixTranslation(5, 6, 7);
    // Eigen's quaternion of the column-vector matrix, the transpose of this one.
    Eigen::Matrix3d r;
    // The indices are swapped because Eigen multiplies a matrix by a column vector. Without the
    // swap the result would be the inverse turn.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r(i, j) = m.m[j][i];
    const Eigen::Quaterniond e(r);
    const XMVECTOR got = XMQuaternionRotationMatrix(m);
    EXPECT_TRUE(sameTurn(got, glm::dquat(e.w(), e.x(), e.y(), e.z()), 2e-6));
    // Which of q and -q: decided on the reference, away from ties.
    const double xy = e.x() * e.x() + e.y() * e.y(), zw = e.z() * e.z() + e.w() * e.w();
    // Near a tie, float and double may pick different pairs, so the sign rule is not checked
    // there.
    if (std::fabs(xy - zw) < 1e-3) continue;
    // The larger of the pairs (x, y) and (z, w) is chosen first, then the larger component in it,
    // and that one must be positive. For the turn by 0.01 this is w; for the near half turn about
    // x it is x.
    const int first = xy > zw ? 0 : 2;
    const int pick = std::fabs(got.vector4_f32[first]) >= std::fabs(got.vector4_f32[first + 1]) ? first : first + 1;
    EXPECT_GT(got.vector4_f32[pick], 0.0f) << pick;
  }
}

TEST(DirectXMath, LookAtAndPerspectiveMatchGlmLeftHanded) {
  Random rnd(11);
  for (int i = 0; i < kCases; ++i) {
    const XMVECTOR eye = rnd.vec(-600.0f, 600.0f), focus = rnd.vec(-100.0f, 100.0f);
    // The up vector is tilted and neither of unit length nor perpendicular to the view, so the
    // function must straighten it itself.
    const XMVECTOR up = XMVectorAdd(XMVectorSet(0, 1, 0, 0), rnd.vec(-0.3f, 0.3f));
    glm::dmat4 want = glm::lookAtLH(gv3(eye), gv3(focus), gv3(up));
    // The fourth row holds dot products with the eye, of several hundred, that cancel: it is
    // compared after dividing by the eye's distance.
    const double far = glm::length(gv3(eye));
    // LookTo takes a direction where LookAt takes a point, so focus - eye must lead to the same
    // view.
    for (const XMMATRIX& got : {XMMatrixLookAtLH(eye, focus, up), XMMatrixLookToLH(eye, XMVectorSubtract(focus, eye), up)}) {
      XMMATRIX scaled = got;
      glm::dmat4 ref = want;
      // Only the first three entries are scaled; the fourth is the constant 1.
      for (int c = 0; c < 3; ++c) {
        scaled.m[3][c] = float(got.m[3][c] / far);
        ref[3][c] /= far;
      }
      EXPECT_TRUE(matNear(scaled, ref, 1e-6)) << i;
    }
    // The eye goes to the origin, the focus onto +z.
    const XMVECTOR f = XMVector3TransformCoord(focus, XMMatrixLookAtLH(eye, focus, up));
    // Coordinates reach several hundred, where neighbouring floats are up to 6.1e-5 apart, hence
    // the tolerance of 1e-3.
    EXPECT_NEAR(XMVectorGetX(f), 0.0, 1e-3);
    EXPECT_NEAR(XMVectorGetY(f), 0.0, 1e-3);
    EXPECT_NEAR(XMVectorGetZ(f), glm::length(gv3(focus) - gv3(eye)), 1e-3);

    // The field of view stays below pi, where the tangent of its half grows without bound, and the
    // far plane lies at least 1 beyond the near one, since their difference is a divisor.
    const float fov = rnd(0.1f, 3.0f), aspect = rnd(0.3f, 3.0f), zn = rnd(0.1f, 10.0f), zf = zn + rnd(1.0f, 2000.0f);
    const XMMATRIX p = XMMatrixPerspectiveFovLH(fov, aspect, zn, zf);
    // The ZO variant maps depth to 0..1 as Direct3D does, not to -1..1.
    EXPECT_TRUE(matNear(p, glm::perspectiveLH_ZO(double(fov), double(aspect), double(zn), double(zf)), 1e-6)) << i;
    // Depth 0 at the near plane, 1 at the far plane.
    EXPECT_NEAR(XMVectorGetZ(XMVector3TransformCoord(XMVectorSet(0, 0, zn, 1), p)), 0.0, 1e-6);
    EXPECT_NEAR(XMVectorGetZ(XMVector3TransformCoord(XMVectorSet(0, 0, zf, 1), p)), 1.0, 1e-6);
  }
}

TEST(DirectXMath, CameraPresetMatrices) {
  // The MEG camera: eye (0, 0, -512) looking at the origin, 45 degrees, square view, 1..1024.
  const XMMATRIX view = XMMatrixLookAtLH(XMVectorSet(0, 0, -512, 0), XMVectorZero(), XMVectorSet(0, 1, 0, 0));
  // The numbers are listed row by row of the view matrix. No turn is needed, so only the
  // translation by +512 remains, which takes the eye to the origin.
  EXPECT_TRUE(matNear(view, glm::dmat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 512, 1)));
  const XMMATRIX proj = XMMatrixPerspectiveFovLH(0.7853982f, 1.0f, 1.0f, 1024.0f);
  // h is the cotangent of 22.5 degrees, about 2.414, and r is far / (far - near). The near plane
  // is 1, so the last row holds just -r.
  const double h = 1.0 / std::tan(0.7853982 / 2), r = 1024.0 / 1023.0;
  EXPECT_TRUE(matNear(proj, glm::dmat4(h, 0, 0, 0, 0, h, 0, 0, 0, 0, r, 1, 0, 0, -r, 0)));
}
