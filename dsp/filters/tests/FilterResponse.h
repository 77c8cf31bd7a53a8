// Frequency responses and test signals shared by the filter tests.
#pragma once

#include <cmath>
#include <complex>
#include <vector>

namespace filtertest {

// |H(e^{jw})| of b[0..N] / a[0..N] (a[0] taken as 1) at frequency f for sample rate fs.
inline std::complex<double> response(const double* b, const double* a, int count, double f, double fs) {
  const std::complex<double> z1 = std::polar(1.0, -2 * M_PI * f / fs);
  std::complex<double> nb = 0, na = 0, zk = 1;
  for (int i = 0; i < count; ++i) {
    nb += b[i] * zk;
    na += (i ? a[i] : 1.0) * zk;
    zk *= z1;
  }
  return nb / na;
}

inline double magnitude(const double* b, const double* a, int count, double f, double fs) {
  return std::abs(response(b, a, count, f, fs));
}

inline std::vector<double> sine(int n, double f, double fs, double amplitude = 1.0, double phase = 0.0) {
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) v[i] = amplitude * std::sin(2 * M_PI * f * i / fs + phase);
  return v;
}

// Largest absolute difference over [from, to).
inline double maxDiff(const std::vector<double>& x, const std::vector<double>& y, int from, int to) {
  double m = 0;
  for (int i = from; i < to; ++i) m = std::max(m, std::fabs(x[i] - y[i]));
  return m;
}

inline double maxAbs(const std::vector<double>& x, int from, int to) {
  double m = 0;
  for (int i = from; i < to; ++i) m = std::max(m, std::fabs(x[i]));
  return m;
}

}  // namespace filtertest
