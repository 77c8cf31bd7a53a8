// The reference data of FourierGoldens.h.
#include "dsp/transforms/tests/FourierGoldens.h"

#include <cmath>
#include <iterator>

namespace goldens {

#include "dsp/transforms/tests/data/FourierGoldens.inc"
#include "dsp/transforms/tests/data/WindowGoldens.inc"
#include "dsp/transforms/tests/data/HilbertGoldens.inc"
#include "dsp/transforms/tests/data/GaborGoldens.inc"

// The counts are formed here, where the included tables give the arrays their bounds; the header
// declares the arrays without one, so std::size would not compile for code that sees only the
// header.
const size_t kFftGoldenCount = std::size(kFftGoldens);
const size_t kWindowGoldenCount = std::size(kWindowGoldens);
const size_t kBesselGoldenCount = std::size(kBesselGoldens);
const size_t kHilbertGoldenCount = std::size(kHilbertGoldens);
const size_t kFirHilbertGoldenCount = std::size(kFirHilbertGoldens);
const size_t kGaborWindowGoldenCount = std::size(kGaborWindowGoldens);
const size_t kGaborGoldenCount = std::size(kGaborGoldens);

std::vector<double> firSignal(int kind, INT64 n) {
  std::vector<double> x(static_cast<size_t>(n));
  double sum = 0;
  for (INT64 i = 0; i < n; ++i) {
    const double t = static_cast<double>(i);
    if (kind == 0) {
      // The step is added before the sum is used, so sample 0 already has a phase of 0.05 cycles,
      // not 0.
      sum += 0.05 + 0.01 * std::sin(2 * M_PI * t / 900);
      x[i] = (1 + 0.3 * std::sin(2 * M_PI * t / 1300)) * std::cos(2 * M_PI * sum);
    } else {
      x[i] = std::cos(2 * M_PI * 0.05 * t) + 0.9 * std::cos(2 * M_PI * 0.1 * t + 0.3);
    }
  }
  return x;
}

std::vector<double> uniforms(size_t count, uint64_t seed) {
  std::vector<double> u(count);
  for (size_t i = 0; i < count; ++i) {
    // The state is computed from the index instead of being carried along, so u[i] depends on seed
    // and i alone; the unsigned product wraps modulo 2^64.
    uint64_t z = seed + (i + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z = z ^ (z >> 31);
    u[i] = static_cast<double>(z >> 11) * 0x1p-53;
  }
  return u;
}

namespace {
// The additions run strictly from left to right: another grouping could round differently and
// change an input in its last bit.
double sum4(const double* u) { return ((u[0] + u[1]) + u[2]) + u[3] - 2.0; }
}  // namespace

std::vector<double> realInput(INT64 n) {
  const std::vector<double> u = uniforms(static_cast<size_t>(4 * n), 1000003ull * static_cast<uint64_t>(n) + 1);
  std::vector<double> x(static_cast<size_t>(n));
  for (INT64 j = 0; j < n; ++j) x[j] = sum4(&u[4 * j]);
  return x;
}

std::vector<double> complexInput(INT64 n) {
  const std::vector<double> u = uniforms(static_cast<size_t>(8 * n), 1000003ull * static_cast<uint64_t>(n) + 2);
  std::vector<double> x(static_cast<size_t>(2 * n));
  for (INT64 j = 0; j < n; ++j) {
    // Value j = 1 takes u[8] to u[11] for its real part and u[12] to u[15] for its imaginary part.
    x[2 * j] = sum4(&u[8 * j]);
    x[2 * j + 1] = sum4(&u[8 * j + 4]);
  }
  return x;
}

}  // namespace goldens
