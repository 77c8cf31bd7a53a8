// LU decompositions P A = L U with row pivoting, in three independent forms (a factor made by
// one class is solved only by the same class): CLUDecomp01 the in-place form of the GNU
// Scientific Library, CLUDecomp02 the JAMA form with owned arrays and the result record
// CDataLUqv (factor a lead field once, solve for many fields), CLUDecomp03 Crout's form (the
// lower factor carries the diagonal). CLUDecomp04 holds placeholders.
//
// Singularity is decided relative to the factor's scale: a pivot at or below
// max(m, n) eps max|U| (max|L| for Crout) counts as zero, so a matrix of SI field values
// (1e-13) is not singular and a nearly dependent one is. Values that are not finite are
// refused by every factorisation.
#pragma once

#include "outside/matrix/Matrix1D.h"

#include <cstdint>

class CMMatrix2Dqv;
class CMMatrixPermut1Dqv;

class CDataLUqv {
 public:
  CDataLUqv() = default;
  CDataLUqv(const CDataLUqv& other);
  CDataLUqv& operator=(const CDataLUqv& other);
  ~CDataLUqv();
  int cleanData();
  // Keeps arrays of exactly that size; frees and reallocates (zero-filled) otherwise; 0 for
  // sizes below 1 or no memory (the record is then empty).
  int checkInit(int64_t rows, int64_t columns);
  // Both arrays exist and the sizes are positive (the ready flag is not consulted).
  int isLuReady4Solve() const;

  double** m_LU = nullptr;    // A before, L (unit diagonal implied) and U after
  int64_t* m_piv = nullptr;   // rows entries: the row of A now in row i
  int64_t m_nRows = 0;
  int64_t m_nCols = 0;
  int64_t m_nPivSign = 0;
  int m_nReady = 0;           // 1 after a factorisation by CLUDecomp02::lud
};

class CLUDecomp01 {
 public:
  // Factors the square A in place; perm (as many entries as A has rows) gets the row order,
  // signum +1 or -1. 0 for a non-square A, a wrong perm size or values that are not finite.
  int luDecomp_gsl(CMMatrix2Dqv* A, CMMatrixPermut1Dqv* perm, int& signum);
  // 1 when a diagonal entry is negligible (see above); 0 for a null matrix.
  int singular(const CMMatrix2Dqv* A);
  // Solves A x = b with the factor of luDecomp_gsl; 0 for mismatched sizes or a singular factor.
  int solve_gsl(const CMMatrix2Dqv* LU, const CMMatrixPermut1Dqv* perm, const CMMatrix1Dqv* b, CMMatrix1Dqv* x);
  // x (holding b) becomes the solution: permutation, forward with the unit lower factor,
  // backward with the upper. 0 for mismatched sizes.
  int svx(const CMMatrix2Dqv* LU, const CMMatrixPermut1Dqv* perm, CMMatrix1Dqv* x);
};

class CLUDecomp02 {
 public:
  CLUDecomp02() = default;
  explicit CLUDecomp02(const CMMatrix2Dqv* A);  // copies and factors (dot-product form)
  CLUDecomp02(const CMMatrix2Dqv* A, int flag);  // lud02
  CLUDecomp02(const CLUDecomp02& other);
  CLUDecomp02& operator=(const CLUDecomp02& other);
  ~CLUDecomp02();

  int cleanData();
  int checkInit(int64_t m, int64_t n);
  // Factors the owned matrix in place; 0 without work memory or for values that are not finite.
  int lud00();
  int lud01(const CMMatrix2Dqv* A);
  // A fresh copy of A factored by the elimination form.
  int lud02(const CMMatrix2Dqv* A, int flag = 0);
  // 0 when a pivot is negligible or the factor has fewer rows than columns; 1 for n <= 0.
  int isNonsingular() const;
  CMMatrix2Dqv* getL() const;
  CMMatrix2Dqv* getU() const;
  CMMatrixPermut1Dqv* getPivot() const;
  CMMatrix1Dqv* getDoublePivot() const;
  int64_t* getPivotI() const;  // delete[] by the caller; null when empty
  double* getDoublePivotP() const;
  // Pivot sign times the product of the diagonal; a non-square factor shows "Matrix must be
  // square." and gives the product over its min(m, n) diagonal entries.
  double getDeterminant() const;
  // A X = B (B m x k); "Matrix row dimensions must agree., the column may vary" or "Matrix is
  // singular." with 0.
  int solveLU_B2Xmtx(const CMMatrix2Dqv* B, CMMatrix2Dqv* X);
  // A x = b; x holds at least m entries. A wrong size of b gives 0 silently, a singular
  // factor "Matrix is singular." and 0.
  int solveLU_B2Xvct(const CMMatrix1Dqv* b, CMMatrix1Dqv* x);
  // Factors the record's matrix in place and sets its ready flag; the flag's value (1, or 0
  // when the factorisation failed).
  int lud(CDataLUqv* data);
  // Solves with the record's factor (ready flag required) for the pairs given.
  int solveLU(CDataLUqv* data, const CMMatrix2Dqv* B, CMMatrix2Dqv* X, const CMMatrix1Dqv* b, CMMatrix1Dqv* x);

  double** m_LU = nullptr;
  int64_t* m_piv = nullptr;
  int64_t m_m = 0;
  int64_t m_n = 0;
  int64_t m_pivsign = 0;

 private:
  void borrow(CDataLUqv* data);
  void giveBack();
  bool singularFactor() const;
  CMMatrix1Dqv m_col;
};

class CLUDecomp03 {
 public:
  // Crout factorisation of the square A into LU (a copy) with the row order in perm; the
  // permutation sign +1 or -1, or 0 for a non-square A, values that are not finite, a
  // negligible pivot or no memory.
  int lud01(const CMMatrix2Dqv* A, CMMatrix2Dqv* LU, CMMatrixPermut1Dqv* perm);
  // x (n entries) = the solution of A x = b; 0 for mismatched sizes or a singular factor.
  int solveLU_B2Xvct(const CMMatrix2Dqv* LU, const CMMatrix1Dqv* b, CMMatrix1Dqv* x, const CMMatrixPermut1Dqv* perm);
  int lud(const CMMatrix2Dqv* A, CDataLUqv* data);
  int solveLU(CDataLUqv* data, const CMMatrix1Dqv* b, CMMatrix1Dqv* x);
  double getDeterminant(const CMMatrix2Dqv* LU, int sign) const;
  // 1 when a pivot of the Crout factor is negligible relative to the factor's scale.
  int isSingular(const CMMatrix2Dqv* LU, int sign) const;
  // L, U (unit diagonal) and P = L U from a Crout factor; 0 when LU is not square.
  int getLowUpProdMtx(const CMMatrix2Dqv* LU, CMMatrix2Dqv* L, CMMatrix2Dqv* U, CMMatrix2Dqv* P);

 protected:
  int _01pivot(CMMatrix2Dqv* LU, CMMatrixPermut1Dqv* perm, int64_t k);
  int test(const CMMatrix2Dqv* A, const CMMatrix1Dqv* b, CMMatrix1Dqv* x, CMMatrixPermut1Dqv* perm);
};

class CLUDecomp04 {
 public:
  int lu_factorize(CMMatrix2Dqv*) { return 0; }
  int lu_factorizePiv(CMMatrix2Dqv*, CMMatrixPermut1Dqv*) { return 0; }
  int lu_substitute(const CMMatrix2Dqv*, CMMatrix1Dqv*) { return 1; }
};
