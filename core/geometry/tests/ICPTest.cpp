/*
 * Checks a least-squares style fit of a rotation R and shift T between paired points: Q is made
 * from P by a known transform, and the fit must give that transform back. Points are stored as
 * flat 3 x kCols arrays, one row per coordinate, and both arrays use the same column for a pair.
 * The later tests drive the eigenvalue solver and the small matrix helpers directly, through a
 * derived struct that makes them public. Expected values come from exact arithmetic or from
 * properties such as S v = lambda v, so they do not depend on the solver's own steps.
 */
#include "core/geometry/ICP.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// This is both the number of points and the row stride: coordinate r of point c sits at r * kCols
// + c.
constexpr int kCols = CICP::kCols;

// Opens the protected solver and utilities to the tests.
struct ICPProbe : CICP {
  using CICP::Add_Matrices;
  using CICP::Divide_3x3_Matrix_by_Scalar;
  using CICP::Get_Column;
  using CICP::ICP;
  using CICP::Jacobi_Cyclic_Method;
  using CICP::Multiply_Matrix_by_Scalar;
  using CICP::Multiply_Matrix_by_Vector;
  using CICP::Multiply_Vector_by_Vector;
  using CICP::Set_Column;
  using CICP::Trace_of_Matrix;
  using CICP::Transpose_Square_Matrix;
  using CICP::Vector_L2_Norm_Square;
  using CICP::Zero_Matrix;
  using CICP::Zero_Vector;
};

// Six points in general position, as a 3 x 6 matrix (rows x, y, z).
const double kP[3 * kCols] = {
    1.0, -2.0, 3.5,  0.2, 4.0, -1.5,  //
    0.5, 2.5,  -1.0, 3.0, 0.0, -2.2,  //
    2.0, 0.3,  1.2,  -3.1, 1.7, 0.9,  //
};

// Rotation about a unit axis by an angle (Rodrigues).
void rotation(const double axis[3], double angle, double R[3][3]) {
  // The axis must have length 1, otherwise the result is not a rotation. For the z axis and 90
  // degrees, c = 0, s = 1 and t = 1 give rows (0, -1, 0), (1, 0, 0), (0, 0, 1), up to rounding.
  const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  const double x = axis[0], y = axis[1], z = axis[2];
  const double M[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                          {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                          {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) R[i][j] = M[i][j];
}

// Q = R*P + T column by column.
void transform(const double R[3][3], const double T[3], const double* P, double* Q) {
  // P and Q must be different arrays: each output row reads all three rows of P, so writing in
  // place would feed the new x into y and z.
  for (int c = 0; c < kCols; ++c)
    for (int i = 0; i < 3; ++i)
      Q[i * kCols + c] = R[i][0] * P[c] + R[i][1] * P[kCols + c] + R[i][2] * P[2 * kCols + c] + T[i];
}

void expectTransform(const double R[3][3], const double T[3], const double wantR[3][3], const double wantT[3],
                     double tol) {
  // EXPECT rather than ASSERT lets one run report each element that is off, with its indices.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(R[i][j], wantR[i][j], tol) << "R " << i << j;
    EXPECT_NEAR(T[i], wantT[i], tol) << "T " << i;
  }
}

}  // namespace

TEST(CICP, FitRecoversKnownTransforms) {
  // 1 + 4 + 9 = 14, so dividing by sqrt(14) gives the unit length that rotation() needs.
  const double axis[3] = {1 / std::sqrt(14.0), 2 / std::sqrt(14.0), 3 / std::sqrt(14.0)};
  const double zAxis[3] = {0, 0, 1};
  struct Case {
    const char* what;
    const double* axis;
    double angle;
    double T[3];
  } cases[] = {
      {"identical", zAxis, 0, {0, 0, 0}},
      {"shift (1, 2, 3)", zAxis, 0, {1, 2, 3}},
      {"90 degrees about z", zAxis, M_PI / 2, {0, 0, 0}},
      {"40 degrees about (1, 2, 3) and a shift", axis, 40 * M_PI / 180, {5, -7, 2.5}},
      {"170 degrees about (1, 2, 3)", axis, 170 * M_PI / 180, {-30, 0, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double wantR[3][3], Q[3 * kCols], P[3 * kCols];
    rotation(c.axis, c.angle, wantR);
    std::copy(kP, kP + 3 * kCols, P);
    transform(wantR, c.T, P, Q);
    // The seed 9 cannot occur in a rotation, whose elements lie in [-1, 1], nor in the shifts
    // above, so an element that the fit leaves unwritten fails the comparison.
    double R[3][3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, T[3] = {9, 9, 9};
    CICP icp;
    // A return of 1 means success; ASSERT stops here because R and T mean nothing after a failed
    // fit.
    ASSERT_EQ(icp.ICPCommon(R, T, P, Q), 1);
    expectTransform(R, T, wantR, c.T, 1e-9);
  }
  // The 90-degree case exactly as rows (0, -1, 0), (1, 0, 0), (0, 0, 1).
  double Q[3 * kCols], P[3 * kCols];
  std::copy(kP, kP + 3 * kCols, P);
  // Maps (x, y, z) to (-y, x, z) without any cosine, so Q carries no rounding. The first point (1,
  // 0.5, 2) becomes (-0.5, 1, 2).
  for (int c = 0; c < kCols; ++c) {
    Q[c] = -kP[kCols + c];
    Q[kCols + c] = kP[c];
    Q[2 * kCols + c] = kP[2 * kCols + c];
  }
  double R[3][3], T[3];
  CICPSfr().ICPCommon(R, T, P, Q);
  const double want[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
  const double zero[3] = {0, 0, 0};
  expectTransform(R, T, want, zero, 1e-9);
}

TEST(CICP, FitOfTheFirstColumnsIgnoresTheOthers) {
  double P[3 * kCols], Q[3 * kCols];
  std::copy(kP, kP + 3 * kCols, P);
  const double axis[3] = {0, 1, 0}, shift[3] = {-4, 1, 8};
  double wantR[3][3];
  rotation(axis, 0.3, wantR);
  transform(wantR, shift, P, Q);
  // Runs after Q has been computed, so columns 0 to 2 still match while the rest are large and
  // contradictory. Using even one of them would push the result far beyond 1e-9.
  for (int r = 0; r < 3; ++r)
    for (int c = 3; c < kCols; ++c) {
      P[r * kCols + c] = 1e6 * (r + 1);
      Q[r * kCols + c] = -3e5 * c;
    }
  double R[3][3], T[3];
  // Three points are enough here because the first three columns of kP do not lie on one line,
  // which fixes the rotation.
  ASSERT_EQ(CICP().ICPCommon(R, T, P, Q, 3), 1);
  expectTransform(R, T, wantR, shift, 1e-9);
}

TEST(CICP, FitRefusesBadArgumentsWithoutTouchingRAndT) {
  double P[3 * kCols], Q[3 * kCols];
  std::copy(kP, kP + 3 * kCols, P);
  std::copy(kP, kP + 3 * kCols, Q);
  // The sevens show whether a refused call has written to its outputs.
  double R[3][3] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}}, T[3] = {7, 7, 7};
  CICP icp;
  EXPECT_EQ(icp.ICPCommon(R, T, nullptr, Q), 0);
  EXPECT_EQ(icp.ICPCommon(R, T, P, nullptr), 0);
  EXPECT_EQ(icp.ICPCommon(R, nullptr, P, Q), 0);
  EXPECT_EQ(icp.ICPCommon(nullptr, T, P, Q), 0);
  // The count must lie in 1 to kCols: 0 leaves nothing to fit and 7 exceeds the six columns.
  EXPECT_EQ(icp.ICPCommon(R, T, P, Q, 0), 0);
  EXPECT_EQ(icp.ICPCommon(R, T, P, Q, 7), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(T[i], 7);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(R[i][j], 7);
  }
  EXPECT_EQ(icp.CICP_A(5), 1);
}

TEST(CICP, JacobiOnDiagonalAndTwoByTwoMatrices) {
  // With the off-diagonal elements already zero there is nothing to rotate, so the results can be
  // compared exactly. The values also come back in diagonal order, not sorted.
  double A[9] = {4, 0, 0, 0, -1, 0, 0, 0, 2.5}, V[9], lambda[3];
  ICPProbe::Jacobi_Cyclic_Method(lambda, V, A, 3);
  EXPECT_EQ(lambda[0], 4);
  EXPECT_EQ(lambda[1], -1);
  EXPECT_EQ(lambda[2], 2.5);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(V[i], i % 4 == 0 ? 1 : 0) << i;

  // The eigenvalues are 2 + 1 = 3 with direction (h, h) and 2 - 1 = 1 with (h, -h). The checks
  // accept either order and either sign of a vector.
  double B[4] = {2, 1, 1, 2}, W[4], mu[2];
  ICPProbe::Jacobi_Cyclic_Method(mu, W, B, 2);
  const double h = std::sqrt(0.5);
  for (int k = 0; k < 2; ++k) {
    // The eigenvector is column k of W.
    const double x = W[k], y = W[2 + k];
    if (std::fabs(mu[k] - 3) < 1e-12) {
      EXPECT_NEAR(std::fabs(x), h, 1e-12);
      EXPECT_NEAR(x, y, 1e-12);
    } else {
      EXPECT_NEAR(mu[k], 1, 1e-12);
      EXPECT_NEAR(std::fabs(x), h, 1e-12);
      EXPECT_NEAR(x, -y, 1e-12);
    }
  }
  // The sum must equal the trace, 2 + 2. This catches a solver that returns the same eigenvalue
  // twice, which the loop would accept.
  EXPECT_NEAR(mu[0] + mu[1], 4, 1e-12);

  // A tiny coupling of two far-apart values: the rotation is tan(phi) = 5e-9, which must not
  // cancel away.
  double C[4] = {1, 1e-8, 1e-8, -1}, X[4], nu[2];
  ICPProbe::Jacobi_Cyclic_Method(nu, X, C, 2);
  EXPECT_NEAR(nu[0], std::sqrt(1 + 1e-16), 1e-15);
  // tan(2 phi) = 2 * 1e-8 / (1 - (-1)) = 1e-8, hence phi = 5e-9. X[0] and X[2] form column 0, so
  // their ratio is tan(phi).
  EXPECT_NEAR(X[2] / X[0], 5e-9, 1e-20);

  double one[1] = {-6.5}, v1[1] = {0}, l1[1] = {0};
  ICPProbe::Jacobi_Cyclic_Method(l1, v1, one, 1);
  EXPECT_EQ(l1[0], -6.5);
  EXPECT_EQ(v1[0], 1);
}

TEST(CICP, JacobiDecomposesASymmetricFourByFour) {
  const double S[16] = {4, 1, -2, 0.5, 1, 3, 0.7, -1, -2, 0.7, -1, 2, 0.5, -1, 2, 0.25};
  double A[16], V[16], lambda[4];
  // The solver gets a copy, so the checks below use the untouched S.
  std::copy(S, S + 16, A);
  ICPProbe::Jacobi_Cyclic_Method(lambda, V, A, 4);
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 4; ++i) {
      // The same pair (i, k) serves two checks: row i of S v for eigenvector k, then the dot
      // product of eigenvectors i and k.
      double sv = 0;
      for (int j = 0; j < 4; ++j) sv += S[i * 4 + j] * V[j * 4 + k];
      EXPECT_NEAR(sv, lambda[k] * V[i * 4 + k], 1e-12) << "S v = lambda v, column " << k << " row " << i;
      double dot = 0;
      for (int j = 0; j < 4; ++j) dot += V[j * 4 + i] * V[j * 4 + k];
      EXPECT_NEAR(dot, i == k ? 1 : 0, 1e-12) << "orthonormal " << i << " " << k;
    }
  EXPECT_NEAR(lambda[0] + lambda[1] + lambda[2] + lambda[3], 4 + 3 - 1 + 0.25, 1e-12);
}

TEST(CICP, MatrixUtilities) {
  double A[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  ICPProbe::Transpose_Square_Matrix(A, 3);
  const double At[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(A[i], At[i]);
  EXPECT_EQ(ICPProbe::Trace_of_Matrix(A, 3), 15);

  double col[3];
  ICPProbe::Get_Column(col, kP, 4, 3, kCols);
  EXPECT_EQ(col[0], 4.0);
  EXPECT_EQ(col[1], 0.0);
  EXPECT_EQ(col[2], 1.7);
  double M[3 * kCols] = {};
  ICPProbe::Set_Column(M, col, 5, 3, kCols);
  EXPECT_EQ(M[5], 4.0);
  EXPECT_EQ(M[2 * kCols + 5], 1.7);
  // The neighbouring column must stay zero, which shows that only column 5 was written.
  EXPECT_EQ(M[4], 0.0);

  const double u[3] = {1, 2, 3}, v[2] = {-1, 4};
  double outer[6];
  ICPProbe::Multiply_Vector_by_Vector(outer, 3, 2, u, v);
  const double wantOuter[6] = {-1, 4, -2, 8, -3, 12};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(outer[i], wantOuter[i]);
  double Av[3];
  // outer is u times v transposed, so multiplying by v gives u * (v . v) = 17 * u, that is 17, 34,
  // 51.
  ICPProbe::Multiply_Matrix_by_Vector(Av, outer, 3, 2, v);
  EXPECT_EQ(Av[0], 17);
  EXPECT_EQ(Av[2], 51);

  double B[9];
  // A was transposed in place above and now equals At, so B = 2 * At. B[1] goes 8 / 4 = 2, and
  // B[8] goes 18 / 4 = 4.5, then times -2 gives -9.
  ICPProbe::Add_Matrices(B, A, At, 3, 3);
  ICPProbe::Divide_3x3_Matrix_by_Scalar(B, 4);
  EXPECT_EQ(B[1], 2);
  ICPProbe::Multiply_Matrix_by_Scalar(B, -2, 3, 3);
  EXPECT_EQ(B[8], -9);

  EXPECT_EQ(ICPProbe::Vector_L2_Norm_Square(u, 3), 14);
  EXPECT_EQ(ICPProbe::Vector_L2_Norm_Square(u, 0), 0);
  EXPECT_EQ(ICPProbe::Vector_L2_Norm_Square(u, -2), 0);
  double keep[2] = {5, 5};
  // Zero rows or a negative length must write nothing, so the fives survive until the 1 x 2 call.
  ICPProbe::Zero_Matrix(keep, 0, 2);
  ICPProbe::Zero_Vector(keep, -1);
  EXPECT_EQ(keep[0], 5);
  ICPProbe::Zero_Matrix(keep, 1, 2);
  EXPECT_EQ(keep[1], 0);
}
