// Linear resampling of a sampled curve onto another sample step (CMLinearFormatqv).
#pragma once

#include <cstdint>

class CMLinearFormatqv {
 public:
  // target[i] = the source curve (samples sourceSpacing apart) at position i * targetStep,
  // linearly interpolated. Positions outside the source take its first or last sample. 1 (also
  // for no target sample), or 0 for a null array, a source count below 1, a negative target
  // count or a spacing or step that is not a positive finite number.
  int expandA2B(const double* source, double sourceSpacing, int64_t sourceCount, double* target, double targetStep,
                int64_t targetCount) const;
  // The same with positions starting at sourceSpacing / targetStep.
  int shrinkA2B(const double* source, double sourceSpacing, int64_t sourceCount, double* target, double targetStep,
                int64_t targetCount) const;
};
