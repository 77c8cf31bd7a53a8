// Three-element helpers: Legendre values, the OpenGL / Matlab axis order, spherical forms,
// 3 x 3 rotations and three-dimensional arrays.
#include "outside/matrix/Vector02Mas.h"

#include "outside/matrix/AryVctMtxBasic.h"
#include "outside/matrix/Vector.h"
#include "outside/matrix/Vector03Meg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

void cross(const double* a, const double* b, double* c) { CVector01StatFunct::crossAB2C(a, b, c); }

}  // namespace

TEST(Plgndr, ClosedFormsWithTheCondonShortleyPhase) {
  struct Case {
    int l, m;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    double (*exact)(double);
  } cases[] = {
      {0, 0, [](double) { return 1.0; }},
      {1, 0, [](double x) { return x; }},
      {2, 0, [](double x) { return (3 * x * x - 1) / 2; }},
      {5, 0, [](double x) { return (63 * std::pow(x, 5) - 70 * std::pow(x, 3) + 15 * x) / 8; }},
      {1, 1, [](double x) { return -std::sqrt(1 - x * x); }},
      {2, 1, [](double x) { return -3 * x * std::sqrt(1 - x * x); }},
      {3, 1, [](double x) { return -1.5 * (5 * x * x - 1) * std::sqrt(1 - x * x); }},
      {4, 1, [](double x) { return -2.5 * (7 * x * x * x - 3 * x) * std::sqrt(1 - x * x); }},
  };
  for (const Case& c : cases) {
    // The end points matter: at -1 and 1 the square root vanishes, so the order 1 values must be
    // 0, while those of order 0 are 1 or -1.
    for (double x : {-1.0, -0.7, 0.0, 0.3, 0.99, 1.0}) {
      EXPECT_NEAR(CVector01StatFunct::plgndr(c.l, c.m, x), c.exact(x), 1e-14) << "l=" << c.l << " m=" << c.m << " x=" << x;
    }
  }
  // Three refusals: order 2, an order above the degree, and an argument outside -1 to 1. NaN is
  // the signal, and it never compares equal, hence isnan.
  EXPECT_TRUE(std::isnan(CVector01StatFunct::plgndr(2, 2, 0.5)));
  EXPECT_TRUE(std::isnan(CVector01StatFunct::plgndr(0, 1, 0.5)));
  EXPECT_TRUE(std::isnan(CVector01StatFunct::plgndr(3, 0, 1.5)));
}

TEST(Plgndr, HighOrdersKeepTheRecurrenceIdentity) {
  // (1 - x^2) dP_l/dx = l (P_{l-1} - x P_l), and P_l^1 = -sqrt(1 - x^2) dP_l/dx.
  for (int l : {10, 50, 300}) {
    for (double x : {-0.93, 0.2, 0.88}) {
      const double p = CVector01StatFunct::plgndr(l, 0, x), q = CVector01StatFunct::plgndr(l - 1, 0, x);
      const double p1 = CVector01StatFunct::plgndr(l, 1, x);
      // Putting the first identity into the second cancels one root of 1 - x^2 and leaves this
      // form. It divides by that root, so the arguments stay away from -1 and 1; the tolerance
      // grows with l.
      EXPECT_NEAR(p1, -l * (q - x * p) / std::sqrt(1 - x * x), 1e-11 * l) << l << " " << x;
    }
  }
}

TEST(Vector02Mas, MatlabFrameIsARotationOfTheOpenGLFrame) {
  const double gl[3] = {1.5, -2.0, 7.25};
  double m[3];
  // A cyclic shift: Matlab x is OpenGL z, y is x and z is y.
  CVector02Mas::xyzOpenGL2Matlab(gl, m);
  EXPECT_EQ(m[0], 7.25);
  EXPECT_EQ(m[1], 1.5);
  EXPECT_EQ(m[2], -2.0);
  // The way back overwrites its argument. The values are only moved, never computed with, so exact
  // comparison is right.
  double back[3] = {m[0], m[1], m[2]};
  CVector02Mas::xyzIMatlab2OpenGL(back);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(back[k], gl[k]);

  // No mirror: converting a cross product equals the cross product of the converted vectors.
  const double a[3] = {0.3, -1.1, 2.0}, b[3] = {-0.7, 0.4, 0.9};
  // mc is the product of the converted vectors, cm the converted product. A cyclic shift has
  // determinant +1; exchanging just two axes would flip the sign of one of them.
  double c[3], ma[3], mb[3], mc[3], cm[3];
  cross(a, b, c);
  CVector02Mas::xyzOpenGL2Matlab(a, ma);
  CVector02Mas::xyzOpenGL2Matlab(b, mb);
  CVector02Mas::xyzOpenGL2Matlab(c, cm);
  cross(ma, mb, mc);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(mc[k], cm[k], 1e-15);

  double p[2] = {3.0, 4.0};
  CVector02Mas::swap2D(p);
  EXPECT_EQ(p[0], 4.0);
  EXPECT_EQ(p[1], 3.0);
}

TEST(Vector02Mas, SphericalFormsRoundTrip) {
  const double v[3] = {-1.0, 2.0, -0.5};
  double s[3], x[3];
  CVector02Mas::xyzTospherical(v, s);
  // The order is radius, azimuth in the xy plane, angle from +z. Here the squared radius is 1 + 4
  // + 0.25 = 5.25, and atan2 puts the azimuth in the second quadrant because x is negative.
  EXPECT_NEAR(s[0], std::sqrt(5.25), 1e-15);
  EXPECT_NEAR(s[1], std::atan2(2.0, -1.0), 1e-15);
  EXPECT_NEAR(s[2], std::acos(-0.5 / std::sqrt(5.25)), 1e-15);
  CVector02Mas::sphericalToxyz(s, x);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(x[k], v[k], 1e-15);

  double pol[3], sph[3];
  // The same angles in another order: radius, angle from +z, azimuth. Mixing up the two layouts
  // swaps the angles without any error.
  CVector03Meg::Cart_to_Pol(v, pol);
  EXPECT_EQ(pol[0], s[0]);
  EXPECT_EQ(pol[1], s[2]);
  EXPECT_EQ(pol[2], s[1]);
  // A third layout: azimuth, elevation above the xy plane, radius. The elevation is measured from
  // the plane and not from +z, so its sine is z / r.
  CVector03Meg::Cart2Sph(v, sph);
  EXPECT_NEAR(sph[0], s[1], 1e-15);
  EXPECT_NEAR(std::sin(sph[1]), -0.5 / s[0], 1e-15);
  EXPECT_NEAR(sph[2], s[0], 1e-15);

  const double zero[3] = {0, 0, 0};
  // At the origin z / r would be 0 / 0; the angle from +z is defined as 0 there instead of NaN.
  CVector02Mas::xyzTospherical(zero, s);
  EXPECT_EQ(s[0], 0.0);
  EXPECT_EQ(s[2], 0.0);
}

TEST(Vector03Meg, RotationsBringAPointOntoPlusZ) {
  const double v[3] = {-3.0, 1.0, -2.0};
  double pol[3];
  CVector03Meg::Cart_to_Pol(v, pol);
  double M[3][3];
  CVector03Meg::SIdentMatrix(M);
  // Order matters: turning back by the azimuth first brings the point into the xz plane, on the +x
  // side, and only then can one turn about axis 2 bring it onto +z.
  ASSERT_EQ(CVector03Meg::SRotate(M, 3, -pol[2]), 1);
  // In this 3 x 3 form a positive angle about axis 2 turns +x toward +z, so the polar angle goes
  // in with its own sign. The 4 x 4 form turns +z toward +x.
  ASSERT_EQ(CVector03Meg::SRotate(M, 2, pol[1]), 1);
  double out[3];
  CVector03Meg::STransform(v, M, out);
  EXPECT_NEAR(out[0], 0.0, 1e-14);
  EXPECT_NEAR(out[1], 0.0, 1e-14);
  // Rotations keep the length, so all of the radius ends up in z.
  EXPECT_NEAR(out[2], pol[0], 1e-14);
  // Orthogonal: M M^T = I.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(M[r][0] * M[c][0] + M[r][1] * M[c][1] + M[r][2] * M[c][2], r == c ? 1.0 : 0.0, 1e-15);
    }
  }
  // About axis 1 the rotation is right-handed: +y turns toward +z.
  CVector03Meg::SIdentMatrix(M);
  CVector03Meg::SRotate(M, 1, kPi / 2);
  const double y[3] = {0, 1, 0};
  CVector03Meg::STransform(y, M, out);
  EXPECT_NEAR(out[2], 1.0, 1e-15);
  EXPECT_EQ(CVector03Meg::SRotate(M, 4, 1.0), 0);

  double w[3] = {0, 0, 0};
  // The return value is the length before scaling; for a zero vector it is 0 and the vector is
  // left at zero, with no division.
  EXPECT_EQ(CVector03Meg::Unit_Vect(w), 0.0);
  EXPECT_EQ(w[2], 0.0);
  const double A[3] = {1, 0, 0}, B[3] = {0, 1, 0};
  double C[3];
  CVector03Meg::SCross_ProdBxA3(A, B, C);
  EXPECT_EQ(C[2], -1.0);  // B x A
}

TEST(AryVctMtxBasic, ThreeDimensionalArraysAddressEveryElement) {
  double*** a = CAryVctMtxBasic::newMatrix3D(3, 4, 5, true);
  ASSERT_NE(a, nullptr);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(a[i][j][k], 0.0);
        a[i][j][k] = 100 * i + 10 * j + k;
      }
    }
  }
  // One block, k fastest.
  EXPECT_EQ(a[0][0][2 * 20 + 3 * 5 + 4], 234.0);
  // Unlike the two-dimensional version, this one needs no sizes.
  CAryVctMtxBasic::freeMatrix3D(a);
  EXPECT_EQ(CAryVctMtxBasic::newMatrix3D(0, 4, 5), nullptr);
  // The element count would be 2^83. The LL suffix is needed because shifting a 32-bit int by 40
  // is undefined.
  EXPECT_EQ(CAryVctMtxBasic::newMatrix3D(1LL << 40, 1LL << 40, 8), nullptr);

  double v[4];
  CAryVctMtxBasic::setValue2pD(v, 2.5, 4);
  EXPECT_EQ(v[3], 2.5);
  // v has only four elements, so the refusal of this length has to come before any of them is
  // read.
  EXPECT_EQ(CVector01StatFunct::sub(v, v, 65), nullptr);
}
