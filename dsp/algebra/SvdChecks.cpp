// Shared finiteness tests and the singular value sort.
#include "dsp/algebra/SvdChecks.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace svdchecks {

// Guards the decompositions against null or non-finite data, measures the largest entry and orders
// singular values with their vectors. A null row fails the matrix test, while zero rows or columns
// pass it.
bool allFinite(double* const* a, int64_t rows, int64_t cols) {
  if (a == nullptr) return false;
  for (int64_t i = 0; i < rows; ++i) {
    if (a[i] == nullptr) return false;
    for (int64_t j = 0; j < cols; ++j) {
      if (!std::isfinite(a[i][j])) return false;
    }
  }
  return true;
}

bool allFinite(const double* v, int64_t n) {
  if (v == nullptr) return false;
  for (int64_t i = 0; i < n; ++i) {
    if (!std::isfinite(v[i])) return false;
  }
  return true;
}

// Unlike allFinite this reads the rows without a null test, so a and its rows must exist.
double maxAbs(double* const* a, int64_t rows, int64_t cols) {
  double best = 0.0;
  for (int64_t i = 0; i < rows; ++i) {
    for (int64_t j = 0; j < cols; ++j) best = std::max(best, std::fabs(a[i][j]));
  }
  return best;
}

void sortDescending(double* S, double** U, int64_t m, double** V, int64_t n) {
  if (S == nullptr || n < 2) return;
  std::vector<int64_t> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), int64_t{0});
  // order[j] is the old index of the value that moves to place j: S = 1, 3, 2 gives 1, 2, 0. S
  // must hold no NaN, which would break the ordering std::stable_sort requires.
  std::stable_sort(order.begin(), order.end(), [S](int64_t a, int64_t b) { return S[a] > S[b]; });
  if (std::is_sorted(order.begin(), order.end())) return;
  std::vector<double> row(static_cast<size_t>(n));
  auto permuteColumns = [&](double** M, int64_t rows) {
    if (M == nullptr) return;
    for (int64_t i = 0; i < rows; ++i) {
      // Gathering into a buffer first avoids overwriting entries of the row that are still to be
      // read.
      for (int64_t j = 0; j < n; ++j) row[static_cast<size_t>(j)] = M[i][order[static_cast<size_t>(j)]];
      std::copy(row.begin(), row.end(), M[i]);
    }
  };
  permuteColumns(U, m);
  permuteColumns(V, n);
  for (int64_t j = 0; j < n; ++j) row[static_cast<size_t>(j)] = S[order[static_cast<size_t>(j)]];
  std::copy(row.begin(), row.end(), S);
}

}  // namespace svdchecks
