// Processing of a network image: zeroing, per-slice normalisation, clearing each voxel's
// connection with itself, peak stepping and the selection box in voxels.
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include "afx/MessageBox.h"
#include "source/volume_source_image/GridAxis.h"

#include <algorithm>

// Fills the n by n matrix of every time slice, n being the voxel count from getSizeWHD. Each row
// has its own pointer, so the fill goes row by row. With invalid sizes it returns 0 and touches
// nothing.
int CVolumSourcCoherencImag02Prcs01::zeroVolume() {
  if (!hasValidSizes()) return 0;
  const int64_t n = getSizeWHD();
  for (int64_t t = 0; t < timeSliceTotal; ++t)
    for (int64_t i = 0; i < n; ++i) std::fill(netTimVxlData[t][i], netTimVxlData[t][i] + n, 0.0);
  noteValuesChanged();
  return 1;
}

int CVolumSourcCoherencImag02Prcs01::acumNmlX(const double* divisors, int64_t count) {
  const int64_t n = getSizeWHD();
  if (!netTimVxlData || timeSliceTotal < 1 || n <= 0) return 0;
  // One divisor per slice: a shorter array would be read past its end.
  if (!divisors || count < timeSliceTotal) return 0;
  for (int64_t t = 0; t < timeSliceTotal; ++t) {
    const double d = divisors[t];
    // The negated test also catches NaN, so a slice whose divisor is zero, negative or not a
    // number keeps its values while the others are still scaled.
    if (!(d > 0)) continue;
    for (int64_t i = 0; i < n; ++i) {
      double* row = netTimVxlData[t][i];
      for (int64_t j = 0; j < n; ++j) row[j] /= d;
    }
  }
  noteValuesChanged();
  return 1;
}

// Clears the entries in place and leaves the length of samPeaks alone. crntPeakID -1 means no peak
// is chosen yet, so the next getNexSamPeak call lands on entry 0.
int CVolumSourcCoherencImag02Prcs01::resetSamPeaks() {
  for (SAM_PEAK& p : samPeaks) {
    p.flag = 0;
    p.gridX = p.gridY = p.gridZ = 0;
  }
  totalPeaks = 0;
  crntPeakID = -1;
  return 1;
}

int CVolumSourcCoherencImag02Prcs01::getSamPeaks(int64_t index, double& x, double& y, double& z) {
  x = y = z = 0;
  const int64_t total = peaksInUse();
  if (total <= 0) return 0;
  // -1 asks for the current peak. The clamp turns an unset crntPeakID into 0 and one past the end
  // into the last peak, so only an explicit bad index reaches the message box.
  if (index == -1) index = std::clamp<int64_t>(crntPeakID, 0, total - 1);
  if (index < 0 || index >= total) {
    AfxMessageBox(kPeakIndexError);
    return 0;
  }
  const SAM_PEAK& p = samPeaks[index];
  return samVoxel2fidCntPtMm(p.gridX, p.gridY, p.gridZ, x, y, z);
}

SAM_PEAK* CVolumSourcCoherencImag02Prcs01::getNexSamPeak() {
  const int64_t total = peaksInUse();
  if (total <= 0) return nullptr;
  const int64_t next = crntPeakID + 1;
  // Wraps at the end: with three peaks the ids run 0, 1, 2, 0.
  crntPeakID = next >= 0 && next < total ? next : 0;
  return &samPeaks[crntPeakID];
}

SAM_PEAK* CVolumSourcCoherencImag02Prcs01::getPreviousSamPeak() {
  const int64_t total = peaksInUse();
  if (total <= 0) return nullptr;
  int64_t previous = crntPeakID - 1;
  // Stepping back from entry 0, or from the unset -1, goes to the last peak.
  if (previous < 0) previous = total - 1;
  // Covers an id left over from a longer list: with three peaks and id 7, previous is 6 and
  // becomes 0.
  if (previous >= total) previous = 0;
  crntPeakID = previous;
  return &samPeaks[crntPeakID];
}

int CVolumSourcCoherencImag02Prcs01::getSelectedRegion(int64_t& xFrom, int64_t& xTo, int64_t& yFrom, int64_t& yTo,
                                                       int64_t& zFrom, int64_t& zTo) {
  // Cleared before the selection test, so a caller that gets 0 back also gets zeros in all six
  // bounds.
  xFrom = xTo = yFrom = yTo = zFrom = zTo = 0;
  if (!select3D) return 0;
  const GridFrame grid{{samOriginal.centreX, samOriginal.centreY, samOriginal.centreZ},
                       {samStep[0], samStep[1], samStep[2]},
                       {sizeW, sizeH, sizeD}};
  gridSelectionVoxels(*select3D, grid, GridAxisRule::Nearest, xFrom, xTo, yFrom, yTo, zFrom, zTo);
  return 1;
}

int CVolumSourcCoherencImag02Prcs01::cut3DSelct(int) {
  int64_t x0, x1, y0, y1, z0, z1;
  return select3D && getSelectedRegion(x0, x1, y0, y1, z0, z1) ? 1 : 0;
}

bool CVolumSourcCoherencImag02Prcs01::pointInGrid(const double* point, int64_t& ix, int64_t& iy, int64_t& iz) const {
  if (!point) return false;
  return fidCntPtMm2SamVoxel(point[0], point[1], point[2], ix, iy, iz) == 1;
}

int CVolumSourcCoherencImag02Prcs02::zeroSamePoint_3Ddiagonal() {
  if (!hasValidSizes()) return 0;
  const int64_t n = getSizeWHD();
  for (int64_t t = 0; t < timeSliceTotal; ++t)
    for (int64_t i = 0; i < n; ++i) netTimVxlData[t][i][i] = 0.0;
  noteValuesChanged();
  return 1;
}
