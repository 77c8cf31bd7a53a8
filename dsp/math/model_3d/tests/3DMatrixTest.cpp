// The elementary matrices, their products and inverse, and the sphere-driven operation matrix.
#include "dsp/math/model_3d/3DMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Reaches the protected steps of the matrix toolkit.
struct Exposed : C3DOperationMatrixqv {
  using C3DMatrix::determinant;
  using C3DMatrix::Inverse3DMatrices;
  using C3DMatrix::isRotationMatrix;
  using C3DMatrix::multiply3DMatrices;
  using C3DMatrix::multiply3DMatrixVertex;
  using C3DMatrix::newMatrix3D;
  using C3DMatrix::freeMatrix3D;
  using C3DMatrix::scale3DMatrix;
  using C3DMatrix::set3DMatrixScaling;
  using C3DMatrix::transpose3DMatrix;
  using C3DMatrixqv::getRotateDegree;
};

CSphereqv sphere(double x, double y, double z) {
  CSphereqv s;
  s.setSphere(x, y, z, 0);
  return s;
}

}  // namespace

TEST(C3DMatrix, AngleConversion) {
  EXPECT_EQ(C3DMatrix::_0sDegree2radians(370), C3DMatrix::_0sDegree2radians(10));
  EXPECT_EQ(C3DMatrix::_0sDegree2radians(720), 360 * 0.017453293);
  EXPECT_EQ(C3DMatrix::_0sDegree2radians(-370), -370 * 0.017453293);
  EXPECT_NEAR(C3DMatrix::_0sDegree2radians(1e20 + 0.0), C3DMatrix::_0sDegree2radians(std::fmod(1e20, 360.0)), 1e-15);
  EXPECT_TRUE(std::isnan(C3DMatrix::_0sDegree2radians(INFINITY)));  // would never finish reducing
  EXPECT_DOUBLE_EQ(C3DMatrix::_0sRadians2Degree(3.14159265358979), 180.0);
}

TEST(C3DMatrix, RotationsTranslationAndScaling) {
  Exposed m;
  m.setRotateDegree(0, 0, 90);
  double p[4] = {1, 0, 0, 1}, out[4] = {9, 9, 9, 9};
  m.doRotate(p, out);
  // The nine-digit degree constant puts 90 degrees 4e-8 off a right angle.
  EXPECT_NEAR(out[0], 0, 1e-7);
  EXPECT_NEAR(out[1], -1, 1e-7);
  EXPECT_NEAR(out[2], 0, 1e-12);
  EXPECT_EQ(out[3], 1);

  // X times Y times Z: a point turns about z first.
  m.setRotateRadian(M_PI / 2, M_PI / 2, 0);
  double q[4] = {0, 1, 0, 1};
  m.doRotate(q, out);  // y stays under Y, then X takes it to -z
  EXPECT_NEAR(out[0], 0, 1e-15);
  EXPECT_NEAR(out[1], 0, 1e-15);
  EXPECT_NEAR(out[2], -1, 1e-15);

  m.set3DMatrixTranslation(1, 2, 3);
  double acc[4] = {0, 0, 0, 0};
  m.doTrans(p, acc);
  m.doTrans(p, acc);  // accumulates
  EXPECT_EQ(acc[0], 4);
  EXPECT_EQ(acc[1], 4);
  EXPECT_EQ(acc[2], 6);
  EXPECT_EQ(acc[3], 2);

  m.set3DMatrixScaling(2, 3, 4);
  std::unique_ptr<double[]> v(m.multiply3DMatrixVertex(m.m_scale, p));
  EXPECT_EQ(v[0], 2);
  EXPECT_EQ(v[3], 1);

  double id[4][4];
  EXPECT_EQ(C3DMatrix::identity3DMtx(id), 1);
  EXPECT_EQ(id[2][2], 1);
  EXPECT_EQ(id[2][1], 0);
}

TEST(C3DMatrix, RotationTestDeterminantAndInverse) {
  Exposed m;
  for (double a : {0.0, 17.0, 95.0, 350.0, 725.0}) {
    m.setRotateDegree(a, 2 * a, -a);
    EXPECT_EQ(m.isRotationMatrix(m.m_rotate), 1) << a;
  }
  m.setRotateDegree(10, 20, 30);
  for (int c = 0; c < 4; ++c) m.m_rotate[1][c] *= 1.02;
  EXPECT_EQ(m.isRotationMatrix(m.m_rotate), 0);
  m.set3DMatrixScaling(2, 3, 4);
  EXPECT_DOUBLE_EQ(m.determinant(m.m_scale, 4), 24.0);

  // A rotation with a translation inverts to the matrix whose product with it is the identity.
  m.setRotateDegree(10, 20, 30);
  m.m_rotate[0][3] = 5;
  m.m_rotate[1][3] = -2;
  m.m_rotate[2][3] = 0.5;
  double** inv = m.newMatrix3D(4, 4, 0);
  double** prod = m.newMatrix3D(4, 4, 0);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) inv[r][c] = m.m_rotate[r][c];
  }
  ASSERT_EQ(m.Inverse3DMatrices(inv), 1);
  m.multiply3DMatrices(inv, m.m_rotate, prod);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(prod[r][c], r == c ? 1 : 0, 1e-14);
  }
  // A zero first pivot is exchanged; the largest entry of the column leads.
  double a[4][4] = {{0, 1, 0, 0}, {1e-3, 0, 0, 0}, {2, 0, 1, 0}, {0, 0, 0, 1}};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) inv[r][c] = a[r][c];
  }
  ASSERT_EQ(m.Inverse3DMatrices(inv), 1);
  EXPECT_NEAR(inv[0][1], 1000, 1e-10);
  EXPECT_NEAR(inv[2][1], -2000, 1e-9);
  // A singular matrix is refused and stays as it was; so is one that is not finite.
  double s[4][4] = {{1, 2, 0, 0}, {2, 4, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  for (double bad : {0.0, static_cast<double>(NAN)}) {
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) inv[r][c] = s[r][c];
    }
    inv[3][3] = bad == 0.0 ? 1.0 : bad;
    EXPECT_EQ(m.Inverse3DMatrices(inv), 0);
    EXPECT_EQ(inv[1][1], 4);
  }
  m.transpose3DMatrix(prod);
  m.scale3DMatrix(prod, 2);
  EXPECT_NEAR(prod[1][1], 2, 1e-14);
  m.freeMatrix3D(inv);
  m.freeMatrix3D(prod);
}

TEST(C3DMatrix, CopiesOwnTheirMatrices) {
  C3DMatrixqv a;
  a.setRotateDegree(0, 0, 30);
  C3DMatrixqv b(a);
  EXPECT_NE(b.m_rotate, a.m_rotate);
  EXPECT_EQ(b.m_rotate[0][1], a.m_rotate[0][1]);
  a.setRotateDegree(0, 0, 60);
  EXPECT_NE(b.m_rotate[0][1], a.m_rotate[0][1]);
  b = a;
  EXPECT_EQ(b.m_rotate[0][1], a.m_rotate[0][1]);
}

TEST(C3DOperationMatrix, TranslatesThenRotatesAndRebuildsOnlyOnChange) {
  C3DOperationMatrixqv op;
  double x, y, z;
  EXPECT_EQ(op.checkTransRotatX(nullptr, nullptr), 0);
  EXPECT_EQ(op.doTransRotatX(1, 2, 3, nullptr, nullptr, x, y, z), 0);

  CSphereqv t = sphere(1, 0, 0), r = sphere(0, 0, 90);
  ASSERT_EQ(op.doTransRotatX(1, 0, 0, nullptr, &r, x, y, z), 1);  // rotation only
  EXPECT_NEAR(x, 0, 1e-7);
  EXPECT_NEAR(y, -1, 1e-7);
  ASSERT_EQ(op.doTransRotatX(1, 0, 0, &t, &r, x, y, z), 1);  // (2, 0, 0), then turned
  EXPECT_NEAR(x, 0, 2e-7);
  EXPECT_NEAR(y, -2, 1e-7);
  ASSERT_EQ(op.doTransRotatX(1, 0, 0, &t, nullptr, x, y, z), 1);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(op.m_transSphere.centreX, 1);
  EXPECT_EQ(op.m_rotateSphere.centreZ, 90);

  // The same sphere again keeps the matrix (changed by hand here to show it is not rebuilt);
  // a moved centre rebuilds it.
  op.m_translate[0][3] = 7;
  ASSERT_EQ(op.doTransRotatX(0, 0, 0, &t, nullptr, x, y, z), 1);
  EXPECT_EQ(x, 7);
  t.centreX = 1 + 1e-12;
  ASSERT_EQ(op.doTransRotatX(0, 0, 0, &t, nullptr, x, y, z), 1);
  EXPECT_EQ(x, 1 + 1e-12);

  C3DOperationMatrixqv copy(op);
  EXPECT_EQ(copy.m_transSphere.centreX, 1 + 1e-12);
  EXPECT_NE(copy.m_translate, op.m_translate);
}
