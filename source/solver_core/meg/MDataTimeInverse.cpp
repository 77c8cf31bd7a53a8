// The per-voxel lead-field stores and the small inverse buffers.
#include "source/solver_core/meg/MDataTimeInverse.h"

#include "outside/matrix/AryVctMtxBasic.h"
#include "source/common_forward_leadfield/Grid3D.h"

#include <algorithm>
#include <new>

// Fills the lead-field strengths of a voxel store and manages three small owning buffers. Each
// init call frees the old contents first and sets its counts only once the memory is there, so a
// failed call leaves an empty buffer and not the previous one.
int CMDataTimeInverseqv::computLfStrength() {
  if (m_voxels.records == nullptr) return 0;
  for (int64_t v = 0; v < m_voxels.count; ++v) m_voxels.records[v].computSrcLfStength();
  return 1;
}

namespace {

// Allocates at least one element, so that n = 0 still gives non-null, zeroed arrays. On failure
// the arrays already made stay in data, and the caller has to release them.
template <size_t N>
int allocate(double* (&data)[N], int64_t n) {
  for (double*& p : data) {
    p = new (std::nothrow) double[static_cast<size_t>(std::max<int64_t>(n, 1))]();
    if (p == nullptr) return 0;
  }
  return 1;
}

// Setting each pointer to null lets a clean call be repeated, as happens when the destructor
// follows one.
template <size_t N>
void release(double* (&data)[N]) {
  for (double*& p : data) {
    delete[] p;
    p = nullptr;
  }
}

}  // namespace

int CInvDataSns::initSnsData(int64_t n) {
  cleanSnsData();
  // Refuses a negative n before the cast to unsigned, and a count whose size in bytes would
  // overflow size_t.
  if (n < 0 || static_cast<uint64_t>(n) > SIZE_MAX / sizeof(double)) return 0;
  if (!allocate(data, n)) {
    cleanSnsData();
    return 0;
  }
  count = n;
  return 1;
}

int CInvDataSns::zerobuffer() {
  for (double* p : data) {
    if (p != nullptr) std::fill(p, p + count, 0.0);
  }
  return 1;
}

int CInvDataSns::cleanSnsData() {
  release(data);
  count = 0;
  return 1;
}

int CInvDataTim::initTimData(int64_t n) {
  cleanTimData();
  if (n < 0 || static_cast<uint64_t>(n) > SIZE_MAX / sizeof(double)) return 0;
  if (!allocate(data, n)) {
    cleanTimData();
    return 0;
  }
  count = n;
  // Only a successful call resets index; index2 keeps its value.
  index = -1;
  return 1;
}

int CInvDataTim::cleanTimData() {
  release(data);
  count = 0;
  return 1;
}

int CInvSrcTimMmt::initSrcTimeMoment(int64_t sources, int64_t times) {
  cleanData();
  if (sources <= 0 || times <= 0) return 0;
  moments = CAryVctMtxBasic::newMatrix2D(sources, times, true);
  if (moments == nullptr) return 0;
  nSrc = sources;
  nTim = times;
  return 1;
}

int CInvSrcTimMmt::cleanData() {
  CAryVctMtxBasic::freeMatrix2D(&moments);
  nSrc = nTim = 0;
  return 1;
}
