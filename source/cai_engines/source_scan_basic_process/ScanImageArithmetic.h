// The image arithmetic of the scan pipelines' result-image layers: an image added into a sum,
// active minus the control's time average, and the code-frequency image. Images of value kind 0
// are added and subtracted value by value; images of kind 1 carry a code in the last value of
// every voxel, which a sum keeps from the image whose code has the larger magnitude and a
// subtraction leaves unwritten.
#pragma once

#include "afx/String.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace scan_result_img {

inline bool sameLayout(const CVolumSourcImagqv* a, const CVolumSourcImagqv* b) {
  return a->getSizeWHD() == b->getSizeWHD() && a->getDataPts4Voxel() == b->getDataPts4Voxel();
}

// The images of an active-control subtraction: the values, the points per voxel p, the voxels,
// v = p x voxels and the active and control slice counts.
struct ActiveControl {
  const double* a = nullptr;
  const double* c = nullptr;
  double* o = nullptr;
  int64_t p = 0, voxels = 0, v = 0, ta = 0, tc = 0;

  // False when an image is missing or empty, the control or the result is laid out otherwise
  // than the active image, or the result holds fewer slices than the active image.
  bool take(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control, CVolumSourcImagqv* out) {
    if (active == nullptr || control == nullptr || out == nullptr) return false;
    p = active->getDataPts4Voxel(), voxels = active->getSizeWHD(), v = p * voxels;
    ta = active->getTimeSliceTotal(), tc = control->getTimeSliceTotal();
    if (v <= 0 || ta <= 0 || tc <= 0) return false;
    if (!sameLayout(active, control) || !sameLayout(active, out) || out->getTimeSliceTotal() < ta) return false;
    a = active->getTimeVoxelPt(), c = control->getTimeVoxelPt();
    o = out->getTimeVoxelPt();
    return true;
  }

  // Value i of each active slice less the mean of value i over the control slices.
  void subtractControlMean(int64_t i) const {
    double mean = 0.0;
    for (int64_t t = 0; t < tc; ++t) mean += c[t * v + i];
    mean /= static_cast<double>(tc);
    for (int64_t t = 0; t < ta; ++t) o[t * v + i] = a[t * v + i] - mean;
  }
};

// out = active - the control's time average, every value; "Active-Control substract\n" noted.
inline int activeMinusControl(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                              CVolumSourcImagqv* out) {
  ActiveControl ac;
  if (!ac.take(active, control, out)) return 0;
  for (int64_t i = 0; i < ac.v; ++i) ac.subtractControlMean(i);
  out->notes += CString("Active-Control substract\n");
  return 1;
}

// The same for coded images: the last value of each voxel is not written, nothing is noted.
inline int activeMinusControlCoded(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                                   CVolumSourcImagqv* out) {
  ActiveControl ac;
  if (!ac.take(active, control, out)) return 0;
  for (int64_t x = 0; x < ac.voxels; ++x)
    for (int64_t k = 0; k + 1 < ac.p; ++k) ac.subtractControlMean(x * ac.p + k);
  return 1;
}

// By the value kinds: both 0 plain, both 1 coded, else 0.
inline int activeMinusControlByKind(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                                    CVolumSourcImagqv* out) {
  if (active == nullptr || control == nullptr || out == nullptr) return 0;
  if (active->valueKind == 0 && control->valueKind == 0) return activeMinusControl(active, control, out);
  if (active->valueKind == 1 && control->valueKind == 1) return activeMinusControlCoded(active, control, out);
  return 0;
}

// Whether a sum of `slices` slices takes a source of t slices: the same count, or with
// longerSum at least as many (the sum's later slices stay as they are).
inline bool sumTakesSlices(int64_t slices, int64_t t, bool longerSum) {
  return longerSum ? slices >= t : slices == t;
}

// sum += source, both of kind 0 and of the same layout and slices (with longerSum, a sum of
// more slices takes the source's into its first ones).
inline int addToSum(const CVolumSourcImagqv* source, CVolumSourcImagqv* sum, bool longerSum = false) {
  if (source == nullptr || sum == nullptr || source->valueKind != 0 || sum->valueKind != 0) return 0;
  const int64_t v = source->getDataPts4Voxel() * source->getSizeWHD(), t = source->getTimeSliceTotal();
  if (v <= 0 || t <= 0 || !sameLayout(source, sum) || !sumTakesSlices(sum->getTimeSliceTotal(), t, longerSum)) return 0;
  const double* s = source->getTimeVoxelPt();
  double* o = sum->getTimeVoxelPt();
  for (int64_t i = 0; i < v * t; ++i) o[i] += s[i];
  return 1;
}

// The same for coded images (both of kind 1): the values but the last are added; the last, a
// code, is the source's when its magnitude is the larger.
inline int addToSumCoded(const CVolumSourcImagqv* source, CVolumSourcImagqv* sum, bool longerSum = false) {
  if (source == nullptr || sum == nullptr || source->valueKind != 1 || sum->valueKind != 1) return 0;
  const int64_t p = source->getDataPts4Voxel(), voxels = source->getSizeWHD(), t = source->getTimeSliceTotal();
  if (p * voxels <= 0 || t <= 0 || !sameLayout(source, sum) || !sumTakesSlices(sum->getTimeSliceTotal(), t, longerSum))
    return 0;
  const double* s = source->getTimeVoxelPt();
  double* o = sum->getTimeVoxelPt();
  for (int64_t x = 0; x < t * voxels; ++x) {
    const int64_t base = x * p;
    for (int64_t k = 0; k + 1 < p; ++k) o[base + k] += s[base + k];
    if (std::fabs(s[base + p - 1]) > std::fabs(o[base + p - 1])) o[base + p - 1] = s[base + p - 1];
  }
  return 1;
}

// By the value kinds: both 0 plain, both 1 coded, else 0.
inline int addToSumByKind(const CVolumSourcImagqv* source, CVolumSourcImagqv* sum, bool longerSum = false) {
  if (source == nullptr || sum == nullptr) return 0;
  if (source->valueKind == 0 && sum->valueKind == 0) return addToSum(source, sum, longerSum);
  if (source->valueKind == 1 && sum->valueKind == 1) return addToSumCoded(source, sum, longerSum);
  return 0;
}

// The code-frequency image, whose voxels carry a code in value 0 and a frequency in value 1:
// the smallest code and the frequency range over every slice and voxel, starting from the
// second-to-last and the last value of the first voxel; each frequency value lowered by the
// smallest code; the frequency range set and "Code Gof Freq" noted. 0 for an empty image or
// fewer than two values per voxel (there is no frequency value to read: the walk would run
// past the image).
inline int codeFrequencyImage(CVolumSourcImagqv* image) {
  if (image == nullptr) return 0;
  const int64_t p = image->getDataPts4Voxel(), voxels = image->getSizeWHD(), t = image->getTimeSliceTotal();
  if (p * voxels <= 0 || t <= 0 || p < 2 || image->getTimeVoxelPt() == nullptr) return 0;
  double* d = image->getTimeVoxelPt();
  double low0 = d[p - 2], low1 = d[p - 1], high1 = d[p - 1];
  for (int64_t x = 0; x < t * voxels; ++x) {
    low0 = std::min(low0, d[x * p]);
    low1 = std::min(low1, d[x * p + 1]);
    high1 = std::max(high1, d[x * p + 1]);
  }
  for (int64_t x = 0; x < t * voxels; ++x) d[x * p + 1] -= low0;
  image->setFreqRange(low1, high1);
  image->notes += CString("Code Gof Freq");
  return 1;
}

}  // namespace scan_result_img
