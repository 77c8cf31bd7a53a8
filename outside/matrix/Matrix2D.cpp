// Row-pointer matrices with own or adopted storage.
#include "outside/matrix/Matrix2D.h"

#include "outside/matrix/AryVctMtxBasic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

// Stores a matrix as a table of row pointers with its sizes and an ownership flag, and builds the
// arithmetic, row and copy operations on that. Sizing runs through checkInit, which reuses storage
// of the right size, or cleanInit, which replaces it; cleanMatrixData frees only what is owned.
// Values are reached row by row through the table, so adopted rows need not be adjacent in memory.
// Failures come back as 0 or null instead of exceptions, except where getPartialMatrix creates its
// result object.
CMMatrix2D::CMMatrix2D(const CMMatrix2D& other) {
  if (other.m_ppData != nullptr) copyFrom(other);
}

CMMatrix2D& CMMatrix2D::operator=(const CMMatrix2D& other) {
  if (this == &other) return *this;
  if (other.m_ppData == nullptr) {
    cleanMatrixData();
  } else {
    copyFrom(other);
  }
  return *this;
}

CMMatrix2D::~CMMatrix2D() { cleanMatrixData(); }

double** CMMatrix2D::checkInit(int64_t rows, int64_t cols, bool zero) {
  if (rows < 1 || cols < 1) {
    cleanMatrixData();
    return nullptr;
  }
  // Adopted storage of the same size is kept too, so later writes land in the caller's memory.
  if (m_ppData != nullptr && m_nRows == rows && m_nCols == cols) {
    if (zero) {
      for (int64_t i = 0; i < rows; ++i) std::fill(m_ppData[i], m_ppData[i] + cols, 0.0);
    }
    return m_ppData;
  }
  return cleanInit(rows, cols, zero);
}

double** CMMatrix2D::cleanInit(int64_t rows, int64_t cols, bool zero) {
  // The old values are gone from here on, even if the allocation below fails.
  cleanMatrixData();
  double** p = CAryVctMtxBasic::newMatrix2D(rows, cols, zero);
  if (p == nullptr) return nullptr;
  m_ppData = p;
  m_nRows = rows;
  m_nCols = cols;
  m_bOwned = true;
  return m_ppData;
}

int CMMatrix2D::cleanMatrixData() {
  if (m_bOwned) CAryVctMtxBasic::freeMatrix2D(m_ppData, m_nRows, m_nCols);
  m_ppData = nullptr;
  m_nRows = 0;
  m_nCols = 0;
  m_bOwned = false;
  return 1;
}

double CMMatrix2D::getValueRowCol(int64_t row, int64_t col) const {
  if (m_ppData == nullptr || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return 0.0;
  return m_ppData[row][col];
}

int CMMatrix2D::setValueRowCol(int64_t row, int64_t col, double value) {
  if (m_ppData == nullptr || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return 0;
  m_ppData[row][col] = value;
  return 1;
}

double** CMMatrix2D::getArrayCopy() const {
  if (m_ppData == nullptr) return nullptr;
  double** p = CAryVctMtxBasic::newMatrix2D(m_nRows, m_nCols, false);
  if (p == nullptr) return nullptr;
  CMMatrix2D01selfProcess::copyApp2Bpp(m_ppData, p, m_nRows, m_nCols);
  return p;
}

int CMMatrix2D::setMetrix2D(double** data, int64_t rows, int64_t cols, bool owned) {
  if (data == nullptr || rows < 1 || cols < 1) return 0;
  // The same table again only changes sizes and ownership; cleaning first could free the very data
  // being set.
  if (data == m_ppData) {
    m_nRows = rows;
    m_nCols = cols;
    m_bOwned = owned;
    return 1;
  }
  cleanMatrixData();
  m_ppData = data;
  m_nRows = rows;
  m_nCols = cols;
  m_bOwned = owned;
  return 1;
}

int CMMatrix2D::setAllValue(double v) {
  if (m_ppData == nullptr) return 0;
  for (int64_t i = 0; i < m_nRows; ++i) std::fill(m_ppData[i], m_ppData[i] + m_nCols, v);
  return 1;
}

// Owned storage is not freed either, so a caller who wants to keep it must fetch the pointer with
// getDataPP beforehand.
int CMMatrix2D::derefMatrixData() {
  m_ppData = nullptr;
  m_nRows = 0;
  m_nCols = 0;
  m_bOwned = false;
  return 1;
}

int CMMatrix2D::copyFrom(const CMMatrix2D& src) {
  if (src.m_ppData == nullptr) return 0;
  if (&src == this) return 1;
  if (m_ppData == nullptr || m_nRows != src.m_nRows || m_nCols != src.m_nCols) {
    if (cleanInit(src.m_nRows, src.m_nCols, false) == nullptr) return 0;
  }
  for (int64_t i = 0; i < m_nRows; ++i) {
    // Two matrices may wrap the same memory, so the rows can overlap and memmove is needed.
    std::memmove(m_ppData[i], src.m_ppData[i], static_cast<size_t>(m_nCols) * sizeof(double));
  }
  return 1;
}

int CMMatrix2D01selfProcess::transpose() {
  if (m_ppData == nullptr) return 0;
  if (m_nRows == m_nCols) {
    for (int64_t i = 0; i < m_nRows; ++i) {
      // Starting at i + 1 visits each pair once; a full loop would swap every pair back again.
      for (int64_t j = i + 1; j < m_nCols; ++j) std::swap(m_ppData[i][j], m_ppData[j][i]);
    }
    return 1;
  }
  // Allocated before the old storage is let go, so running out of memory leaves the matrix
  // unchanged.
  double** t = CAryVctMtxBasic::newMatrix2D(m_nCols, m_nRows, false);
  if (t == nullptr) return 0;
  for (int64_t i = 0; i < m_nRows; ++i) {
    for (int64_t j = 0; j < m_nCols; ++j) t[j][i] = m_ppData[i][j];
  }
  // cleanMatrixData resets both sizes to 0, so they are saved first.
  const int64_t rows = m_nRows, cols = m_nCols;
  cleanMatrixData();
  setMetrix2D(t, cols, rows, true);
  return 1;
}

int CMMatrix2D01selfProcess::identityMN(int64_t m, int64_t n) {
  if (checkInit(m, n, true) == nullptr) return 0;
  // The shorter side bounds the diagonal: a 2 x 3 matrix gets ones at (0,0) and (1,1) only.
  for (int64_t i = 0; i < std::min(m, n); ++i) m_ppData[i][i] = 1.0;
  return 1;
}

int CMMatrix2D01selfProcess::scale(double s) {
  if (m_ppData == nullptr) return 0;
  for (int64_t i = 0; i < m_nRows; ++i) {
    for (int64_t j = 0; j < m_nCols; ++j) m_ppData[i][j] *= s;
  }
  return 1;
}

int CMMatrix2D06Process::normalizeAllValue() {
  if (m_ppData == nullptr) return 0;
  double largest = 0.0;
  for (int64_t i = 0; i < m_nRows; ++i) {
    for (int64_t j = 0; j < m_nCols; ++j) {
      const double a = std::fabs(m_ppData[i][j]);
      // The whole matrix is scanned before anything is scaled, so a refusal changes nothing.
      // Without this test std::max would pass over a NaN unnoticed.
      if (!std::isfinite(a)) return 0;
      largest = std::max(largest, a);
    }
  }
  if (largest == 0.0) return 0;
  // Entries 2 and -4 give the factor 0.25 and become 0.5 and -1; the signs stay.
  return scale(1.0 / largest);
}

int CMMatrix2D01selfProcess::copyApp2Bpp(double* const* src, double** dst, int64_t rows, int64_t cols) {
  if (src == nullptr || dst == nullptr || rows < 1 || cols < 1) return 0;
  if (src == dst) return 1;
  for (int64_t i = 0; i < rows; ++i) {
    // Rows are checked as they are reached, so a null row in the middle leaves the earlier rows
    // already copied.
    if (src[i] == nullptr || dst[i] == nullptr) return 0;
    std::memmove(dst[i], src[i], static_cast<size_t>(cols) * sizeof(double));
  }
  return 1;
}

int CMMatrix2D07function::swapRow(int64_t i, int64_t j) {
  if (m_ppData == nullptr || i < 0 || j < 0 || i >= m_nRows || j >= m_nRows) return 0;
  // Moving values instead of pointers keeps a contiguous matrix contiguous. Equal indices are
  // skipped because swap_ranges needs ranges that do not overlap.
  if (i != j) std::swap_ranges(m_ppData[i], m_ppData[i] + m_nCols, m_ppData[j]);
  return 1;
}

double CMMatrix2D07function::getTrace4SquareMtx() const {
  if (m_ppData == nullptr || m_nRows != m_nCols) return 0.0;
  double sum = 0.0;
  for (int64_t i = 0; i < m_nRows; ++i) sum += m_ppData[i][i];
  return sum;
}

int CMMatrix2D07function::diagValueSet(bool setDiagonal, double v) {
  if (m_ppData == nullptr) return 0;
  for (int64_t i = 0; i < m_nRows; ++i) {
    for (int64_t j = 0; j < m_nCols; ++j) {
      // With setDiagonal true this picks i == j, with false every i != j, so one test serves both
      // modes.
      if ((i == j) == setDiagonal) m_ppData[i][j] = v;
    }
  }
  return 1;
}

CMMatrix2Dqv::CMMatrix2Dqv(int64_t rows, int64_t cols) { checkInit(rows, cols, true); }

CMMatrix2Dqv::CMMatrix2Dqv(int64_t rows, int64_t cols, double value) {
  // Zeroing is skipped because each entry is filled just below.
  if (checkInit(rows, cols, false) == nullptr) return;
  for (int64_t i = 0; i < rows; ++i) std::fill(m_ppData[i], m_ppData[i] + cols, value);
}

CMMatrix2Dqv::CMMatrix2Dqv(int64_t rows, int64_t cols, double* const* data) {
  if (data == nullptr) {
    checkInit(rows, cols, true);
    return;
  }
  copyAmxn(data, rows, cols);
}

// The table is borrowed, so it must outlive this matrix or be let go of first.
CMMatrix2Dqv::CMMatrix2Dqv(double** data, int64_t rows, int64_t cols) { setMetrix2D(data, rows, cols, false); }

CMMatrix2Dqv::CMMatrix2Dqv(const CMMatrix2Dqv* src) {
  if (src != nullptr) copy(src);
}

CMMatrix2Dqv& CMMatrix2Dqv::operator=(const CMMatrix2Dqv& other) {
  CMMatrix2D::operator=(other);
  return *this;
}

int CMMatrix2Dqv::copy(const CMMatrix2Dqv* src) {
  if (src == nullptr) return 0;
  return copyFrom(*src);
}

int CMMatrix2Dqv::copyAmxn(double* const* a, int64_t m, int64_t n) {
  if (a == nullptr || m < 1 || n < 1) return 0;
  if (a == m_ppData && m == m_nRows && n == m_nCols) return 1;
  // Sizing this matrix would free or reshape the storage that a refers to, so the block is copied
  // out before copyFrom replaces it.
  if (a == m_ppData) {
    // A block of this matrix itself: copy through a temporary.
    CMMatrix2Dqv part(m, n, a);
    if (part.getDataPP() == nullptr) return 0;
    return copyFrom(part);
  }
  if (checkInit(m, n, false) == nullptr) return 0;
  return copyApp2Bpp(a, m_ppData, m, n);
}

int CMMatrix2Dqv::copyPartialMatrixPivS2Mtrx(const int64_t* piv, int64_t m, int64_t c0, int64_t c1,
                                             CMMatrix2Dqv* X) const {
  // X may not be this matrix, because sizing X would destroy the rows still to be read.
  if (piv == nullptr || X == nullptr || X == this || m_ppData == nullptr) return 0;
  if (m < 1 || c0 < 0 || c1 < c0 || c1 >= m_nCols) return 0;
  // All indices are checked before X is sized, so a bad one leaves X untouched. Repeats are
  // allowed: piv {2, 0, 2} copies row 2 twice.
  for (int64_t i = 0; i < m; ++i) {
    if (piv[i] < 0 || piv[i] >= m_nRows) return 0;
  }
  // Both column bounds are inclusive: c0 = 1 and c1 = 3 give a width of 3.
  const int64_t width = c1 - c0 + 1;
  if (X->checkInit(m, width, false) == nullptr) return 0;
  for (int64_t i = 0; i < m; ++i) {
    std::memcpy(X->m_ppData[i], m_ppData[piv[i]] + c0, static_cast<size_t>(width) * sizeof(double));
  }
  return 1;
}

CMMatrix2Dqv* CMMatrix2Dqv::getPartialMatrix(int64_t r0, int64_t r1, int64_t c0, int64_t c1) const {
  if (m_ppData == nullptr || r0 < 0 || c0 < 0 || r1 < r0 || c1 < c0 || r1 >= m_nRows || c1 >= m_nCols) {
    return nullptr;
  }
  auto* part = new CMMatrix2Dqv(r1 - r0 + 1, c1 - c0 + 1);
  // A failed allocation of the values shows up as an empty matrix, not as an exception, so it is
  // tested here and the object deleted.
  if (part->m_ppData == nullptr) {
    delete part;
    return nullptr;
  }
  for (int64_t i = r0; i <= r1; ++i) {
    std::memcpy(part->m_ppData[i - r0], m_ppData[i] + c0, static_cast<size_t>(c1 - c0 + 1) * sizeof(double));
  }
  return part;
}
