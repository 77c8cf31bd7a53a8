// Vectors of doubles with owned storage.
#include "outside/matrix/Matrix1D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

// Holds a vector of doubles that either belongs to the object or is a view of the caller's memory,
// told apart by one flag. Sizing goes through checkInitData and release through cleanData, so
// constructors, assignment and copies share the same rules. Copying allocates only when the size
// changes; a view of matching size therefore receives the values in the caller's memory.
CMMatrix1D::CMMatrix1D(int64_t n) { checkInitData(n, true); }

CMMatrix1D::CMMatrix1D(const CMMatrix1D& other) {
  if (other.m_pData != nullptr) copy2Mtx(other.m_pData, other.m_nSize);
}

CMMatrix1D& CMMatrix1D::operator=(const CMMatrix1D& other) {
  if (this == &other) return *this;
  if (other.m_pData == nullptr) {
    cleanData();
  } else {
    copy2Mtx(other.m_pData, other.m_nSize);
  }
  return *this;
}

CMMatrix1D::~CMMatrix1D() { cleanData(); }

double* CMMatrix1D::checkInitData(int64_t n, bool zero) {
  if (n < 1) {
    cleanData();
    return nullptr;
  }
  if (m_pData == nullptr || m_nSize != n) {
    cleanData();
    if (static_cast<uint64_t>(n) > SIZE_MAX / sizeof(double)) return nullptr;
    m_pData = new (std::nothrow) double[static_cast<size_t>(n)];
    if (m_pData == nullptr) return nullptr;
    // Set only after the allocation succeeded, so a failure leaves a consistent empty vector.
    m_nSize = n;
  }
  if (zero) std::fill(m_pData, m_pData + n, 0.0);
  return m_pData;
}

int CMMatrix1D::cleanData() {
  if (!m_bView) delete[] m_pData;
  m_pData = nullptr;
  m_nSize = 0;
  m_bView = false;
  return 1;
}

int CMMatrix1D::setData(double* p, int64_t n) {
  if (p == nullptr || n < 1) return 0;
  if (p != m_pData) cleanData();
  m_pData = p;
  m_nSize = n;
  m_bView = true;
  return 1;
}

int CMMatrix1D::deRefData() { return cleanData(); }

double CMMatrix1D::getValueMax() const {
  if (m_pData == nullptr || m_nSize < 1) return 0.0;
  return *std::max_element(m_pData, m_pData + m_nSize);
}

int CMMatrix1D::normSumSqrt() {
  double sum = 0.0;
  for (int64_t i = 0; i < m_nSize; ++i) sum += m_pData[i] * m_pData[i];
  // Written as a negation so that a NaN sum also returns here, before any division.
  if (!(sum > 0.0)) return 1;
  const double length = std::sqrt(sum);
  for (int64_t i = 0; i < m_nSize; ++i) m_pData[i] /= length;
  return 1;
}

int CMMatrix1D::copy2Mtx(const double* src, int64_t n) {
  if (src == nullptr) return 0;
  if (n < 1) return 0;
  // Sizing could free the memory src points into, so a source inside this vector is handled apart.
  const bool inside = m_pData != nullptr && src >= m_pData && src < m_pData + m_nSize;
  if (inside) {
    if (n == m_nSize && src == m_pData) return 1;
    // A part of this vector: take the values before the storage changes.
    CMMatrix1D part;
    if (part.checkInitData(n, false) == nullptr) return 0;
    std::memcpy(part.m_pData, src, static_cast<size_t>(n) * sizeof(double));
    // After the swap, part holds the old storage and its destructor frees it, or just lets go of
    // it if it was a view.
    std::swap(m_pData, part.m_pData);
    std::swap(m_nSize, part.m_nSize);
    std::swap(m_bView, part.m_bView);
    return 1;
  }
  if (checkInitData(n, false) == nullptr) return 0;
  std::memcpy(m_pData, src, static_cast<size_t>(n) * sizeof(double));
  return 1;
}

int CMMatrix1Dqv::copyx(const CMMatrix1Dqv* src) {
  if (src == nullptr) return 0;
  if (src == this) return 1;
  // Handled here because copy2Mtx reports a null source as a failure.
  if (src->m_pData == nullptr) {
    cleanData();
    return 1;
  }
  return copy2Mtx(src->m_pData, src->m_nSize);
}
