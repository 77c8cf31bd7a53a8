// Squares, sums, transposes, square roots, products and the small closed-form inverses.
#include "outside/matrix_work/SFFMatrix.h"

#include "outside/matrix/Matrix2D.h"
#include "outside/matrix_work/MatrixBlock.h"

#include <Eigen/Dense>
#include <cblas.h>

// Carries out dense matrix arithmetic on row-pointer matrices: products, sums, transposes, square
// roots and closed-form small inverses. The full matrix products pass through one file-local
// helper, which checks the shapes, gives the operands and the result block storage and calls the
// shared gemm kernel. That kernel picks one BLAS call, several BLAS calls spread over threads, or
// Eigen when a dimension does not fit an int. The thread setting is the one piece of state shared
// here, and it is process-wide. Operations that accept an operand as their result either finish
// reading before they resize it, or work entry by entry in place.
extern "C" void openblas_set_num_threads(int);
extern "C" int openblas_get_num_threads(void);

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>
#include <climits>
#include <cmath>
#include <limits>
#include <new>

using matrixwork::ConstBlock;
using matrixwork::filled;
using matrixwork::ResultBlock;

namespace {

using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using ConstMap = Eigen::Map<const RowMajor, Eigen::Unaligned, Eigen::OuterStride<>>;
using Map = Eigen::Map<RowMajor, Eigen::Unaligned, Eigen::OuterStride<>>;

constexpr double kEps = std::numeric_limits<double>::epsilon();

// op(A) is m x k, op(B) k x n; the result m x n into C (sized here).
int product(const CMMatrix2Dqv* A, bool tA, const CMMatrix2Dqv* B, bool tB, CMMatrix2Dqv* C) {
  // An empty operand or a null C is refused before any block is built, so C keeps its contents.
  if (!filled(A) || !filled(B) || C == nullptr) return 0;
  // A transposed operand swaps its two sizes here and stays as stored in memory. For A^T B with A
  // 300 x 1000 and B 300 x 120 this gives m = 1000, k = kb = 300 and n = 120.
  const int64_t m = tA ? A->m_nCols : A->m_nRows;
  const int64_t k = tA ? A->m_nRows : A->m_nCols;
  const int64_t kb = tB ? B->m_nCols : B->m_nRows;
  const int64_t n = tB ? B->m_nRows : B->m_nCols;
  if (k != kb) return 0;
  try {
    ConstBlock a(*A), b(*B);
    // The operands are handed over along with C because C may be one of them. gemm writes to
    // c.data with stride n, and the product counts as delivered only once commit() succeeds.
    ResultBlock c(C, m, n, A, B);
    CSFFMatrix06Multiply2D::gemm(tA, tB, m, n, k, 1.0, a.data, a.cols, b.data, b.cols, 0.0, c.data, n);
    return c.commit() ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

// cblas_dgemm is called with int sizes here, so every size and stride must pass this test before
// the casts in blasGemm.
bool fitsBlas(int64_t v) { return v >= 0 && v <= INT_MAX; }

}  // namespace

namespace {

std::atomic<int> g_threads{0};

// OpenBLAS keeps its own pool; the products split the work themselves and run each part on
// one BLAS thread, so that the split never depends on OpenBLAS's choices.
void blasSingleThreaded() {
  // The BLAS thread count is global to the process and stays at one afterwards. It is set before
  // the workers start, so they don't change it while products run.
  if (openblas_get_num_threads() != 1) openblas_set_num_threads(1);
}

void blasGemm(bool transA, bool transB, int64_t m, int64_t n, int64_t k, double alpha, const double* A, int64_t lda,
              const double* B, int64_t ldb, double beta, double* C, int64_t ldc) {
  cblas_dgemm(CblasRowMajor, transA ? CblasTrans : CblasNoTrans, transB ? CblasTrans : CblasNoTrans,
              static_cast<int>(m), static_cast<int>(n), static_cast<int>(k), alpha, A, static_cast<int>(lda), B,
              static_cast<int>(ldb), beta, C, static_cast<int>(ldc));
}

}  // namespace

// Negative values become 0. The returned value is the raw setting, not the resolved count, so
// passing it back later restores "every core" as 0.
int CSFFMatrix06Multiply2D::setThreadCount(int threads) { return g_threads.exchange(std::max(0, threads)); }

int CSFFMatrix06Multiply2D::threadCount() {
  const int t = g_threads.load();
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of one thread.
  return t > 0 ? t : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Strides count doubles between the starts of stored rows, whatever the transpose flags say. C
// must not overlap A or B, because BLAS writes C while it still reads them.
void CSFFMatrix06Multiply2D::gemm(bool transA, bool transB, int64_t m, int64_t n, int64_t k, double alpha,
                                  const double* A, int64_t lda, const double* B, int64_t ldb, double beta, double* C,
                                  int64_t ldc) {
  if (m <= 0 || n <= 0) return;
  // With no inner dimension the product is a sum of nothing, so only beta C remains. A beta of 0
  // writes zeros outright, since multiplying would carry a NaN or infinity in the old C into the
  // result.
  if (k <= 0) {
    for (int64_t i = 0; i < m; ++i) {
      for (int64_t j = 0; j < n; ++j) C[i * ldc + j] = beta == 0.0 ? 0.0 : beta * C[i * ldc + j];
    }
    return;
  }
  if (!(fitsBlas(m) && fitsBlas(n) && fitsBlas(k) && fitsBlas(lda) && fitsBlas(ldb) && fitsBlas(ldc))) {
    // Dimensions beyond 32-bit BLAS: Eigen's own kernel.
    const ConstMap a(A, transA ? k : m, transA ? m : k, Eigen::OuterStride<>(lda));
    const ConstMap b(B, transB ? n : k, transB ? k : n, Eigen::OuterStride<>(ldb));
    Map c(C, m, n, Eigen::OuterStride<>(ldc));
    // The product is completed in its own matrix before C is written, so beta * c below still
    // reads the old values. This allocation can throw, which the product helper turns into a 0.
    RowMajor r = transA ? (transB ? RowMajor(a.transpose() * b.transpose()) : RowMajor(a.transpose() * b))
                        : (transB ? RowMajor(a * b.transpose()) : RowMajor(a * b));
    if (beta == 0.0) {
      c = alpha * r;
    } else {
      c = alpha * r + beta * c;
    }
    return;
  }
  blasSingleThreaded();
  // Blocks of kBlock rows (or columns) of C, a multiple of every BLAS register tile.
  constexpr int64_t kBlock = 256;
  // The longer side of C is the one split, which gives more blocks to share. A 1000 x 120 result
  // is cut by rows into (1000 + 255) / 256 = 4 blocks, the last one 232 rows high.
  const bool byRows = m >= n;
  const int64_t extent = byRows ? m : n;
  const int64_t blocks = (extent + kBlock - 1) / kBlock;
  const double work = 2.0 * static_cast<double>(m) * static_cast<double>(n) * static_cast<double>(k);
  // The estimate counts a multiplication and an addition per term, so 1000 x 300 times 300 x 120
  // gives 7.2e7 and is split. The decision uses sizes only; letting the thread count in would make
  // the results depend on it.
  if (work < 4e7 || blocks == 1) {
    blasGemm(transA, transB, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc);
    return;
  }
  // The same blocks for every thread count (one thread walks them all).
  const int64_t threads = std::min<int64_t>(threadCount(), blocks);
  // Computes one strip of C from the full other operand. A row strip needs the matching rows of
  // op(A): these are stored columns when A is transposed, so the offset is first, and stored rows
  // otherwise, so it is first * lda. Column strips treat B the same way with the roles reversed.
  auto part = [&](int64_t first, int64_t count) {
    if (byRows) {
      const double* a = transA ? A + first : A + first * lda;
      blasGemm(transA, transB, count, n, k, alpha, a, lda, B, ldb, beta, C + first * ldc, ldc);
    } else {
      const double* b = transB ? B + first * ldb : B + first;
      blasGemm(transA, transB, m, count, k, alpha, A, lda, b, ldb, beta, C + first, ldc);
    }
  };
  // Each fetch of the counter hands out a block number once, so no two threads write the same
  // strip of C. Which thread takes which block varies, but the blocks themselves do not.
  std::atomic<int64_t> next{0};
  auto worker = [&] {
    for (int64_t b = next++; b < blocks; b = next++) {
      const int64_t first = b * kBlock;
      part(first, std::min(kBlock, extent - first));
    }
  };
  std::vector<std::thread> pool;
  try {
    pool.reserve(static_cast<size_t>(threads - 1));
    for (int64_t t = 1; t < threads; ++t) pool.emplace_back(worker);
  } catch (const std::exception&) {
    // Fewer threads than asked: the ones that started and this one share the blocks.
  }
  // The calling thread works too, which is why only threads - 1 were started. Even if none could
  // be started, this call computes every block; the join below must follow before C is used.
  worker();
  for (std::thread& t : pool) t.join();
}

int CSFFMatrix02Square::squareA2B(const CMMatrix2Dqv* A, CMMatrix2Dqv* B) {
  if (!filled(A) || A->m_nRows != A->m_nCols) return 0;
  return product(A, false, A, false, B);
}

// A and B may be the same matrix: each entry is read before it is written, so the result is 2 A.
int CSFFMatrix03Operator::addA2B(const CMMatrix2Dqv* A, CMMatrix2Dqv* B) {
  if (!filled(A) || !filled(B) || A->m_nRows != B->m_nRows || A->m_nCols != B->m_nCols) return 0;
  for (int64_t i = 0; i < A->m_nRows; ++i) {
    const double* a = (*A)[i];
    double* b = (*B)[i];
    for (int64_t j = 0; j < A->m_nCols; ++j) b[j] += a[j];
  }
  return 1;
}

int CSFFMatrix03Operator::subA2B(const CMMatrix2Dqv* A, CMMatrix2Dqv* B) {
  if (!filled(A) || !filled(B) || A->m_nRows != B->m_nRows || A->m_nCols != B->m_nCols) return 0;
  // Subtracting a matrix from itself is answered with zeros directly, because infinity minus
  // infinity would leave NaN.
  if (A == B) return B->setAllValue(0.0);
  for (int64_t i = 0; i < A->m_nRows; ++i) {
    const double* a = (*A)[i];
    double* b = (*B)[i];
    for (int64_t j = 0; j < A->m_nCols; ++j) b[j] -= a[j];
  }
  return 1;
}

int CSFFMatrix03Operator::addAB2C(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B, CMMatrix2Dqv* C) {
  if (!filled(A) || !filled(B) || C == nullptr || A->m_nRows != B->m_nRows || A->m_nCols != B->m_nCols) return 0;
  // When C is an operand its shape already fits, so it is not resized and the loop overwrites each
  // entry after reading it.
  if (C != A && C != B && C->checkInit(A->m_nRows, A->m_nCols, false) == nullptr) return 0;
  for (int64_t i = 0; i < A->m_nRows; ++i) {
    const double* a = (*A)[i];
    const double* b = (*B)[i];
    double* c = (*C)[i];
    for (int64_t j = 0; j < A->m_nCols; ++j) c[j] = a[j] + b[j];
  }
  return 1;
}

int CSFFMatrix04Transpose::transposeMatrixA2B(const CMMatrix2Dqv* A, CMMatrix2Dqv* B) {
  if (!filled(A) || B == nullptr) return 0;
  // The in-place case must branch off before checkInit, which could reshape the source before it
  // had been read.
  if (A == B) return B->transpose();
  if (B->checkInit(A->m_nCols, A->m_nRows, false) == nullptr) return 0;
  for (int64_t i = 0; i < A->m_nRows; ++i) {
    const double* a = (*A)[i];
    for (int64_t j = 0; j < A->m_nCols; ++j) (*B)[j][i] = a[j];
  }
  return 1;
}

// A is written only after every test has passed, so a refusal leaves it as it was. One pass finds
// non-finite values, the largest magnitude and whether anything lies off the diagonal.
int CSFFMatrix05Sqrt::sqrtMtxA(CMMatrix2Dqv* A) {
  if (!filled(A) || A->m_nRows != A->m_nCols) return 0;
  const int64_t n = A->m_nRows;
  double largest = 0.0;
  bool diagonal = true;
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = 0; j < n; ++j) {
      const double v = (*A)[i][j];
      if (!std::isfinite(v)) return 0;
      largest = std::max(largest, std::fabs(v));
      if (i != j && v != 0.0) diagonal = false;
    }
  }
  // Rounding allowance in proportion to the size and the largest entry, so the tests behave alike
  // for large and small units.
  const double tiny = static_cast<double>(n) * kEps * largest;
  if (diagonal) {
    for (int64_t i = 0; i < n; ++i) {
      if ((*A)[i][i] < -tiny) return 0;
    }
    for (int64_t i = 0; i < n; ++i) (*A)[i][i] = std::sqrt(std::max(0.0, (*A)[i][i]));
    return 1;
  }
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = i + 1; j < n; ++j) {
      // The solver below reads one triangle only, so without this test an asymmetric matrix would
      // silently get the root of a different one.
      if (std::fabs((*A)[i][j] - (*A)[j][i]) > 8.0 * tiny) return 0;
    }
  }
  try {
    RowMajor M(n, n);
    for (int64_t i = 0; i < n; ++i) {
      for (int64_t j = 0; j < n; ++j) M(i, j) = (*A)[i][j];
    }
    Eigen::SelfAdjointEigenSolver<RowMajor> eig(M);
    if (eig.info() != Eigen::Success) return 0;
    Eigen::VectorXd d = eig.eigenvalues();
    for (int64_t i = 0; i < n; ++i) {
      if (d(i) < -8.0 * tiny) return 0;
      // Eigenvalues slightly below zero are taken as rounding of zero and clamped, as sqrt would
      // return NaN for them.
      d(i) = std::sqrt(std::max(0.0, d(i)));
    }
    // Rebuilds V sqrt(D) V^T. For rows (5, 4) and (4, 5) the eigenvalues 9 and 1 become 3 and 1,
    // which gives rows (2, 1) and (1, 2).
    const RowMajor R = eig.eigenvectors() * d.asDiagonal() * eig.eigenvectors().transpose();
    for (int64_t i = 0; i < n; ++i) {
      for (int64_t j = 0; j < n; ++j) (*A)[i][j] = R(i, j);
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CSFFMatrix05Sqrt::sqrtMtxAic2B(const CMMatrix2Dqv* A, int64_t i, CMMatrix2Dqv* B) {
  if (!filled(A) || B == nullptr || i < 0 || i >= A->m_nCols) return 0;
  const int64_t rows = A->m_nRows;
  for (int64_t r = 0; r < rows; ++r) {
    // Written as a negated comparison so that a NaN is refused together with negative entries.
    if (!((*A)[r][i] >= 0.0)) return 0;
  }
  if (B == A) {
    // Resizing B would discard the column still to be read when B is A, so the roots are gathered
    // in a separate matrix first.
    CMMatrix2Dqv column(rows, 1);
    if (column.getDataPP() == nullptr) return 0;
    for (int64_t r = 0; r < rows; ++r) column[r][0] = std::sqrt((*A)[r][i]);
    *B = column;
    return B->getDataPP() != nullptr ? 1 : 0;
  }
  if (B->checkInit(rows, 1, false) == nullptr) return 0;
  for (int64_t r = 0; r < rows; ++r) (*B)[r][0] = std::sqrt((*A)[r][i]);
  return 1;
}

int CSFFMatrix06Multiply2D::multiplyAB2C(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B, CMMatrix2Dqv* C) {
  return product(A, false, B, false, C);
}

int CSFFMatrix06Multiply2D::multiplyAtB2C(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B, CMMatrix2Dqv* C) {
  return product(A, true, B, false, C);
}

int CSFFMatrix06Multiply2D::multiplyABt2C(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B, CMMatrix2Dqv* C) {
  return product(A, false, B, true, C);
}

int CSFFMatrix06Multiply2D::multiplyAAt2C(const CMMatrix2Dqv* A, CMMatrix2Dqv* C) {
  return product(A, false, A, true, C);
}

int CSFFMatrix06Multiply2D::multiplyAtA2C(const CMMatrix2Dqv* A, CMMatrix2Dqv* C) {
  return product(A, true, A, false, C);
}

int CSFFMatrix06Multiply2D::multiplyScalarA2B(const CMMatrix2Dqv* A, double s, CMMatrix2Dqv* B) {
  if (!filled(A) || B == nullptr) return 0;
  if (B != A && B->checkInit(A->m_nRows, A->m_nCols, false) == nullptr) return 0;
  for (int64_t i = 0; i < A->m_nRows; ++i) {
    const double* a = (*A)[i];
    double* b = (*B)[i];
    for (int64_t j = 0; j < A->m_nCols; ++j) b[j] = s * a[j];
  }
  return 1;
}

int CSFFMatrix06Multiply2D::multiplyAtirB2C(const CMMatrix2Dqv* A, int64_t i, const CMMatrix2Dqv* B,
                                            CMMatrix2Dqv* C) {
  if (!filled(A) || !filled(B) || C == nullptr || i < 0 || i >= A->m_nCols || A->m_nRows != B->m_nRows) return 0;
  try {
    // The row is summed here and C is sized only afterwards, so C may be A or B. Walking B row by
    // row also follows its storage.
    std::vector<double> r(static_cast<size_t>(B->m_nCols), 0.0);
    for (int64_t k = 0; k < A->m_nRows; ++k) {
      const double a = (*A)[k][i];
      const double* b = (*B)[k];
      for (int64_t j = 0; j < B->m_nCols; ++j) r[static_cast<size_t>(j)] += a * b[j];
    }
    if (C->checkInit(1, B->m_nCols, false) == nullptr) return 0;
    std::copy(r.begin(), r.end(), (*C)[0]);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CSFFMatrix06Multiply2D::multiplyABic2C(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B, int64_t i,
                                           CMMatrix2Dqv* C) {
  if (!filled(A) || !filled(B) || C == nullptr || i < 0 || i >= B->m_nCols || A->m_nCols != B->m_nRows) return 0;
  try {
    std::vector<double> r(static_cast<size_t>(A->m_nRows), 0.0);
    for (int64_t row = 0; row < A->m_nRows; ++row) {
      const double* a = (*A)[row];
      double s = 0.0;
      for (int64_t k = 0; k < A->m_nCols; ++k) s += a[k] * (*B)[k][i];
      r[static_cast<size_t>(row)] = s;
    }
    if (C->checkInit(A->m_nRows, 1, false) == nullptr) return 0;
    for (int64_t row = 0; row < A->m_nRows; ++row) (*C)[row][0] = r[static_cast<size_t>(row)];
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CSFFMatrix06Multiply2D::multiplyABir2C(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B, int64_t i,
                                           CMMatrix2Dqv* C) {
  if (!filled(A) || !filled(B) || C == nullptr || i < 0 || i >= B->m_nRows || A->m_nCols != B->m_nCols) return 0;
  try {
    std::vector<double> r(static_cast<size_t>(A->m_nRows), 0.0);
    const double* b = (*B)[i];
    for (int64_t row = 0; row < A->m_nRows; ++row) {
      const double* a = (*A)[row];
      double s = 0.0;
      for (int64_t k = 0; k < A->m_nCols; ++k) s += a[k] * b[k];
      r[static_cast<size_t>(row)] = s;
    }
    if (C->checkInit(A->m_nRows, 1, false) == nullptr) return 0;
    for (int64_t row = 0; row < A->m_nRows; ++row) (*C)[row][0] = r[static_cast<size_t>(row)];
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CSFFMatrix06Multiply2D::multiplyAtirBic2C(const CMMatrix2Dqv* A, int64_t i, const CMMatrix2Dqv* B, int64_t j,
                                              CMMatrix2Dqv* C) {
  if (!filled(A) || !filled(B) || C == nullptr || i < 0 || i >= A->m_nCols || j < 0 || j >= B->m_nCols ||
      A->m_nRows != B->m_nRows) {
    return 0;
  }
  // The sum is complete before C shrinks to 1 x 1, so C may be one of the operands.
  double s = 0.0;
  for (int64_t k = 0; k < A->m_nRows; ++k) s += (*A)[k][i] * (*B)[k][j];
  if (C->checkInit(1, 1, false) == nullptr) return 0;
  (*C)[0][0] = s;
  return 1;
}

CMMatrix2Dqv* CSFFMatrix06Multiply2D::getMultiplyAB_RN(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B) {
  auto* C = new (std::nothrow) CMMatrix2Dqv;
  if (C == nullptr) return nullptr;
  if (!multiplyAB2C(A, B, C)) {
    delete C;
    return nullptr;
  }
  return C;
}

int CSFFMatrix07Inverse2PP::inversPP2x2(double* const* A, double** B) {
  if (A == nullptr || B == nullptr) return 0;
  // All four entries are copied first, which lets B share storage with A.
  const double a = A[0][0], b = A[0][1], c = A[1][0], d = A[1][1];
  const double scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d)});
  const double det = a * d - b * c;
  // The determinant grows with the square of the entries, so it is compared with scale squared.
  // Rows (4, 7) and (2, 6) give 24 - 14 = 10 and pass; rows (1, 2) and (2, 4) give 0 and fail. The
  // negated comparison also rejects a zero matrix.
  if (!std::isfinite(det) || !(std::fabs(det) > 4.0 * kEps * scale * scale)) return 0;
  B[0][0] = d / det;
  B[0][1] = -b / det;
  B[1][0] = -c / det;
  B[1][1] = a / det;
  return 1;
}

int CSFFMatrix07Inverse2PP::inversPP3x3(double* const* A, double** B) {
  if (A == nullptr || B == nullptr) return 0;
  double m[3][3], scale = 0.0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      m[i][j] = A[i][j];
      scale = std::max(scale, std::fabs(m[i][j]));
    }
  }
  double adj[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Cyclic indices of the minor without row j and column i; they bring the cofactor sign with
      // them. For i = 0, j = 1 the result is m[2][1] m[0][2] - m[2][2] m[0][1], already negated.
      // Taking column i and row j builds the transposed cofactors, which is the adjugate.
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      adj[i][j] = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
    }
  }
  // Expansion along the first row, reusing the cofactors in the first column of the adjugate. Its
  // cutoff uses scale cubed because each term multiplies three entries.
  const double det = m[0][0] * adj[0][0] + m[0][1] * adj[1][0] + m[0][2] * adj[2][0];
  if (!std::isfinite(det) || !(std::fabs(det) > 16.0 * kEps * scale * scale * scale)) return 0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) B[i][j] = adj[i][j] / det;
  }
  return 1;
}
