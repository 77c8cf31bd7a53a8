#include "dsp/filters/MeFilterAcqPowerLine.h"

#include "testsupport/AllocFailure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

namespace {

filter_iirspec band(double low, double high, double rate) {
  filter_iirspec r;
  std::memset(&r, 0, sizeof(r));
  r.enabled = 1;
  r.kind = 3;
  r.freqLow = low;
  r.freqHigh = high;
  r.sampleRate = rate;
  return r;
}

// Amplitude of the f Hz component over samples [from, from + n), n covering whole periods.
double amplitudeAt(const std::vector<double>& x, double f, double rate, size_t from, size_t n) {
  double c = 0, s = 0;
  for (size_t i = from; i < from + n; ++i) {
    c += x[i] * std::cos(2 * M_PI * f * i / rate);
    s += x[i] * std::sin(2 * M_PI * f * i / rate);
  }
  return 2 * std::hypot(c, s) / n;
}

// 1.5 offset, a 0.5 Hz wave, and the line at f0 with its third and fifth harmonics.
std::vector<double> mainsSignal(size_t n, double rate, double f0, std::vector<double>* clean = nullptr) {
  std::vector<double> x(n);
  if (clean) clean->resize(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = i / rate;
    const double wanted = 1.5 + 0.8 * std::sin(2 * M_PI * 0.5 * t);
    if (clean) (*clean)[i] = wanted;
    x[i] = wanted + 2.0 * std::sin(2 * M_PI * f0 * t + 0.4) + 1.0 * std::sin(2 * M_PI * 3 * f0 * t + 1.3) +
           0.5 * std::sin(2 * M_PI * 5 * f0 * t + 2.1);
  }
  return x;
}

// The running mean follows the signal with weight 1 / P per sample, so a line harmonic h of a
// P-phase template leaks through it with |(1/P) / (1 - (1 - 1/P) e^(-j 2 pi h / P))|.
double meanLeak(int h, int P) {
  const std::complex<double> z = std::polar(1.0, -2 * M_PI * h / P);
  return std::abs((1.0 / P) / (1.0 - (1.0 - 1.0 / P) * z));
}

TEST(PowerLine, LineFrequencyAndPeriod) {
  struct Case {
    double low, high, rate;
    double line;
    INT64 plain;
    INT64 grid;
  };
  const Case cases[] = {
      {57, 63, 1000, 60, 17, 17},    // 16.67 rounds to 17; ceil 17
      {47, 53, 1000, 50, 20, 20},
      {52, 58, 1000, 60, 17, 17},    // a centre of exactly 55 is 60 Hz
      {47, 53, 1024, 50, 20, 21},    // 20.48; ceil 21, a grid at 1050 Hz
      {47, 53, 1250, 50, 25, 25},
      {47, 53, 1050, 50, 21, 21},
      {47, 53, 1075, 50, 22, 22},    // 21.5 rounds to the even 22
      {47, 53, 1025, 50, 20, 21},    // 20.5 rounds to the even 20
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    const filter_iirspec r = band(c.low, c.high, c.rate);
    EXPECT_EQ(CMeFilterAcqPowerLine::lineFrequency(r), c.line);
    CMeFilterAcqPowerLineqv f;
    f.setFilterParameters(r);
    EXPECT_EQ(f.linePeriod, c.plain);
    EXPECT_DOUBLE_EQ(f.lineWeight, 0.3);  // half of a 6 Hz band, over 10
    f.setFilterParametersIntPol(r);
    EXPECT_EQ(f.linePeriod, c.grid);
    EXPECT_DOUBLE_EQ(f.gridPeriod, 1 / (c.grid * c.line));
    EXPECT_DOUBLE_EQ(f.inPeriod, 1 / c.rate);
    EXPECT_EQ(f.lineWeight, 0.8);
  }
}

TEST(PowerLine, PlainFilterConvergesOnConstantAndRemovesMains) {
  CMeFilterAcqPowerLine f;
  f.setFilterParameters(band(47, 53, 1000));
  std::vector<double> ones(2000, 1.0);
  f.filter(ones.data(), ones.size());
  EXPECT_NEAR(ones.back(), 1.0, 1e-9);

  // A pure 50 Hz sine falls towards 0 once the template has converged: what is left is the
  // part of the line that the running mean carries.
  f.setFilterParameters(band(47, 53, 1000));
  std::vector<double> line(3000);
  for (size_t i = 0; i < line.size(); ++i) line[i] = std::sin(2 * M_PI * 50 * i / 1000.0);
  f.filter(line.data(), line.size());
  EXPECT_NEAR(amplitudeAt(line, 50, 1000, 2000, 1000), meanLeak(1, 20), 1e-4);
  EXPECT_LT(meanLeak(1, 20), 0.17);

  // Mains with harmonics on a slow signal: the line goes, the slow part stays.
  std::vector<double> clean;
  std::vector<double> x = mainsSignal(6000, 1000, 50, &clean);
  f.setFilterParameters(band(47, 53, 1000));
  f.filter(x.data(), x.size());
  const double amplitudes[] = {2.0, 1.0, 0.5};
  for (int k = 0; k < 3; ++k) {
    const int h = 2 * k + 1;
    EXPECT_NEAR(amplitudeAt(x, 50.0 * h, 1000, 4000, 2000), amplitudes[k] * meanLeak(h, 20), 0.01) << h;
  }
  EXPECT_NEAR(amplitudeAt(x, 0.5, 1000, 4000, 2000), 0.8, 0.08);
  EXPECT_NEAR(amplitudeAt(x, 0, 1000, 4000, 2000) / 2, 1.5, 0.05);
}

TEST(PowerLine, PlainFilterBlocksAreOneStream) {
  const std::vector<double> x = mainsSignal(977, 1000, 60);
  CMeFilterAcqPowerLine whole, single, mixed;
  for (CMeFilterAcqPowerLine* f : {&whole, &single, &mixed}) f->setFilterParameters(band(57, 63, 1000));
  std::vector<double> a = x, b = x, c = x;
  whole.filter(a.data(), a.size());
  for (size_t i = 0; i < b.size(); ++i) single.filter(&b[i], 1);
  const size_t cuts[] = {0, 5, 17, 300, 301, 977};
  for (int k = 0; k < 5; ++k) mixed.filter(&c[cuts[k]], cuts[k + 1] - cuts[k]);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
}

TEST(PowerLine, InterpolatingFilterRemovesMainsAtAnyRate) {
  // 1024 Hz is no multiple of 50 Hz. The running mean and the two interpolations leave about
  // a quarter of the line.
  for (double rate : {1024.0, 1000.0, 777.0}) {
    SCOPED_TRACE(rate);
    const size_t n = static_cast<size_t>(rate) * 8;
    std::vector<double> x = mainsSignal(n, rate, 50);
    const std::vector<double> input = x;
    CMeFilterAcqPowerLineqv f;
    f.setFilterParametersIntPol(band(47, 53, rate));
    for (size_t at = 0; at < n; at += 128) f.filterIntPol(&x[at], static_cast<INT64>(std::min<size_t>(128, n - at)));
    const size_t tail = static_cast<size_t>(rate) * 2;  // two seconds, whole periods of each part
    for (double h : {50.0, 150.0}) {
      EXPECT_GT(amplitudeAt(input, h, rate, n - tail, tail), 0.9) << h;
      EXPECT_LT(amplitudeAt(x, h, rate, n - tail, tail), 0.3 * amplitudeAt(input, h, rate, n - tail, tail)) << h;
    }
    EXPECT_NEAR(amplitudeAt(x, 0.5, rate, n - tail, tail), 0.8, 0.08);
    EXPECT_NEAR(amplitudeAt(x, 0, rate, n - tail, tail) / 2, 1.5, 0.05);
  }
}

TEST(PowerLine, InterpolatingFilterOnConstant) {
  CMeFilterAcqPowerLineqv f;
  f.setFilterParametersIntPol(band(47, 53, 1024));
  std::vector<double> ones(4096, 1.0);
  for (size_t at = 0; at < ones.size(); at += 256) f.filterIntPol(&ones[at], 256);
  for (size_t i = 3000; i < ones.size(); ++i) ASSERT_NEAR(ones[i], 1.0, 1e-6) << i;
}

TEST(PowerLine, UnusableRatesAndMemory) {
  std::vector<double> x = mainsSignal(500, 1000, 50);
  const std::vector<double> input = x;
  // More phases than the template holds (more than 400 x 50 Hz), or none at all.
  for (double rate : {20050.0, 0.0, -5.0}) {
    SCOPED_TRACE(rate);
    CMeFilterAcqPowerLineqv f;
    f.setFilterParameters(band(47, 53, rate));
    EXPECT_EQ(f.linePeriod, 0);
    f.filter(x.data(), x.size());
    EXPECT_EQ(x, input);
    f.setFilterParametersIntPol(band(47, 53, rate));
    f.filterIntPol(x.data(), x.size());
    EXPECT_EQ(x, input);
  }
  CMeFilterAcqPowerLineqv f;
  f.setFilterParameters(band(47, 53, 24));
  EXPECT_EQ(f.linePeriod, 0);
  f.setFilterParameters(band(47, 53, 20000));
  EXPECT_EQ(f.linePeriod, 400);

  f.setFilterParametersIntPol(band(47, 53, 1000));
  {
    allocfail::FailNothrowAllocation fail;
    f.filterIntPol(x.data(), x.size());
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(x, input);
  f.filterIntPol(x.data(), x.size());
  EXPECT_NE(x, input);
}

TEST(PowerLine, CopiesAndAssignment) {
  CMeFilterAcqPowerLineqv a;
  a.setFilterParametersIntPol(band(47, 53, 1024));
  std::vector<double> x = mainsSignal(300, 1024, 50);
  a.filterIntPol(x.data(), x.size());
  ASSERT_NE(a.workBuffer, nullptr);

  CMeFilterAcqPowerLineqv copy(a);
  EXPECT_EQ(copy.workBuffer, nullptr);
  EXPECT_EQ(copy.workCapacity, 0);
  EXPECT_EQ(copy.gridPhase, a.gridPhase);
  EXPECT_EQ(copy.lastIn, a.lastIn);
  EXPECT_EQ(copy.lastOut, a.lastOut);
  EXPECT_EQ(copy.gridPeriod, a.gridPeriod);

  CMeFilterAcqPowerLineqv b;
  b.setFilterParametersIntPol(band(57, 63, 1000));
  std::vector<double> y(50, 0.5);
  b.filterIntPol(y.data(), y.size());
  double* own = b.workBuffer;
  const INT64 capacity = b.workCapacity;
  b = a;
  EXPECT_EQ(b.workBuffer, own);
  EXPECT_EQ(b.workCapacity, capacity);
  EXPECT_EQ(b.gridPhase, a.gridPhase);
  EXPECT_EQ(b.inPeriod, a.inPeriod);
  EXPECT_EQ(b.linePeriod, 17);  // the rest stays the target's
}

}  // namespace
