// Slot design and filtering of the Remez filter maker, and its gain and transition helpers.
#include "dsp/filters/DigitFiltCoefMak06Remez07.h"

#include "afx/MessageBox.h"
#include "dsp/filters/FirCentred.h"

#include <algorithm>
#include <cmath>
#include <new>

// Only the base part is copied. buffer and bufferLength keep their null and 0 initialisers,
// because two objects holding one scratch pointer would both delete it.
CDigitFiltCoefMak06Remez07::CDigitFiltCoefMak06Remez07(const CDigitFiltCoefMak06Remez07& other)
    : CDigitFiltCoefMak06Remez04(other) {}

CDigitFiltCoefMak06Remez07& CDigitFiltCoefMak06Remez07::operator=(const CDigitFiltCoefMak06Remez07& other) {
  // The target keeps its own scratch buffer. Its contents carry nothing between calls, and
  // checkBuffer resizes it at the next filter call.
  if (this != &other) CDigitFiltCoefMak06Remez04::operator=(other);
  return *this;
}

CDigitFiltCoefMak06Remez07::~CDigitFiltCoefMak06Remez07() {
  delete[] buffer;
  buffer = nullptr;
}

int CDigitFiltCoefMak06Remez07::makeAllCoef() {
  int count = 0;
  for (Filter_Remez& s : slots)
    if (s.enabled && computeCoef(&s)) ++count;
  return count;
}

// The old coefficients go first, so a failed redesign does not leave the previous filter in force.
int CDigitFiltCoefMak06Remez07::computeCoef(Filter_Remez* slot) {
  if (!slot || !slot->enabled) return 0;
  delete[] slot->coefficients;
  slot->coefficients = nullptr;
  // 64 becomes 65, 65 stays and 0 becomes 1. A negative request stays negative, gets no array and
  // ends in the failure path.
  const INT64 taps = slot->requestedTaps + (slot->requestedTaps % 2 == 0 ? 1 : 0);
  // Set before remezPM03k runs, since it writes designTaps values and the array must have exactly
  // that length.
  slot->designTaps = slot->numTaps = taps;
  if (taps > 0) slot->coefficients = new (std::nothrow) double[static_cast<size_t>(taps)];
  if (slot->coefficients && remezPM03k(slot)) return 1;
  delete[] slot->coefficients;
  slot->coefficients = nullptr;
  // designTaps keeps the length that was tried; numTaps 0 marks the slot as undesigned, which
  // filterGain tests too.
  slot->numTaps = 0;
  return 0;
}

// The length must match exactly, so a shorter block also reallocates, and old contents are
// dropped. A length of 0 or less just frees the buffer and counts as success.
int CDigitFiltCoefMak06Remez07::checkBuffer(INT64 length) {
  if (buffer && bufferLength == length) return 1;
  delete[] buffer;
  buffer = nullptr;
  bufferLength = 0;
  if (length <= 0) return 1;
  buffer = new (std::nothrow) double[static_cast<size_t>(length)];
  if (!buffer) return 0;
  bufferLength = length;
  return 1;
}

int CDigitFiltCoefMak06Remez07::filtRmzFrwd(double* h, INT64 numTaps, double* input, double* output, INT64 count) {
  return fir::centred(h, numTaps, input, output, count) ? 1 : 0;
}

// With 3 taps, y[j] = h[0] x[j-3] + h[1] x[j-2] + h[2] x[j-1], so the current sample takes no
// part. output must not overlap input, because later outputs still read earlier inputs.
int CDigitFiltCoefMak06Remez07::filtRmzBkwd(double* h, INT64 numTaps, double* input, double* output, INT64 count) {
  // Before the block start the record's reflection stands in, as in the forward pass: wrapping
  // to the block's end would mix its last samples into the first outputs.
  for (INT64 j = 0; j < count; ++j) {
    double s = 0;
    for (INT64 k = 0; k < numTaps; ++k) s += h[k] * fir::extended(input, count, j - numTaps + k);
    output[j] = s;
  }
  return 1;
}

int CDigitFiltCoefMak06Remez07::filter(double* input, double* output, INT64 count) {
  // An empty block skips the allocation and goes on to applySlots with whatever buffer is there.
  if (count > 0 && !checkBuffer(count)) return 0;
  return applySlots(input, output, count, buffer, [this](const double* h, INT64 taps, const double* in, double* out,
                                                         INT64 n) {
    return filtRmzFrwd(const_cast<double*>(h), taps, const_cast<double*>(in), out, n) != 0;
  });
}

double CDigitFiltCoefMak06Remezqv::getGaindBs(double reference, double value) {
  return 20 * std::log10(value / reference);
}

// Evaluates the transform directly, numTaps terms per frequency. Squared magnitude with factor 10
// equals magnitude with factor 20, so a single tap of 1 gives 0 dB everywhere.
double* CDigitFiltCoefMak06Remezqv::filterGain(INT64 n, Filter_Remez* slot) {
  if (!slot || n < 1 || !slot->coefficients || slot->numTaps < 1) return nullptr;
  double* gain = new (std::nothrow) double[static_cast<size_t>(n + 1)];
  if (!gain) return nullptr;
  for (INT64 i = 0; i <= n; ++i) {
    const double w = M_PI * static_cast<double>(i) / static_cast<double>(n);
    double re = 0, im = 0;
    for (INT64 j = 0; j < slot->numTaps; ++j) {
      re += slot->coefficients[j] * std::cos(static_cast<double>(j) * w);
      im += slot->coefficients[j] * std::sin(static_cast<double>(j) * w);
    }
    gain[i] = 10 * std::log10(re * re + im * im);
  }
  return gain;
}

namespace {

double fitTransition(double transition, double low, double high) {
  if (low >= high) {
    AfxMessageBox("frequncy high edge must be larger than the low edge!");
    return 0.0001;
  }
  if (transition <= 0) {
    AfxMessageBox("transition frequncy must be large than 0!");
    return 0.0001;
  }
  // The first of transition, transition - 0.0001, transition - 0.0002, ... below the band.
  INT64 k = 0;
  // Jumps close to the answer, at least one step early so that rounding cannot overshoot; the loop
  // finishes. For edges 0.1 and 0.2 and transition 0.10025, k starts at 1 and stops at 3, giving
  // 0.09995.
  if (high - transition <= low) k = std::max<INT64>(0, static_cast<INT64>((transition - (high - low)) / 0.0001) - 1);
  while (high - (transition - static_cast<double>(k) * 0.0001) <= low) ++k;
  const double fitted = transition - static_cast<double>(k) * 0.0001;
  // A band narrower than the step leaves no positive width on the steps: half the band.
  return fitted > 0 ? fitted : (high - low) / 2;
}

}  // namespace

double CDigitFiltCoefMak06Remezqv::ckCorrectTrnUp(double transition, double lowEdge, double highEdge) {
  return fitTransition(transition, lowEdge, highEdge);
}

double CDigitFiltCoefMak06Remezqv::ckCorrectTrnDn(double transition, double lowEdge, double highEdge) {
  return fitTransition(transition, lowEdge, highEdge);
}
