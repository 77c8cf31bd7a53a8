// Householder QR in the JAMA and Apache forms, with least-squares solves.
#include "dsp/algebra/QRDecomp.h"

#include "afx/MessageBox.h"
#include "dsp/algebra/SvdChecks.h"
#include "outside/matrix/AryVctMtxBasic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Each step k turns column k below row k into a reflector v stored in place, scaled so that |v|^2
// = 2 v_k, and applies it to the columns on the right. Column (3, 4) has norm 5, becomes v = (1.6,
// 0.8) and gives d = -5. The tests run before the first write, so a refused matrix keeps its
// values.
bool jamaDecompose(double** QR, double* d, int64_t m, int64_t n) {
  if (QR == nullptr || d == nullptr || m < n || !svdchecks::allFinite(QR, m, n)) return false;
  for (int64_t k = 0; k < n; ++k) {
    double nrm = 0.0;
    // Accumulating with hypot avoids squaring the entries, so columns of very large or very small
    // values neither overflow nor vanish: entries of 1e-200 would square to zero.
    for (int64_t i = k; i < m; ++i) nrm = std::hypot(nrm, QR[i][k]);
    if (nrm != 0.0) {
      // The norm takes the sign of the leading entry, so that entry is not negative after the
      // division and adding 1 cannot cancel. The head v_k therefore lies between 1 and 2, and
      // column (-3, 4) gives v = (1.6, -0.8) and d = 5.
      if (QR[k][k] < 0) nrm = -nrm;
      for (int64_t i = k; i < m; ++i) QR[i][k] /= nrm;
      QR[k][k] += 1.0;
      for (int64_t j = k + 1; j < n; ++j) {
        double s = 0.0;
        for (int64_t i = k; i < m; ++i) s += QR[i][k] * QR[i][j];
        s = -s / QR[k][k];
        for (int64_t i = k; i < m; ++i) QR[i][j] += s * QR[i][k];
      }
    }
    // This stands outside the test, so a zero column also overwrites its diagonal entry. Its head
    // in QR stays 0, which jamaQ reads as "no reflector" and skips.
    d[k] = -nrm;
  }
  return true;
}

// Unlike the JAMA form, v = x - a e_k is stored unscaled. Column (3, 4) gives a = -5 and v = (8,
// 4). For m < n there are m reflectors, and the entries of d from m on are not written.
bool apacheDecompose(double** QR, double* d, int64_t m, int64_t n) {
  if (QR == nullptr || d == nullptr || !svdchecks::allFinite(QR, m, n)) return false;
  for (int64_t minor = 0; minor < std::min(m, n); ++minor) {
    double sq = 0.0;
    for (int64_t r = minor; r < m; ++r) sq += QR[r][minor] * QR[r][minor];
    // The sign of a is opposite to that of the leading entry, so the subtraction that forms the
    // head of v adds magnitudes and loses no digits.
    const double a = QR[minor][minor] > 0 ? -std::sqrt(sq) : std::sqrt(sq);
    d[minor] = a;
    if (a != 0.0) {
      QR[minor][minor] -= a;
      for (int64_t c = minor + 1; c < n; ++c) {
        double alpha = 0.0;
        for (int64_t r = minor; r < m; ++r) alpha -= QR[r][c] * QR[r][minor];
        // The divisor a v_k equals -|v|^2 / 2, so no separate norm of v is needed: for (8, 4) it
        // is -5 * 8 = -40, and |v|^2 is 80.
        alpha /= a * QR[minor][minor];
        for (int64_t r = minor; r < m; ++r) QR[r][c] -= alpha * QR[r][minor];
      }
    }
  }
  return true;
}

// True when a diagonal entry of R is at or below max(m, n) eps max|d|.
bool rankDeficient(const double* d, int64_t m, int64_t n) {
  if (d == nullptr) return true;
  double largest = 0.0;
  for (int64_t j = 0; j < n; ++j) largest = std::max(largest, std::fabs(d[j]));
  // The factor 2^-52 is the double epsilon. With m = 100, n = 3 and a largest entry of 1 the limit
  // is about 2.2e-14; scaling the whole matrix scales the limit with it.
  const double tol = static_cast<double>(std::max(m, n)) * std::ldexp(1.0, -52) * largest;
  for (int64_t j = 0; j < n; ++j) {
    // The negated comparison also catches a NaN entry, for which every ordering test is false. A
    // diagonal that is all zero has limit 0 and counts as deficient, so a cleared or freshly
    // allocated record is refused by the solves.
    if (!(std::fabs(d[j]) > tol)) return true;
  }
  return false;
}

// The two decompositions scale their reflectors differently, so a solve must be given the form
// that produced the array; R and its diagonal are laid out alike in both.
enum class Reflectors { Jama, Apache };

// W (m x q) becomes the least-squares solution in its first n rows.
void solveInPlace(double* const* QR, const double* d, int64_t m, int64_t n, double** W, int64_t q, Reflectors form) {
  // The first pass applies the reflectors in the order they were made, which turns W into Q^T W
  // without forming Q. The second divides by d, so callers must have ruled out a rank-deficient
  // matrix first.
  for (int64_t k = 0; k < n; ++k) {
    // JAMA keeps v with v_k = 1 + |x_k|/|x|: Q^T w = w - (v^T w / v_k) v. Apache keeps
    // v = x - d_k e_k, for which d_k v_k = -|v|^2 / 2: Q^T w = w + (v^T w / (d_k v_k)) v.
    const double scale = form == Reflectors::Jama ? -QR[k][k] : d[k] * QR[k][k];
    if (scale == 0.0) continue;
    for (int64_t c = 0; c < q; ++c) {
      double s = 0.0;
      for (int64_t i = k; i < m; ++i) s += QR[i][k] * W[i][c];
      s /= scale;
      for (int64_t i = k; i < m; ++i) W[i][c] += s * QR[i][k];
    }
  }
  // Back substitution goes from the last unknown up: once row k is solved, its share is subtracted
  // from the rows above. The diagonal comes from d because QR[k][k] holds the head of a reflector.
  // Rows n to m - 1 of W are left with the part of B that the columns cannot reach and are not
  // part of the solution.
  for (int64_t k = n - 1; k >= 0; --k) {
    for (int64_t c = 0; c < q; ++c) W[k][c] /= d[k];
    for (int64_t i = 0; i < k; ++i) {
      for (int64_t c = 0; c < q; ++c) W[i][c] -= W[k][c] * QR[i][k];
    }
  }
}

CMMatrix2Dqv* hMatrix(double* const* QR, int64_t m, int64_t n) {
  if (QR == nullptr) return nullptr;
  auto* H = new CMMatrix2Dqv(m, n);
  for (int64_t i = 0; i < m; ++i) {
    // The limit n - 1 matters for tall matrices, whose rows below the square part hold n reflector
    // entries each.
    for (int64_t j = 0; j <= std::min(i, n - 1); ++j) (*H)[i][j] = QR[i][j];
  }
  return H;
}

// Reads n full rows of QR, so the matrix must have at least as many rows as columns; the getR
// methods test this before they call.
CMMatrix2Dqv* jamaR(double* const* QR, const double* d, int64_t n) {
  if (QR == nullptr || d == nullptr) return nullptr;
  auto* R = new CMMatrix2Dqv(n, n);
  for (int64_t i = 0; i < n; ++i) {
    (*R)[i][i] = d[i];
    for (int64_t j = i + 1; j < n; ++j) (*R)[i][j] = QR[i][j];
  }
  return R;
}

CMMatrix2Dqv* jamaQ(double* const* QR, int64_t m, int64_t n) {
  if (QR == nullptr || m < n) return nullptr;
  auto* Qm = new CMMatrix2Dqv(m, n);
  CMMatrix2Dqv& Q = *Qm;
  // The reflectors are applied to the first n columns of the identity from last to first. At step
  // k the columns after k are still zero above row k + 1, so working on rows and columns from k on
  // is enough. For the 1 x 1 matrix (3), with d = -3, this gives Q = (-1).
  for (int64_t k = n - 1; k >= 0; --k) {
    for (int64_t i = 0; i < m; ++i) Q[i][k] = 0.0;
    Q[k][k] = 1.0;
    for (int64_t j = k; j < n; ++j) {
      if (QR[k][k] != 0.0) {
        double s = 0.0;
        for (int64_t i = k; i < m; ++i) s += QR[i][k] * Q[i][j];
        s = -s / QR[k][k];
        for (int64_t i = k; i < m; ++i) Q[i][j] += s * QR[i][k];
      }
    }
  }
  return Qm;
}


// B (m x q) solved in the least-squares sense into X (n x q) through the decomposition (QR, d)
// of an m x n matrix, on a copy of B in work: "Matrix is rank deficient." (for m < n too) or
// "Matrix row dimensions must agree." with 0.
int solveMatrixInto(double* const* QR, const double* d, int64_t m, int64_t n, const CMMatrix2Dqv* B,
                    CMMatrix2Dqv* X, CMMatrix2Dqv& work, Reflectors form) {
  if (B == nullptr || X == nullptr || QR == nullptr) return 0;
  // Both tests come before X is touched, so a refused system leaves X as it was.
  if (m < n || rankDeficient(d, m, n)) {
    AfxMessageBox("Matrix is rank deficient.", MB_OK);
    return 0;
  }
  if (B->m_nRows != m) {
    AfxMessageBox("Matrix row dimensions must agree.", MB_OK);
    return 0;
  }
  // The solve overwrites its right-hand side, hence the copy. It needs all m rows, while X
  // receives the first n.
  if (!work.copy(B)) return 0;
  solveInPlace(QR, d, m, n, work.getDataPP(), B->m_nCols, form);
  if (X->checkInit(n, B->m_nCols, false) == nullptr) return 0;
  return CMMatrix2D01selfProcess::copyApp2Bpp(work.getDataPP(), X->getDataPP(), n, B->m_nCols);
}

// b (m) solved into x (sized to n) on a copy in work; 0 silently for a wrong size or a
// rank-deficient matrix.
int solveVectorInto(double* const* QR, const double* d, int64_t m, int64_t n, const CMMatrix1Dqv* b,
                    CMMatrix1Dqv* x, CMMatrix1Dqv& work, Reflectors form) {
  if (b == nullptr || x == nullptr || QR == nullptr || b->getSize() != m) return 0;
  if (m < n || rankDeficient(d, m, n)) return 0;
  if (!work.copyx(b)) return 0;
  double* w = work.getData();
  std::vector<double*> rows(static_cast<size_t>(m));
  // Each row pointer addresses one element of the vector, so the matrix kernel sees b as an m x 1
  // matrix: rows[2][0] is w[2].
  for (int64_t i = 0; i < m; ++i) rows[static_cast<size_t>(i)] = w + i;
  solveInPlace(QR, d, m, n, rows.data(), 1, form);
  if (x->checkInitData(n, false) == nullptr) return 0;
  std::copy(w, w + n, x->getData());
  return 1;
}

// The arrays of a decomposition, held by the result record and by the decomposers alike: the
// m x n block of QR and the n diagonal entries of R.

void freeArrays(double**& QR, double*& d, int64_t& m, int64_t& n) {
  CAryVctMtxBasic::freeMatrix2D(&QR, m, n);
  delete[] d;
  // delete[] leaves the pointer unchanged; the null keeps a second clean-up from deleting the
  // vector again.
  d = nullptr;
  m = n = 0;
}

// Arrays of rows x columns, kept when they already have that size; clean() is the owner's
// cleanData, called for a change of size and for an allocation that fails. 1, or 0 for a size
// below 1 or when memory is short.
template <class Clean>
int sizeArrays(double**& QR, double*& d, int64_t& m, int64_t& n, int64_t rows, int64_t columns, Clean clean) {
  // This runs before the sizes are checked, so asking for zero rows or columns empties an owner
  // that held arrays of another size.
  if ((QR != nullptr || d != nullptr) && (rows != m || columns != n)) clean();
  if (rows <= 0 || columns <= 0) return 0;
  // Arrays that are kept also keep their contents; they are zero-filled when newly allocated.
  if (QR != nullptr && d != nullptr) return 1;
  CAryVctMtxBasic::freeMatrix2D(&QR, m, n);
  delete[] d;
  QR = CAryVctMtxBasic::newMatrix2D(rows, columns, true);
  // The nothrow form turns a failed allocation into a null that the test below reports as 0,
  // instead of an exception.
  d = new (std::nothrow) double[static_cast<size_t>(columns)]();
  if (QR == nullptr || d == nullptr) {
    clean();
    return 0;
  }
  m = rows;
  n = columns;
  return 1;
}

// The target arrays must already have size m x n and n; nothing is allocated here.
void copyArrays(double* const* fromQR, const double* fromD, double** QR, double* d, int64_t m, int64_t n) {
  CMMatrix2D01selfProcess::copyApp2Bpp(fromQR, QR, m, n);
  std::memcpy(d, fromD, static_cast<size_t>(n) * sizeof(double));
}

}  // namespace

// The member initialisers make the new record empty first, so the assignment finds null arrays and
// zero sizes rather than stray pointers.
CDataQRqv::CDataQRqv(const CDataQRqv& other) { *this = other; }

CDataQRqv& CDataQRqv::operator=(const CDataQRqv& other) {
  if (this == &other) return *this;
  if (other.m_QR == nullptr || other.m_Rdiag == nullptr) {
    cleanData();
  } else if (checkInit(other.m_nRows, other.m_nCols)) {
    copyArrays(other.m_QR, other.m_Rdiag, m_QR, m_Rdiag, m_nRows, m_nCols);
  }
  m_nRows = other.m_QR != nullptr ? other.m_nRows : 0;
  m_nCols = other.m_QR != nullptr ? other.m_nCols : 0;
  m_nReady = other.m_nReady;
  return *this;
}

CDataQRqv::~CDataQRqv() { cleanData(); }

int CDataQRqv::cleanData() {
  freeArrays(m_QR, m_Rdiag, m_nRows, m_nCols);
  // A record without arrays must not claim a finished decomposition, so the flag falls with them.
  m_nReady = 0;
  return 1;
}

int CDataQRqv::checkInit(int64_t rows, int64_t columns) {
  // Passing the record's own cleanData means that a change of size also clears the ready flag; a
  // call with the same size leaves flag and contents alone.
  return sizeArrays(m_QR, m_Rdiag, m_nRows, m_nCols, rows, columns, [this] { cleanData(); });
}

// Tests storage alone, so a record that was sized but not yet decomposed passes too; the ready
// flag is a separate condition.
int CDataQRqv::isDataQRready() const { return m_nRows > 0 && m_nCols > 0 && m_QR != nullptr && m_Rdiag != nullptr; }

CQRDecompBase::CQRDecompBase(const CQRDecompBase& other) { *this = other; }

// The work members are not copied, because each solve refills them from its right-hand side before
// reading them.
CQRDecompBase& CQRDecompBase::operator=(const CQRDecompBase& other) {
  if (this == &other) return *this;
  cleanData();
  if (other.m_QR != nullptr && other.m_Rdiag != nullptr && checkInit(other.m_m, other.m_n)) {
    copyArrays(other.m_QR, other.m_Rdiag, m_QR, m_Rdiag, m_m, m_n);
  }
  return *this;
}

CQRDecompBase::~CQRDecompBase() { cleanData(); }

int CQRDecompBase::cleanData() {
  freeArrays(m_QR, m_Rdiag, m_m, m_n);
  return 1;
}

int CQRDecompBase::checkInit(int64_t m, int64_t n) {
  return sizeArrays(m_QR, m_Rdiag, m_m, m_n, m, n, [this] { cleanData(); });
}

// False without arrays, and also between checkInit on new arrays and the decomposition, since the
// diagonal is then all zero.
bool CQRDecompBase::isFullRank() const { return m_Rdiag != nullptr && !rankDeficient(m_Rdiag, m_m, m_n); }

CMMatrix2Dqv* CQRDecompBase::getH() const { return hMatrix(m_QR, m_m, m_n); }

// The base has no virtual solves, so the concrete class comes in as a template parameter and its
// own reflector form is used. Both requested solves run even if the first fails. A call with no
// complete pair of arguments returns 1.
template <class Decomp>
int CQRDecompBase::solveRecord(Decomp& d, CDataQRqv* data, const CMMatrix2Dqv* B, CMMatrix2Dqv* X,
                               const CMMatrix1Dqv* b, CMMatrix1Dqv* x) {
  if (data == nullptr) return 0;
  d.borrow(data);
  bool ok = true;
  if (B != nullptr && X != nullptr) ok = d.solve02BmkXnk(B, X) != 0 && ok;
  if (b != nullptr && x != nullptr) ok = d.solve01BmXn(b, x) != 0 && ok;
  d.giveBack();
  return ok ? 1 : 0;
}

// Frees the decomposer's own arrays and then points at the record's, so a decomposition held in
// this object is lost when it works on a record. Until giveBack both objects refer to the same
// memory, and the record remains the owner.
void CQRDecompBase::borrow(CDataQRqv* data) {
  cleanData();
  m_QR = data->m_QR;
  m_Rdiag = data->m_Rdiag;
  m_m = data->m_nRows;
  m_n = data->m_nCols;
}

// Drops the pointers without freeing them. Skipping this would let the destructor, or the next
// cleanData, free arrays that belong to the record.
void CQRDecompBase::giveBack() {
  m_QR = nullptr;
  m_Rdiag = nullptr;
  m_m = m_n = 0;
}

int CQRDecomp01::QRD00() {
  if (m_n <= 0) return 1;  // no column to decompose
  return jamaDecompose(m_QR, m_Rdiag, m_m, m_n) ? 1 : 0;
}

int CQRDecomp01::QRD01Jama(const CMMatrix2Dqv* A) {
  if (A == nullptr || A->getDataPP() == nullptr || !checkInit(A->m_nRows, A->m_nCols)) return 0;
  if (!CMMatrix2D01selfProcess::copyApp2Bpp(A->getDataPP(), m_QR, m_m, m_n)) return 0;
  return QRD00();
}

// The guard keeps jamaR from reading rows that a wide matrix does not have.
CMMatrix2Dqv* CQRDecomp01::getR() const { return m_m >= m_n ? jamaR(m_QR, m_Rdiag, m_n) : nullptr; }

CMMatrix2Dqv* CQRDecomp01::getQ() const { return jamaQ(m_QR, m_m, m_n); }

int CQRDecomp01::solve02BmkXnk(const CMMatrix2Dqv* B, CMMatrix2Dqv* X) {
  return solveMatrixInto(m_QR, m_Rdiag, m_m, m_n, B, X, m_work, Reflectors::Jama);
}

int CQRDecomp01::solve01BmXn(const CMMatrix1Dqv* b, CMMatrix1Dqv* x) {
  return solveVectorInto(m_QR, m_Rdiag, m_m, m_n, b, x, m_workV, Reflectors::Jama);
}

// Reports failure by null without a message box, unlike solve02BmkXnk. The result is cut from the
// first n rows of the work copy.
CMMatrix2Dqv* CQRDecomp01::solve02RBmkXnk(const CMMatrix2Dqv* B) {
  if (B == nullptr || m_QR == nullptr || B->m_nRows != m_m || m_m < m_n || rankDeficient(m_Rdiag, m_m, m_n)) {
    return nullptr;
  }
  if (!m_work.copy(B)) return nullptr;
  solveInPlace(m_QR, m_Rdiag, m_m, m_n, m_work.getDataPP(), B->m_nCols, Reflectors::Jama);
  return m_work.getPartialMatrix(0, m_n - 1, 0, B->m_nCols - 1);
}

// The caller fills the record's m_QR beforehand; it is overwritten by the factors. After a result
// of 0 the flag is 0 too, and solveQR refuses the record.
int CQRDecomp01::qrd(CDataQRqv* data) {
  if (data == nullptr) return 0;
  borrow(data);
  data->m_nReady = QRD00();
  giveBack();
  return data->m_nReady;
}

int CQRDecomp01::solveQR(CDataQRqv* data, const CMMatrix2Dqv* B, CMMatrix2Dqv* X, const CMMatrix1Dqv* b,
                         CMMatrix1Dqv* x) {
  // The flag is tested as well as the arrays because a sized record may still hold the plain
  // matrix, which the solves would read as reflectors.
  if (data == nullptr || !data->isDataQRready() || data->m_nReady == 0) return 0;
  return solveRecord(*this, data, B, X, b, x);
}

int CQRDecomp03::QRD01Apache(const CMMatrix2Dqv* A) {
  if (A == nullptr || A->getDataPP() == nullptr || !checkInit(A->m_nRows, A->m_nCols)) return 0;
  if (!CMMatrix2D01selfProcess::copyApp2Bpp(A->getDataPP(), m_QR, m_m, m_n)) return 0;
  return apacheDecompose(m_QR, m_Rdiag, m_m, m_n) ? 1 : 0;
}

CMMatrix2Dqv* CQRDecomp03::getR() const {
  if (m_QR == nullptr || m_Rdiag == nullptr) return nullptr;
  auto* R = new CMMatrix2Dqv(m_m, m_n);
  // The loop ends at min(m, n): a wide matrix has m diagonal entries but rows that reach to column
  // n - 1, giving an upper trapezoid.
  for (int64_t k = 0; k < std::min(m_m, m_n); ++k) {
    (*R)[k][k] = m_Rdiag[k];
    for (int64_t j = k + 1; j < m_n; ++j) (*R)[k][j] = m_QR[k][j];
  }
  return R;
}

CMMatrix2Dqv* CQRDecomp03::getQ() const {
  if (m_QR == nullptr || m_Rdiag == nullptr) return nullptr;
  auto* Qm = new CMMatrix2Dqv(m_m, m_m);
  CMMatrix2Dqv& Q = *Qm;
  const int64_t p = std::min(m_m, m_n);
  // Columns from p on have no reflector of their own and start as unit vectors; the reflectors
  // applied below then complete them to a full m x m basis.
  for (int64_t i = m_m - 1; i >= p; --i) Q[i][i] = 1.0;
  for (int64_t minor = p - 1; minor >= 0; --minor) {
    Q[minor][minor] = 1.0;
    // A zero head marks a column that had no reflector, and its diagonal entry is zero too; going
    // on would divide 0 by 0.
    if (m_QR[minor][minor] == 0.0) continue;
    for (int64_t c = minor; c < m_m; ++c) {
      double alpha = 0.0;
      for (int64_t r = minor; r < m_m; ++r) alpha -= Q[r][c] * m_QR[r][minor];
      alpha /= m_Rdiag[minor] * m_QR[minor][minor];
      for (int64_t r = minor; r < m_m; ++r) Q[r][c] -= alpha * m_QR[r][minor];
    }
  }
  return Qm;
}

int CQRDecomp03::solve02BmkXnk(const CMMatrix2Dqv* B, CMMatrix2Dqv* X) {
  return solveMatrixInto(m_QR, m_Rdiag, m_m, m_n, B, X, m_work, Reflectors::Apache);
}

int CQRDecomp03::solve01BmXn(const CMMatrix1Dqv* b, CMMatrix1Dqv* x) {
  return solveVectorInto(m_QR, m_Rdiag, m_m, m_n, b, x, m_workV, Reflectors::Apache);
}

int CQRDecomp03::qrd(const CMMatrix2Dqv* A, CDataQRqv* data) {
  if (A == nullptr || data == nullptr) return 0;
  // A record of the right size keeps its arrays, so decomposing matrices of one size repeatedly
  // needs no new memory for the factors.
  const int sized = data->checkInit(A->m_nRows, A->m_nCols);
  if (!sized) return sized;
  borrow(data);
  const bool done = A->getDataPP() != nullptr &&
                    CMMatrix2D01selfProcess::copyApp2Bpp(A->getDataPP(), m_QR, m_m, m_n) &&
                    apacheDecompose(m_QR, m_Rdiag, m_m, m_n);
  giveBack();
  // A refused matrix leaves its raw copy in the record: with the diagonal of an earlier
  // decomposition the solves would give a wrong solution and report success, so it goes.
  if (!done) std::fill(data->m_Rdiag, data->m_Rdiag + data->m_nCols, 0.0);
  return done ? 1 : 0;
}

int CQRDecomp03::solveQR(CDataQRqv* data, const CMMatrix2Dqv* B, CMMatrix2Dqv* X, const CMMatrix1Dqv* b,
                         CMMatrix1Dqv* x) {
  // An empty record is still refused for each pair given, because the solves return 0 when the
  // borrowed array is null.
  return solveRecord(*this, data, B, X, b, x);
}

int CQRDecomp04M::cleanData() {
  m_QR.cleanMatrixData();
  m_Rdiag.cleanData();
  m_work.cleanMatrixData();
  return 1;
}

int CQRDecomp04M::QRD(const CMMatrix2Dqv* A) {
  if (A == nullptr || A->getDataPP() == nullptr) return 0;
  if (m_QR.checkInit(A->m_nRows, A->m_nCols, false) == nullptr || !m_QR.copy(A)) return 0;
  if (m_Rdiag.checkInitData(A->m_nCols, true) == nullptr) return 0;
  // A itself is untouched, as the decomposition runs on the member copy.
  return jamaDecompose(m_QR.getDataPP(), m_Rdiag.getData(), m_QR.m_nRows, m_QR.m_nCols) ? 1 : 0;
}

bool CQRDecomp04M::isFullRank() const {
  return m_Rdiag.getData() != nullptr && !rankDeficient(m_Rdiag.getData(), m_QR.m_nRows, m_QR.m_nCols);
}

CMMatrix2Dqv* CQRDecomp04M::getH() const { return hMatrix(m_QR.getDataPP(), m_QR.m_nRows, m_QR.m_nCols); }

CMMatrix2Dqv* CQRDecomp04M::getR() const {
  return m_QR.m_nRows >= m_QR.m_nCols ? jamaR(m_QR.getDataPP(), m_Rdiag.getData(), m_QR.m_nCols) : nullptr;
}

CMMatrix2Dqv* CQRDecomp04M::getQ() const { return jamaQ(m_QR.getDataPP(), m_QR.m_nRows, m_QR.m_nCols); }

int CQRDecomp04M::solveXnxn(const CMMatrix2Dqv* B, CMMatrix2Dqv* X) {
  return solveMatrixInto(m_QR.getDataPP(), m_Rdiag.getData(), m_QR.m_nRows, m_QR.m_nCols, B, X, m_work,
                         Reflectors::Jama);
}

// Same least-squares solve as solveXnxn, but failure is a silent null and the solution is a new
// matrix.
CMMatrix2Dqv* CQRDecomp04M::solveBmxRnxn(const CMMatrix2Dqv* B) {
  const int64_t m = m_QR.m_nRows, n = m_QR.m_nCols;
  if (B == nullptr || m_QR.getDataPP() == nullptr || B->m_nRows != m || m < n ||
      rankDeficient(m_Rdiag.getData(), m, n)) {
    return nullptr;
  }
  if (!m_work.copy(B)) return nullptr;
  solveInPlace(m_QR.getDataPP(), m_Rdiag.getData(), m, n, m_work.getDataPP(), B->m_nCols, Reflectors::Jama);
  CMMatrix2Dqv wrapper(m_work.getDataPP(), m_work.m_nRows, m_work.m_nCols);
  CMMatrix2Dqv* X = wrapper.getPartialMatrix(0, n - 1, 0, B->m_nCols - 1);
  // The wrapper was built on the row pointers of m_work, so it lets go of them before it is
  // destroyed; m_work keeps the storage for the next solve.
  wrapper.derefMatrixData();
  return X;
}
