// LU decompositions in the GSL, JAMA and Crout forms.
#include "dsp/algebra/LUDecomp.h"

#include "afx/MessageBox.h"
#include "dsp/algebra/SvdChecks.h"
#include "outside/matrix/AryVctMtxBasic.h"
#include "outside/matrix/Matrix2D.h"
#include "outside/matrix/MatrixPermut1D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace {

// Factors matrices with row exchanges into a single array that holds both triangles, and solves
// with the result. CLUDecomp01 and CLUDecomp02 give L the unit diagonal and keep the pivots in U;
// CLUDecomp03 does the reverse, so their factors cannot be exchanged. The row order recorded while
// factoring has to be applied to the right-hand side before the two triangular sweeps. CDataLUqv
// owns an array and row order on which CLUDecomp02 and CLUDecomp03 can work through borrowed
// pointers. The solvers other than svx refuse a factor with a pivot of rounding size.
const double kEps = std::ldexp(1.0, -52);

// The largest |LU[i][j]| over the upper (j >= i) or the lower (j <= i) part.
double partMax(double* const* LU, int64_t rows, int64_t cols, bool upper) {
  double best = 0.0;
  for (int64_t i = 0; i < rows; ++i) {
    // Both parts include the diagonal. In a tall matrix the lower part is cut at cols: row 4 of a
    // 5 x 3 array ends at column 2.
    const int64_t from = upper ? i : 0, to = upper ? cols : std::min(i + 1, cols);
    for (int64_t j = from; j < to; ++j) best = std::max(best, std::fabs(LU[i][j]));
  }
  return best;
}

// True when a diagonal entry of the factor is at or below max(rows, cols) eps times the
// scale of the part that carries the pivots. Testing for exactly 0 would pass a pivot of
// rounding size, and the solves would return huge values as a success.
bool negligiblePivot(double* const* LU, int64_t rows, int64_t cols, bool pivotsInUpper) {
  const int64_t k = std::min(rows, cols);
  // For a 3 x 3 factor whose largest pivot-side entry is 10 the limit is 3 * 2.2e-16 * 10, about
  // 6.7e-15. It grows with the matrix, so scaling all entries does not change the verdict.
  const double tol = static_cast<double>(std::max(rows, cols)) * kEps * partMax(LU, rows, cols, pivotsInUpper);
  for (int64_t j = 0; j < k; ++j) {
    // The negated comparison also catches a NaN pivot, and the zero matrix, where both sides are
    // 0.
    if (!(std::fabs(LU[j][j]) > tol)) return true;
  }
  return false;
}

}  // namespace

CDataLUqv::CDataLUqv(const CDataLUqv& other) { *this = other; }

CDataLUqv& CDataLUqv::operator=(const CDataLUqv& other) {
  if (this == &other) return *this;
  // A source without both arrays empties this object; otherwise storage of the same shape is
  // reused.
  if (other.m_LU == nullptr || other.m_piv == nullptr) {
    cleanData();
  } else if (checkInit(other.m_nRows, other.m_nCols)) {
    CMMatrix2D01selfProcess::copyApp2Bpp(other.m_LU, m_LU, m_nRows, m_nCols);
    std::memcpy(m_piv, other.m_piv, static_cast<size_t>(m_nRows) * sizeof(int64_t));
  }
  m_nPivSign = other.m_nPivSign;
  m_nReady = other.m_nReady;
  return *this;
}

CDataLUqv::~CDataLUqv() { cleanData(); }

int CDataLUqv::cleanData() {
  // The free takes the row and column counts, so they are zeroed only afterwards.
  CAryVctMtxBasic::freeMatrix2D(&m_LU, m_nRows, m_nCols);
  delete[] m_piv;
  m_piv = nullptr;
  m_nRows = m_nCols = 0;
  m_nPivSign = 0;
  m_nReady = 0;
  return 1;
}

// Provides storage for the given shape. A matching shape keeps both arrays with their contents;
// another shape discards them, even when the new size is refused with 0.
int CDataLUqv::checkInit(int64_t rows, int64_t columns) {
  if ((m_LU != nullptr || m_piv != nullptr) && (rows != m_nRows || columns != m_nCols)) cleanData();
  if (rows <= 0 || columns <= 0) return 0;
  if (m_LU != nullptr && m_piv != nullptr) return 1;
  // One array without the other is of no use, so whatever is left goes before both are made anew.
  CAryVctMtxBasic::freeMatrix2D(&m_LU, m_nRows, m_nCols);
  delete[] m_piv;
  m_piv = nullptr;
  m_LU = CAryVctMtxBasic::newMatrix2D(rows, columns, true);
  m_piv = new (std::nothrow) int64_t[static_cast<size_t>(rows)]();
  if (m_LU == nullptr || m_piv == nullptr) {
    cleanData();
    return 0;
  }
  m_nRows = rows;
  m_nCols = columns;
  return 1;
}

// Tells that storage exists, not that it holds a factor: CLUDecomp02::lud requires this to be true
// before it has factored anything. That a factor is present is recorded in m_nReady.
int CDataLUqv::isLuReady4Solve() const { return m_LU != nullptr && m_piv != nullptr && m_nRows > 0 && m_nCols > 0; }

// Eliminates in place, updating the whole trailing block after each pivot: U ends on and above the
// diagonal, the multipliers of L below it. {{1, 2}, {3, 4}} exchanges its rows, stores the
// multiplier 1/3 and leaves U = {{3, 4}, {0, 2/3}} with signum -1, so the determinant is -1 * 3 *
// 2/3 = -2.
int CLUDecomp01::luDecomp_gsl(CMMatrix2Dqv* A, CMMatrixPermut1Dqv* perm, int& signum) {
  if (A == nullptr || perm == nullptr || !A->isSquareMtrx() || perm->getSize() != A->m_nRows) return 0;
  const int64_t n = A->m_nRows;
  if (!svdchecks::allFinite(A->getDataPP(), n, n)) return 0;
  signum = 1;
  perm->reset();
  for (int64_t j = 0; j + 1 < n; ++j) {
    double best = std::fabs(A->getValueRowCol(j, j));
    int64_t pivot = j;
    for (int64_t i = j + 1; i < n; ++i) {
      const double candidate = std::fabs(A->getValueRowCol(i, j));
      if (candidate > best) {
        best = candidate;
        pivot = i;
      }
    }
    if (pivot != j) {
      A->swapRow(j, pivot);
      perm->swap(j, pivot);
      signum = -signum;
    }
    const double ajj = A->getValueRowCol(j, j);
    // The pivot is the largest entry left in its column, so a zero means there is nothing below to
    // eliminate, and dividing would give NaN. The call still returns 1; singular is what reports
    // such a factor.
    if (ajj == 0.0) continue;
    for (int64_t i = j + 1; i < n; ++i) {
      const double aij = A->getValueRowCol(i, j) / ajj;
      A->setValueRowCol(i, j, aij);
      for (int64_t k = j + 1; k < n; ++k) {
        A->setValueRowCol(i, k, A->getValueRowCol(i, k) - aij * A->getValueRowCol(j, k));
      }
    }
  }
  return 1;
}

int CLUDecomp01::singular(const CMMatrix2Dqv* A) {
  if (A == nullptr || A->getDataPP() == nullptr) return 0;
  // The upper part is measured because U carries the pivots in this form.
  return negligiblePivot(A->getDataPP(), A->m_nRows, A->m_nCols, true) ? 1 : 0;
}

int CLUDecomp01::solve_gsl(const CMMatrix2Dqv* LU, const CMMatrixPermut1Dqv* perm, const CMMatrix1Dqv* b,
                           CMMatrix1Dqv* x) {
  if (LU == nullptr || perm == nullptr || b == nullptr || x == nullptr || !LU->isSquareMtrx()) return 0;
  if (perm->getSize() != LU->m_nRows || b->getSize() != LU->m_nRows || x->getSize() != LU->m_nCols) return 0;
  if (singular(LU)) return 0;
  // svx solves in place, so x starts as b.
  if (!x->copyx(b)) return 0;
  return svx(LU, perm, x);
}

// Does not test the pivots: a caller coming here directly must have ruled out a singular factor,
// or the back sweep divides by zero.
int CLUDecomp01::svx(const CMMatrix2Dqv* LU, const CMMatrixPermut1Dqv* perm, CMMatrix1Dqv* x) {
  if (LU == nullptr || perm == nullptr || x == nullptr || !LU->isSquareMtrx()) return 0;
  const int64_t n = LU->m_nRows;
  if (perm->getSize() != n || x->getSize() != n) return 0;
  double** a = LU->getDataPP();
  // The reordering reads entries that it has already overwritten in x, hence the copy.
  CMMatrix1Dqv b(*x);
  for (int64_t i = 0; i < n; ++i) {
    const int64_t from = (*perm)[i];
    if (from < 0 || from >= n) return 0;
    (*x)[i] = b[from];
  }
  // Forward sweep with L; its diagonal is an implied 1, so nothing is divided.
  for (int64_t i = 1; i < n; ++i) {
    double s = (*x)[i];
    for (int64_t j = 0; j < i; ++j) s -= a[i][j] * (*x)[j];
    (*x)[i] = s;
  }
  // Back sweep with U from the last row up, since each unknown needs the later ones in final form.
  for (int64_t i = n - 1; i >= 0; --i) {
    double s = (*x)[i];
    for (int64_t j = i + 1; j < n; ++j) s -= a[i][j] * (*x)[j];
    (*x)[i] = s / a[i][i];
  }
  return 1;
}

CLUDecomp02::CLUDecomp02(const CMMatrix2Dqv* A) {
  if (A == nullptr || A->getDataPP() == nullptr) return;
  if (checkInit(A->m_nRows, A->m_nCols) &&
      CMMatrix2D01selfProcess::copyApp2Bpp(A->getDataPP(), m_LU, m_m, m_n)) {
    lud00();
  }
}

// The flag only selects this overload; lud02 does not read its value.
CLUDecomp02::CLUDecomp02(const CMMatrix2Dqv* A, int flag) { lud02(A, flag); }

CLUDecomp02::CLUDecomp02(const CLUDecomp02& other) { *this = other; }

CLUDecomp02& CLUDecomp02::operator=(const CLUDecomp02& other) {
  if (this == &other) return *this;
  cleanData();
  if (other.m_LU != nullptr && other.m_piv != nullptr && checkInit(other.m_m, other.m_n)) {
    CMMatrix2D01selfProcess::copyApp2Bpp(other.m_LU, m_LU, m_m, m_n);
    std::memcpy(m_piv, other.m_piv, static_cast<size_t>(m_m) * sizeof(int64_t));
  }
  m_pivsign = other.m_pivsign;
  m_col = other.m_col;
  return *this;
}

CLUDecomp02::~CLUDecomp02() { cleanData(); }

int CLUDecomp02::cleanData() {
  CAryVctMtxBasic::freeMatrix2D(&m_LU, m_m, m_n);
  delete[] m_piv;
  m_piv = nullptr;
  m_m = m_n = 0;
  m_pivsign = 0;
  return 1;
}

// Keeps the contents when the shape matches, as CDataLUqv::checkInit does.
int CLUDecomp02::checkInit(int64_t m, int64_t n) {
  if ((m_LU != nullptr || m_piv != nullptr) && (m != m_m || n != m_n)) cleanData();
  if (m <= 0 || n <= 0) return 0;
  if (m_LU != nullptr && m_piv != nullptr) return 1;
  CAryVctMtxBasic::freeMatrix2D(&m_LU, m_m, m_n);
  delete[] m_piv;
  m_LU = CAryVctMtxBasic::newMatrix2D(m, n, true);
  m_piv = new (std::nothrow) int64_t[static_cast<size_t>(m)]();
  if (m_LU == nullptr || m_piv == nullptr) {
    cleanData();
    return 0;
  }
  m_m = m;
  m_n = n;
  return 1;
}

// Factors the matrix already stored in m_LU, finishing one column at a time from the columns
// before it. Afterwards U lies on and above the diagonal, the multipliers below, and m_piv[i]
// names the original row now at i. A singular matrix still gives 1; 0 means missing storage,
// values that are not finite or no memory.
int CLUDecomp02::lud00() {
  if (m_LU == nullptr || m_piv == nullptr || m_m <= 0 || m_n <= 0) return 0;
  if (!svdchecks::allFinite(m_LU, m_m, m_n)) return 0;
  if (m_col.checkInitData(m_m, true) == nullptr) return 0;
  double* col = m_col.getData();
  for (int64_t i = 0; i < m_m; ++i) m_piv[i] = i;
  m_pivsign = 1;
  for (int64_t j = 0; j < m_n; ++j) {
    // A contiguous copy of column j lets the inner products below run along a row and this buffer
    // instead of striding through the rows.
    for (int64_t i = 0; i < m_m; ++i) col[i] = m_LU[i][j];
    // Apply the previous transformations.
    for (int64_t i = 0; i < m_m; ++i) {
      double* row = m_LU[i];
      // The sum stops at the diagonal of L or of U, whichever comes first: in column 2, row 1 uses
      // k = 0 and row 4 uses k = 0 and 1. The result goes back into col as well, because later
      // rows multiply by the finished entries above them.
      const int64_t kmax = std::min(i, j);
      double s = 0.0;
      for (int64_t k = 0; k < kmax; ++k) s += row[k] * col[k];
      row[j] = col[i] -= s;
    }
    // Find the pivot and exchange if necessary.
    int64_t p = j;
    for (int64_t i = j + 1; i < m_m; ++i) {
      if (std::fabs(col[i]) > std::fabs(col[p])) p = i;
    }
    if (p != j && p < m_m) {
      // Whole rows move, stored multipliers included, so that L stays in step with m_piv.
      std::swap_ranges(m_LU[p], m_LU[p] + m_n, m_LU[j]);
      std::swap(m_piv[p], m_piv[j]);
      m_pivsign = -m_pivsign;
    }
    // Compute the multipliers.
    if (j < m_m && m_LU[j][j] != 0.0) {
      // Reached only with a non-zero pivot; under a zero one the column is already zero.
      for (int64_t i = j + 1; i < m_m; ++i) m_LU[i][j] /= m_LU[j][j];
    }
  }
  return 1;
}

int CLUDecomp02::lud01(const CMMatrix2Dqv* A) {
  if (A == nullptr || A->getDataPP() == nullptr) return 0;
  if (!checkInit(A->m_nRows, A->m_nCols)) return 0;
  if (!CMMatrix2D01selfProcess::copyApp2Bpp(A->getDataPP(), m_LU, m_m, m_n)) return 0;
  return lud00();
}

// Leaves the same layout as lud00 but updates the trailing block after each pivot instead of
// completing column by column. The old storage is always dropped and a fresh copy of A taken,
// where lud01 reuses a matching shape.
int CLUDecomp02::lud02(const CMMatrix2Dqv* A, int) {
  cleanData();
  if (A == nullptr || A->getDataPP() == nullptr) return 0;
  if (!svdchecks::allFinite(A->getDataPP(), A->m_nRows, A->m_nCols)) return 0;
  m_LU = A->getArrayCopy();
  if (m_LU == nullptr) return 0;
  m_m = A->m_nRows;
  m_n = A->m_nCols;
  m_piv = new (std::nothrow) int64_t[static_cast<size_t>(m_m)];
  if (m_piv == nullptr) {
    cleanData();
    return 0;
  }
  for (int64_t i = 0; i < m_m; ++i) m_piv[i] = i;
  m_pivsign = 1;
  for (int64_t k = 0; k < m_n && k < m_m; ++k) {
    int64_t p = k;
    for (int64_t i = k + 1; i < m_m; ++i) {
      if (std::fabs(m_LU[i][k]) > std::fabs(m_LU[p][k])) p = i;
    }
    if (p != k) {
      std::swap_ranges(m_LU[p], m_LU[p] + m_n, m_LU[k]);
      std::swap(m_piv[p], m_piv[k]);
      m_pivsign = -m_pivsign;
    }
    // The largest candidate is zero, so this column needs no elimination.
    if (m_LU[k][k] == 0.0) continue;
    for (int64_t i = k + 1; i < m_m; ++i) {
      m_LU[i][k] /= m_LU[k][k];
      for (int64_t j = k + 1; j < m_n; ++j) m_LU[i][j] -= m_LU[i][k] * m_LU[k][j];
    }
  }
  return 1;
}

bool CLUDecomp02::singularFactor() const {
  if (m_n <= 0) return false;
  // With fewer rows than columns there cannot be m_n pivots, so such a factor counts as singular.
  if (m_LU == nullptr || m_m < m_n) return true;
  return negligiblePivot(m_LU, m_m, m_n, true);
}

int CLUDecomp02::isNonsingular() const { return singularFactor() ? 0 : 1; }

// The caller owns the result. The ones on the diagonal of L are not stored in m_LU, whose diagonal
// belongs to U, and are supplied here.
CMMatrix2Dqv* CLUDecomp02::getL() const {
  if (m_LU == nullptr) return nullptr;
  auto* L = new CMMatrix2Dqv(m_m, m_n);
  for (int64_t i = 0; i < m_m; ++i) {
    for (int64_t j = 0; j < m_n; ++j) (*L)[i][j] = i > j ? m_LU[i][j] : (i == j ? 1.0 : 0.0);
  }
  return L;
}

// The caller owns the result. Entries below the diagonal are not written here and keep what the
// constructor gave them.
CMMatrix2Dqv* CLUDecomp02::getU() const {
  if (m_LU == nullptr) return nullptr;
  auto* U = new CMMatrix2Dqv(m_m, m_n);
  for (int64_t i = 0; i < std::min(m_m, m_n); ++i) {
    for (int64_t j = i; j < m_n; ++j) (*U)[i][j] = m_LU[i][j];
  }
  return U;
}

// Entry i is the original row that ended at i: exchanging rows 0 and 2 of three gives {2, 1, 0}.
// The caller owns the result.
CMMatrixPermut1Dqv* CLUDecomp02::getPivot() const {
  if (m_piv == nullptr) return nullptr;
  auto* p = new CMMatrixPermut1Dqv(m_m);
  for (int64_t i = 0; i < m_m; ++i) (*p)[i] = m_piv[i];
  return p;
}

CMMatrix1Dqv* CLUDecomp02::getDoublePivot() const {
  if (m_piv == nullptr) return nullptr;
  auto* p = new CMMatrix1Dqv(m_m);
  for (int64_t i = 0; i < m_m; ++i) (*p)[i] = static_cast<double>(m_piv[i]);
  return p;
}

// The caller releases this array, like the one from getDoublePivotP, with delete[].
int64_t* CLUDecomp02::getPivotI() const {
  if (m_m <= 0 || m_piv == nullptr) return nullptr;
  auto* p = new int64_t[static_cast<size_t>(m_m)];
  std::memcpy(p, m_piv, static_cast<size_t>(m_m) * sizeof(int64_t));
  return p;
}

double* CLUDecomp02::getDoublePivotP() const {
  if (m_m <= 0 || m_piv == nullptr) return nullptr;
  auto* p = new double[static_cast<size_t>(m_m)];
  for (int64_t i = 0; i < m_m; ++i) p[i] = static_cast<double>(m_piv[i]);
  return p;
}

double CLUDecomp02::getDeterminant() const {
  if (m_m != m_n) AfxMessageBox("Matrix must be square.", MB_OK);
  if (m_LU == nullptr) return 0.0;
  // Each row exchange flips the sign of the determinant, so the product starts from m_pivsign.
  double d = static_cast<double>(m_pivsign);
  for (int64_t j = 0; j < std::min(m_m, m_n); ++j) d *= m_LU[j][j];
  return d;
}

int CLUDecomp02::solveLU_B2Xmtx(const CMMatrix2Dqv* B, CMMatrix2Dqv* X) {
  // X is filled from B in pivot order and then solved in place, so the two must be different
  // objects.
  if (B == nullptr || X == nullptr || B == X) return 0;
  if (B->m_nRows != m_m) {
    AfxMessageBox("Matrix row dimensions must agree., the column may vary", MB_OK);
    return 0;
  }
  if (singularFactor()) {
    AfxMessageBox("Matrix is singular.", MB_OK);
    return 0;
  }
  const int64_t k = B->m_nCols;
  if (!B->copyPartialMatrixPivS2Mtrx(m_piv, m_m, 0, k - 1, X)) return 0;
  double** x = X->getDataPP();
  // Forward sweep by columns: row j of X is final when reached, and its multiples are taken from
  // the rows below.
  for (int64_t j = 0; j < m_n; ++j) {
    for (int64_t i = j + 1; i < m_n; ++i) {
      for (int64_t c = 0; c < k; ++c) x[i][c] -= x[j][c] * m_LU[i][j];
    }
  }
  // Row j is divided by its pivot before the rows above subtract it. With U = {{2, 1}, {0, 4}} and
  // right side {5, 4}, x[1] = 1, the first entry drops to 4 and x[0] = 2.
  for (int64_t j = m_n - 1; j >= 0; --j) {
    for (int64_t c = 0; c < k; ++c) x[j][c] /= m_LU[j][j];
    for (int64_t i = 0; i < j; ++i) {
      for (int64_t c = 0; c < k; ++c) x[i][c] -= x[j][c] * m_LU[i][j];
    }
  }
  return 1;
}

int CLUDecomp02::solveLU_B2Xvct(const CMMatrix1Dqv* b, CMMatrix1Dqv* x) {
  // x may be longer than b; its extra entries are left untouched.
  if (b == nullptr || x == nullptr || b->getSize() != m_m || x->getSize() < m_m) return 0;
  if (singularFactor()) {
    AfxMessageBox("Matrix is singular.", MB_OK);
    return 0;
  }
  if (b == x) return 0;
  for (int64_t i = 0; i < m_m; ++i) (*x)[i] = (*b)[m_piv[i]];
  for (int64_t j = 0; j < m_n; ++j) {
    for (int64_t i = j + 1; i < m_n; ++i) (*x)[i] -= (*x)[j] * m_LU[i][j];
  }
  for (int64_t j = m_n - 1; j >= 0; --j) {
    (*x)[j] /= m_LU[j][j];
    for (int64_t i = 0; i < j; ++i) (*x)[i] -= (*x)[j] * m_LU[i][j];
  }
  return 1;
}

// Points this object at the record's arrays so that lud00 and the solvers can run on them. A
// factor held here before is lost. giveBack must follow before anything calls cleanData, the
// destructor included, or the record's arrays would be freed twice.
void CLUDecomp02::borrow(CDataLUqv* data) {
  cleanData();
  m_LU = data->m_LU;
  m_piv = data->m_piv;
  m_m = data->m_nRows;
  m_n = data->m_nCols;
  m_pivsign = data->m_nPivSign;
}

// Forgets the pointers without freeing them, since the record still owns the arrays; this object
// is left empty.
void CLUDecomp02::giveBack() {
  m_LU = nullptr;
  m_piv = nullptr;
  m_m = m_n = 0;
  m_pivsign = 0;
}

// The matrix must already be in data->m_LU, where its factor replaces it. giveBack runs whether or
// not lud00 succeeded.
int CLUDecomp02::lud(CDataLUqv* data) {
  if (data == nullptr || !data->isLuReady4Solve()) return 0;
  borrow(data);
  data->m_nReady = lud00() ? 1 : 0;
  giveBack();
  return data->m_nReady;  // not always 1: a factorisation that failed is not a success
}

// A pair with a null member is skipped, so a ready record with no right-hand side gives 1. The
// vector solve runs even when the matrix solve failed, and either failure gives 0.
int CLUDecomp02::solveLU(CDataLUqv* data, const CMMatrix2Dqv* B, CMMatrix2Dqv* X, const CMMatrix1Dqv* b,
                         CMMatrix1Dqv* x) {
  if (data == nullptr || !data->isLuReady4Solve() || data->m_nReady == 0) return 0;
  borrow(data);
  bool ok = true;
  if (B != nullptr && X != nullptr) ok = solveLU_B2Xmtx(B, X) != 0 && ok;
  if (b != nullptr && x != nullptr) ok = solveLU_B2Xvct(b, x) != 0 && ok;
  giveBack();
  return ok ? 1 : 0;
}

// Gives 1 when rows were exchanged and 0 when not, which includes the last row, where there is no
// choice. Column k must already be reduced, because the comparison is between finished entries of
// L.
int CLUDecomp03::_01pivot(CMMatrix2Dqv* LU, CMMatrixPermut1Dqv* perm, int64_t k) {
  const int64_t n = LU->m_nRows;
  if (k >= n - 1) return 0;
  double** a = LU->getDataPP();
  int64_t r = k;
  for (int64_t i = k + 1; i < n; ++i) {
    if (std::fabs(a[i][k]) > std::fabs(a[r][k])) r = i;
  }
  if (r == k) return 0;
  LU->swapRow(k, r);
  perm->swap(k, r);
  return 1;
}

// Crout's form: the pivots stay in L and U has the implied unit diagonal. The result is the sign
// of the row order, 1 or -1, or 0 on failure, so callers test for non-zero. {{1, 2}, {3, 4}}
// exchanges its rows and becomes {{3, 4/3}, {1, 2/3}} with sign -1.
int CLUDecomp03::lud01(const CMMatrix2Dqv* A, CMMatrix2Dqv* LU, CMMatrixPermut1Dqv* perm) {
  if (A == nullptr || LU == nullptr || perm == nullptr || !A->isSquareMtrx()) return 0;
  const int64_t n = A->m_nRows;
  if (!svdchecks::allFinite(A->getDataPP(), n, n)) return 0;
  if (LU != A && !LU->copy(A)) return 0;
  if (!perm->checkInit(n, true)) return 0;
  double** a = LU->getDataPP();
  const bool flip0 = _01pivot(LU, perm, 0) != 0;
  // Column 0 of L is the matrix column as it stands; only row 0 of U has to be divided by the
  // pivot.
  if (n > 1) {
    const double inverse = 1.0 / a[0][0];
    for (int64_t c = 1; c < n; ++c) a[0][c] *= inverse;
  }
  int sign = flip0 ? -1 : 1;
  for (int64_t k = 1; k + 1 < n; ++k) {
    for (int64_t i = k; i < n; ++i) {  // column k of L
      double s = 0.0;
      for (int64_t j = 0; j < k; ++j) s += a[i][j] * a[j][k];
      a[i][k] -= s;
    }
    // The exchange belongs between the two steps: column k must be finished to compare its
    // entries, and row k must be in place before it is divided.
    const bool flip = _01pivot(LU, perm, k) != 0;
    for (int64_t c = k + 1; c < n; ++c) {  // row k of U, unit diagonal
      double s = 0.0;
      for (int64_t j = 0; j < k; ++j) s += a[k][j] * a[j][c];
      a[k][c] = (a[k][c] - s) / a[k][k];
    }
    if (flip) sign = -sign;
  }
  // The last diagonal entry has no rival for pivot and no row of U to its right, so the loop above
  // leaves it to this step.
  if (n >= 2) {
    double s = 0.0;
    for (int64_t j = 0; j < n - 1; ++j) s += a[n - 1][j] * a[j][n - 1];
    a[n - 1][n - 1] -= s;
  }
  // A zero pivot leaves infinite or undefined entries: the factor is of no use.
  if (!svdchecks::allFinite(a, n, n) || isSingular(LU, sign)) return 0;
  return sign;
}

int CLUDecomp03::solveLU_B2Xvct(const CMMatrix2Dqv* LU, const CMMatrix1Dqv* b, CMMatrix1Dqv* x,
                                const CMMatrixPermut1Dqv* perm) {
  if (LU == nullptr || b == nullptr || x == nullptr || perm == nullptr || b == x || !LU->isSquareMtrx()) return 0;
  const int64_t n = LU->m_nRows;
  // A negligible pivot would give an infinite or undefined x reported as a solution.
  if (b->getSize() < n || x->getSize() < n || perm->getSize() < n || isSingular(LU, 1)) return 0;
  double** a = LU->getDataPP();
  // Indices are checked because a bad one would read outside b.
  for (int64_t i = 0; i < n; ++i) {
    const int64_t from = (*perm)[i];
    if (from < 0 || from >= n) return 0;
    (*x)[i] = (*b)[from];
  }
  (*x)[0] /= a[0][0];
  // The division happens in this sweep, since L holds the pivots here.
  for (int64_t i = 1; i < n; ++i) {
    double s = (*x)[i];
    for (int64_t j = 0; j < i; ++j) s -= a[i][j] * (*x)[j];
    (*x)[i] = s / a[i][i];
  }
  // The last unknown is final after the forward sweep, and the unit diagonal of U needs no
  // division, so this starts at n - 2.
  for (int64_t i = n - 2; i >= 0; --i) {
    double s = 0.0;
    for (int64_t j = i + 1; j < n; ++j) s += a[i][j] * (*x)[j];
    (*x)[i] -= s;
  }
  return 1;
}

int CLUDecomp03::lud(const CMMatrix2Dqv* A, CDataLUqv* data) {
  if (A == nullptr || data == nullptr || !data->checkInit(A->m_nRows, A->m_nCols)) return 0;
  CMMatrix2Dqv LU;
  CMMatrixPermut1Dqv perm;
  // LU and perm are wrapped around the record's arrays, so lud01 leaves its factor there. They are
  // detached again before their destructors run, because the record keeps ownership.
  LU.setMetrix2D(data->m_LU, data->m_nRows, data->m_nCols, false);
  perm.setData(data->m_piv, data->m_nRows);
  const int sign = lud01(A, &LU, &perm);
  LU.derefMatrixData();
  perm.deRefData();
  return sign != 0 ? 1 : 0;
}

int CLUDecomp03::solveLU(CDataLUqv* data, const CMMatrix1Dqv* b, CMMatrix1Dqv* x) {
  if (data == nullptr || !data->isLuReady4Solve()) return 0;
  // Without a right-hand side there is nothing to solve, which counts as success.
  if (b == nullptr || x == nullptr) return 1;
  CMMatrix2Dqv LU;
  CMMatrixPermut1Dqv perm;
  LU.setMetrix2D(data->m_LU, data->m_nRows, data->m_nCols, false);
  perm.setData(data->m_piv, data->m_nRows);
  const int result = solveLU_B2Xvct(&LU, b, x, &perm);
  LU.derefMatrixData();
  perm.deRefData();
  return result;
}

double CLUDecomp03::getDeterminant(const CMMatrix2Dqv* LU, int sign) const {
  if (LU == nullptr || LU->getDataPP() == nullptr) return 0.0;
  // sign is the value lud01 returned; the diagonal multiplied here is that of L.
  double d = sign;
  for (int64_t i = 0; i < std::min(LU->m_nRows, LU->m_nCols); ++i) d *= (*LU)[i][i];
  return d;
}

// Relative to the factor, not |det| < 1e-10: that would call the well-conditioned 1e-4 I
// singular and pass a nearly dependent matrix of large entries.
int CLUDecomp03::isSingular(const CMMatrix2Dqv* LU, int) const {
  if (LU == nullptr || LU->getDataPP() == nullptr) return 1;
  // The lower part is measured because L carries the pivots in this form; the second argument is
  // not used.
  return negligiblePivot(LU->getDataPP(), LU->m_nRows, LU->m_nCols, false) ? 1 : 0;
}

// Splits a CLUDecomp03 factor into L and U and multiplies them again. P is therefore the factored
// matrix with its rows in pivot order, not in their original order.
int CLUDecomp03::getLowUpProdMtx(const CMMatrix2Dqv* LU, CMMatrix2Dqv* L, CMMatrix2Dqv* U, CMMatrix2Dqv* P) {
  if (LU == nullptr || L == nullptr || U == nullptr || P == nullptr || !LU->isSquareMtrx()) return 0;
  const int64_t n = LU->m_nRows;
  if (!L->copy(LU) || !U->copy(LU) || P->checkInit(n, n, true) == nullptr) return 0;
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = 0; j < n; ++j) {
      if (j > i) (*L)[i][j] = 0.0;
      if (j < i) (*U)[i][j] = 0.0;
    }
    (*U)[i][i] = 1.0;
  }
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = 0; j < n; ++j) {
      double s = 0.0;
      // L is zero past column i and U below row j, so later terms add nothing.
      for (int64_t k = 0; k <= std::min(i, j); ++k) s += (*L)[i][k] * (*U)[k][j];
      (*P)[i][j] = s;
    }
  }
  return 1;
}

// Factors into a local array and solves once. perm is an output that the solve then reads, and x
// stays untouched when the factorisation fails.
int CLUDecomp03::test(const CMMatrix2Dqv* A, const CMMatrix1Dqv* b, CMMatrix1Dqv* x, CMMatrixPermut1Dqv* perm) {
  CMMatrix2Dqv LU;
  if (lud01(A, &LU, perm) == 0) return 0;
  return solveLU_B2Xvct(&LU, b, x, perm);
}
