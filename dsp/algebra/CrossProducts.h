// Sums of products of centred channels, sum over t of (x_i[t] - m_i)(x_j[t] - m_j) for every
// pair of S channels: the common core of the covariance and correlation matrices. The work is
// done in blocks of samples through one symmetric matrix product per block, so the cost is
// that of a GEMM rather than of S^2 separate loops.
#pragma once

#include <cstdint>

namespace crossproducts {

enum class Layout {
  SensorTime,  // data[sensor][t]
  TimeSensor,  // data[t][sensor]
};

// out (S x S, row pointers) receives the sums over the samples t for which use[t] is nonzero
// (every sample when use is null), with m_i = means[i] (no centring when means is null). The
// result is exactly symmetric. False when memory for a block cannot be had.
bool centredSums(const double* const* data, Layout layout, int64_t sensors, int64_t samples, const double* means,
                 const unsigned char* use, double** out);

// Mean of each channel over the samples with use[t] nonzero (every sample when use is null),
// the sum divided by count.
void channelMeans(const double* const* data, Layout layout, int64_t sensors, int64_t samples,
                  const unsigned char* use, double count, double* means);

// use[t] = 1 when some channel's value at t is not exactly 0 (not-a-number counts as nonzero);
// returns the number of such samples.
int64_t activeSamples(const double* const* data, Layout layout, int64_t sensors, int64_t samples,
                      unsigned char* use);

}  // namespace crossproducts
