// The statistics of a run of a channel's samples that the recorded and acquired channels share.
#pragma once

#include "afx/Types.h"

struct ChannelSampleStats {
  double min = 0.0, max = 0.0, mean = 0.0, meanSquare = 0.0, sd = 0.0;
};

// Minimum, maximum, mean, mean square and standard deviation (about the mean, in a second pass)
// of the `n` samples from `x`; `n` is at least 1.
ChannelSampleStats channelSampleStats(const double* x, INT64 n);

struct ChannelSampleRange {
  double min = 0.0, max = 0.0, maxAbs = 0.0, mean = 0.0;
};

// Minimum, maximum, largest absolute value (starting from `maxAbsStart`) and mean of the `n`
// samples from `x`; `n` is at least 1.
ChannelSampleRange channelSampleRange(const double* x, INT64 n, double maxAbsStart);

// Subtracts the mean of the `n` samples from `x` (n at least 1) from each of them.
void subtractSampleMean(double* x, INT64 n);
