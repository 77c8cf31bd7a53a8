// The matrix work object: products, inverses by every method and pseudo-inverses against
// NumPy (scripts/make_matrix_work_goldens.py), aliasing of operands and results, shape
// refusals, square roots and the small closed-form inverses.
#include "outside/matrix_work/SFFMatri.h"

#include "outside/matrix/Matrix2D.h"
#include "outside/matrix_work/DlgMatrixSettings.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reference matrix with its values stored row after row: entry (i, j) is values[i * cols + j].
struct GoldenMatrix {
  const char* name;
  int rows;
  int cols;
  std::vector<double> values;
};

struct GoldenInverse {
  GoldenMatrix input;
  GoldenMatrix inverse;
  double figure;  // condition number, or rank for the pseudo-inverses
};

#include "data/MatrixWorkGoldens.inc"

CMMatrix2Dqv toMatrix(const GoldenMatrix& g) {
  CMMatrix2Dqv m(g.rows, g.cols);
  for (int i = 0; i < g.rows; ++i) {
    for (int j = 0; j < g.cols; ++j) m[i][j] = g.values[static_cast<size_t>(i * g.cols + j)];
  }
  return m;
}

// Looks up a reference product by its exact name. An unknown name throws, so a typing error fails
// the test instead of comparing against nothing.
const GoldenMatrix& product(const std::string& name) {
  for (const GoldenMatrix& g : kProducts) {
    if (name == g.name) return g;
  }
  throw std::runtime_error("no golden " + name);
}

// Frobenius norm of (m - g) relative to that of g; 1e300 for another shape.
double relativeError(const CMMatrix2Dqv& m, const GoldenMatrix& g) {
  // The shapes must match before any entry is read, and the huge return value fails every error
  // bound used here.
  if (m.m_nRows != g.rows || m.m_nCols != g.cols) return 1e300;
  double diff = 0.0, ref = 0.0;
  for (int i = 0; i < g.rows; ++i) {
    for (int j = 0; j < g.cols; ++j) {
      const double r = g.values[static_cast<size_t>(i * g.cols + j)];
      diff += (m[i][j] - r) * (m[i][j] - r);
      ref += r * r;
    }
  }
  return std::sqrt(diff / ref);
}

}  // namespace

TEST(SFFMatrixProducts, AgreeWithNumPy) {
  CSFFMatriqv work;
  const CMMatrix2Dqv A = toMatrix(product("A")), B = toMatrix(product("B"));
  const CMMatrix2Dqv At = toMatrix(product("At")), Bt = toMatrix(product("Bt"));
  // One result matrix serves all the products, so it also has to change shape between calls, such
  // as from 37 x 41 for A B to 37 x 37 for A A^T.
  CMMatrix2Dqv C;
  ASSERT_EQ(work.multiplyAB2C(&A, &B, &C), 1);
  EXPECT_LT(relativeError(C, product("A B")), 1e-14);
  ASSERT_EQ(work.multiplyAtB2C(&At, &B, &C), 1);
  EXPECT_LT(relativeError(C, product("At^T B")), 1e-14);
  ASSERT_EQ(work.multiplyABt2C(&A, &Bt, &C), 1);
  EXPECT_LT(relativeError(C, product("A Bt^T")), 1e-14);
  ASSERT_EQ(work.multiplyAAt2C(&A, &C), 1);
  EXPECT_LT(relativeError(C, product("A A^T")), 1e-14);
  ASSERT_EQ(work.multiplyAtA2C(&A, &C), 1);
  EXPECT_LT(relativeError(C, product("A^T A")), 1e-14);
  CMMatrix2Dqv* fresh = work.getMultiplyAB_RN(&A, &B);
  ASSERT_NE(fresh, nullptr);
  EXPECT_LT(relativeError(*fresh, product("A B")), 1e-14);
  // The returned matrix belongs to the caller.
  delete fresh;
}

TEST(SFFMatrixProducts, ColumnAndRowFormsAndScalarsMatchTheFullProduct) {
  CSFFMatriqv work;
  const CMMatrix2Dqv A = toMatrix(product("A")), B = toMatrix(product("B"));
  const CMMatrix2Dqv At = toMatrix(product("At")), Bt = toMatrix(product("Bt"));
  const GoldenMatrix& AB = product("A B");
  const GoldenMatrix& AtB = product("At^T B");
  const GoldenMatrix& ABt = product("A Bt^T");
  CMMatrix2Dqv c;
  ASSERT_EQ(work.multiplyABic2C(&A, &B, 5, &c), 1);  // column 5 of A B
  ASSERT_EQ(c.m_nRows, 37);
  ASSERT_EQ(c.m_nCols, 1);
  // Column 5 of a 37 x 41 row-major result sits at i * 41 + 5. A tolerance is needed because these
  // forms sum in plain loops, which may round differently from the reference.
  for (int i = 0; i < 37; ++i) EXPECT_NEAR(c[i][0], AB.values[static_cast<size_t>(i * 41 + 5)], 1e-13);
  ASSERT_EQ(work.multiplyAtirB2C(&At, 7, &B, &c), 1);  // row 7 of At^T B
  ASSERT_EQ(c.m_nRows, 1);
  for (int j = 0; j < 41; ++j) EXPECT_NEAR(c[0][j], AtB.values[static_cast<size_t>(7 * 41 + j)], 1e-13);
  ASSERT_EQ(work.multiplyABir2C(&A, &Bt, 11, &c), 1);  // column 11 of A Bt^T
  for (int i = 0; i < 37; ++i) EXPECT_NEAR(c[i][0], ABt.values[static_cast<size_t>(i * 41 + 11)], 1e-13);
  ASSERT_EQ(work.multiplyAtirBic2C(&At, 3, &B, 9, &c), 1);
  // A single entry, row 3 and column 9, found at 3 * 41 + 9 = 132.
  EXPECT_NEAR(c[0][0], AtB.values[static_cast<size_t>(3 * 41 + 9)], 1e-13);
  ASSERT_EQ(work.multiplyScalarA2B(&A, -2.5, &c), 1);
  // Exact equality holds here because each entry is a single multiplication, with no sum to round.
  EXPECT_EQ(c[4][6], -2.5 * A[4][6]);
  // Out-of-range columns and rows are refused.
  EXPECT_EQ(work.multiplyABic2C(&A, &B, 41, &c), 0);
  EXPECT_EQ(work.multiplyAtirB2C(&At, -1, &B, &c), 0);
  // Bt has 41 rows, so 40 is the last valid index.
  EXPECT_EQ(work.multiplyABir2C(&A, &Bt, 41, &c), 0);
}

TEST(SFFMatrixProducts, ARresultMayBeAnOperandAndMismatchedShapesAreRefused) {
  CSFFMatriqv work;
  CMMatrix2Dqv S(3, 3);
  for (int i = 0; i < 3; ++i) {
    // Fills S with 1 to 9, whose products and sums are small integers and therefore exact in
    // double. This allows the exact comparisons below.
    for (int j = 0; j < 3; ++j) S[i][j] = 1.0 + i * 3 + j;
  }
  CMMatrix2Dqv expected;
  ASSERT_EQ(work.multiplyAB2C(&S, &S, &expected), 1);
  CMMatrix2Dqv inPlace(&S);
  ASSERT_EQ(work.multiplyAB2C(&inPlace, &inPlace, &inPlace), 1);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_EQ(inPlace[i][j], expected[i][j]);
  }
  ASSERT_EQ(work.squareA2B(&S, &S), 1);
  // Row 3 times column 2 gives 7*2 + 8*5 + 9*8 = 126, now read from the overwritten S.
  EXPECT_EQ(S[2][1], expected[2][1]);
  // A result of another shape is resized; storage of the right shape is kept.
  CMMatrix2Dqv A(4, 2, 1.0), B(2, 5, 2.0), C(7, 7, 9.0);
  ASSERT_EQ(work.multiplyAB2C(&A, &B, &C), 1);
  EXPECT_EQ(C.m_nRows, 4);
  EXPECT_EQ(C.m_nCols, 5);
  // Each entry sums two terms of 1 * 2.
  EXPECT_EQ(C[3][4], 4.0);
  // Comparing the row table before and after shows that a result of the right shape is not
  // allocated again.
  double** kept = C.getDataPP();
  ASSERT_EQ(work.multiplyAB2C(&A, &B, &C), 1);
  EXPECT_EQ(C.getDataPP(), kept);
  // Rows that are not one block (a wrapped row table) are read and written correctly.
  double r0[2] = {1, 2}, r1[2] = {3, 4};
  double* rows[2] = {r1, r0};  // the rows in reverse order of memory
  CMMatrix2Dqv wrapped(rows, 2, 2);
  CMMatrix2Dqv I;
  I.identityMN(2, 2);
  ASSERT_EQ(work.multiplyAB2C(&I, &I, &wrapped), 1);
  // Row 0 of the wrapped matrix is r1 and row 1 is r0, so the identity puts (1, 0) into r1 and (0,
  // 1) into r0. Writing the result as one run of memory from the first row would miss r0.
  EXPECT_EQ(r1[0], 1.0);
  EXPECT_EQ(r0[0], 0.0);
  EXPECT_EQ(r0[1], 1.0);
  CMMatrix2Dqv empty;
  // These calls break the shape rules in turn: inner sizes 2 and 4, an empty operand, inner sizes
  // 4 and 2 after transposing A, a square of a 4 x 2 matrix, and a sum of unlike shapes.
  EXPECT_EQ(work.multiplyAB2C(&A, &A, &C), 0);
  EXPECT_EQ(work.multiplyAB2C(&empty, &B, &C), 0);
  EXPECT_EQ(work.multiplyAtB2C(&A, &B, &C), 0);
  EXPECT_EQ(work.squareA2B(&A, &C), 0);
  EXPECT_EQ(work.addA2B(&A, &B), 0);
}

TEST(SFFMatrixOperators, SumsDifferencesAndTransposes) {
  CSFFMatriqv work;
  CMMatrix2Dqv A(2, 3, 2.0), B(2, 3, 5.0), C;
  ASSERT_EQ(work.addAB2C(&A, &B, &C), 1);
  EXPECT_EQ(C[1][2], 7.0);
  // C runs from 2 + 5 = 7 down to 5 and back up to 7, so each step relies on the one before it.
  ASSERT_EQ(work.subA2B(&A, &C), 1);
  EXPECT_EQ(C[0][0], 5.0);
  ASSERT_EQ(work.addA2B(&A, &C), 1);
  EXPECT_EQ(C[0][1], 7.0);
  A[0][2] = -1.0;
  ASSERT_EQ(work.transposeMatrixA2B(&A, &C), 1);
  EXPECT_EQ(C.m_nRows, 3);
  EXPECT_EQ(C[2][0], -1.0);
  // Passing the same matrix twice takes the separate in-place path of the transpose.
  ASSERT_EQ(work.transposeMatrixA2B(&A, &A), 1);
  EXPECT_EQ(A.m_nRows, 3);
  EXPECT_EQ(A[2][0], -1.0);
}

TEST(SFFMatrixInverses, EveryMethodAgreesWithNumPy) {
  struct Case {
    int method;
    bool symmetricOnly;
  } methods[] = {{CSFFMatrix::kPartialPivLu, false}, {CSFFMatrix::kFullPivLu, false}, {CSFFMatrix::kCholesky, true},
                 {CSFFMatrix::kLdlt, true},          {CSFFMatrix::kQr, false},        {CSFFMatrix::kSvd, false},
                 {CSFFMatrix::kEigen, true},         {CSFFMatrix::kGaussJordan, false}};
  for (const GoldenInverse& g : kInverses) {
    // This reference input alone is treated as symmetric positive definite. For the others, the
    // methods limited to symmetric matrices must refuse.
    const bool spd = std::string(g.input.name) == "spd 25";
    const CMMatrix2Dqv A = toMatrix(g.input);
    for (const Case& c : methods) {
      SCOPED_TRACE(std::string(g.input.name) + ", method " + std::to_string(c.method));
      CSFFMatriqv work;
      work.m_nInvMethod = c.method;
      CMMatrix2Dqv B;
      const int ok = work.invMtxA2B(&A, &B, false);
      if (c.symmetricOnly && !spd) {
        EXPECT_EQ(ok, 0) << "a matrix that is not symmetric";
        continue;
      }
      ASSERT_EQ(ok, 1);
      // Two backward-stable inverses differ by about cond x eps.
      EXPECT_LT(relativeError(B, g.inverse), std::max(1e-12, 20.0 * g.figure * 2.2e-16));
    }
  }
}

TEST(SFFMatrixInverses, SingularMatricesFailExceptOnTheRankSubspace) {
  CMMatrix2Dqv S(3, 3);
  // The second row is twice the first. The matrix is also not symmetric, so the Cholesky, LDL^T
  // and eigenvalue methods refuse it for that reason, before they look at its rank.
  const double v[3][3] = {{1, 2, 3}, {2, 4, 6}, {1, 0, 1}};  // rank 2
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) S[i][j] = v[i][j];
  }
  for (int method = 0; method < CSFFMatrix::kMethods; ++method) {
    SCOPED_TRACE(method);
    CSFFMatriqv work;
    work.m_nInvMethod = method;
    // Prefilled with 7 so that a write during a failed inversion would show.
    CMMatrix2Dqv B(3, 3, 7.0);
    if (method == CSFFMatrix::kSvd) {
      EXPECT_EQ(work.invMtxA2B(&S, &B, false), 1);
    } else {
      EXPECT_EQ(work.invMtxA2B(&S, &B, false), 0);
      EXPECT_EQ(B[0][0], 7.0) << "a failed inverse leaves the result as it was";
    }
  }
  // The rank-revealing form gives the pseudo-inverse whatever the method: S S+ S = S.
  CSFFMatriqv work;
  CMMatrix2Dqv P, SP, SPS;
  ASSERT_EQ(work.invMtxA2B(&S, &P, true), 1);
  ASSERT_EQ(work.multiplyAB2C(&S, &P, &SP), 1);
  ASSERT_EQ(work.multiplyAB2C(&SP, &S, &SPS), 1);
  for (int i = 0; i < 3; ++i) {
    // This identity defines a pseudo-inverse without needing reference values, and it holds
    // although S S+ is not the identity.
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(SPS[i][j], S[i][j], 1e-13);
  }
  // Scale does not decide singularity: field values of 1e-13 invert like any others.
  CMMatrix2Dqv tiny(2, 2);
  tiny[0][0] = 2e-13;
  tiny[0][1] = 1e-13;
  tiny[1][0] = 1e-13;
  tiny[1][1] = 3e-13;
  ASSERT_EQ(work.invMtxA2B(&tiny, &P, false), 1);
  // Without the factor 1e-13 the matrix has rows (2, 1) and (1, 3) and determinant 5, so the first
  // entry of its inverse is 3 / 5 = 0.6.
  EXPECT_NEAR(P[0][0] * 1e-13, 0.6, 1e-12);
  CMMatrix2Dqv nan(2, 2, 1.0);
  nan[1][0] = std::nan("");
  // The NaN is caught while the input is copied, so both the chosen method and the pseudo-inverse
  // route refuse it.
  EXPECT_EQ(work.invMtxA2B(&nan, &P, false), 0);
  EXPECT_EQ(work.invMtxA2B(&nan, &P, true), 0);
}

TEST(SFFMatrixInverses, PseudoInversesAgreeWithNumPyAndTransposedFormsAreTransposes) {
  CSFFMatriqv work;
  for (const GoldenInverse& g : kPseudoInverses) {
    SCOPED_TRACE(g.input.name);
    const CMMatrix2Dqv A = toMatrix(g.input);
    CMMatrix2Dqv P, T;
    ASSERT_EQ(work.invMtxA2B(&A, &P, false), 1);
    EXPECT_LT(relativeError(P, g.inverse), 1e-12);
    ASSERT_EQ(work.getInvsMtrxMNA2B(&A, &T, false), 1);
    ASSERT_EQ(T.m_nRows, A.m_nRows);
    ASSERT_EQ(T.m_nCols, A.m_nCols);
    for (int i = 0; i < A.m_nRows; ++i) {
      // Exact equality is expected: for a rectangular input both calls run the same decomposition
      // with the same cut and differ only in how the result is written out.
      for (int j = 0; j < A.m_nCols; ++j) EXPECT_EQ(T[i][j], P[j][i]);
    }
  }
  const CMMatrix2Dqv A = toMatrix(kInverses[0].input);
  CMMatrix2Dqv T;
  ASSERT_EQ(work.getInvsMtrxMMA2B(&A, &T, false), 1);
  CMMatrix2Dqv* inverse = work.getInvsMtxMM(&A, false);
  ASSERT_NE(inverse, nullptr);
  for (int i = 0; i < A.m_nRows; ++i) {
    // Both results come from invMtxA2B with the same settings, so the transposed one must match to
    // the last bit.
    for (int j = 0; j < A.m_nCols; ++j) EXPECT_EQ(T[i][j], (*inverse)[j][i]);
  }
  delete inverse;
  CMMatrix2Dqv rectangular(3, 2, 1.0);
  EXPECT_EQ(work.getInvsMtrxMMA2B(&rectangular, &T, false), 0);
}

TEST(SFFMatrixSqrt, DiagonalAndSymmetricRootsAndRefusals) {
  CSFFMatriqv work;
  // Only the diagonal is set below. The test counts on the other entries being zero, which sends D
  // down the entry-by-entry path with exact roots.
  CMMatrix2Dqv D(3, 3);
  D[0][0] = 4.0;
  D[1][1] = 9.0;
  D[2][2] = 0.0;
  ASSERT_EQ(work.sqrtMtxA(&D), 1);
  EXPECT_EQ(D[0][0], 2.0);
  EXPECT_EQ(D[1][1], 3.0);
  EXPECT_EQ(D[2][2], 0.0);
  CMMatrix2Dqv S(2, 2), R;
  S[0][0] = 5.0;
  S[0][1] = S[1][0] = 4.0;
  S[1][1] = 5.0;  // eigenvalues 9 and 1
  // sqrtMtxA overwrites S, so the original is kept for comparison with the squared root.
  CMMatrix2Dqv copy(&S);
  ASSERT_EQ(work.sqrtMtxA(&S), 1);
  ASSERT_EQ(work.squareA2B(&S, &R), 1);
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(R[i][j], copy[i][j], 1e-14);
  }
  CMMatrix2Dqv negative(2, 2);
  negative[0][0] = -1.0;
  negative[1][1] = 1.0;
  EXPECT_EQ(work.sqrtMtxA(&negative), 0);
  // The entry -1 lies far beyond the rounding allowance, and the refusal must come before any
  // entry is changed.
  EXPECT_EQ(negative[0][0], -1.0);
  CMMatrix2Dqv column;
  // D holds its own roots by now, so column 1 is (0, 3, 0) until this line turns it into (0, 16,
  // 0).
  D[1][1] = 16.0;
  ASSERT_EQ(work.sqrtMtxAic2B(&D, 1, &column), 1);
  EXPECT_EQ(column.m_nRows, 3);
  EXPECT_EQ(column[1][0], 4.0);
  EXPECT_EQ(work.sqrtMtxAic2B(&negative, 0, &column), 0);
}

TEST(SFFMatrixSmallInverses, AdjugateInversesAndSingularRefusals) {
  CSFFMatriqv work;
  // The determinant is 4*6 - 7*2 = 10, so the inverse is the adjugate, rows (6, -7) and (-2, 4),
  // divided by 10.
  double a2[2][2] = {{4, 7}, {2, 6}}, b2[2][2];
  double* A2[2] = {a2[0], a2[1]};
  double* B2[2] = {b2[0], b2[1]};
  ASSERT_EQ(work.inversPP2x2(A2, B2), 1);
  EXPECT_NEAR(b2[0][0], 0.6, 1e-15);
  EXPECT_NEAR(b2[0][1], -0.7, 1e-15);
  EXPECT_NEAR(b2[1][0], -0.2, 1e-15);
  EXPECT_NEAR(b2[1][1], 0.4, 1e-15);
  // The determinant is 4 and the first cofactor 2*2 - 1 = 3, hence 0.75 in the corner of the
  // expected inverse.
  double a3[3][3] = {{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}}, b3[3][3];
  double* A3[3] = {a3[0], a3[1], a3[2]};
  double* B3[3] = {b3[0], b3[1], b3[2]};
  ASSERT_EQ(work.inversPP3x3(A3, B3), 1);
  const double expected[3][3] = {{0.75, 0.5, 0.25}, {0.5, 1.0, 0.5}, {0.25, 0.5, 0.75}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(b3[i][j], expected[i][j], 1e-15);
  }
  // Input and output share the same rows, which works because the function copies all entries
  // before writing. A3 holds the inverse from here on.
  ASSERT_EQ(work.inversPP3x3(A3, A3), 1) << "in place";
  EXPECT_NEAR(a3[1][1], 1.0, 1e-15);
  double s2[2][2] = {{1, 2}, {2, 4}};
  double* S2[2] = {s2[0], s2[1]};
  EXPECT_EQ(work.inversPP2x2(S2, B2), 0);
  // Expanding along the first row gives 1*(-3) + 2*6 + 3*(-3) = 0, so the matrix is refused
  // although none of its entries is zero.
  double s3[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  double* S3[3] = {s3[0], s3[1], s3[2]};
  EXPECT_EQ(work.inversPP3x3(S3, B3), 0);
}

// Both settings get values other than their defaults, so a copy that merely started afresh would
// fail.
TEST(SFFMatrixCopies, CopiesKeepTheSettings) {
  CSFFMatriqv work;
  work.m_nInvMethod = CSFFMatrix::kQr;
  work.m_dRelCut = 1e-9;
  const CSFFMatriqv copy(work);
  EXPECT_EQ(copy.m_nInvMethod, CSFFMatrix::kQr);
  EXPECT_EQ(copy.m_dRelCut, 1e-9);
}

TEST(DlgMatrixSettings, OkStoresTheMethodAndTheCutCancelKeepsThem) {
  CSFFMatriqv work;
  work.m_nInvMethod = CSFFMatrix::kCholesky;
  {
    testsupport::DialogScript script;
    script.then([](CDialog& d) {
      // The method buttons follow the enum order from IDC_MTX_TYPE_I, so + 2 is Cholesky, the
      // method set above. This checks that the dialog opens with the object's current setting.
      EXPECT_EQ(testsupport::checkOf(d, CDlgMatrixSettings::IDC_MTX_TYPE_I + 2), 1);
      testsupport::clickButton(d, CDlgMatrixSettings::IDC_MTX_TYPE_I + 7);
      testsupport::typeInto(d, CDlgMatrixSettings::IDC_MTX_RELCUT, CString("1e-10"));
      testsupport::clickButton(d, IDOK);
    });
    EXPECT_EQ(work.setupMatrix(), 1);
    EXPECT_EQ(script.captions().at(0), CString("Matrix Inverse Settings"));
  }
  EXPECT_EQ(work.m_nInvMethod, CSFFMatrix::kGaussJordan);
  EXPECT_EQ(work.m_dRelCut, 1e-10);
  // The first script ended with its block, so this one alone drives the second dialog.
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    // Another method is picked before cancelling; otherwise a dialog that stored the choice too
    // early would go unnoticed.
    testsupport::clickButton(d, CDlgMatrixSettings::IDC_MTX_TYPE_I);
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(work.setupMatrix(), 0);
  EXPECT_EQ(work.m_nInvMethod, CSFFMatrix::kGaussJordan);
}

TEST(SFFMatrixProducts, LargeProductsAreBitwiseEqualForEveryThreadCount) {
  CSFFMatriqv work;
  // Chosen to reach the threaded path: 2 * 1000 * 120 * 300 = 7.2e7 operations and 1000 rows in
  // four blocks. Asking for 7 threads therefore runs 4.
  CMMatrix2Dqv A(1000, 300), B(300, 120), At(300, 1000);
  for (int64_t i = 0; i < 1000; ++i) {
    // At is the exact transpose of A, so the second product covers the other way of finding a
    // block's rows, by stored columns.
    for (int64_t j = 0; j < 300; ++j) At[j][i] = A[i][j] = std::sin(0.001 * i * (j + 1.0)) + 1e-3 * j;
  }
  for (int64_t i = 0; i < 300; ++i) {
    for (int64_t j = 0; j < 120; ++j) B[i][j] = std::cos(0.01 * i - 0.3 * j);
  }
  // The thread count applies to the whole process, so the old setting is kept and put back at the
  // end for the tests that follow.
  const int before = CSFFMatrix06Multiply2D::setThreadCount(1);
  CMMatrix2Dqv one, oneT;
  ASSERT_EQ(work.multiplyAB2C(&A, &B, &one), 1);
  ASSERT_EQ(work.multiplyAtB2C(&At, &B, &oneT), 1);
  for (int threads : {2, 3, 7}) {
    CSFFMatrix06Multiply2D::setThreadCount(threads);
    CMMatrix2Dqv many, manyT;
    ASSERT_EQ(work.multiplyAB2C(&A, &B, &many), 1);
    ASSERT_EQ(work.multiplyAtB2C(&At, &B, &manyT), 1);
    for (int64_t i = 0; i < 1000; ++i) {
      // Compares the raw bytes of a full row of 120 doubles, which is stricter than ==, since 0.0
      // and -0.0 would differ.
      ASSERT_EQ(std::memcmp(one[i], many[i], 120 * sizeof(double)), 0) << threads << " threads, row " << i;
      ASSERT_EQ(std::memcmp(oneT[i], manyT[i], 120 * sizeof(double)), 0) << threads << " threads, row " << i;
    }
  }
  CSFFMatrix06Multiply2D::setThreadCount(before);
  // And the values are the product.
  double s = 0.0;
  // Sums one entry independently, since equal results for every thread count could still be
  // equally wrong. Row 777 lies in the last block, which starts at row 768.
  for (int64_t k = 0; k < 300; ++k) s += A[777][k] * B[k][55];
  EXPECT_NEAR(one[777][55], s, 1e-12 * std::fabs(s) + 1e-13);
}
