// The shared statistics of a run of samples (see ChannelSampleStats.h).
#include "core/sensors/electric/ChannelSampleStats.h"

#include <algorithm>
#include <cmath>

ChannelSampleStats channelSampleStats(const double* x, INT64 n) {
  ChannelSampleStats out;
  double lo = x[0], hi = x[0], sum = 0.0, sumSquares = 0.0;
  for (INT64 i = 0; i < n; ++i) {
    const double v = x[i];
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
    sumSquares += v * v;
  }
  const double count = static_cast<double>(n);
  out.min = lo;
  out.max = hi;
  out.mean = sum / count;
  out.meanSquare = sumSquares / count;
  // Deviations from the mean in a second pass: the difference of the two means loses the
  // digits of a small spread on a large offset.
  double deviations = 0.0;
  for (INT64 i = 0; i < n; ++i) deviations += (x[i] - out.mean) * (x[i] - out.mean);
  out.sd = std::sqrt(deviations / count);
  return out;
}

ChannelSampleRange channelSampleRange(const double* x, INT64 n, double maxAbsStart) {
  ChannelSampleRange out;
  double lo = x[0], hi = x[0], maxAbs = maxAbsStart, sum = 0.0;
  for (INT64 i = 0; i < n; ++i) {
    const double v = x[i];
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    maxAbs = std::max(maxAbs, std::fabs(v));
    sum += v;
  }
  out.min = lo;
  out.max = hi;
  out.maxAbs = maxAbs;
  out.mean = sum / static_cast<double>(n);
  return out;
}

void subtractSampleMean(double* x, INT64 n) {
  double sum = 0.0;
  for (INT64 i = 0; i < n; ++i) sum += x[i];
  const double mean = sum / static_cast<double>(n);
  for (INT64 i = 0; i < n; ++i) x[i] -= mean;
}
