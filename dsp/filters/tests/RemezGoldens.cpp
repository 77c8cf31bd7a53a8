// The reference data of RemezGoldens.h.
#include "dsp/filters/tests/RemezGoldens.h"

#include <cmath>
#include <iterator>

namespace remezgold {

#include "dsp/filters/tests/data/RemezGoldens.inc"

// std::size needs the complete arrays from the include above; the header declares them without
// bounds.
const size_t kRemezCaseCount = std::size(kRemezCases);
const size_t kFirCaseCount = std::size(kFirCases);
const size_t kMcfCaseCount = std::size(kMcfCases);

// Subtracts a low pass at f1 from one at f2, cutoffs as fractions of fs / 2; taps must exceed 1.
void windowedSinc(int taps, double f1, double f2, double fs, double* h) {
  auto sinc = [](double v) { return v == 0 ? 1.0 : std::sin(M_PI * v) / (M_PI * v); };
  const double m = (taps - 1) / 2.0, a = 2 * f1 / fs, b = 2 * f2 / fs;
  for (int i = 0; i < taps; ++i) {
    const double k = i - m;
    h[i] = (b * sinc(b * k) - a * sinc(a * k)) * (0.54 - 0.46 * std::cos(2 * M_PI * i / (taps - 1)));
  }
}

}  // namespace remezgold
