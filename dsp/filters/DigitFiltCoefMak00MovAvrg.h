// Moving-average (boxcar) low-pass, high-pass, band-pass, notch and power-line filters.
#pragma once

#include "dsp/filters/DigitFiltCoefMak.h"

// The settings both moving-average filters hold and their window setters: the setters check
// their arguments alike, Derived gives the window of a frequency (window(fs, N, f)), the lowest
// edge of a power-line band (powerLineEdge(fs, f)) and whether a setter keeps its divisor k in
// wndDivisor (kKeepsDivisor).
template <class Derived>
class CMovAvrgWindows : public CDigitFiltCoefMak {
 public:
  static constexpr int kMaxHarmonics = 60;

  // Stores r (1 when r <= 0) and returns it.
  INT64 setRepetition(INT64 r);

  // Window setters: 0 for fs <= 0, N < 2 or a frequency or width that is not above 0; the band
  // setters also for low >= high, with a message.
  int setWndLowPass(double fs, INT64 N, double f, INT64 k);
  int setWndHighPass(double fs, INT64 N, double f, INT64 k);
  int setWndBandPass(double fs, INT64 N, double low, double high, int k);
  int setWndNotch(double fs, INT64 N, double low, double high, int k);
  // Harmonics h = 1 ... count of f0, each `width` Hz wide; the count is kept to at most 60.
  int setWndPowerLineNoise(double fs, INT64 N, double f0, double width, int count, int k);

  int lowPassOn;
  int highPassOn;
  int bandPassOn;
  int notchOn;
  int powerLineOn;
  INT64 wndLowPass;
  INT64 wndHighPass;
  INT64 wndBandPassLow;
  INT64 wndBandPassHigh;
  INT64 wndNotchLow;
  INT64 wndNotchHigh;
  // Indexed by harmonic 1 ... 60; entry 0 is not used.
  INT64 wndPowerLineHigh[kMaxHarmonics + 1];
  INT64 wndPowerLineLow[kMaxHarmonics + 1];
  INT64 wndDivisor;
  INT64 repetition;

 protected:
  CMovAvrgWindows(INT64 notchLow, INT64 notchHigh);

 private:
  INT64 window(double fs, INT64 N, double f) const { return static_cast<const Derived*>(this)->window(fs, N, f); }
  void takeDivisor(INT64 k) {
    if constexpr (Derived::kKeepsDivisor) wndDivisor = k;
  }
  // The window of one edge into wnd.
  int setEdge(double fs, INT64 N, double f, INT64& wnd);
  // The windows of a band from its edges into lowWnd and highWnd; `message` for crossed edges.
  int setBand(double fs, INT64 N, double low, double high, INT64& lowWnd, INT64& highWnd, const char* message);
};

class CDigitFiltCoefMak00MovAvrg : public CMovAvrgWindows<CDigitFiltCoefMak00MovAvrg> {
 public:
  CDigitFiltCoefMak00MovAvrg();
  ~CDigitFiltCoefMak00MovAvrg() {}
  CDigitFiltCoefMak00MovAvrg(const CDigitFiltCoefMak00MovAvrg&) = default;
  CDigitFiltCoefMak00MovAvrg& operator=(const CDigitFiltCoefMak00MovAvrg&) = default;

  // Range for a record of N samples at fs: freqMin = 4 fs / N, freqMax = fs / 4, and the default
  // windows of every kind. 0 when N <= 0 or fs <= 0.
  int initFiltRange4DataSizeSampleRate(INT64 N, double fs);

  // Stages on the caller's buffers of n doubles; on return `data` points to the result (the
  // stages exchange the caller's pointers rather than copying).
  int _01MAFLowpass(INT64 n, INT64 L, double*& data, double*& work);
  int _02MAFHighpass(INT64 n, INT64 L, double*& data, double*& work);
  int _03MAFbandpass(INT64 n, INT64 Lhigh, INT64 Llow, double*& data, double*& work);
  int _04MAVNotchflt(INT64 n, INT64 Llow, INT64 Lhigh, double*& data, double*& work, double*& copy);
  // Window tables are indexed by harmonic, 1 ... count (count at most 60).
  int _06MAVPowNosFt(INT64 n, INT64* lowWindows, INT64* highWindows, double*& data, double*& work,
                     double*& copy, int count);
  // Every enabled kind, `repetition` times.
  int filterStd(double*& data, INT64 n, double*& work, double*& copy);

 private:
  friend class CMovAvrgWindows<CDigitFiltCoefMak00MovAvrg>;
  static constexpr bool kKeepsDivisor = true;
  // A window spans fs / (k f) samples, at most N / 2, at least 1, made odd (k the divisor).
  INT64 window(double fs, INT64 N, double f) const;
  // A power-line band edge stays at or above fs / 10000.
  static double powerLineEdge(double fs, double f);
  // Running mean of L samples centred on each sample; with highPass the sample minus it.
  static int runningMean(INT64 n, INT64 L, double*& data, double*& work, bool highPass);
};

// Variant on plain buffers: each stage is a forward and a backward one-sided running mean.
class CDigitFiltCoefMak00MovAvrgX : public CMovAvrgWindows<CDigitFiltCoefMak00MovAvrgX> {
 public:
  CDigitFiltCoefMak00MovAvrgX();
  ~CDigitFiltCoefMak00MovAvrgX() {}
  CDigitFiltCoefMak00MovAvrgX(const CDigitFiltCoefMak00MovAvrgX&) = default;
  CDigitFiltCoefMak00MovAvrgX& operator=(const CDigitFiltCoefMak00MovAvrgX&) = default;

  int initFiltRange4DataSizeSampleRate(INT64 N, double fs);

  // The result stays in `data`; `work` (and `copy`) hold n doubles each.
  int _01MAFLowpass(INT64 n, INT64 L, double* data, double* work);
  int _02MAFHighpass(INT64 n, INT64 L, double* data, double* work);
  int _03MAFbandpass(INT64 n, INT64 Lhigh, INT64 Llow, double* data, double* work);
  int _04MAVNotchflt(INT64 n, INT64 Llow, INT64 Lhigh, double* data, double* work, double* copy);
  int _06MAVPowNosFt(INT64 n, INT64* lowWindows, INT64* highWindows, double* data, double* work,
                     double* copy, int count);
  // Runs the enabled set once.
  int filterStd(double* data, INT64 n, double* work, double* copy);

 private:
  friend class CMovAvrgWindows<CDigitFiltCoefMak00MovAvrgX>;
  // The setters do not keep their divisor, and a window spans fs / f samples, at most N / 2, at
  // least 2; a power-line band edge is taken as it is.
  static constexpr bool kKeepsDivisor = false;
  static INT64 window(double fs, INT64 N, double f);
  static double powerLineEdge(double, double f) { return f; }
  // Forward running mean of data into work, then backward over work into data (or, with
  // subtract, data minus that mean).
  static int twoPassMean(INT64 n, INT64 L, double* data, double* work, bool subtract = false);
};

// Built once, in the library, for the two filters.
extern template class CMovAvrgWindows<CDigitFiltCoefMak00MovAvrg>;
extern template class CMovAvrgWindows<CDigitFiltCoefMak00MovAvrgX>;
