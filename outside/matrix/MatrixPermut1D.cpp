// Row permutations of 64-bit indices.
#include "outside/matrix/MatrixPermut1D.h"

#include <cstring>
#include <new>
#include <utility>

// Keeps an array of 64-bit indices that is either allocated here or lent through setData, with
// m_bOwned telling cleanData whether to delete it. Copying goes through assignment, which sizes
// the target with checkInit and then copies the entries; the member defaults make the new object a
// valid empty target for that.
CMMatrixPermut1D::CMMatrixPermut1D(const CMMatrixPermut1D& other) { *this = other; }

CMMatrixPermut1D& CMMatrixPermut1D::operator=(const CMMatrixPermut1D& other) {
  if (this == &other) return *this;
  if (other.m_pData == nullptr) {
    cleanData();
    return *this;
  }
  if (checkInit(other.m_nSize, false)) {
    std::memcpy(m_pData, other.m_pData, static_cast<size_t>(m_nSize) * sizeof(int64_t));
  }
  return *this;
}

CMMatrixPermut1D::~CMMatrixPermut1D() { cleanData(); }

int CMMatrixPermut1D::checkInit(int64_t n, bool identity) {
  if (n < 1) {
    cleanData();
    return 0;
  }
  // An adopted array of exactly n entries is kept as well, so an identity or an assigned copy is
  // then written into the caller's memory.
  if (m_pData == nullptr || m_nSize != n) {
    cleanData();
    if (static_cast<uint64_t>(n) > SIZE_MAX / sizeof(int64_t)) return 0;
    m_pData = new (std::nothrow) int64_t[static_cast<size_t>(n)];
    if (m_pData == nullptr) return 0;
    m_nSize = n;
    m_bOwned = true;
  }
  if (identity) reset();
  return 1;
}

int CMMatrixPermut1D::cleanData() {
  if (m_bOwned) delete[] m_pData;
  m_pData = nullptr;
  m_nSize = 0;
  m_bOwned = false;
  return 1;
}

int CMMatrixPermut1D::reset() {
  if (m_pData == nullptr) return 0;
  for (int64_t i = 0; i < m_nSize; ++i) m_pData[i] = i;
  return 1;
}

int CMMatrixPermut1D::swap(int64_t i, int64_t j) {
  if (m_pData == nullptr || i < 0 || j < 0 || i >= m_nSize || j >= m_nSize) return 0;
  std::swap(m_pData[i], m_pData[j]);
  return 1;
}

int CMMatrixPermut1D::setData(int64_t* data, int64_t n) {
  if (data == nullptr || n < 1) return 0;
  // The array already held must not reach cleanData, which would delete it when owned and leave
  // the pointer dangling.
  if (data == m_pData) return n == m_nSize ? 1 : 0;
  cleanData();
  m_pData = data;
  m_nSize = n;
  m_bOwned = false;
  return 1;
}

int CMMatrixPermut1D::deRefData() {
  m_pData = nullptr;
  m_nSize = 0;
  m_bOwned = false;
  return 1;
}
