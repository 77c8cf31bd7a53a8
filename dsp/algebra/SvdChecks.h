// Small helpers the decompositions share: finiteness tests, the largest magnitude, and the
// descending sort of singular values with their vectors.
#pragma once

#include <cstdint>

namespace svdchecks {

bool allFinite(double* const* a, int64_t rows, int64_t cols);
bool allFinite(const double* v, int64_t n);
// The largest |a[i][j]| (0 for an empty matrix).
double maxAbs(double* const* a, int64_t rows, int64_t cols);
// Sorts S[0..n-1] into descending order, moving the columns of U (m rows) and V (n rows) with
// their values; equal values keep their order. U or V may be null.
void sortDescending(double* S, double** U, int64_t m, double** V, int64_t n);

}  // namespace svdchecks
