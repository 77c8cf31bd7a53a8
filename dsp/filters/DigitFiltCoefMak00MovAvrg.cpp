// Moving-average filters: window setters and the running-mean stages.
#include "dsp/filters/DigitFiltCoefMak00MovAvrg.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

const char kBandPassEdges[] = "Band pass filtering error: high edge must be larger than the low edge!";
const char kNotchEdges[] = "Notch filtering (band reject/stop) error: high edge must be larger than the low edge!";

// The stages that both filters build alike from their low-pass and high-pass stages; P is the
// filter's kind of buffer argument.

// Low pass with Llow, then high pass with Lhigh.
template <class Filter, class P>
int bandPassOf(Filter& f, INT64 n, INT64 Lhigh, INT64 Llow, P& data, P& work) {
  if (n <= 1 || Lhigh <= 1 || Llow <= 1 || !data || !work) return 0;
  if (!f._01MAFLowpass(n, Llow, data, work)) return 0;
  return f._02MAFHighpass(n, Lhigh, data, work);
}

// The low pass of the record and the high pass of a copy of it, joined by join(low, high).
template <class Filter, class P, class Join>
int notchOf(Filter& f, INT64 n, INT64 Llow, INT64 Lhigh, P& data, P& work, P& copy, Join join) {
  if (n <= 1 || Llow <= 1 || Lhigh <= 1 || !data || !work || !copy) return 0;
  std::copy(data, data + n, copy);
  if (!f._01MAFLowpass(n, Llow, data, work)) return 0;
  if (!f._02MAFHighpass(n, Lhigh, copy, work)) return 0;
  for (INT64 i = 0; i < n; ++i) data[i] = join(data[i], copy[i]);
  return 1;
}

// The notch of every harmonic 1 ... count in turn.
template <class Filter, class P>
int powerLineOf(Filter& f, INT64 n, INT64* lowWindows, INT64* highWindows, P& data, P& work, P& copy, int count) {
  if (n <= 1 || !lowWindows || !highWindows || !data || !work || !copy || count <= 0 ||
      count > Filter::kMaxHarmonics)
    return 0;
  for (int h = 1; h <= count; ++h)
    if (!f._04MAVNotchflt(n, lowWindows[h], highWindows[h], data, work, copy)) return 0;
  return 1;
}

}  // namespace

template <class Derived>
CMovAvrgWindows<Derived>::CMovAvrgWindows(INT64 notchLow, INT64 notchHigh)
    : lowPassOn(1),
      highPassOn(1),
      bandPassOn(0),
      notchOn(0),
      powerLineOn(0),
      wndLowPass(3),
      wndHighPass(3),
      wndBandPassLow(6),
      wndBandPassHigh(3),
      wndNotchLow(notchLow),
      wndNotchHigh(notchHigh),
      wndDivisor(1),
      repetition(2) {
  harmonicCount = 4;
  std::fill(std::begin(wndPowerLineHigh), std::end(wndPowerLineHigh), 3);
  std::fill(std::begin(wndPowerLineLow), std::end(wndPowerLineLow), 6);
}

template <class Derived>
INT64 CMovAvrgWindows<Derived>::setRepetition(INT64 r) {
  repetition = r <= 0 ? 1 : r;
  return repetition;
}

template <class Derived>
int CMovAvrgWindows<Derived>::setEdge(double fs, INT64 N, double f, INT64& wnd) {
  if (fs <= 0 || N < 2 || f <= 0) return 0;
  wnd = window(fs, N, f);
  return 1;
}

template <class Derived>
int CMovAvrgWindows<Derived>::setWndLowPass(double fs, INT64 N, double f, INT64 k) {
  takeDivisor(k);
  return setEdge(fs, N, f, wndLowPass);
}

template <class Derived>
int CMovAvrgWindows<Derived>::setWndHighPass(double fs, INT64 N, double f, INT64 k) {
  takeDivisor(k);
  return setEdge(fs, N, f, wndHighPass);
}

template <class Derived>
int CMovAvrgWindows<Derived>::setBand(double fs, INT64 N, double low, double high, INT64& lowWnd, INT64& highWnd,
                                      const char* message) {
  if (fs <= 0 || N <= 1 || low <= 0 || high <= 0) return 0;
  if (low >= high) {
    AfxMessageBox(message, MB_OK);
    return 0;
  }
  lowWnd = window(fs, N, low);
  highWnd = window(fs, N, high);
  return 1;
}

template <class Derived>
int CMovAvrgWindows<Derived>::setWndBandPass(double fs, INT64 N, double low, double high, int k) {
  takeDivisor(k);
  return setBand(fs, N, low, high, wndBandPassLow, wndBandPassHigh, kBandPassEdges);
}

template <class Derived>
int CMovAvrgWindows<Derived>::setWndNotch(double fs, INT64 N, double low, double high, int k) {
  takeDivisor(k);
  return setBand(fs, N, low, high, wndNotchLow, wndNotchHigh, kNotchEdges);
}

template <class Derived>
int CMovAvrgWindows<Derived>::setWndPowerLineNoise(double fs, INT64 N, double f0, double width, int count, int k) {
  takeDivisor(k);
  harmonicCount = std::min(count, kMaxHarmonics);  // the window tables hold 60 harmonics
  if (fs <= 0 || N < 2 || f0 <= 0 || width <= 0) return 0;
  for (int h = 1; h <= harmonicCount; ++h) {
    wndPowerLineLow[h] = window(fs, N, Derived::powerLineEdge(fs, h * f0 - width / 2));
    wndPowerLineHigh[h] = window(fs, N, Derived::powerLineEdge(fs, h * f0 + width / 2));
  }
  return 1;
}

template class CMovAvrgWindows<CDigitFiltCoefMak00MovAvrg>;
template class CMovAvrgWindows<CDigitFiltCoefMak00MovAvrgX>;


CDigitFiltCoefMak00MovAvrg::CDigitFiltCoefMak00MovAvrg() : CMovAvrgWindows(6, 3) {}

INT64 CDigitFiltCoefMak00MovAvrg::window(double fs, INT64 N, double f) const {
  // Computed in doubles so that a divisor of 0 gives the longest window instead of overflow.
  double w = std::min(static_cast<double>(N / 2), std::max(1.0, std::trunc(fs / (wndDivisor * f))));
  return set2odd(static_cast<INT64>(w));
}

double CDigitFiltCoefMak00MovAvrg::powerLineEdge(double fs, double f) { return std::max(fs * 0.0001, f); }

int CDigitFiltCoefMak00MovAvrg::initFiltRange4DataSizeSampleRate(INT64 N, double fs) {
  if (N <= 0 || fs <= 0) return 0;
  dataPoints = N;
  sampleRate = fs;
  freqMax = fs * 0.25;
  freqMin = 4.0 * fs / N;
  if (N > 1) wndLowPass = set2odd(static_cast<INT64>(std::min(static_cast<double>(N / 2), std::max(1.0, std::trunc(fs / freqMax)))));
  wndDivisor = 1;
  if (N > 1) wndHighPass = set2odd(static_cast<INT64>(std::min(static_cast<double>(N / 2), std::max(1.0, std::trunc(fs / freqMin)))));
  setWndBandPass(fs, N, freqMin, freqMax, 1);
  wndDivisor = 1;
  if (N > 1) {
    wndNotchLow = window(fs, N, 55.0);
    wndNotchHigh = window(fs, N, 65.0);
  }
  setWndPowerLineNoise(fs, N, 60.0, 6.0, 3, 1);
  return 1;
}

int CDigitFiltCoefMak00MovAvrg::runningMean(INT64 n, INT64 L, double*& data, double*& work, bool highPass) {
  if (n < 2 || L < 2 || L > n || !data || !work) return 0;
  const double* x = data;
  double* y = work;
  std::fill(y, y + n, 0.0);
  const INT64 e = (L - 1) / 2;
  // The window before the first sample: x[0 .. e-1] and, for the missing samples before the
  // start, the mean of the first L samples. Those stand-ins are removed again as the window
  // moves on, so no trace of them stays in the rest of the record (removing S / L from a sum
  // that began as x[0] + ... + x[L-1] would leave an offset on every later sample).
  double first = 0;
  for (INT64 k = 0; k < L; ++k) first += x[k];
  const double standIn = first / L;
  double S = (L - e) * standIn;
  for (INT64 k = 0; k < e; ++k) S += x[k];
  for (INT64 i = 0; i < n; ++i) {
    if (i < e + 1)
      S -= standIn;
    else
      S -= x[i - e - 1];
    if (i + e < n)
      S += x[i + e];
    else
      S += S / L;  // past the end the current mean stands in for the missing sample
    y[i] = highPass ? x[i] - S / L : S / L;
  }
  std::swap(data, work);
  return 1;
}

int CDigitFiltCoefMak00MovAvrg::_01MAFLowpass(INT64 n, INT64 L, double*& data, double*& work) {
  return runningMean(n, L, data, work, false);
}

int CDigitFiltCoefMak00MovAvrg::_02MAFHighpass(INT64 n, INT64 L, double*& data, double*& work) {
  return runningMean(n, L, data, work, true);
}

int CDigitFiltCoefMak00MovAvrg::_03MAFbandpass(INT64 n, INT64 Lhigh, INT64 Llow, double*& data, double*& work) {
  return bandPassOf(*this, n, Lhigh, Llow, data, work);
}

int CDigitFiltCoefMak00MovAvrg::_04MAVNotchflt(INT64 n, INT64 Llow, INT64 Lhigh, double*& data, double*& work,
                                               double*& copy) {
  return notchOf(*this, n, Llow, Lhigh, data, work, copy, [](double low, double high) { return low + high; });
}

int CDigitFiltCoefMak00MovAvrg::_06MAVPowNosFt(INT64 n, INT64* lowWindows, INT64* highWindows, double*& data,
                                               double*& work, double*& copy, int count) {
  return powerLineOf(*this, n, lowWindows, highWindows, data, work, copy, count);
}

int CDigitFiltCoefMak00MovAvrg::filterStd(double*& data, INT64 n, double*& work, double*& copy) {
  if (!data || !work || !copy || n <= 0 || repetition <= 0) return 0;
  for (INT64 r = 0; r < repetition; ++r) {
    if (lowPassOn) _01MAFLowpass(n, wndLowPass, data, work);
    if (highPassOn) _02MAFHighpass(n, wndHighPass, data, work);
    if (bandPassOn && n > 1 && wndBandPassLow > 1 && wndBandPassHigh > 1) {
      if (_01MAFLowpass(n, wndBandPassHigh, data, work)) _02MAFHighpass(n, wndBandPassLow, data, work);
    }
    if (notchOn) _04MAVNotchflt(n, wndNotchLow, wndNotchHigh, data, work, copy);
    if (powerLineOn) _06MAVPowNosFt(n, wndPowerLineLow, wndPowerLineHigh, data, work, copy, harmonicCount);
  }
  return 1;
}

// ---- the two-pass variant

CDigitFiltCoefMak00MovAvrgX::CDigitFiltCoefMak00MovAvrgX() : CMovAvrgWindows(3, 6) {}

INT64 CDigitFiltCoefMak00MovAvrgX::window(double fs, INT64 N, double f) {
  return static_cast<INT64>(std::min(static_cast<double>(N / 2), std::max(2.0, std::trunc(fs / f))));
}

int CDigitFiltCoefMak00MovAvrgX::initFiltRange4DataSizeSampleRate(INT64 N, double fs) {
  if (N <= 0 || fs <= 0) return 0;
  dataPoints = N;
  sampleRate = fs;
  freqMax = fs * 0.5;
  freqMin = 2.0 * fs / N;
  if (N > 1) {
    wndLowPass = window(fs, N, freqMax);
    wndHighPass = window(fs, N, freqMin);
  }
  setWndBandPass(fs, N, freqMin, freqMax, 1);
  setWndNotch(fs, N, 55.0, 65.0, 1);
  setWndPowerLineNoise(fs, N, 60.0, 6.0, 3, 1);
  return 1;
}

int CDigitFiltCoefMak00MovAvrgX::twoPassMean(INT64 n, INT64 L, double* data, double* work, bool subtract) {
  if (n < 2 || L < 2 || L > n || !data || !work) return 0;
  // Forward: the mean of the L samples up to i; before the start the first sample stands in.
  double S = L * data[0];
  for (INT64 i = 0; i < n; ++i) {
    S += data[i] - (i >= L ? data[i - L] : data[0]);
    work[i] = S / L;
  }
  // Backward: the mean of the L values from i on; after the end the last value stands in.
  S = L * work[n - 1];
  for (INT64 i = n - 1; i >= 0; --i) {
    S += work[i] - (i + L < n ? work[i + L] : work[n - 1]);
    data[i] = subtract ? data[i] - S / L : S / L;
  }
  return 1;
}

int CDigitFiltCoefMak00MovAvrgX::_01MAFLowpass(INT64 n, INT64 L, double* data, double* work) {
  return twoPassMean(n, L, data, work);
}

int CDigitFiltCoefMak00MovAvrgX::_02MAFHighpass(INT64 n, INT64 L, double* data, double* work) {
  // The backward pass reads only work, so it subtracts its mean from data in place.
  return twoPassMean(n, L, data, work, true);
}

int CDigitFiltCoefMak00MovAvrgX::_03MAFbandpass(INT64 n, INT64 Lhigh, INT64 Llow, double* data, double* work) {
  return bandPassOf(*this, n, Lhigh, Llow, data, work);
}

int CDigitFiltCoefMak00MovAvrgX::_04MAVNotchflt(INT64 n, INT64 Llow, INT64 Lhigh, double* data, double* work,
                                                double* copy) {
  return notchOf(*this, n, Llow, Lhigh, data, work, copy, [](double low, double high) { return (low + high) / 2; });
}

int CDigitFiltCoefMak00MovAvrgX::_06MAVPowNosFt(INT64 n, INT64* lowWindows, INT64* highWindows, double* data,
                                                double* work, double* copy, int count) {
  return powerLineOf(*this, n, lowWindows, highWindows, data, work, copy, count);
}

int CDigitFiltCoefMak00MovAvrgX::filterStd(double* data, INT64 n, double* work, double* copy) {
  if (!data || !work || !copy || n <= 0 || repetition <= 0) return 0;
  if (lowPassOn) _01MAFLowpass(n, wndLowPass, data, work);
  if (highPassOn) _02MAFHighpass(n, wndHighPass, data, work);
  // Low pass from the upper edge, high pass from the lower edge: the band between passes.
  if (bandPassOn) _03MAFbandpass(n, wndBandPassLow, wndBandPassHigh, data, work);
  if (notchOn) _04MAVNotchflt(n, wndNotchLow, wndNotchHigh, data, work, copy);
  if (powerLineOn) _06MAVPowNosFt(n, wndPowerLineLow, wndPowerLineHigh, data, work, copy, harmonicCount);
  return 1;
}
