// Analysis settings of a network image (thresholds, cuts, show-parameter checks), its latency
// windows and the collapse of its time slices into one.
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/SrcImagShowCommon.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <new>

int CVolumSourcCoherencImag03Analysis::checkDataParam() {
  double** rows = getTimeSliceData(-1);
  const int64_t n = getSizeWHD();
  // Without data it still returns 1, and samMax and samMin keep their former values.
  if (rows == nullptr || n <= 0) return 1;
  // Seeding with the first value rather than 0 lets an all-negative slice have a negative maximum:
  // values from -5 to -2 give samMax -2.
  double hi = rows[0][0], lo = rows[0][0];
  for (int64_t u = 0; u < n; ++u)
    for (int64_t v = 0; v < n; ++v) {
      hi = std::max(hi, rows[u][v]);
      lo = std::min(lo, rows[u][v]);
    }
  for (int i = 0; i < 3; ++i) {
    samMax[i] = hi;
    samMin[i] = lo;
  }
  return 1;
}

int CVolumSourcCoherencImag03Analysis::findNoPeaks() {
  resetSamPeaks();
  int64_t on = 0;
  for (const SAM_PEAK& p : samPeaks)
    if (p.flag) ++on;
  totalPeaks = on;
  return 1;
}

// Stores both settings before choosing a search, so a peakMode outside 0 to 2 still records them
// but leaves the peak list as it was.
int CVolumSourcCoherencImag03Analysis::setSamPeaks(double threshold, double separation) {
  netThreshold[0] = threshold;
  minSeparatD = separation;
  switch (peakMode) {
    case 0:
      setSamPeaksActive(threshold, separation);
      break;
    case 1:
      setSamPeaksSuppressiong(threshold, separation);
      break;
    case 2:
      setSamPeaksBoth(threshold, separation);
      break;
    default:
      break;
  }
  return 1;
}

int CVolumSourcCoherencImag03Analysis::setSamPeaksActive(double, double) { return findNoPeaks(); }
int CVolumSourcCoherencImag03Analysis::setSamPeaksSuppressiong(double, double) { return findNoPeaks(); }
int CVolumSourcCoherencImag03Analysis::setSamPeaksBoth(double, double) { return findNoPeaks(); }

// Not a plain getter: modes 0 to 2 overwrite netThreshold[i] with a twelfth of the extreme or of
// the whole range. With samMax 24 and samMin -12, mode 0 gives 2, mode 1 gives 1 and mode 2 gives
// 3. Any other mode returns the stored threshold.
double CVolumSourcCoherencImag03Analysis::getAbsoluteThreshold(int i) {
  if (i < 0 || i > 2) return 0;
  switch (peakMode) {
    case 0:
      netThreshold[i] = std::fabs(samMax[i]) / 12;
      break;
    case 1:
      netThreshold[i] = std::fabs(samMin[i]) / 12;
      break;
    case 2:
      netThreshold[i] = (samMax[i] - samMin[i]) / 12;
      break;
    default:
      break;
  }
  return netThreshold[i];
}

// NaN for either cut means leave that cut unchanged. An index outside 0 to 2 is refused with 0.
int CVolumSourcCoherencImag03Analysis::setShowCutLimits(int i, double suppression, double activation) {
  if (i < 0 || i > 2) return 0;
  if (!std::isnan(activation)) {
    if (activation > samMax[i]) activation = samMax[i] - 1e-16;
    // Comes after the comparison with samMax so that the sign rule wins: with samMax -3, an
    // activation of 2 is first pulled down to about -3 and then raised to 1e-16.
    cutActive[i] = activation < 0 ? 1e-16 : activation;
  }
  if (!std::isnan(suppression)) {
    if (suppression < samMin[i]) suppression = samMin[i] + 1e-16;
    // Mirror of the activation cut: a positive suppression ends just below zero, while 0 itself is
    // kept.
    cutSuppress[i] = suppression > 0 ? -1e-16 : suppression;
  }
  return 1;
}

int CVolumSourcCoherencImag03Analysis::checkSamShowParm(int repair) {
  return srcimgshow::checkShowLimits(cutActive[0], cutSuppress[0], limitActive[0], limitSuppress[0], repair);
}

int CVolumSourcCoherencImag03Analysis::getSamAnalyze(double activation[4], double suppression[4]) {
  const double none = 0;
  const double volume = none * (samStep[0] / 2) * (samStep[1] / 2) * (samStep[2] / 2);
  for (double* a : {activation, suppression}) {
    a[0] = none;
    a[1] = none;
    a[2] = none / none;  // the average of no voxels
    a[3] = volume;
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Time window

int CVolumSourcCoherencImag06TimeWnd::isSamLatency(double from, double to) const {
  // Both ends must lie in the same window, borders included. With windows 0 to 100 and 100 to 200,
  // the span 50 to 150 fits neither and gives 0.
  const bool first = from >= origRanges[2][0] && to <= origRanges[2][1];
  const bool second = from >= origRanges[3][0] && to <= origRanges[3][1];
  return first || second ? 1 : 0;
}

// Builds the collapsed slice beside the old ones and swaps it in at the end, so a failed
// allocation leaves the image as it was. For the values 3, -5 and 4 of one connection, best keeps
// -5 with its sign, and the average is 2/3.
int CVolumSourcCoherencImag06TimeWnd::compressTime(bool best) {
  if (!hasValidSizes()) return 0;
  if (timeSliceTotal == 1) return 1;
  const int64_t n = getSizeWHD();
  auto*** slices = new (std::nothrow) double**[1];
  // The rows have to start at zero, because both the sum and the comparison of magnitudes build on
  // what is already in out.
  double** rows = slices ? newMatrix2D(sizeW, sizeH, sizeD, true) : nullptr;
  if (!rows) {
    if (!slices) AfxMessageBox("Is memory enough?!");
    delete[] slices;
    AfxMessageBox("X dimension is smaller than 1");
    return 0;
  }
  slices[0] = rows;
  const int64_t total = timeSliceTotal;
  for (int64_t i = 0; i < n; ++i) {
    double* out = rows[i];
    for (int64_t t = 0; t < total; ++t) {
      const double* in = netTimVxlData[t][i];
      if (best) {
        // The comparison is strict, so of two equal magnitudes the earlier slice wins.
        for (int64_t j = 0; j < n; ++j)
          if (std::fabs(in[j]) > std::fabs(out[j])) out[j] = in[j];
      } else {
        for (int64_t j = 0; j < n; ++j) out[j] += in[j];
      }
    }
    if (!best)
      for (int64_t j = 0; j < n; ++j) out[j] /= static_cast<double>(total);
  }
  // Freed only after every slice has been read, and with the old count in total, since
  // timeSliceTotal drops to 1 below.
  freeMatrix3D(netTimVxlData, total, n);
  netTimVxlData = slices;
  noteValuesChanged();
  timeSliceTotal = 1;
  timeSliceID = 0;
  // Points at the only matrix now held by netTimVxlData; the pointer must not stay on a slice that
  // was just freed.
  crntSliceData = rows;
  return 1;
}

int CVolumSourcCoherencImag06TimeWnd::compressTime_average() { return compressTime(false); }
int CVolumSourcCoherencImag06TimeWnd::compressTime_best() { return compressTime(true); }
