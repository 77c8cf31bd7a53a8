// The three-index array.
#include "outside/matrix/Matrix3D.h"

#include "outside/matrix/AryVctMtxBasic.h"

#include <algorithm>

CMMatrix3Dqv::CMMatrix3Dqv(int64_t ni, int64_t nj, int64_t nk) { checkInit(ni, nj, nk, true); }

CMMatrix3Dqv::CMMatrix3Dqv(const CMMatrix3Dqv& other) { *this = other; }

CMMatrix3Dqv& CMMatrix3Dqv::operator=(const CMMatrix3Dqv& other) {
  if (this == &other) return *this;
  if (other.m_pppData == nullptr) {
    cleanData();
    return *this;
  }
  if (checkInit(other.m_nI, other.m_nJ, other.m_nK, false) == nullptr) return *this;
  for (int64_t i = 0; i < m_nI; ++i)
    for (int64_t j = 0; j < m_nJ; ++j) std::copy(other.m_pppData[i][j], other.m_pppData[i][j] + m_nK, m_pppData[i][j]);
  return *this;
}

double*** CMMatrix3Dqv::checkInit(int64_t ni, int64_t nj, int64_t nk, bool zero) {
  if (m_pppData != nullptr && ni == m_nI && nj == m_nJ && nk == m_nK) {
    if (zero) setAllValue(0.0);
    return m_pppData;
  }
  cleanData();
  if (ni < 1 || nj < 1 || nk < 1) return nullptr;
  m_pppData = CAryVctMtxBasic::newMatrix3D(ni, nj, nk, zero);
  if (m_pppData == nullptr) return nullptr;
  m_nI = ni;
  m_nJ = nj;
  m_nK = nk;
  return m_pppData;
}

double CMMatrix3Dqv::getValue(int64_t i, int64_t j, int64_t k) const {
  return inside(i, j, k) ? m_pppData[i][j][k] : 0.0;
}

int CMMatrix3Dqv::setValue(int64_t i, int64_t j, int64_t k, double v) {
  if (!inside(i, j, k)) return 0;
  m_pppData[i][j][k] = v;
  return 1;
}

int CMMatrix3Dqv::setAllValue(double v) {
  if (m_pppData == nullptr) return 0;
  for (int64_t i = 0; i < m_nI; ++i)
    for (int64_t j = 0; j < m_nJ; ++j) std::fill(m_pppData[i][j], m_pppData[i][j] + m_nK, v);
  return 1;
}

int CMMatrix3Dqv::cleanData() {
  if (m_pppData != nullptr) CAryVctMtxBasic::freeMatrix3D(m_pppData);
  m_pppData = nullptr;
  m_nI = m_nJ = m_nK = 0;
  return 1;
}
