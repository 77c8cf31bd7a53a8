// The input that scripts/make_run_time_filter_goldens.py filters for the goldens: an offset, a
// slow and a power-line sine and a deterministic ramp noise, for channel c.
#pragma once

#include <cmath>
#include <vector>

namespace rtf_test {

inline std::vector<double> testSignal(int c, long long n, double fs) {
  std::vector<double> out(static_cast<size_t>(n));
  for (long long i = 0; i < n; ++i) {
    const double noise = double((i * 7919 + c * 104729LL) % 20011) / 20011.0 - 0.5;
    out[size_t(i)] = 3.0 + c + std::sin(2.0 * M_PI * 7.0 * double(i) / fs) +
                     0.5 * std::sin(2.0 * M_PI * (60.0 + c) * double(i) / fs) + noise;
  }
  return out;
}

inline double rms(const double* v, size_t n) {
  double s = 0;
  for (size_t i = 0; i < n; ++i) s += v[i] * v[i];
  return std::sqrt(s / double(n));
}

// The largest difference between a result and its golden, in units of the golden's RMS.
inline double relativeError(const double* got, const double* want, size_t n) {
  double worst = 0;
  for (size_t i = 0; i < n; ++i) worst = std::max(worst, std::fabs(got[i] - want[i]));
  return worst / rms(want, n);
}

}  // namespace rtf_test
