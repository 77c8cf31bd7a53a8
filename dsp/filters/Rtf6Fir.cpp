/*
 * Designs FIR filters by truncating ideal impulse responses and runs them one sample at a time. A
 * design call passes its band edges through takeEdges, then design fills the coefficients from a
 * lambda giving the response at tap k, and filter convolves them with the delay line. Both vectors
 * follow the tap count, so the length has to be set before the design that is to use it. Rejected
 * edges leave the coefficients as they were.
 */
#include "dsp/filters/Rtf6Fir.h"

#include "dsp/filters/FilterDiagnostics.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// A NaN fails both comparisons and so counts as not normalised.
bool normalised(double f) { return f >= 0.0 && f <= 0.5; }

// The band edges a design is for, taken into `frequencies` (sized to them first) when all are
// normalised; false, with the diagnostic and the edges left, otherwise.
bool takeEdges(std::vector<double>& frequencies, std::initializer_list<double> edges) {
  frequencies.resize(edges.size(), 0.0);
  if (!std::all_of(edges.begin(), edges.end(), normalised)) {
    filterDiagnostic(edges.size() == 1 ? "\nThe frequency is not normalized\n" : "\nThe frequencies are not normalized\n");
    return false;
  }
  std::copy(edges.begin(), edges.end(), frequencies.begin());
  return true;
}

}  // namespace

CRtf6Fir::CRtf6Fir() : coefficients(4, 0.0), delay(4, 0.0) {}

CRtf6Fir::CRtf6Fir(int n) {
  if (n < 0) {
    filterDiagnostic("\nThe number of taps can not be less than 0\n");
    n = 0;
  }
  taps = n;
  coefficients.assign(static_cast<size_t>(n), 0.0);
  delay.assign(static_cast<size_t>(n), 0.0);
}

double CRtf6Fir::getCoeff(int i) const {
  if (i < 0 || i >= taps) {
    filterDiagnostic("\nThat coefficient does not exist\n");
    return 0;
  }
  return coefficients[static_cast<size_t>(i)];
}

CStringA CRtf6Fir::getType() const {
  switch (type) {
    case 0: return CStringA("\nLow-pass filter\n");
    case 1: return CStringA("\nHigh-pass filter\n");
    case 3: return CStringA("\nPass-band filter\n");
    case 4: return CStringA("\nStop-band filter\n");
    default: return CStringA("\n Unknown filter \n");
  }
}

double CRtf6Fir::getFreq(int i) const {
  if (i < 0 || i > 1 || i >= static_cast<int>(frequencies.size())) {
    filterDiagnostic("\nThat frequency does not exist\n");
    return 0;
  }
  return frequencies[static_cast<size_t>(i)];
}

double CRtf6Fir::getBuffer(int i) const {
  if (i < 0 || i >= taps) {
    filterDiagnostic("\nThat value does not exist\n");
    return 0;
  }
  return delay[static_cast<size_t>(i)];
}

// Lengthening appends zeros and shortening drops the last entries. The response is not designed
// anew, so it stays centred for the old length until the next design call.
void CRtf6Fir::setTaps(int n) {
  if (n <= 0) {
    filterDiagnostic("\nThat value is not possible\n");
    return;
  }
  taps = n;
  coefficients.resize(static_cast<size_t>(n), 0.0);
  delay.resize(static_cast<size_t>(n), 0.0);
}

void CRtf6Fir::setCoeff(double x, int i) {
  if (i < 0 || i >= taps) {
    filterDiagnostic("\nThat coefficient does not exist\n");
    return;
  }
  coefficients[static_cast<size_t>(i)] = x;
}

int CRtf6Fir::setType(int t) {
  if (t < 0 || t > 4) return 0;
  type = t;
  return 1;
}

// Slots exist only once a design call has sized the vector, and a value stored here does not
// recompute the coefficients.
void CRtf6Fir::setFreq(double x, int i) {
  if (i < 0 || i >= static_cast<int>(frequencies.size()) || !normalised(x)) {
    filterDiagnostic("\nThat frequency is not normalized || the index does not exist\n");
    return;
  }
  frequencies[static_cast<size_t>(i)] = x;
}

void CRtf6Fir::setBuffer(double x, int i) {
  if (i < 0 || i >= taps) {
    filterDiagnostic("\nThat index for the buffer does not exist\n");
    return;
  }
  delay[static_cast<size_t>(i)] = x;
}

template <class H>
void CRtf6Fir::design(H h) {
  // The centre k = 0 lands on coefficient M. With 4 taps M is 2 and k runs from -2 to 1; a
  // low-pass at 0.25 then gives 0, 0.318, 0.5 and 0.318.
  const int M = taps / 2;
  for (int k = -M; k < M; ++k) coefficients[static_cast<size_t>(k + M)] = h(k);
}

void CRtf6Fir::lowpass(double fc) {
  if (!takeEdges(frequencies, {fc})) return;
  design([&](int k) { return k ? std::sin(2 * M_PI * fc * k) / (M_PI * k) : 2 * fc; });
}

void CRtf6Fir::highpass(double fc) {
  if (!takeEdges(frequencies, {fc})) return;
  // A unit impulse minus the low-pass: hence the changed sign away from the centre. The centre is
  // a case of its own because the quotient is 0 / 0 there.
  design([&](int k) { return k ? -std::sin(2 * M_PI * fc * k) / (M_PI * k) : 1 - 2 * fc; });
}

void CRtf6Fir::passband(double f[2]) {
  if (!takeEdges(frequencies, {f[0], f[1]})) return;
  const double f1 = f[0], f2 = f[1];
  design([&](int k) {
    return k ? (std::sin(2 * M_PI * f2 * k) - std::sin(2 * M_PI * f1 * k)) / (M_PI * k) : 2 * (f2 - f1);
  });
}

void CRtf6Fir::stopband(double f[2]) {
  if (!takeEdges(frequencies, {f[0], f[1]})) return;
  const double f1 = f[0], f2 = f[1];
  design([&](int k) {
    return k ? (std::sin(2 * M_PI * f1 * k) - std::sin(2 * M_PI * f2 * k)) / (M_PI * k) : 1 - 2 * (f2 - f1);
  });
}

double CRtf6Fir::filter(double x) {
  if (taps <= 0) return 0;
  // Shifts from the old end, so each value is moved on before its slot is overwritten.
  for (int i = taps - 1; i >= 1; --i) delay[static_cast<size_t>(i)] = delay[static_cast<size_t>(i - 1)];
  delay[0] = x;
  double y = 0;
  for (int i = 0; i < taps; ++i) y += coefficients[static_cast<size_t>(i)] * delay[static_cast<size_t>(i)];
  return y;
}
