// The magnitude range of a coherence image's time slice, which the colour fits of the volume
// coherence window and renderer start from.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

// The least and largest magnitude of the n x n values of rows; false for a missing row. With
// n 0 both are 0.
inline bool coherenceMagnitudeRange(double* const* rows, int64_t n, double& lo, double& hi) {
  lo = n > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  hi = 0.0;
  for (int64_t s = 0; s < n; ++s) {
    if (!rows[s]) return false;
    for (int64_t t = 0; t < n; ++t) {
      const double a = std::fabs(rows[s][t]);
      lo = std::min(lo, a);
      hi = std::max(hi, a);
    }
  }
  return true;
}

// The magnitude range of the image's current slice and the threshold at its middle. False for a
// missing row, and for an image without values unless `emptyFits` (then all three are 0).
inline bool fitCoherenceRange(const CVolumSourcCoherencImagqv& image, bool emptyFits, double& lo, double& hi,
                              double& threshold) {
  const int64_t n = image.getSizeWHD();
  double** rows = n > 0 ? image.getTimeSliceData(-1) : nullptr;
  if (n > 0 ? !rows : !emptyFits) return false;
  double a = 0.0, b = 0.0;
  if (!coherenceMagnitudeRange(rows, n, a, b)) return false;
  lo = a;
  hi = b;
  threshold = (a + b) / 2;
  return true;
}
