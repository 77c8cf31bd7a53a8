// One-pass count, mean and second to fourth central moments of a stream of values, with a
// merge of two accumulators (CRunMeanSdSkwKts).
#pragma once

#include <cstdint>

class CRunMeanSdSkwKts {
 public:
  CRunMeanSdSkwKts() = default;
  void Clear();
  void Push(double x);
  int64_t NumDataValues() const { return m_n; }
  double Mean() const { return m_M1; }
  // Sample variance (divisor n - 1); 0 for fewer than two values.
  double Variance() const;
  double StandardDeviation() const;
  // Population skewness sqrt(n) M3 / M2^1.5 (NaN for fewer than two distinct values).
  double Skewness() const;
  // Population excess kurtosis n M4 / M2^2 - 3; 0 when M2^2 is exactly 0.
  double Kurtosis() const;
  // As if every value of other had been pushed here. The count products are formed in
  // doubles, so merges of any size stay exact in their counts (64-bit integers would
  // overflow in n^3 above about two million values).
  CRunMeanSdSkwKts& operator+=(const CRunMeanSdSkwKts& other);

  int64_t m_n = 0;    // number of values
  double m_M1 = 0.0;  // mean
  double m_M2 = 0.0;  // sum of squared deviations from the mean
  double m_M3 = 0.0;  // sum of cubed deviations
  double m_M4 = 0.0;  // sum of fourth powers of the deviations
};
