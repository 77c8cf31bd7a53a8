// The channel-by-channel series of a sensor pair made on the fly from the two channels' samples:
// difference, sum, product, and the running covariance and Pearson correlation over a short
// window of samples.
#pragma once

#include <cstdint>

namespace ampcxc {

enum PairKind { kDifference = 0, kSum = 1, kProduct = 2, kCovariance = 3, kPearson = 4 };

// Population covariance (divisor n) of x and y, from the centred values.
double covariance(const double* x, const double* y, int64_t n);
// Pearson correlation of x and y; 0 when either is constant.
double pearson(const double* x, const double* y, int64_t n);

// The values of a pair over m samples a[0..m-1], b[0..m-1] into out[r * stride]: kinds 0-2 give
// m values; kinds 3 and 4 give one value per window of L samples starting at every sample,
// m - L + 1 values (rows past them are not written). Returns the number of valid rows, or -1
// for an unknown kind, L < 1, or m < 1.
int64_t pairSeries(int kind, const double* a, const double* b, int64_t m, int64_t L, double* out, int64_t stride);

// The stand-alone operator: n samples from start; kinds 3 and 4 take windows of L samples at
// start offsets 0, step, 2 step, ... while the window fits. Returns the values written, -1 for
// an unknown kind, L < 1 or step < 1.
int64_t pairSeriesStep(int kind, const double* a, const double* b, int64_t start, int64_t n, int64_t L,
                       int64_t step, double* out, int64_t stride);

}  // namespace ampcxc
