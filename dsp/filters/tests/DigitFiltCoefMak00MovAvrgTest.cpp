#include "dsp/filters/DigitFiltCoefMak00MovAvrg.h"

#include "dsp/filters/tests/FilterResponse.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Three caller buffers of n samples; data starts with the given record.
struct Buffers {
  explicit Buffers(const std::vector<double>& x) : a(x), b(x.size(), -7.0), c(x.size(), -7.0) {}
  std::vector<double> a, b, c;
  double* data = a.data();
  double* work = b.data();
  double* copy = c.data();
  std::vector<double> result(size_t n) const { return std::vector<double>(data, data + n); }
};

TEST(MovAvrgWindows, WindowFollowsFrequencyAndIsOddAndCapped) {
  CDigitFiltCoefMak00MovAvrg m;
  struct Case {
    double fs;
    INT64 N;
    double f;
    INT64 k;
    INT64 window;
  } cases[] = {
      {1000, 10000, 40, 1, 25},   // one period of 40 Hz
      {1000, 10000, 50, 1, 21},   // 20 is even
      {1000, 10000, 40, 2, 13},   // half a period: 12 -> 13
      {1000, 10, 1, 1, 5},        // capped at N / 2
      {1000, 8, 1, 1, 5},         // cap 4 is even
      {1000, 10000, 5000, 1, 1},  // at least one sample
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.setWndLowPass(c.fs, c.N, c.f, c.k), 1);
    EXPECT_EQ(m.wndLowPass, c.window) << c.f << " Hz, N " << c.N;
    EXPECT_EQ(m.setWndHighPass(c.fs, c.N, c.f, c.k), 1);
    EXPECT_EQ(m.wndHighPass, c.window);
  }
}

TEST(MovAvrgWindows, InvalidArgumentsKeepTheWindow) {
  testsupport::MessageBoxRecorder boxes;
  CDigitFiltCoefMak00MovAvrg m;
  EXPECT_EQ(m.setWndLowPass(1000, 1, 40, 7), 0);
  EXPECT_EQ(m.wndDivisor, 7);  // stored before the test
  EXPECT_EQ(m.wndLowPass, 3);
  EXPECT_EQ(m.setWndHighPass(0, 1000, 40, 1), 0);
  EXPECT_EQ(m.setWndHighPass(1000, 1000, 0, 1), 0);
  EXPECT_EQ(m.wndHighPass, 3);
  EXPECT_EQ(m.setWndBandPass(1000, 1000, -1, 30, 1), 0);
  EXPECT_EQ(m.setWndNotch(1000, 1, 10, 30, 1), 0);
  EXPECT_EQ(m.setWndPowerLineNoise(1000, 1000, 60, 0, 3, 1), 0);
  EXPECT_EQ(boxes.count(), 0u);  // only crossed edges are reported

  EXPECT_EQ(m.setWndBandPass(1000, 10000, 30, 30, 1), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Band pass filtering error: high edge must be larger than the low edge!"));
  EXPECT_EQ(m.setWndNotch(1000, 10000, 65, 55, 1), 0);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(),
            CString("Notch filtering (band reject/stop) error: high edge must be larger than the low edge!"));
  EXPECT_EQ(m.wndBandPassLow, 6);
  EXPECT_EQ(m.wndNotchLow, 6);
}

TEST(MovAvrgWindows, PowerLineHarmonics) {
  CDigitFiltCoefMak00MovAvrg m;
  ASSERT_EQ(m.setWndPowerLineNoise(1000, 10000, 60, 6, 2, 1), 1);
  EXPECT_EQ(m.harmonicCount, 2);
  EXPECT_EQ(m.wndPowerLineLow[1], 17);   // 57 Hz: 17.5
  EXPECT_EQ(m.wndPowerLineHigh[1], 15);  // 63 Hz: 15.9
  EXPECT_EQ(m.wndPowerLineLow[2], 9);    // 117 Hz: 8 -> 9
  EXPECT_EQ(m.wndPowerLineHigh[2], 9);   // 123 Hz: 8 -> 9
  EXPECT_EQ(m.wndPowerLineLow[3], 6);    // beyond the count: untouched

  // More harmonics than the tables hold: kept to 60, and the 60th is filled.
  ASSERT_EQ(m.setWndPowerLineNoise(1000, 10000, 1, 0.5, 75, 1), 1);
  EXPECT_EQ(m.harmonicCount, 60);
  EXPECT_EQ(m.wndPowerLineLow[60], 17);   // 59.75 Hz
  EXPECT_EQ(m.wndPowerLineHigh[60], 17);  // 60.25 Hz: 16.6 -> 17
}

TEST(MovAvrgWindows, DefaultsForARecord) {
  testsupport::MessageBoxRecorder boxes;
  CDigitFiltCoefMak00MovAvrg m;
  EXPECT_EQ(m.harmonicCount, 4);
  EXPECT_EQ(m.repetition, 2);
  EXPECT_EQ(m.initFiltRange4DataSizeSampleRate(0, 1000), 0);
  EXPECT_EQ(m.initFiltRange4DataSizeSampleRate(1000, 0), 0);
  ASSERT_EQ(m.initFiltRange4DataSizeSampleRate(1000, 1000), 1);
  EXPECT_EQ(m.dataPoints, 1000);
  EXPECT_DOUBLE_EQ(m.freqMin, 4);
  EXPECT_DOUBLE_EQ(m.freqMax, 250);
  EXPECT_EQ(m.wndLowPass, 5);
  EXPECT_EQ(m.wndHighPass, 251);
  EXPECT_EQ(m.wndBandPassLow, 251);
  EXPECT_EQ(m.wndBandPassHigh, 5);
  EXPECT_EQ(m.wndNotchLow, 19);
  EXPECT_EQ(m.wndNotchHigh, 15);
  EXPECT_EQ(m.harmonicCount, 3);
  EXPECT_EQ(boxes.count(), 0u);

  // A short record crosses the band-pass edges (4 fs / N >= fs / 4) and says so.
  CDigitFiltCoefMak00MovAvrg s;
  ASSERT_EQ(s.initFiltRange4DataSizeSampleRate(16, 1000), 1);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(s.setRepetition(0), 1);
  EXPECT_EQ(s.setRepetition(-5), 1);
  EXPECT_EQ(s.setRepetition(4), 4);
}

TEST(MovAvrgStages, ConstantRecordAndItsEnd) {
  const int n = 12;
  for (INT64 L : {3, 5, 7}) {
    Buffers b(std::vector<double>(n, 9.0));
    double* before = b.data;
    CDigitFiltCoefMak00MovAvrg m;
    ASSERT_EQ(m._01MAFLowpass(n, L, b.data, b.work), 1);
    EXPECT_EQ(b.data, b.b.data());  // the result is in the former work buffer
    EXPECT_EQ(b.work, before);
    const INT64 e = (L - 1) / 2;
    for (INT64 i = 0; i < n - e; ++i) EXPECT_NEAR(b.data[i], 9.0, 1e-12) << "L " << L << " i " << i;
    if (L == 3) {
      EXPECT_NEAR(b.data[n - 1], 8.0, 1e-12);  // 8/9 of the constant
    }

    Buffers h(std::vector<double>(n, 9.0));
    ASSERT_EQ(m._02MAFHighpass(n, L, h.data, h.work), 1);
    for (INT64 i = 0; i < n - e; ++i) EXPECT_NEAR(h.data[i], 0.0, 1e-12) << "L " << L << " i " << i;
    if (L == 3) {
      EXPECT_NEAR(h.data[n - 1], 1.0, 1e-12);
    }
  }
}

TEST(MovAvrgStages, RampIsItsOwnCentredMean) {
  const int n = 10;
  std::vector<double> ramp(n);
  for (int i = 0; i < n; ++i) ramp[i] = i;
  Buffers b(ramp);
  CDigitFiltCoefMak00MovAvrg m;
  ASSERT_EQ(m._01MAFLowpass(n, 3, b.data, b.work), 1);
  EXPECT_NEAR(b.data[0], 2.0 / 3.0, 1e-12);  // the mean of the first three stands in before
  for (int i = 1; i < n - 1; ++i) EXPECT_NEAR(b.data[i], i, 1e-12) << i;
}

TEST(MovAvrgStages, EarlySamplesLeaveNoLastingOffset) {
  // An impulse at the start must not shift the level of the rest of the record.
  const int n = 200;
  std::vector<double> x(n, 0.0);
  x[0] = 100;
  x[1] = -40;
  for (INT64 L : {3, 5, 25}) {
    Buffers b(x);
    CDigitFiltCoefMak00MovAvrg m;
    ASSERT_EQ(m._01MAFLowpass(n, L, b.data, b.work), 1);
    EXPECT_LT(filtertest::maxAbs(b.result(n), static_cast<int>(L), n - static_cast<int>(L)), 1e-12) << L;
  }
}

TEST(MovAvrgStages, OnePeriodWindowRemovesItsFrequency) {
  const int n = 1000;
  const double fs = 1000;
  CDigitFiltCoefMak00MovAvrg m;
  ASSERT_EQ(m.setWndLowPass(fs, n, 40, 1), 1);
  ASSERT_EQ(m.wndLowPass, 25);
  Buffers b(filtertest::sine(n, 40, fs));
  ASSERT_EQ(m._01MAFLowpass(n, m.wndLowPass, b.data, b.work), 1);
  EXPECT_LT(filtertest::maxAbs(b.result(n), 25, n - 25), 1e-9);

  // The high pass with the same window keeps a 40 Hz sine whole and removes the level.
  std::vector<double> x = filtertest::sine(n, 40, fs);
  for (double& v : x) v += 5;
  Buffers h(x);
  ASSERT_EQ(m._02MAFHighpass(n, 25, h.data, h.work), 1);
  EXPECT_LT(filtertest::maxDiff(h.result(n), filtertest::sine(n, 40, fs), 25, n - 25), 1e-9);
}

TEST(MovAvrgStages, RefusedArguments) {
  CDigitFiltCoefMak00MovAvrg m;
  Buffers b(std::vector<double>(8, 1.0));
  double* data = b.data;
  EXPECT_EQ(m._01MAFLowpass(1, 3, b.data, b.work), 0);
  EXPECT_EQ(m._01MAFLowpass(8, 1, b.data, b.work), 0);
  EXPECT_EQ(m._02MAFHighpass(8, 9, b.data, b.work), 0);  // longer than the record
  double* none = nullptr;
  EXPECT_EQ(m._01MAFLowpass(8, 3, none, b.work), 0);
  EXPECT_EQ(m._03MAFbandpass(8, 1, 3, b.data, b.work), 0);
  EXPECT_EQ(m._04MAVNotchflt(8, 3, 3, b.data, b.work, none), 0);
  INT64 t[61] = {};
  EXPECT_EQ(m._06MAVPowNosFt(8, t, t, b.data, b.work, b.copy, 0), 0);
  EXPECT_EQ(m._06MAVPowNosFt(8, t, t, b.data, b.work, b.copy, 61), 0);
  EXPECT_EQ(b.data, data);
  EXPECT_EQ(b.result(8), std::vector<double>(8, 1.0));
}

TEST(MovAvrgStages, NotchKeepsTheLevelAndPassesHighFrequencies) {
  const int n = 2000;
  const double fs = 1000;
  CDigitFiltCoefMak00MovAvrg m;
  ASSERT_EQ(m.setWndNotch(fs, n, 40, 100, 1), 1);
  ASSERT_EQ(m.wndNotchLow, 25);
  ASSERT_EQ(m.wndNotchHigh, 11);
  // 40 Hz lies on the null of the low-pass part and is not what the high-pass part keeps whole.
  std::vector<double> x = filtertest::sine(n, 40, fs);
  for (double& v : x) v += 3;
  Buffers b(x);
  ASSERT_EQ(m._04MAVNotchflt(n, m.wndNotchLow, m.wndNotchHigh, b.data, b.work, b.copy), 1);
  std::vector<double> y = b.result(n);
  double mean = 0;
  for (int i = 100; i < n - 100; ++i) mean += y[i];
  EXPECT_NEAR(mean / (n - 200), 3.0, 0.05);
  // A sine of 1000/11 Hz lies on the null of the high-pass window and passes whole.
  const double fPass = fs / 11;
  Buffers p(filtertest::sine(n, fPass, fs));
  ASSERT_EQ(m._04MAVNotchflt(n, 25, 11, p.data, p.work, p.copy), 1);
  std::vector<double> pass = p.result(n);
  std::vector<double> lowPart = filtertest::sine(n, fPass, fs);
  Buffers lp(lowPart);
  m._01MAFLowpass(n, 25, lp.data, lp.work);
  std::vector<double> expect = filtertest::sine(n, fPass, fs);
  for (int i = 0; i < n; ++i) expect[i] += lp.data[i];
  EXPECT_LT(filtertest::maxDiff(pass, expect, 30, n - 30), 1e-9);
}

TEST(MovAvrgFilterStd, RepetitionRunsEveryEnabledStageAgain) {
  const int n = 300;
  std::vector<double> x(n);
  for (int i = 0; i < n; ++i) x[i] = std::sin(i * 0.3) + 0.01 * i + ((i * 7919) % 13) * 0.1;
  CDigitFiltCoefMak00MovAvrg m;
  ASSERT_EQ(m.initFiltRange4DataSizeSampleRate(n, 1000), 1);
  m.highPassOn = 1;
  m.lowPassOn = 1;
  m.notchOn = 1;
  m.powerLineOn = 1;
  m.setRepetition(2);

  Buffers b(x);
  ASSERT_EQ(m.filterStd(b.data, n, b.work, b.copy), 1);

  Buffers e(x);
  for (int r = 0; r < 2; ++r) {
    m._01MAFLowpass(n, m.wndLowPass, e.data, e.work);
    m._02MAFHighpass(n, m.wndHighPass, e.data, e.work);
    m._04MAVNotchflt(n, m.wndNotchLow, m.wndNotchHigh, e.data, e.work, e.copy);
    for (int h = 1; h <= m.harmonicCount; ++h)
      m._04MAVNotchflt(n, m.wndPowerLineLow[h], m.wndPowerLineHigh[h], e.data, e.work, e.copy);
  }
  EXPECT_EQ(b.result(n), e.result(n));

  double* none = nullptr;
  EXPECT_EQ(m.filterStd(none, n, b.work, b.copy), 0);
  EXPECT_EQ(m.filterStd(b.data, 0, b.work, b.copy), 0);
}

// Away from the ends a low pass run r times is the convolution with r boxcars of its window.
TEST(MovAvrgFilterStd, InteriorIsTheRepeatedBoxcarConvolution) {
  const int n = 3000;
  std::vector<double> x(n);
  std::mt19937 rng(7);
  std::normal_distribution<double> noise(0.0, 1.0);
  for (int i = 0; i < n; ++i) x[i] = 50 + 0.003 * i + std::sin(i * 0.05) + noise(rng);
  struct Case {
    INT64 window, repetitions;
  } cases[] = {{5, 1}, {5, 2}, {25, 2}, {101, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window << " x " << c.repetitions);
    // The boxcars, one after another, by their direct sums.
    std::vector<double> expected = x;
    const int half = static_cast<int>(c.window / 2);
    for (INT64 r = 0; r < c.repetitions; ++r) {
      std::vector<double> next(n, 0.0);
      for (int i = half; i < n - half; ++i) {
        double sum = 0;
        for (int k = -half; k <= half; ++k) sum += expected[i + k];
        next[i] = sum / static_cast<double>(c.window);
      }
      expected = next;
    }
    CDigitFiltCoefMak00MovAvrg m;
    m.lowPassOn = 1;
    m.highPassOn = m.bandPassOn = m.notchOn = m.powerLineOn = 0;
    m.wndLowPass = c.window;
    m.setRepetition(c.repetitions);
    Buffers b(x);
    ASSERT_EQ(m.filterStd(b.data, n, b.work, b.copy), 1);
    const std::vector<double> y = b.result(n);
    const int edge = static_cast<int>(c.repetitions) * half;
    for (int i = edge; i < n - edge; ++i) ASSERT_NEAR(y[i], expected[i], 1e-12) << i;
  }
}

TEST(MovAvrgFilterStd, BandPassKeepsTheMiddleOfTheBand) {
  const int n = 4000;
  const double fs = 1000;
  CDigitFiltCoefMak00MovAvrg m;
  m.lowPassOn = m.highPassOn = 0;
  m.bandPassOn = 1;
  m.setRepetition(1);
  ASSERT_EQ(m.setWndBandPass(fs, n, 2, 200, 1), 1);
  auto gain = [&](double f) {
    Buffers b(filtertest::sine(n, f, fs));
    m.filterStd(b.data, n, b.work, b.copy);
    return filtertest::maxAbs(b.result(n), 1000, n - 1000);
  };
  EXPECT_GT(gain(20), 0.9);
  EXPECT_LT(gain(200), 1e-6);  // the null of the 5-sample low pass
  EXPECT_LT(gain(0.5), 0.3);
}

TEST(MovAvrgX, ConstantRecordThroughThePasses) {
  const int n = 50;
  CDigitFiltCoefMak00MovAvrgX x;
  EXPECT_EQ(x.wndNotchLow, 3);
  EXPECT_EQ(x.wndNotchHigh, 6);
  ASSERT_EQ(x.initFiltRange4DataSizeSampleRate(n, 1000), 1);
  EXPECT_DOUBLE_EQ(x.freqMax, 500);
  EXPECT_DOUBLE_EQ(x.freqMin, 40);
  EXPECT_EQ(x.wndLowPass, 2);
  EXPECT_EQ(x.wndHighPass, 25);
  std::vector<double> d(n, 4.0), w(n), c(n);
  ASSERT_EQ(x._01MAFLowpass(n, 5, d.data(), w.data()), 1);
  for (double v : d) EXPECT_NEAR(v, 4.0, 1e-12);
  ASSERT_EQ(x._02MAFHighpass(n, 5, d.data(), w.data()), 1);
  for (double v : d) EXPECT_NEAR(v, 0.0, 1e-12);
  std::vector<double> e(n, 4.0);
  ASSERT_EQ(x._04MAVNotchflt(n, 5, 3, e.data(), w.data(), c.data()), 1);
  for (double v : e) EXPECT_NEAR(v, 2.0, 1e-12);  // (low part + high part) / 2
}

// The high pass leaves the record minus its two-pass mean in the caller's buffer and takes no
// memory of its own.
TEST(MovAvrgX, HighPassIsTheRecordLessItsMeanInTheCallersBuffers) {
  const int n = 300;
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-5, 5);
  std::vector<double> x(n);
  for (double& v : x) v = u(gen);
  CDigitFiltCoefMak00MovAvrgX f;
  for (INT64 L : {2, 7, 40}) {
    std::vector<double> low = x, high = x, w(n);
    ASSERT_EQ(f._01MAFLowpass(n, L, low.data(), w.data()), 1);
    {
      testsupport::LargestAllocation largest;
      ASSERT_EQ(f._02MAFHighpass(n, L, high.data(), w.data()), 1);
      EXPECT_EQ(largest.bytes(), 0u) << L;
    }
    for (int i = 0; i < n; ++i) EXPECT_NEAR(high[i], x[i] - low[i], 1e-12) << L << " " << i;
  }
}

// The two-pass variant's setters share the checks of the centred filter but keep their own
// window (fs / f, at least 2, not made odd), store no divisor and leave power-line edges as
// they are.
TEST(MovAvrgX, SettersKeepTheirOwnWindowRule) {
  testsupport::MessageBoxRecorder boxes;
  CDigitFiltCoefMak00MovAvrgX x;
  ASSERT_EQ(x.setWndLowPass(1000, 1000, 40, 7), 1);
  EXPECT_EQ(x.wndLowPass, 25);
  EXPECT_EQ(x.wndDivisor, 1);
  ASSERT_EQ(x.setWndHighPass(1000, 1000, 600, 3), 1);
  EXPECT_EQ(x.wndHighPass, 2);
  EXPECT_EQ(x.setWndHighPass(1000, 1, 40, 1), 0);
  EXPECT_EQ(x.wndHighPass, 2);
  ASSERT_EQ(x.setWndBandPass(1000, 1000, 40, 100, 5), 1);
  EXPECT_EQ(x.wndBandPassLow, 25);
  EXPECT_EQ(x.wndBandPassHigh, 10);
  ASSERT_EQ(x.setWndPowerLineNoise(1000, 10000, 1, 4, 75, 9), 1);
  EXPECT_EQ(x.harmonicCount, 60);
  EXPECT_EQ(x.wndPowerLineLow[1], 2);  // an edge below 0 is not raised
  EXPECT_EQ(x.wndPowerLineHigh[1], 333);
  EXPECT_EQ(x.wndDivisor, 1);
  EXPECT_EQ(boxes.count(), 0u);

  EXPECT_EQ(x.setWndBandPass(1000, 10000, 30, 30, 1), 0);
  EXPECT_EQ(x.setWndNotch(1000, 10000, 65, 55, 1), 0);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(),
            CString("Notch filtering (band reject/stop) error: high edge must be larger than the low edge!"));
  EXPECT_EQ(x.wndBandPassLow, 25);
  EXPECT_EQ(x.wndNotchLow, 3);
}

}  // namespace
