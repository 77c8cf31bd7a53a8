// Response tables from the barycentric amplitude of a Remez design.
#include "dsp/filters/FreqResp.h"

#include "afx/MessageBox.h"
#include "dsp/filters/RemezData.h"
#include "dsp/math/basic/ArrayCopy.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

using arraycopy::duplicate;

}  // namespace

CFreqResp::CFreqResp(const CFreqResp& other)
    : pointCount(other.pointCount),
      frequencies(duplicate(other.frequencies, other.pointCount)),
      amplitudes(duplicate(other.amplitudes, other.pointCount)),
      gainsDb(duplicate(other.gainsDb, other.pointCount)) {}

CFreqResp& CFreqResp::operator=(const CFreqResp& other) {
  if (this != &other) {
    freeFreqRespBuffer();
    pointCount = other.pointCount;
    frequencies = duplicate(other.frequencies, other.pointCount);
    amplitudes = duplicate(other.amplitudes, other.pointCount);
    gainsDb = duplicate(other.gainsDb, other.pointCount);
  }
  return *this;
}

int CFreqResp::freeFreqRespBuffer() {
  for (double** p : {&frequencies, &amplitudes, &gainsDb}) {
    // Each pointer is nulled after the delete, so a later call from the destructor or the next
    // allocation frees nothing twice.
    delete[] *p;
    *p = nullptr;
  }
  return 1;
}

int CFreqResp::newFreqRespBuffer(INT64 count) {
  freeFreqRespBuffer();
  pointCount = count <= 0 ? 250 : count;
  for (double** p : {&frequencies, &amplitudes, &gainsDb}) {
    *p = new (std::nothrow) double[static_cast<size_t>(pointCount)];
    if (!*p) {
      AfxMessageBox("Not enough memory!");
      return 0;
    }
  }
  return 1;
}

int CFreqResp::_10Freq2FiltRspAmp(double frequency, INT64 r, CRemezData* data, double& amplitude) {
  amplitude = 1;
  if (r < 0 || !data || !data->x || !data->ad || !data->y || r >= data->extremalCapacity) return 0;
  // The nodes x[i] lie on the cosine axis: frequency 0 maps to 1, 0.25 to 0 and 0.5 to -1.
  const double xc = std::cos(2 * M_PI * frequency);
  double numerator = 0, denominator = 0;
  for (INT64 i = 0; i <= r; ++i) {
    const double d = xc - data->x[i];
    // On a node the quotient below would divide by about zero; the interpolant equals y[i] there,
    // so that value is returned directly.
    if (std::fabs(d) < 1e-7) {
      amplitude = data->y[i];
      return 1;
    }
    // Nodes 1 and -1 with weights 0.5 and -0.5 and values 1 and 0 give, at xc = 0, c = -0.5 twice,
    // so the amplitude is -0.5 / -1 = 0.5.
    const double c = data->ad[i] / d;
    denominator += c;
    numerator += c * data->y[i];
  }
  if (denominator == 0) return 0;
  amplitude = numerator / denominator;
  return 1;
}

INT64 CFreqResp::fill(INT64 symmetric, INT64 numTaps, INT64 r, CRemezData* data, double* freqs, double* amps,
                      double* gains, INT64 count) {
  for (INT64 i = 0; i < count; ++i) {
    // A single point is taken at frequency 0.
    const double f = count > 1 ? 0.5 * i / (count - 1) : 0.0;
    // The interpolated amplitude lacks the factor fixed by the tap symmetry. An even symmetric
    // length forces a zero at f = 0.5, an antisymmetric filter one at f = 0, and an odd
    // antisymmetric length zeros at both ends.
    const bool even = numTaps % 2 == 0;
    double factor;
    if (symmetric == 1)
      factor = even ? std::cos(M_PI * f) : 1.0;
    else
      factor = even ? std::sin(M_PI * f) : std::sin(2 * M_PI * f);
    double a;
    if (!_10Freq2FiltRspAmp(f, r, data, a)) return 0;
    const double v = a * factor;
    // f runs to 0.5 cycles per sample while the table holds the fraction of half the rate: three
    // points are stored as 0, 0.5 and 1.
    freqs[i] = 2 * f;
    amps[i] = v;
    gains[i] = std::fabs(v) > 1e-15 ? 20 * std::log10(std::fabs(v)) : -300;
  }
  return 1;
}

INT64 CFreqResp::freqResponseM(INT64 symmetric, INT64 numTaps, INT64 r, CRemezData* data, INT64 count) {
  if (!newFreqRespBuffer(count)) return 0;
  // Passes pointCount rather than count, since a count of 0 or less has become 250 by now.
  if (!fill(symmetric, numTaps, r, data, frequencies, amplitudes, gainsDb, pointCount)) return 0;
  return pointCount;
}

INT64 CFreqResp::freqResponseS(INT64 symmetric, INT64 numTaps, INT64 r, CRemezData* data, double* freqs,
                               double* amps, double* gains, INT64 count) {
  // No points asked for: nothing to fill, which is no failure.
  if (count <= 0) return 1;
  if (!freqs || !amps || !gains) return 0;
  return fill(symmetric, numTaps, r, data, freqs, amps, gains, count);
}
