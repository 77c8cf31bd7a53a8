// The matrix work classes up to the small inverses: CSFFMatrix (the chosen square-inverse
// method and the relative cut-off of pseudo-inverses), squares, sums, transposes, square
// roots, products (CSFFMatrix06Multiply2D, on BLAS) and the closed-form 2 x 2 and 3 x 3
// inverses.
//
// Every operation returns 1 on success and 0 when a matrix is empty or the shapes do not fit;
// a result matrix is sized on demand (its storage is kept while its shape stays the same) and
// may be one of the operands.
#pragma once

#include <cstdint>

class CMMatrix2Dqv;

class CSFFMatrix {
 public:
  // The square-inverse methods, "Type I" to "Type VIII" of the settings dialog.
  enum Method {
    kPartialPivLu = 0,  // LU with row pivoting
    kFullPivLu = 1,     // LU with row and column pivoting
    kCholesky = 2,      // L L^T, symmetric positive definite matrices only
    kLdlt = 3,          // L D L^T with pivoting, symmetric matrices only
    kQr = 4,            // Householder QR with column pivoting
    kSvd = 5,           // pseudo-inverse by the SVD, cut relative to the largest value
    kEigen = 6,         // pseudo-inverse by the symmetric eigen decomposition, same cut
    kGaussJordan = 7,   // Gauss-Jordan elimination with full pivoting
  };
  static constexpr int kMethods = 8;

  // First field: the inverse method; any value outside 0 to 7 counts as kPartialPivLu.
  int m_nInvMethod = kPartialPivLu;
  // Singular values (eigenvalues in magnitude) at or below this fraction of the largest count
  // as zero in every pseudo-inverse and make a square factor singular.
  double m_dRelCut = 1e-13;
};

class CSFFMatrix02Square : public CSFFMatrix {
 public:
  int squareA2B(const CMMatrix2Dqv* A, CMMatrix2Dqv* B);  // B = A A (A square)
};

class CSFFMatrix03Operator : public CSFFMatrix02Square {
 public:
  int addA2B(const CMMatrix2Dqv* A, CMMatrix2Dqv* B);                          // B += A
  int subA2B(const CMMatrix2Dqv* A, CMMatrix2Dqv* B);                          // B -= A
  int addAB2C(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B, CMMatrix2Dqv* C);  // C = A + B
};

class CSFFMatrix04Transpose : public CSFFMatrix03Operator {
 public:
  int transposeMatrixA2B(const CMMatrix2Dqv* A, CMMatrix2Dqv* B);  // B = A^T
};

class CSFFMatrix05Sqrt : public CSFFMatrix04Transpose {
 public:
  // A becomes its principal square root: entry by entry for a diagonal matrix, through the
  // eigen decomposition for a symmetric positive semi-definite one. 0 (A unchanged) for a
  // negative diagonal entry or eigenvalue beyond rounding, or a matrix that is neither.
  int sqrtMtxA(CMMatrix2Dqv* A);
  // B (rows x 1) = the square roots of the entries of column i of A; 0 for a negative entry.
  int sqrtMtxAic2B(const CMMatrix2Dqv* A, int64_t i, CMMatrix2Dqv* B);
};

class CSFFMatrix06Multiply2D : public CSFFMatrix05Sqrt {
 public:
  int multiplyAB2C(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B, CMMatrix2Dqv* C);   // C = A B
  int multiplyAtB2C(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B, CMMatrix2Dqv* C);  // C = A^T B
  int multiplyABt2C(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B, CMMatrix2Dqv* C);  // C = A B^T
  int multiplyAAt2C(const CMMatrix2Dqv* A, CMMatrix2Dqv* C);                         // C = A A^T
  int multiplyAtA2C(const CMMatrix2Dqv* A, CMMatrix2Dqv* C);                         // C = A^T A
  int multiplyScalarA2B(const CMMatrix2Dqv* A, double s, CMMatrix2Dqv* B);           // B = s A
  // C (1 x B.cols) = (column i of A)^T B.
  int multiplyAtirB2C(const CMMatrix2Dqv* A, int64_t i, const CMMatrix2Dqv* B, CMMatrix2Dqv* C);
  // C (A.rows x 1) = A (column i of B).
  int multiplyABic2C(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B, int64_t i, CMMatrix2Dqv* C);
  // C (A.rows x 1) = A (row i of B as a column).
  int multiplyABir2C(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B, int64_t i, CMMatrix2Dqv* C);
  // C (1 x 1) = (column i of A) . (column j of B).
  int multiplyAtirBic2C(const CMMatrix2Dqv* A, int64_t i, const CMMatrix2Dqv* B, int64_t j, CMMatrix2Dqv* C);
  // A new A B owned by the caller, or null.
  CMMatrix2Dqv* getMultiplyAB_RN(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B);

  // C = alpha op(A) op(B) + beta C on row-major blocks with leading dimensions (BLAS dgemm);
  // the shared kernel of the products above, also for callers with their own storage. A large
  // product is split into blocks of whole rows (or columns) of C, one single-threaded dgemm per
  // thread, so every element is summed in the same order whatever the thread count: results
  // are bitwise equal for 1 and for many threads.
  static void gemm(bool transA, bool transB, int64_t m, int64_t n, int64_t k, double alpha, const double* A,
                   int64_t lda, const double* B, int64_t ldb, double beta, double* C, int64_t ldc);
  // Threads of the products (process-wide); 0 means every core. Returns the previous setting.
  static int setThreadCount(int threads);
  static int threadCount();
};

class CSFFMatrix07Inverse2PP : public CSFFMatrix06Multiply2D {
 public:
  // B = A^-1 of a 2 x 2 or 3 x 3 row-pointer matrix by the adjugate (B may be A); 0 (B
  // unchanged) when the determinant is zero relative to the entries or a value is not finite.
  int inversPP2x2(double* const* A, double** B);
  int inversPP3x3(double* const* A, double** B);
};
