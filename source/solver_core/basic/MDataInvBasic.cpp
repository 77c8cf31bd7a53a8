// The inverse data bases: grid copy, shared SVD, sort records and value statistics.
#include "source/solver_core/basic/MDataInvBasic.h"

#include "dsp/algebra/DataSvd.h"
#include "dsp/algebra/SortItm.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/common_forward_leadfield/OptionalCopy.h"

#include <algorithm>
#include <cmath>
#include <new>

// Manages the memory behind the inverse data stores and computes the value statistics. Sort
// records are an array of separately allocated objects; checkInit sizes it, clean frees it, and
// assignment goes through both. The grid and the shared SVD are made on first use, reused by later
// calls and freed by the destructor. Assignment gives the target its own objects, so two stores
// can be destroyed in either order.
int CSortDataArray::checkInit(int64_t n) {
  if (data != nullptr && n != count) clean();
  if (n <= 0) return 0;
  if (data != nullptr) return 1;
  if (static_cast<uint64_t>(n) > SIZE_MAX / sizeof(CSortDataqv*)) return 0;
  data = new (std::nothrow) CSortDataqv*[static_cast<size_t>(n)]();
  if (data == nullptr) return 0;
  for (int64_t i = 0; i < n; ++i) {
    data[i] = new (std::nothrow) CSortDataqv;
    if (data[i] == nullptr) {
      // Limits clean() to the records already made: a failure at i = 3 deletes records 0 to 2.
      // With count still 0 they would leak.
      count = i;
      clean();
      return 0;
    }
  }
  count = n;
  return 1;
}

CSortDataArray& CSortDataArray::operator=(const CSortDataArray& other) {
  if (this == &other) return *this;
  if (other.data == nullptr || other.count <= 0) {
    clean();
    return *this;
  }
  if (!checkInit(other.count)) return *this;
  // Copies record values, not pointers, because both arrays delete their own records.
  for (int64_t i = 0; i < count; ++i) *data[i] = *other.data[i];
  return *this;
}

int CSortDataArray::clean() {
  if (data != nullptr) {
    for (int64_t i = 0; i < count; ++i) delete data[i];
    delete[] data;
  }
  data = nullptr;
  count = 0;
  return 1;
}

CMDataInvBasic::~CMDataInvBasic() {
  cleanShareSVD();
  cleanSortData();
  cleanSrcGrid();
}

CMDataInvBasic& CMDataInvBasic::operator=(const CMDataInvBasic& other) {
  if (this == &other) return *this;
  m_vector = other.m_vector;
  fwdlf::copyOptional(m_pGrid, other.m_pGrid);
  m_nGridMatches = other.m_nGridMatches;
  fwdlf::copyOptional(m_pShareSvd, other.m_pShareSvd);
  m_sortData = other.m_sortData;
  m_nBeamMode = other.m_nBeamMode;
  m_nTotalSns = other.m_nTotalSns;
  m_nNormalSns = other.m_nNormalSns;
  m_nVectorSns = other.m_nVectorSns;
  m_nKeySns = other.m_nKeySns;
  m_nReservedIdx = other.m_nReservedIdx;
  return *this;
}

int CMDataInvBasic::setGrid3D(const CGrid3D* grid) {
  if (grid == nullptr) return 0;
  // The store's own grid, as getGrid3D returns it, needs no copy.
  if (grid == m_pGrid) return 1;
  if (m_pGrid == nullptr) {
    m_pGrid = new (std::nothrow) CGrid3D;
    if (m_pGrid == nullptr) return 0;
  }
  *m_pGrid = *grid;
  return 1;
}

CDataSvdqv* CMDataInvBasic::initShareSvd(int64_t a, int64_t b, int64_t c) {
  if (m_pShareSvd == nullptr) {
    m_pShareSvd = new (std::nothrow) CDataSvdqv;
    if (m_pShareSvd == nullptr) return nullptr;
  }
  // When sizing fails the object stays owned, so the next call sizes it again instead of
  // allocating another.
  return m_pShareSvd->initData(a, b, c) ? m_pShareSvd : nullptr;
}

int CMDataInvBasic::cleanShareSVD() { return fwdlf::freeOptional(m_pShareSvd); }

int CMDataInvBasic::cleanSrcGrid() { return fwdlf::freeOptional(m_pGrid); }

int CMDataInvBasic::computBparam(int64_t n, const double* values, CDataParameters* out) {
  if (out == nullptr) return 0;
  // Cleared before the other checks, so a rejected input leaves count 0 even if out held earlier
  // statistics.
  out->count = 0;
  if (n < 2 || values == nullptr) return 0;
  // lo and hi start at 0, so the range includes zero: values 2 and 5 give minimum 0 and maximum 5.
  double posSum = 0.0, nonPosSum = 0.0, sum = 0.0, lo = 0.0, hi = 0.0;
  int64_t posCount = 0, nonPosCount = 0;
  for (int64_t i = 0; i < n; ++i) {
    const double v = values[i];
    // Zeros count as non-positive. Values -4, 1 and 3 give nonPositiveMean -4, positiveMean 2,
    // mean 0, absMaximum 4 and scale 127.5.
    if (v > 0.0) {
      posSum += v;
      ++posCount;
    } else {
      nonPosSum += v;
      ++nonPosCount;
    }
    sum += v;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  out->minimum = lo;
  out->maximum = hi;
  out->sum = sum;
  out->absMaximum = std::max(std::fabs(lo), std::fabs(hi));
  out->nonPositiveMean = nonPosCount >= 1 ? nonPosSum / static_cast<double>(nonPosCount) : 0.0;
  out->positiveMean = posCount >= 1 ? posSum / static_cast<double>(posCount) : 0.0;
  out->mean = nonPosCount + posCount > 0 ? sum / static_cast<double>(nonPosCount + posCount) : 0.0;
  // All values zero: no finite colour scale; 1 keeps the values as they are.
  const double scale = out->absMaximum > 0.0 ? 510.0 / out->absMaximum : 0.0;
  // A tiny absMaximum can overflow the quotient, as 510 / 1e-310 does; the scale is then 1 too.
  out->scale = scale == 0.0 || !std::isfinite(scale) ? 1.0 : scale;
  out->count = n;
  return 1;
}

// Leaves out m_sortData: an assigned store keeps the records it had, and a copy-constructed one
// starts with none.
CMDataSrcSnsWts& CMDataSrcSnsWts::operator=(const CMDataSrcSnsWts& other) {
  if (this == &other) return *this;
  m_nCountParam = other.m_nCountParam;
  m_nIndexParam = other.m_nIndexParam;
  m_nModeParam = other.m_nModeParam;
  m_nSns = other.m_nSns;
  m_nLfMnt = other.m_nLfMnt;
  m_nFurtherParam = other.m_nFurtherParam;
  m_srcSnsBcm = other.m_srcSnsBcm;
  return *this;
}
