// Vectors, permutations and the vector helpers: sizing, copies, norms without under- or
// overflow, 3D rotations and the Gauss-Jordan solve.
#include "outside/matrix/Matrix1D.h"

#include "outside/matrix/MatrixPermut1D.h"
#include "outside/matrix/Vector.h"
#include "outside/matrix/Vector03Meg.h"
#include "outside/matrix/Vector04VUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

TEST(Matrix1D, AViewWritesIntoTheCallersMemoryAndIsNeverFreed) {
  double caller[4] = {1.0, 7.0, -2.0, 3.0};
  {
    CMMatrix1Dqv v;
    // The vector only borrows the array: writes through v reach it, and v must not free it.
    ASSERT_EQ(v.setData(caller, 4), 1);
    EXPECT_TRUE(v.isView());
    EXPECT_EQ(v.getValueMax(), 7.0);
    ASSERT_EQ(v.checkInitData(4, false), caller) << "the same size keeps the view";
    v[0] = 9.0;
    EXPECT_EQ(caller[0], 9.0);
    // Letting go empties the vector but leaves the array alone, so the same memory can be viewed
    // again two lines on.
    ASSERT_EQ(v.deRefData(), 1);
    EXPECT_EQ(v.getData(), nullptr);
    ASSERT_EQ(v.setData(caller, 4), 1);
    ASSERT_NE(v.checkInitData(2, true), caller) << "another size leaves the view";
    EXPECT_FALSE(v.isView());
    // v owns two values at this moment, so taking on the view also has to release them.
    ASSERT_EQ(v.setData(caller, 2), 1);
    CMMatrix1Dqv copy(v);  // a copy owns its values
    EXPECT_FALSE(copy.isView());
    copy[1] = -1.0;
    EXPECT_EQ(caller[1], 7.0);
    // The source, caller[1] and caller[2], overlaps the view of caller[0] and caller[1]. Although
    // the size stays 2, the copy ends in own storage, unlike checkInitData, which keeps a view of
    // the same size.
    ASSERT_EQ(v.copy2Mtx(caller + 1, 2), 1);  // a part of the view itself
    EXPECT_FALSE(v.isView());
    EXPECT_EQ(v[0], 7.0);
  }  // the view is let go, not freed (the sanitizers watch this)
  EXPECT_EQ(caller[3], 3.0);
  CMMatrix1Dqv empty;
  EXPECT_EQ(empty.getValueMax(), 0.0);
  // A null array is refused even with a positive length.
  EXPECT_EQ(empty.setData(nullptr, 3), 0);
}

TEST(Matrix1D, SizingAndCopies) {
  CMMatrix1Dqv v(3);
  ASSERT_EQ(v.getSize(), 3);
  v[2] = 5.0;
  double* data = v.getData();
  // The same size with false is a no-op that keeps pointer and values; with true the pointer stays
  // and the values are cleared.
  EXPECT_EQ(v.checkInitData(3, false), data);
  EXPECT_EQ(v[2], 5.0);
  EXPECT_EQ(v.checkInitData(3, true), data);
  EXPECT_EQ(v[2], 0.0);
  // Size 0 empties the vector, and the null it returns is then the normal result.
  EXPECT_EQ(v.checkInitData(0, true), nullptr);
  EXPECT_EQ(v.getSize(), 0);

  const double values[] = {1, 2, 3, 4};
  ASSERT_EQ(v.copy2Mtx(values, 4), 1);
  // The tail of itself.
  ASSERT_EQ(v.copy2Mtx(v.getData() + 2, 2), 1);
  // The source lay inside the storage that shrinks from four values to two, so 3 and 4 had to be
  // read before it was given up.
  ASSERT_EQ(v.getSize(), 2);
  EXPECT_EQ(v[0], 3.0);
  EXPECT_EQ(v[1], 4.0);
  EXPECT_EQ(v.copy2Mtx(nullptr, 2), 0);

  CMMatrix1Dqv w(v);
  CMMatrix1Dqv x;
  ASSERT_EQ(x.copyx(&v), 1);
  // Changed after both copies, so a shared buffer would show up as -1 in w or x.
  v[0] = -1.0;
  EXPECT_EQ(w[0], 3.0);
  EXPECT_EQ(x[0], 3.0);
  EXPECT_EQ(x.copyx(nullptr), 0);
}

TEST(MatrixPermut1D, IdentitySwapsAndOutsideStorage) {
  CMMatrixPermut1Dqv p;
  // With true the permutation starts as the identity 0 1 2 3; the swap of the ends makes it 3 1 2
  // 0.
  ASSERT_EQ(p.checkInit(4, true), 1);
  EXPECT_EQ(p.swap(0, 3), 1);
  EXPECT_EQ(p[0], 3);
  EXPECT_EQ(p[3], 0);
  EXPECT_EQ(p.swap(0, 4), 0);
  CMMatrixPermut1Dqv q(p);
  // Copied before the reset, so q must keep the swapped order while p returns to the identity.
  p.reset();
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(q[0], 3);
  EXPECT_EQ(p.checkInit(0, true), 0);

  int64_t outside[3] = {2, 1, 0};
  {
    CMMatrixPermut1Dqv wrap;
    // The array's own order is kept, not reset to the identity. The swap then works directly on it
    // and turns 2 1 0 into 1 2 0.
    ASSERT_EQ(wrap.setData(outside, 3), 1);
    wrap.swap(0, 1);
    EXPECT_EQ(wrap.deRefData(), 1);
  }
  EXPECT_EQ(outside[0], 1);
  {
    CMMatrixPermut1Dqv wrap;
    wrap.setData(outside, 3);
  }  // never freed here: the array is the caller's
  EXPECT_EQ(outside[2], 0);
}

TEST(Vector01StatFunct, ArithmeticAndScaledNorms) {
  const double a[] = {3, 4, 12};
  const double b[] = {1, 1, 1};
  // sqrt(9 + 16 + 144) = sqrt(169) = 13.
  EXPECT_DOUBLE_EQ(CVector01StatFunct::normal(a, 3), 13.0);
  double r = 0.0;
  // The dot product, 3 + 4 + 12 = 19, is both returned and written through the pointer.
  EXPECT_EQ(CVector01StatFunct::dotpF(a, b, &r, 3), 19.0);
  EXPECT_EQ(r, 19.0);
  double c[3];
  // The next calls build on each other in c: a + b gives 4 5 13, subtracting b gives 3 4 12, and
  // adding b again gives 4 5 13.
  CVector01StatFunct::addAB2Cf(a, b, c, 3);
  EXPECT_EQ(c[2], 13.0);
  CVector01StatFunct::subAB2A(c, b, 3);
  EXPECT_EQ(c[2], 12.0);
  CVector01StatFunct::addB2Af(c, b, 3);
  EXPECT_EQ(c[0], 4.0);
  CVector01StatFunct::scaleA2B(a, c, -2.0, 3);
  EXPECT_EQ(c[1], -8.0);
  CVector01StatFunct::copyA2B(b, c, 3);
  EXPECT_EQ(c[1], 1.0);

  // Field values in tesla and huge values keep their norm (naive squares under- or overflow).
  for (double scale : {1e-170, 1e-13, 1e170}) {
    SCOPED_TRACE(scale);
    const double s[] = {3 * scale, 4 * scale};
    // Squaring 3e-170 gives 0 in a double and squaring 3e170 gives infinity, so the norm has to
    // scale first. Dividing by the scale makes the tolerance relative.
    EXPECT_NEAR(CVector01StatFunct::normal(s, 2) / scale, 5.0, 1e-14);
  }
  EXPECT_EQ(CVector01StatFunct::normal(a, 0), 0.0);
}

TEST(Vector03Meg, PointsRotationsAndTransforms) {
  CPoint3Du v{0, 3, 4};
  // Returns the length before scaling and changes the point in place: 4 / 5 = 0.8.
  EXPECT_DOUBLE_EQ(CVector03Meg::Unit_Vect(v), 5.0);
  EXPECT_DOUBLE_EQ(v.z, 0.8);
  CPoint3Du zero;
  EXPECT_EQ(CVector03Meg::Unit_Vect(zero), 0.0);
  EXPECT_EQ(zero.x, 0.0);
  EXPECT_DOUBLE_EQ(CVector03Meg::Get_Distance({1, 1, 1}, {4, 5, 1}), 5.0);
  EXPECT_EQ(CVector03Meg::SDot_Prod({1, 2, 3}, {4, 5, 6}), 32.0);
  CPoint3Du d;
  CVector03Meg::Subtract_Vect({1, 2, 3}, {1, 1, 1}, d);
  EXPECT_EQ(d.z, 2.0);

  // Right-handed quarter turns: about z, x goes to y; about x, y goes to z; about y, z goes to x.
  struct Turn {
    int axis;
    CPoint3Du in, out;
  };
  const Turn turns[] = {{3, {1, 0, 0}, {0, 1, 0}}, {1, {0, 1, 0}, {0, 0, 1}}, {2, {0, 0, 1}, {1, 0, 0}}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.axis);
    MATRIX4X4d m;
    CVector03Meg::SIdentMatrix(m);
    // The turn is applied on top of what the matrix already holds, so this shift along x is
    // rotated as well.
    m[0][3] = 10.0;  // the translation turns with the matrix
    ASSERT_EQ(CVector03Meg::SRotate(m, t.axis, std::numbers::pi / 2), 1);
    CPoint3Du out;
    CVector03Meg::STransform(t.in, m, out);
    MATRIX4X4d id;
    CVector03Meg::SIdentMatrix(id);
    CPoint3Du shift;
    // Transforming the origin yields the translation alone. Taking it off below leaves the purely
    // rotated point to compare with the table.
    CVector03Meg::STransform({0, 0, 0}, m, shift);
    EXPECT_NEAR(out.x - shift.x, t.out.x, 1e-15);
    EXPECT_NEAR(out.y - shift.y, t.out.y, 1e-15);
    EXPECT_NEAR(out.z - shift.z, t.out.z, 1e-15);
    // The direction of the shift may change, its length of 10 may not.
    EXPECT_NEAR(CVector03Meg::Get_Distance(shift, {0, 0, 0}), 10.0, 1e-14);
  }
  MATRIX4X4d m;
  CVector03Meg::SIdentMatrix(m);
  // An unknown axis is refused before the matrix is touched.
  EXPECT_EQ(CVector03Meg::SRotate(m, 4, 1.0), 0);
  EXPECT_EQ(m[0][0], 1.0);
}

TEST(Vector04VUtil, ResizingClearingAndSums) {
  CVector04VUtil::Matrix m;
  CVector04VUtil::ResizeMatrixIfNecessary(&m, 2, 3);
  ASSERT_EQ(m.size(), 2u);
  ASSERT_EQ(m[1].size(), 3u);
  m[1][2] = 4.0;
  // The shape already fits, so nothing is cleared. Code that needs zeros has to call ClearMatrix,
  // which keeps the shape.
  CVector04VUtil::ResizeMatrixIfNecessary(&m, 2, 3);
  EXPECT_EQ(m[1][2], 4.0);
  CVector04VUtil::ClearMatrix(&m);
  EXPECT_EQ(m[1][2], 0.0);
  CVector04VUtil::Matrix copy;
  CVector04VUtil::CopyMatrix(m, &copy);
  EXPECT_EQ(copy, m);
  CVector04VUtil::Vector v;
  CVector04VUtil::ResizeVectorIfNecessary(&v, 2);
  v = {3, 4};
  CVector04VUtil::Vector w;
  CVector04VUtil::CopyVector(v, &w);
  EXPECT_EQ(CVector04VUtil::SumSq(w), 25.0);
}

TEST(Vector04VUtil, GaussJordanSolvesAndRefusesSingularOrNonFiniteSystems) {
  struct Case {
    const char* name;
    double scale;
  };
  // A well-conditioned system solves at any scale, SI field values included (the singularity
  // test is relative, not an absolute pivot threshold).
  for (const Case& c : {Case{"unit", 1.0}, Case{"tesla squared", 1e-26}, Case{"huge", 1e250}}) {
    SCOPED_TRACE(c.name);
    // The determinant is 4 * 5 - 1 * 2 = 18 at scale 1, far from singular, so a refusal at another
    // scale could only come from an absolute threshold.
    CVector04VUtil::Matrix a = {{4, 1, 0}, {1, 3, 1}, {0, 1, 2}};
    for (auto& row : a) {
      for (double& x : row) x *= c.scale;
    }
    const double truth[] = {1, -2, 3};
    CVector04VUtil::Vector b(3, 0.0);
    // Kept because the solve overwrites both arguments: a becomes the inverse and b the solution.
    const CVector04VUtil::Matrix original = a;
    for (int i = 0; i < 3; ++i) {
      // At scale 1 this gives b = 2 -2 4.
      for (int j = 0; j < 3; ++j) b[i] += original[i][j] * truth[j];
    }
    ASSERT_TRUE(CVector04VUtil::GaussJordan(a, b));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[i], truth[i], 1e-14);
    // a holds the inverse.
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        double s = 0.0;
        // The scale of the matrix and that of its inverse cancel in the product, so one tolerance
        // serves all three cases.
        for (int k = 0; k < 3; ++k) s += original[i][k] * a[k][j];
        EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14);
      }
    }
  }

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const CVector04VUtil::Matrix refused[] = {
      {{1, 0}, {0, 0}},          // a parameter with no curvature
      {{1, 2}, {2, 4}},          // dependent rows
      {{1, 2}, {2, std::nextafter(4.0, 5.0)}},  // dependent to working precision
      {{1, nan}, {0, 1}},
      {{1, 0, 0}, {0, 1, 0}},    // not square
  };
  for (const auto& m : refused) {
    // The solve works in place, so each refused system is tried on a copy.
    CVector04VUtil::Matrix a = m;
    CVector04VUtil::Vector b = {1, 1};
    EXPECT_FALSE(CVector04VUtil::GaussJordan(a, b));
    // On refusal the right-hand side is still the input, not a half-finished solution.
    EXPECT_EQ(b, (CVector04VUtil::Vector{1, 1}));
  }
  CVector04VUtil::Matrix a = {{2}};
  // The matrix is solvable here; the infinite right-hand side alone causes the refusal.
  CVector04VUtil::Vector b = {std::numeric_limits<double>::infinity()};
  EXPECT_FALSE(CVector04VUtil::GaussJordan(a, b));
}

TEST(Vector, AssertReportsAndReturnsTheCondition) {
  // Capturing has to start before the failing call and ends with GetCapturedStderr. A failed
  // assertion writes its text to stderr and returns false; it does not end the program.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(CVector::QV_Assert(true, "fine"));
  EXPECT_FALSE(CVector::QV_Assert(false, "Limits not specified."));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Limits not specified."), std::string::npos);
}
