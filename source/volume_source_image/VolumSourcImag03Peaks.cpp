// The image's peak search: for every component the strongest voxels, each farther than the
// separation from the peaks found before it.
//
// Each peak is the voxel that a full visit of all voxels (X outermost, then Y, then Z) and all
// slices of the range (innermost) would keep last under "replace when not weaker". That voxel
// does not depend on the order of slices within a voxel, only on its strongest accepted value
// there, so the slices are reduced once to one value per voxel (the latest slice winning a
// tie) and every peak is then one pass over the voxels.
#include "source/volume_source_image/VolumSourcImag.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <vector>

namespace {

enum PeakKind { kActive = 0, kSuppression = 1, kBoth = 2 };

// How strong an accepted value is: larger is stronger.
inline double strength(int kind, double v) { return kind == kActive ? v : kind == kSuppression ? -v : std::fabs(v); }

// Strongest accepted value of every voxel and component over slices first .. end - 1, with the
// latest slice holding it; NaN values are never accepted.
template <int kind>
void projectSlices(const CVolumSourcImag& image, int64_t first, int64_t end, int useThreshold,
                   const std::vector<double>& limit, std::vector<double>& best, std::vector<double>& bestValue,
                   std::vector<int64_t>& bestSlice) {
  const int64_t p = image.ptsPerVoxel;
  const int64_t voxels = image.dimX * image.dimY * image.dimZ;
  for (int64_t t = first; t < end; ++t) {
    const double* slice = image.timeVoxelData + t * voxels * p;
    for (int64_t voxel = 0; voxel < voxels; ++voxel) {
      for (int64_t c = 0; c < p; ++c) {
        const size_t k = static_cast<size_t>(voxel * p + c);
        const double v = slice[k];
        bool accepted;
        if constexpr (kind == kActive) accepted = v >= 0 && (!useThreshold || v >= limit[c]);
        else if constexpr (kind == kSuppression) accepted = v <= 0 && (!useThreshold || v <= limit[c]);
        else accepted = !std::isnan(v) && (!useThreshold || std::fabs(v) >= limit[c]);
        const double s = strength(kind, v);
        if (accepted && s >= best[k]) {
          best[k] = s;
          bestValue[k] = v;
          bestSlice[k] = t;
        }
      }
    }
  }
}

}  // namespace

int CVolumSourcImag03Peaks::setSamPeaks(const double* thresholds, double separation, int64_t peaksPerComponent,
                                        int useThreshold, int allSlices) {
  peaks.separation = separation;
  switch (peaks.peakType) {
    case kActive: return setSamPeaksActive(thresholds, separation, peaksPerComponent, useThreshold, allSlices);
    case kSuppression:
      return setSamPeaksSuppressiong(thresholds, separation, peaksPerComponent, useThreshold, allSlices);
    case kBoth: return setSamPeaksBoth(thresholds, separation, peaksPerComponent, useThreshold, allSlices);
    default: return 0;
  }
}

int CVolumSourcImag03Peaks::setSamPeaksActive(const double* thresholds, double separation, int64_t peaksPerComponent,
                                              int useThreshold, int allSlices) {
  return searchPeaks(kActive, thresholds, separation, peaksPerComponent, useThreshold, allSlices);
}

int CVolumSourcImag03Peaks::setSamPeaksSuppressiong(const double* thresholds, double separation,
                                                    int64_t peaksPerComponent, int useThreshold, int allSlices) {
  return searchPeaks(kSuppression, thresholds, separation, peaksPerComponent, useThreshold, allSlices);
}

int CVolumSourcImag03Peaks::setSamPeaksBoth(const double* thresholds, double separation, int64_t peaksPerComponent,
                                            int useThreshold, int allSlices) {
  return searchPeaks(kBoth, thresholds, separation, peaksPerComponent, useThreshold, allSlices);
}

int CVolumSourcImag03Peaks::searchPeaks(int kind, const double* thresholds, double separation,
                                        int64_t peaksPerComponent, int useThreshold, int allSlices) {
  if (separation <= 2 * stepX &&
      AfxMessageBox("Peak distance seems smaller than 2 x step. Would you like to continue?", MB_YESNO) != IDYES)
    return 0;
  if (useThreshold && thresholds == nullptr) return 0;
  const int64_t p = ptsPerVoxel;
  // The current slice is brought into the slices there are, so the search stays in the data.
  int64_t first = 0, end = sliceTotal;
  if (!allSlices) {
    first = std::clamp<int64_t>(sliceCurrent, 0, std::max<int64_t>(sliceTotal - 1, 0));
    end = first + 1;
  }
  if (!peaks.checkInitPeaks(p, peaksPerComponent)) return 0;
  peaks.resetPeaks();
  peaks.sliceFrom = first;
  peaks.sliceTo = end;
  const int64_t voxels = dimX * dimY * dimZ;
  if (dimX < 1 || dimY < 1 || dimZ < 1 || p < 1 || voxels * p / p != voxels) return 0;
  if (timeVoxelData == nullptr || sliceTotal < 1 || blockCount() == 0) return 0;

  // One pass over the slices of the range: per voxel and component the strongest accepted
  // value and the latest slice holding it. NaN values are never accepted.
  std::vector<double> best, bestValue;
  std::vector<int64_t> bestSlice;
  try {
    best.assign(static_cast<size_t>(voxels * p), -std::numeric_limits<double>::infinity());
    bestValue.assign(static_cast<size_t>(voxels * p), 0.0);
    bestSlice.assign(static_cast<size_t>(voxels * p), -1);
  } catch (const std::exception&) {
    AfxMessageBox("Not enough memory", MB_OK);
    return 0;
  }
  std::vector<double> limit(static_cast<size_t>(p), 0.0);
  if (useThreshold)
    for (int64_t c = 0; c < p; ++c) limit[c] = kind == kBoth ? std::fabs(thresholds[c]) : thresholds[c];
  switch (kind) {
    case kActive: projectSlices<kActive>(*this, first, end, useThreshold, limit, best, bestValue, bestSlice); break;
    case kSuppression: projectSlices<kSuppression>(*this, first, end, useThreshold, limit, best, bestValue, bestSlice); break;
    default: projectSlices<kBoth>(*this, first, end, useThreshold, limit, best, bestValue, bestSlice); break;
  }

  const double origin[3] = {originSphere.centreX, originSphere.centreY, originSphere.centreZ};
  for (int64_t c = 0; c < p; ++c) {
    std::vector<SAM_PEAK>& list = peaks.records[static_cast<size_t>(c)];
    for (int64_t m = 0; m < peaksPerComponent; ++m) {
      int64_t chosen = -1;
      double chosenStrength = 0;
      for (int64_t voxel = 0; voxel < voxels; ++voxel) {
        const size_t k = static_cast<size_t>(voxel * p + c);
        if (bestSlice[k] < 0 || (chosen >= 0 && best[k] < chosenStrength)) continue;
        const int64_t ix = voxel / (dimY * dimZ), iy = voxel / dimZ % dimY, iz = voxel % dimZ;
        bool near = false;
        for (int64_t e = 0; e < m && !near; ++e) {
          const SAM_PEAK& q = list[static_cast<size_t>(e)];
          if (!q.flag) continue;
          const double dx = static_cast<double>(ix - q.gridX) * stepX;
          const double dy = static_cast<double>(iy - q.gridY) * stepY;
          const double dz = static_cast<double>(iz - q.gridZ) * stepZ;
          near = std::sqrt(dx * dx + dy * dy + dz * dz) <= separation;
        }
        if (near) continue;
        chosen = voxel;
        chosenStrength = best[k];
      }
      if (chosen < 0) continue;
      const size_t k = static_cast<size_t>(chosen * p + c);
      const double v = bestValue[k];
      // The search for both signs keeps no peak whose magnitude is within rounding of zero.
      if (kind == kBoth && !(std::fabs(v) > std::numeric_limits<double>::epsilon())) continue;
      SAM_PEAK& rec = list[static_cast<size_t>(m)];
      rec.flag = 1;
      rec.gridX = chosen / (dimY * dimZ);
      rec.gridY = chosen / dimZ % dimY;
      rec.gridZ = chosen % dimZ;
      rec.locX = static_cast<double>(rec.gridX) * stepX + origin[0];
      rec.locY = static_cast<double>(rec.gridY) * stepY + origin[1];
      rec.locZ = static_cast<double>(rec.gridZ) * stepZ + origin[2];
      rec.value = v;
      rec.latency = getSliceLatency(bestSlice[k]);
    }
  }
  return 1;
}
