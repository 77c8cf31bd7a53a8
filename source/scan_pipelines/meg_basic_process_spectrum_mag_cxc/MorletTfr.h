// The Morlet time-frequency transform of the spectral-magnitude channel-by-channel scan: complex
// Gaussian wavelets of n cycles, each normalised to a norm of sqrt(2), reaching five standard
// deviations each side, convolved with the data in 'same' mode (as mne's tfr_array_morlet).
#pragma once

#include <cstdint>
#include <vector>

class CMorletTfrqv {
 public:
  // Kernels for the frequencies (Hz, each above 0 and below half the sampling rate) at the
  // sampling rate; 0 and no kernels otherwise.
  int setup(double sampleRate, const std::vector<double>& freqs, double nCycles);
  int64_t freqCount() const { return static_cast<int64_t>(m_freqs.size()); }
  // Samples of the longest kernel on one side of its centre.
  int64_t border() const { return m_border; }
  const std::vector<double>& freqs() const { return m_freqs; }
  double sampleRate() const { return m_rate; }

  // Rows for samples from..to of x (n samples): row t is the coefficient centred on sample
  // from + t, using only the samples in [from - pad, to + pad] (and inside 0..n-1); the others
  // count as zero. re and im receive (to - from + 1) x F values, time-major. 0 for a range
  // outside the data or without kernels.
  int transform(const double* x, int64_t n, int64_t from, int64_t to, int64_t pad, double* re, double* im) const;

 private:
  double m_rate = 0.0;
  int64_t m_border = 0;
  std::vector<double> m_freqs;
  std::vector<int64_t> m_half;                 // taps each side per frequency
  std::vector<std::vector<double>> m_kr, m_ki;  // 2 half + 1 taps, index 0 at -half
};
