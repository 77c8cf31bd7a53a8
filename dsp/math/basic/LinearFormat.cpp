// Linear resampling by positions that grow by repeated addition.
#include "dsp/math/basic/LinearFormat.h"

#include <algorithm>
#include <cmath>

namespace {

// Walks the target samples, turns each position into a fractional source index and blends the two
// neighbouring samples. Both public methods end here and differ only in the starting position.
int resample(const double* source, double spacing, int64_t count, double* target, double step, int64_t targetCount,
             double start) {
  if (source == nullptr || count < 1 || targetCount < 0) return 0;
  // The negated comparisons also reject NaN, which a plain <= 0.0 test would let through.
  if (!(spacing > 0.0) || !std::isfinite(spacing) || !(step > 0.0) || !std::isfinite(step)) return 0;
  if (targetCount == 0) return 1;  // nothing to fill
  if (target == nullptr) return 0;
  const double last = static_cast<double>(count - 1);
  double p = start;
  for (int64_t i = 0; i < targetCount; ++i) {
    // Clamped before the integer conversions, which would overflow far outside the source.
    const double t = std::clamp(p / spacing, -1.0, last + 1.0);
    // With t = 2.25 the result is 0.75 * source[2] + 0.25 * source[3]. Outside the source lo and
    // hi meet at the same end sample, and as the weights add up to 1 that sample comes out.
    const int64_t lo = std::clamp(static_cast<int64_t>(std::floor(t)), int64_t{0}, count - 1);
    const int64_t hi = std::clamp(static_cast<int64_t>(std::ceil(t)), int64_t{0}, count - 1);
    double whole = 0.0;
    const double f = std::modf(t, &whole);
    target[i] = (1.0 - f) * source[lo] + f * source[hi];
    p += step;
  }
  return 1;
}

}  // namespace

int CMLinearFormatqv::expandA2B(const double* source, double sourceSpacing, int64_t sourceCount, double* target,
                                double targetStep, int64_t targetCount) const {
  return resample(source, sourceSpacing, sourceCount, target, targetStep, targetCount, 0.0);
}

int CMLinearFormatqv::shrinkA2B(const double* source, double sourceSpacing, int64_t sourceCount, double* target,
                                double targetStep, int64_t targetCount) const {
  // Tested before the division below. Spacing 2 and step 4 start at position 0.5, which is source
  // index 0.25.
  if (!(targetStep > 0.0)) return 0;
  return resample(source, sourceSpacing, sourceCount, target, targetStep, targetCount, sourceSpacing / targetStep);
}
