// SciPy's zero-phase outputs for a test record (made by scripts/make_filter_goldens.py), and the
// record itself, made here from the same formula.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace goldens {

struct GoldenSection {
  double b0, b1, b2, a1, a2;
};

// One filter of a case: kind 0 low pass, 1 high pass, 2 band pass, 3 band stop, with the
// sections of scipy.signal.butter(order, ...).
struct GoldenStage {
  int kind;
  int order;
  double low, high;
  int sectionCount;
  GoldenSection sections[10];
};

// The stages run one after the other over the record of fs and seconds; rms and mean of the
// result over [margin, n - margin); every step-th sample of the result from sample 0.
struct GoldenCase {
  const char* name;
  double fs;
  double seconds;
  const GoldenStage* stages;
  int stageCount;
  int margin;
  double rms;
  double mean;
  int step;
  const double* samples;
  int sampleCount;
};

// The first n samples of the 1 kHz record through one filter whose default padding is longer
// than the record, with the padding that the record allows.
struct GoldenShortCase {
  int kind, order;
  double low, high;
  int n, pad;
  double output[28];
};

// The sections of scipy.signal.butter(order, ..., fs=1000, output='sos').
struct GoldenDesign {
  int kind, order;
  double low, high;
  int sectionCount;
  GoldenSection sections[10];
};

// scipy.signal.butter(order, ...) as b and a.
struct GoldenPolynomial {
  int kind, order;
  double low, high, fs;
  int count;
  double b[20], a[20];
};

struct GoldenRecordCheck {
  double fs, seconds;
  int index;
  double value;
};

extern const GoldenCase kGoldenCases[];
extern const size_t kGoldenCaseCount;
extern const GoldenShortCase kGoldenShortCases[];
extern const size_t kGoldenShortCaseCount;
extern const GoldenDesign kGoldenDesigns[];
extern const size_t kGoldenDesignCount;
extern const GoldenPolynomial kGoldenPolynomials[];
extern const size_t kGoldenPolynomialCount;
extern const GoldenRecordCheck kGoldenRecordChecks[];
extern const size_t kGoldenRecordCheckCount;

// splitmix64 outputs as doubles in [0, 1): exact in both languages.
inline double uniform(uint64_t seed, uint64_t i) {
  uint64_t z = seed + (i + 1) * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z = z ^ (z >> 31);
  return static_cast<double>(z >> 11) * 0x1p-53;
}

// Offset 50, a drift, sines at 5, 10, 50, 60, 150 and 300 Hz and seeded noise.
inline std::vector<double> makeRecord(double fs, double seconds) {
  const uint64_t seed = 20240611;
  const size_t n = static_cast<size_t>(std::llround(fs * seconds));
  std::vector<double> x(n);
  auto sine = [](double a, double f, double t, double phase) { return a * std::sin(2 * M_PI * f * t + phase); };
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / fs;
    const double noise = ((uniform(seed, 4 * i) + uniform(seed, 4 * i + 1)) + uniform(seed, 4 * i + 2)) +
                         uniform(seed, 4 * i + 3) - 2.0;
    double v = 50.0 + 3.0 * t / seconds;
    v = v + sine(0.8, 0.02, t, 0.0);
    v = v + sine(1.0, 5.0, t, 0.3);
    v = v + sine(0.5, 10.0, t, 1.0);
    v = v + sine(0.4, 50.0, t, 2.0);
    v = v + sine(0.3, 60.0, t, 0.5);
    v = v + sine(0.2, 150.0, t, 1.5);
    v = v + sine(0.1, 300.0, t, 2.5);
    v = v + 0.3 * noise;
    x[i] = v;
  }
  return x;
}

// The record of fs and seconds, made once.
const std::vector<double>& record(double fs, double seconds);

}  // namespace goldens
