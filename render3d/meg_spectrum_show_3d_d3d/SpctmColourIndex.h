// The colour-table index of a spectral value and the window walks the spectrum renderer's
// layers share.
#pragma once

#include "afx/Types.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dxmath/DirectXMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace spctmcolour {

// Index of m in a table of n entries over low..high: 0 at or below low, n - 1 at or above
// high, else trunc(|n / range (m - low)|) kept inside; a zero range counts as `zeroRange`.
inline int rangeIndex(double m, int n, double low, double high, double zeroRange) {
  double range = high - low;
  if (range == 0) range = zeroRange;
  if (!(m > low)) return 0;  // a NaN value takes the first entry as well
  if (m >= high) return n - 1;
  const double i = std::fabs(double(n) / range * (m - low));
  return i >= double(n - 1) ? n - 1 : int(i);
}

inline int clampIndex(double i, int n) {
  if (!(i > 0)) return 0;
  return i >= double(n - 1) ? n - 1 : int(i);
}

// Red, green and blue of a colour reference (red in the low byte) over 255, alpha 1.
inline DirectX::XMFLOAT4 entryColour(DWORD entry) {
  return {float(entry & 0xFF) / 255.0f, float((entry >> 8) & 0xFF) / 255.0f, float((entry >> 16) & 0xFF) / 255.0f,
          1.0f};
}

// Calls visit(value) for the values of time-major data (timePt x freqPt) inside the inclusive
// window; indexes outside the spectrum are skipped. The number of values visited.
template <class Visit>
int64_t forWindow(const double* data, int64_t timePt, int64_t freqPt, int64_t timeFrom, int64_t freqFrom,
                  int64_t timeTo, int64_t freqTo, Visit&& visit) {
  const int64_t t0 = std::max<int64_t>(timeFrom, 0), t1 = std::min(timeTo, timePt - 1);
  const int64_t f0 = std::max<int64_t>(freqFrom, 0), f1 = std::min(freqTo, freqPt - 1);
  if (!data || t1 < t0 || f1 < f0) return 0;
  for (int64_t t = t0; t <= t1; ++t)
    for (int64_t f = f0; f <= f1; ++f) visit(data[t * freqPt + f]);
  return (t1 - t0 + 1) * (f1 - f0 + 1);
}

// The mean of a channel part's values inside the window (of their magnitudes when
// `magnitude`) into `mean`; the number of values, -1 without a channel or data.
inline int64_t windowMean(const CSpctmChnlqv* chnl, int part, int64_t timeFrom, int64_t freqFrom, int64_t timeTo,
                          int64_t freqTo, bool magnitude, double& mean) {
  INT64 T = 0, F = 0;
  const double* data = chnl ? chnl->getSpctmDataPtr(part, &T, &F) : nullptr;
  if (!data) return -1;
  double sum = 0;
  const int64_t n = forWindow(data, T, F, timeFrom, freqFrom, timeTo, freqTo,
                              [&](double v) { sum += magnitude ? std::fabs(v) : v; });
  mean = n ? sum / double(n) : 0.0;
  return n;
}

// The unit normal of the surface y = H v(x / Ts, z / Fs) for the slopes dv/dt and dv/df:
// (-dy/dx, 1, -dy/dz) normalised; a scale of 0 counts as 1, an overflowing length gives +y.
inline DirectX::XMFLOAT4 heightNormal(double height, double timeScale, double freqScale, double dvdt, double dvdf) {
  const double ts = timeScale != 0 ? timeScale : 1.0;
  const double fs = freqScale != 0 ? freqScale : 1.0;
  const double x = -height * dvdt / ts, z = -height * dvdf / fs;
  const double length = std::sqrt(x * x + 1.0 + z * z);
  if (!std::isfinite(length)) return {0, 1, 0, 0};
  return {float(x / length), float(1.0 / length), float(z / length), 0.0f};
}

// The selection (time, freq) stepped on through a spectrum of its time and frequency points:
// the time by timeStep, and at its end back to 0 with the frequency stepped on (and wrapped).
template <class Spectrum>
void stepSelection(const Spectrum& s, int64_t& time, int64_t& freq, int64_t timeStep, int64_t freqStep) {
  time += timeStep;
  if (time >= s.getTrialSpctmTimePt()) {
    time = 0;
    freq += freqStep;
    if (freq >= s.getTrialSpctmFreqPt()) freq = 0;
  }
}

// The selection moved by (dTime, dFreq) and kept inside the spectrum's points.
template <class Spectrum>
void moveSelection(const Spectrum& s, int64_t& time, int64_t& freq, int dTime, int dFreq) {
  time = std::clamp<int64_t>(time + dTime, 0, s.getTrialSpctmTimePt() - 1);
  freq = std::clamp<int64_t>(freq + dFreq, 0, s.getTrialSpctmFreqPt() - 1);
}

}  // namespace spctmcolour
