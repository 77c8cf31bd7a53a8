// The image's value ranges, per-component statistics, thresholds and show-parameter checks.
#include "source/volume_source_image/VolumSourcImag.h"

#include "source/volume_source_image/SrcImagShowCommon.h"

#include <algorithm>
#include <cmath>

// Writes the corrected index back to showComp, so the choice stays changed. Without components it
// gives 0, which is no valid index, so callers must check for components first.
int CVolumSourcImag03Analysis::clampShowComp(int i) {
  if (showComp[i] < 0) showComp[i] = 0;
  if (showComp[i] >= ptsPerVoxel) showComp[i] = static_cast<int>(std::max<int64_t>(ptsPerVoxel - 1, 0));
  return showComp[i];
}

// Covers the current time slice only. viewMode 0 to 2 measures one to three shown components;
// another mode returns 1 and leaves compMax and compMin as they were.
int CVolumSourcImag03Analysis::checkCurrentSamRange() {
  if (sliceData == nullptr) return 0;
  if (viewMode < 0 || viewMode > 2) return 1;
  const int64_t voxels = dimX * dimY * dimZ;
  if (ptsPerVoxel < 1 || voxels < 1) return 0;
  for (int i = 0; i <= viewMode; ++i) {
    const int c = clampShowComp(i);
    const double* v = sliceData + c;
    double hi = v[0], lo = v[0];
    for (int64_t k = 0; k < voxels; ++k, v += ptsPerVoxel) {
      hi = std::max(hi, *v);
      lo = std::min(lo, *v);
    }
    compMax[i] = hi;
    compMin[i] = lo;
  }
  return 1;
}

// Measures the same components as checkCurrentSamRange, but over all time slices.
int CVolumSourcImag03Analysis::checkAllSamRange() {
  if (timeVoxelData == nullptr) return 0;
  // Lowers viewMode for good when there are too few components: with two of them, mode 2 becomes
  // 1. With none it becomes -1 and the next test stops.
  if (ptsPerVoxel < viewMode + 1) viewMode = static_cast<int>(ptsPerVoxel - 1);
  if (viewMode < 0) return 0;
  const int64_t count = blockCount();
  if (count == 0) return 0;
  if (viewMode > 2) return 1;
  for (int i = 0; i <= viewMode; ++i) {
    const int c = clampShowComp(i);
    double hi = timeVoxelData[c], lo = timeVoxelData[c];
    for (int64_t k = c; k < count; k += ptsPerVoxel) {
      hi = std::max(hi, timeVoxelData[k]);
      lo = std::min(lo, timeVoxelData[k]);
    }
    compMax[i] = hi;
    compMin[i] = lo;
  }
  return 1;
}

// Collects range and count for each component, with values of zero or more apart from negative
// ones, over all slices, then sets the display ranges from them.
int CVolumSourcImag03Analysis::checkDataParam() {
  const int64_t count = blockCount();
  if (timeVoxelData == nullptr || sliceData == nullptr || count == 0) return 0;
  if (!param.checkInitParam(ptsPerVoxel)) {
    param.cleanData();
    return 0;
  }
  const int64_t p = ptsPerVoxel;
  for (int64_t c = 0; c < p; ++c) {
    const double first = timeVoxelData[c];
    // Starting from a real sample gives a sign that never occurs a range of 0, for finite data,
    // and a count of 0.
    param.posMin[c] = param.posMax[c] = param.negMin[c] = param.negMax[c] = first;
    param.posRange[c] = param.negRange[c] = 0;
    param.posCount[c] = param.negCount[c] = 0;
  }
  for (int64_t k = 0; k < count; ++k) {
    const size_t c = static_cast<size_t>(k % p);
    const double v = timeVoxelData[k];
    if (v >= 0) {
      param.posMin[c] = std::min(param.posMin[c], v);
      param.posMax[c] = std::max(param.posMax[c], v);
      ++param.posCount[c];
    } else if (v < 0) {
      param.negMin[c] = std::min(param.negMin[c], v);
      param.negMax[c] = std::max(param.negMax[c], v);
      ++param.negCount[c];
    }
  }
  for (int64_t c = 0; c < p; ++c) {
    param.posRange[c] = param.posMax[c] - param.posMin[c];
    param.negRange[c] = param.negMax[c] - param.negMin[c];
    // A range that is not a number also counts as a range.
    param.posHasI[c] = param.posRange[c] != 0 ? 1 : 0;
    param.posHasD[c] = param.posHasI[c];
    param.negHasI[c] = param.negRange[c] != 0 ? 1 : 0;
    param.negHasD[c] = param.negHasI[c];
  }
  for (int i = 0; i < 3; ++i) {
    const int c = showComp[i];
    // The first invalid index ends the loop, so that slot and the later ones keep their old
    // ranges.
    if (c < 0 || c >= p) break;
    // Falls back to the other sign when one has no range. For values -3, -5, -1 the positive range
    // is 0, so the maximum is -1 and the minimum -5.
    compMax[i] = param.posHasI[c] ? param.posMax[c] : param.negMax[c];
    compMin[i] = param.negHasI[c] ? param.negMin[c] : param.posMin[c];
  }
  return 1;
}

// Takes a twelfth of the maximum, the minimum or the whole span, by peakType. With compMax 24 and
// compMin -12 the types 0, 1 and 2 give 2, 1 and 3. Another type returns the threshold stored
// before.
double CVolumSourcImag03Analysis::getAbsoluteThreshold(int i) {
  if (i < 0 || i > 2) return 0;
  switch (peaks.peakType) {
    case 0: absThreshold[i] = std::fabs(compMax[i]) / 12; break;
    case 1: absThreshold[i] = std::fabs(compMin[i]) / 12; break;
    case 2: absThreshold[i] = (compMax[i] - compMin[i]) / 12; break;
    default: break;
  }
  return absThreshold[i];
}

// A NaN leaves that cut unchanged, so one side can be set alone.
int CVolumSourcImag03Analysis::setShowCutLimits(int i, double negCut, double posCut) {
  if (i < 0 || i > 2) return 0;
  if (!std::isnan(posCut)) {
    if (posCut > compMax[i]) posCut = compMax[i] - 1e-16;
    // Must follow the test against the maximum, which can itself make the cut negative: with
    // compMax -2, a cut of 3 first drops to about -2 and then becomes 1e-16.
    if (posCut < 0) posCut = 1e-16;
    cutPos[i] = posCut;
  }
  if (!std::isnan(negCut)) {
    if (negCut < compMin[i]) negCut = compMin[i] + 1e-16;
    if (negCut > 0) negCut = -1e-16;
    cutNeg[i] = negCut;
  }
  return 1;
}

int CVolumSourcImag03Analysis::checkSamShowParm(int repair) {
  return srcimgshow::checkShowLimits(cutPos[0], cutNeg[0], showHigh[0], showLow[0], repair);
}

int CVolumSourcImag03Analysis::checkData2show() const {
  return timeVoxelData != nullptr && sliceData != nullptr && sliceTotal > 0 && dimX > 0 && dimY > 0 && dimZ > 0 &&
                 ptsPerVoxel > 0
             ? 1
             : 0;
}

// Fills count, sum, mean and volume for the first shown component of the current slice. Values on
// or between the cuts count on neither side: with cuts 2 and -1, the values 3, 5, 1, -4 give a
// positive count 2, sum 8, mean 4 and a negative count 1, sum -4.
int CVolumSourcImag03Analysis::getSamAnalyze(double positive[4], double negative[4]) {
  if (sliceData == nullptr || ptsPerVoxel < 1) return 0;
  const int c = clampShowComp(0);
  const int64_t voxels = std::max<int64_t>(dimX * dimY * dimZ, 0);
  double posCount = 0, posSum = 0, negCount = 0, negSum = 0;
  for (int64_t k = 0; k < voxels; ++k) {
    const double v = sliceData[k * ptsPerVoxel + c];
    if (v > cutPos[0]) {
      ++posCount;
      posSum += v;
    } else if (v < cutNeg[0]) {
      ++negCount;
      negSum += v;
    }
  }
  const double voxelVolume = (stepX * 0.5) * (stepY * 0.5) * (stepZ * 0.5);
  positive[0] = posCount;
  positive[1] = posSum;
  // With no value beyond the cut this is 0 / 0, a NaN, so check the count before using the mean.
  positive[2] = posSum / posCount;
  positive[3] = posCount * voxelVolume;
  negative[0] = negCount;
  negative[1] = negSum;
  negative[2] = negSum / negCount;
  negative[3] = negCount * voxelVolume;
  return 1;
}
