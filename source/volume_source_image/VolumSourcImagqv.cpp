// The complete image's whole-image operations: assignment, addition on the same grid or by
// position, division and the size comparison.
#include "source/volume_source_image/VolumSourcImag.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

// Copies, adds, divides and compares whole images whose samples lie in one block of doubles,
// ordered by slice, X, Y, Z and value. Assignment takes the fields first, then the samples and
// last the peaks, so a failed allocation returns before the peaks are copied. The additions and
// the division change this image in place and return 1 when done, 0 otherwise.
CVolumSourcImagqv& CVolumSourcImagqv::operator=(const CVolumSourcImagqv& s) {
  if (this == &s) return *this;
  copyFields(s);
  bkData.clear();
  if (s._00bkHasData()) bkData = s.bkData;

  const int64_t count = s.timeVoxelData != nullptr ? s.blockCount() : 0;
  if (count == 0) {
    installBlock(nullptr, 0, 0, 0);
    sliceTotal = 0;
    ptsPerVoxel = 0;
  } else {
    const bool sameSizes = timeVoxelData != nullptr && s.sliceTotal == sliceTotal && s.dimX == dimX &&
                           s.dimY == dimY && s.dimZ == dimZ && s.ptsPerVoxel == ptsPerVoxel;
    if (!sameSizes) {
      // The index is held across checkInit, so the slice chosen before the allocation is the one
      // clamped below.
      const int64_t current = sliceCurrent;
      if (checkInit(s.ptsPerVoxel, s.dimX, s.dimY, s.dimZ, s.sliceTotal, false) == nullptr) {
        AfxMessageBox("Copying volumetricsource data error?!", MB_OK);
        return *this;
      }
      sliceCurrent = current;
    }
    std::memcpy(timeVoxelData, s.timeVoxelData, static_cast<size_t>(count) * sizeof(double));
    sliceTotal = s.sliceTotal;
    // The slice index comes from elsewhere: it is kept inside the slices there are.
    sliceCurrent = std::clamp<int64_t>(sliceCurrent, 0, sliceTotal - 1);
    pointSliceDataAtCurrent();
  }
  peaks = s.peaks;
  return *this;
}

int CVolumSourcImagqv::addVlmSrcSizeSame(const CVolumSourcImagqv* o) {
  if (o == nullptr || o->timeVoxelData == nullptr || timeVoxelData == nullptr) return 0;
  if (o->dimX != dimX || o->dimY != dimY || o->dimZ != dimZ || o->ptsPerVoxel != ptsPerVoxel ||
      o->sliceTotal != sliceTotal)
    return 0;
  // Equal sizes with no slices count as success: there is nothing to add.
  if (sliceTotal <= 0) return 1;
  const int64_t count = blockCount();
  for (int64_t i = 0; i < count; ++i) timeVoxelData[i] += o->timeVoxelData[i];
  return 1;
}

int CVolumSourcImagqv::addVlmSrcSizeDiffer(const CVolumSourcImagqv* o) {
  if (o == nullptr || timeVoxelData == nullptr) return 0;
  if (dimX < 1 || dimY < 1 || dimZ < 1 || ptsPerVoxel < 1 || blockCount() == 0) return 0;
  const int64_t nx = std::min(dimX, o->dimX), ny = std::min(dimY, o->dimY), nz = std::min(dimZ, o->dimZ);
  const int64_t values = std::min(ptsPerVoxel, o->ptsPerVoxel);
  const double origin[3] = {originSphere.centreX, originSphere.centreY, originSphere.centreZ};
  for (int64_t t = 0; t < sliceTotal; ++t) {
    // With 3 slices here and 2 in o, the first two are added and the result is 0.
    if (t >= o->sliceTotal) return 0;
    for (int64_t i = 0; i < nx; ++i)
      for (int64_t j = 0; j < ny; ++j)
        for (int64_t k = 0; k < nz; ++k) {
          // The index becomes a position through this image's step and centre, and o looks that
          // position up in its own grid. With step 5 and centre -50, index 2 lies at -40.
          const double pos[3] = {static_cast<double>(i) * stepX + origin[0], static_cast<double>(j) * stepY + origin[1],
                                 static_cast<double>(k) * stepZ + origin[2]};
          const double* from = o->getPositionDataPoint(pos, t);
          if (from == nullptr) continue;
          // For a 4 x 3 x 2 grid with one value, t=1, i=2, j=1, k=0 gives ((1*4+2)*3+1)*2 = 38.
          double* to = timeVoxelData + (((t * dimX + i) * dimY + j) * dimZ + k) * ptsPerVoxel;
          for (int64_t v = 0; v < values; ++v) to[v] += from[v];
        }
  }
  return 1;
}

int CVolumSourcImagqv::operatorDivide(double x) {
  const int64_t count = blockCount();
  // Written as !(x > 0) so that NaN is refused too; x <= 0 would let it through.
  if (!(x > 0) || timeVoxelData == nullptr || count == 0) return 0;
  for (int64_t i = 0; i < count; ++i) timeVoxelData[i] /= x;
  return 1;
}

int CVolumSourcImagqv::isSameParameters(const CVolumSourcImagqv* o, bool withSlices) const {
  if (o == nullptr) return 0;
  if (o->dimX != dimX || o->dimY != dimY || o->dimZ != dimZ || o->ptsPerVoxel != ptsPerVoxel) return 0;
  return !withSlices || o->sliceTotal == sliceTotal ? 1 : 0;
}
