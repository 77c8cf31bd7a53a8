// Morlet kernels and their direct 'same'-mode convolution.
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MorletTfr.h"

#include <algorithm>
#include <cmath>

// Builds one complex Gaussian-windowed kernel per frequency, then convolves a chosen sample range
// with each of them directly. setup must succeed before transform, which is const and only reads
// the kernels. The old kernels are dropped before the arguments are checked, so a refused setup
// leaves none and transform then answers 0. One frequency at or below 0, or at or above half the
// sample rate, refuses the whole list.
int CMorletTfrqv::setup(double sampleRate, const std::vector<double>& freqs, double nCycles) {
  m_freqs.clear();
  m_half.clear();
  m_kr.clear();
  m_ki.clear();
  m_border = 0;
  m_rate = 0.0;
  if (!(sampleRate > 0) || !(nCycles > 0) || freqs.empty()) return 0;
  for (double f : freqs)
    if (!(f > 0) || !(f < sampleRate / 2)) return 0;
  const double step = 1.0 / sampleRate;
  for (double f : freqs) {
    const double sigmaT = nCycles / (2.0 * M_PI * f);
    // The taps t = i / rate for i below ceil(5 sigma / step), mirrored about 0.
    const int64_t count = static_cast<int64_t>(std::ceil((5.0 * sigmaT - 0.0) / step));
    // With rate 1000, f 10 and 7 cycles, sigmaT is about 0.1114 s, count 558 and half 557, giving
    // 1115 taps.
    const int64_t half = std::max<int64_t>(count - 1, 0);
    std::vector<double> kr(static_cast<size_t>(2 * half + 1)), ki(kr.size());
    double norm = 0.0;
    for (int64_t i = -half; i <= half; ++i) {
      const double t = (i < 0 ? -1.0 : 1.0) * (static_cast<double>(std::llabs(i)) * step);
      const double g = std::exp(-t * t / (2.0 * sigmaT * sigmaT));
      const double re = std::cos(2.0 * M_PI * f * t) * g, im = std::sin(2.0 * M_PI * f * t) * g;
      kr[static_cast<size_t>(i + half)] = re;
      ki[static_cast<size_t>(i + half)] = im;
      norm += re * re + im * im;
    }
    // Brings each kernel's summed squared magnitude to 2, whatever its length.
    const double scale = 1.0 / (std::sqrt(0.5) * std::sqrt(norm));
    for (size_t k = 0; k < kr.size(); ++k) {
      kr[k] *= scale;
      ki[k] *= scale;
    }
    m_half.push_back(half);
    m_kr.push_back(std::move(kr));
    m_ki.push_back(std::move(ki));
    // The longest half-length, set by the lowest frequency.
    m_border = std::max(m_border, half);
  }
  m_freqs = freqs;
  m_rate = sampleRate;
  return 1;
}

int CMorletTfrqv::transform(const double* x, int64_t n, int64_t from, int64_t to, int64_t pad, double* re,
                            double* im) const {
  if (x == nullptr || re == nullptr || im == nullptr || m_freqs.empty()) return 0;
  if (from < 0 || to < from || to >= n || pad < 0) return 0;
  // Samples outside lo..hi count as zero; pad lets the kernels reach real samples beyond from..to,
  // which is inclusive.
  const int64_t lo = std::max<int64_t>(0, from - pad), hi = std::min<int64_t>(n - 1, to + pad);
  const int64_t F = freqCount(), T = to - from + 1;
  for (int64_t f = 0; f < F; ++f) {
    const int64_t h = m_half[static_cast<size_t>(f)];
    const double* kr = m_kr[static_cast<size_t>(f)].data();
    const double* ki = m_ki[static_cast<size_t>(f)].data();
    for (int64_t t = 0; t < T; ++t) {
      // out(c) = sum_d x[c - d] w(d), w(-d) = conj(w(d)): taps on both sides are taken together.
      const int64_t c = from + t;
      // At most one of the two one-sided loops runs: h 5 with 2 samples to the left and 9 to the
      // right gives both 2, then right taps 3 to 5.
      const int64_t left = std::min(h, c - lo), right = std::min(h, hi - c), both = std::min(left, right);
      const double* w0r = kr + h;
      const double* w0i = ki + h;
      double sr = x[c] * w0r[0], si = x[c] * w0i[0];
      for (int64_t d = 1; d <= both; ++d) {
        sr += w0r[d] * (x[c - d] + x[c + d]);
        si += w0i[d] * (x[c - d] - x[c + d]);
      }
      for (int64_t d = both + 1; d <= left; ++d) {
        sr += w0r[d] * x[c - d];
        si += w0i[d] * x[c - d];
      }
      for (int64_t d = both + 1; d <= right; ++d) {
        sr += w0r[d] * x[c + d];
        si -= w0i[d] * x[c + d];
      }
      // Rows are time, columns frequency, so re and im each need T x F values.
      re[t * F + f] = sr;
      im[t * F + f] = si;
    }
  }
  return 1;
}
