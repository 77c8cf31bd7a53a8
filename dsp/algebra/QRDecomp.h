// Householder QR decompositions A = Q R and least-squares solves min |A X - B|:
// CQRDecomp01 (the JAMA decomposition with owned arrays and the result record CDataQRqv, so a
// lead field is decomposed once and solved for many fields), CQRDecomp03 (the same layout with
// the decomposition of Apache Commons Math), CQRDecomp04M (JAMA on matrix members).
//
// The reflectors live in the lower trapezoid of an m x n array, the diagonal of R in a
// separate n-vector. The JAMA form needs m >= n and refuses m < n (the Apache form takes any
// shape). Rank is decided relative to the largest diagonal entry: |d_j| at or below
// max(m, n) eps max|d| counts as zero, so a near-silent column makes the matrix rank
// deficient instead of giving huge solutions. Values that are not finite are refused.
#pragma once

#include "outside/matrix/Matrix1D.h"
#include "outside/matrix/Matrix2D.h"

#include <cstdint>

class CDataQRqv {
 public:
  CDataQRqv() = default;
  CDataQRqv(const CDataQRqv& other);
  CDataQRqv& operator=(const CDataQRqv& other);
  ~CDataQRqv();
  int cleanData();
  int checkInit(int64_t rows, int64_t columns);
  int isDataQRready() const;

  double** m_QR = nullptr;   // A before; R above the diagonal and the reflectors after
  double* m_Rdiag = nullptr;
  int64_t m_nRows = 0;
  int64_t m_nCols = 0;
  int m_nReady = 0;          // 1 after a CQRDecomp01::qrd that succeeded; its solves need it
};

// The members and operations CQRDecomp01 and CQRDecomp03 share.
class CQRDecompBase {
 public:
  CQRDecompBase() = default;
  CQRDecompBase(const CQRDecompBase& other);
  CQRDecompBase& operator=(const CQRDecompBase& other);
  ~CQRDecompBase();
  int cleanData();
  int checkInit(int64_t m, int64_t n);
  bool isFullRank() const;
  // H: the reflectors on and below the diagonal, 0 above (the caller owns it).
  CMMatrix2Dqv* getH() const;

  double** m_QR = nullptr;
  double* m_Rdiag = nullptr;
  int64_t m_m = 0;
  int64_t m_n = 0;

 protected:
  void borrow(CDataQRqv* data);
  void giveBack();
  // The solves of both forms on a record: B into X and b into x, each pair when given; 0 when a
  // solve that ran failed.
  template <class Decomp>
  static int solveRecord(Decomp& d, CDataQRqv* data, const CMMatrix2Dqv* B, CMMatrix2Dqv* X, const CMMatrix1Dqv* b,
                         CMMatrix1Dqv* x);
  CMMatrix2Dqv m_work;
  CMMatrix1Dqv m_workV;
};

class CQRDecomp01 : public CQRDecompBase {
 public:
  // The JAMA decomposition of the owned array in place; 1 when there is no column, 0 for
  // m < n, a missing array or values that are not finite.
  int QRD00();
  int QRD01Jama(const CMMatrix2Dqv* A);
  CMMatrix2Dqv* getR() const;  // n x n
  CMMatrix2Dqv* getQ() const;  // m x n, the economy Q
  // Least squares for B (m x q) into X (n x q): "Matrix is rank deficient." (tested first) or
  // "Matrix row dimensions must agree." with 0.
  int solve02BmkXnk(const CMMatrix2Dqv* B, CMMatrix2Dqv* X);
  // x (sized to n) for b (m); 0 silently for a wrong size or a rank-deficient matrix.
  int solve01BmXn(const CMMatrix1Dqv* b, CMMatrix1Dqv* x);
  // A new n x q solution (the caller owns it), or null.
  CMMatrix2Dqv* solve02RBmkXnk(const CMMatrix2Dqv* B);
  // Decomposes the record's matrix in place and sets its ready flag to QRD00's result, which
  // it returns (an empty record decomposes; its solves still refuse it).
  int qrd(CDataQRqv* data);
  int solveQR(CDataQRqv* data, const CMMatrix2Dqv* B, CMMatrix2Dqv* X, const CMMatrix1Dqv* b, CMMatrix1Dqv* x);
};

class CQRDecomp03 : public CQRDecompBase {
 public:
  int QRD01Apache(const CMMatrix2Dqv* A);
  CMMatrix2Dqv* getR() const;  // m x n
  CMMatrix2Dqv* getQ() const;  // m x m, the full Q
  // Least squares with the Apache reflectors (m >= n); as CQRDecomp01's solves.
  int solve02BmkXnk(const CMMatrix2Dqv* B, CMMatrix2Dqv* X);
  int solve01BmXn(const CMMatrix1Dqv* b, CMMatrix1Dqv* x);
  // A into the record (sized to it) and decomposed there; 1 or 0. The ready flag is left as it
  // is: this form's solves do not consult it.
  int qrd(const CMMatrix2Dqv* A, CDataQRqv* data);
  // The solves on the record, without checking its flag; 0 when a solve that ran failed.
  int solveQR(CDataQRqv* data, const CMMatrix2Dqv* B, CMMatrix2Dqv* X, const CMMatrix1Dqv* b, CMMatrix1Dqv* x);
};

class CQRDecomp04M {
 public:
  CQRDecomp04M() = default;
  explicit CQRDecomp04M(const CMMatrix2Dqv* A) { QRD(A); }
  ~CQRDecomp04M() = default;
  int cleanData();
  int QRD(const CMMatrix2Dqv* A);
  bool isFullRank() const;
  CMMatrix2Dqv* getH() const;
  CMMatrix2Dqv* getR() const;
  CMMatrix2Dqv* getQ() const;
  int solveXnxn(const CMMatrix2Dqv* B, CMMatrix2Dqv* X);
  CMMatrix2Dqv* solveBmxRnxn(const CMMatrix2Dqv* B);

 private:
  CMMatrix2Dqv m_QR;
  CMMatrix1Dqv m_Rdiag;
  CMMatrix2Dqv m_work;
};
