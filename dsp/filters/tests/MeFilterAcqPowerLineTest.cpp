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

double dB(double ratio) { return 20 * std::log10(ratio); }

// The line at f0 with every harmonic below half the rate (amplitude 1, each its own phase) on
// a 10 Hz sine of amplitude 1 and an offset of 1.5.
std::vector<double> harmonicsSignal(size_t n, double rate, double f0) {
  std::vector<double> x(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = i / rate;
    x[i] = 1.5 + std::sin(2 * M_PI * 10 * t);
    for (int h = 1; h * f0 < rate / 2; ++h) x[i] += std::sin(2 * M_PI * h * f0 * t + 0.7 * h);
  }
  return x;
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
    EXPECT_DOUBLE_EQ(f.lineWeight, 0.06);  // a hundredth of the 6 Hz band
    f.setFilterParametersIntPol(r);
    EXPECT_EQ(f.linePeriod, c.grid);
    EXPECT_DOUBLE_EQ(f.gridPeriod, 1 / (c.grid * c.line));
    EXPECT_DOUBLE_EQ(f.inPeriod, 1 / c.rate);
    EXPECT_DOUBLE_EQ(f.lineWeight, 0.06);
  }
}

TEST(PowerLine, WeightFollowsTheBand) {
  EXPECT_DOUBLE_EQ(CMeFilterAcqPowerLine::lineWeightFor(band(57, 63, 1000)), 0.06);
  EXPECT_DOUBLE_EQ(CMeFilterAcqPowerLine::lineWeightFor(band(45, 55, 1000)), 0.1);
  EXPECT_DOUBLE_EQ(CMeFilterAcqPowerLine::lineWeightFor(band(50, 50, 1000)), 0.001);
  EXPECT_DOUBLE_EQ(CMeFilterAcqPowerLine::lineWeightFor(band(0, 500, 1000)), 0.5);
}

TEST(PowerLine, PlainFilterConvergesOnConstantAndRemovesMains) {
  CMeFilterAcqPowerLine f;
  f.setFilterParameters(band(47, 53, 1000));
  std::vector<double> ones(20000, 1.0);
  f.filter(ones.data(), ones.size());
  EXPECT_NEAR(ones.back(), 1.0, 1e-9);

  // A pure 50 Hz sine falls below -40 dB once the template has converged.
  f.setFilterParameters(band(47, 53, 1000));
  std::vector<double> line(4000);
  for (size_t i = 0; i < line.size(); ++i) line[i] = std::sin(2 * M_PI * 50 * i / 1000.0);
  f.filter(line.data(), line.size());
  EXPECT_LT(dB(amplitudeAt(line, 50, 1000, 2000, 2000)), -40);

  // Mains with harmonics on a slow signal: the line goes, the slow part and the level stay.
  std::vector<double> clean;
  std::vector<double> x = mainsSignal(6000, 1000, 50, &clean);
  f.setFilterParameters(band(47, 53, 1000));
  f.filter(x.data(), x.size());
  for (int h : {1, 3, 5}) EXPECT_LT(dB(amplitudeAt(x, 50.0 * h, 1000, 4000, 2000)), -40) << h;
  EXPECT_NEAR(amplitudeAt(x, 0.5, 1000, 4000, 2000), 0.8, 0.08);
  EXPECT_NEAR(amplitudeAt(x, 0, 1000, 4000, 2000) / 2, 1.5, 0.05);
}

// Every harmonic of the line below half the rate falls below -40 dB within 2 s and a 10 Hz
// signal keeps its level within 0.5 dB: the plain filter where the rate is a whole multiple of
// the line, the interpolating filter at any rate.
TEST(PowerLine, HarmonicsGoAndThePassBandStays) {
  struct Case {
    double rate, line;
    bool interpolating;
  } cases[] = {{1000, 50, false}, {1200, 60, false}, {600, 60, false},  {1000, 60, true},
               {1000, 50, true},  {1024, 50, true},  {777, 50, true},   {2000, 60, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, line " << c.line << (c.interpolating ? ", interpolating" : ""));
    const size_t n = static_cast<size_t>(c.rate * 4);
    std::vector<double> x = harmonicsSignal(n, c.rate, c.line);
    CMeFilterAcqPowerLineqv f;
    const filter_iirspec r = band(c.line - 3, c.line + 3, c.rate);
    if (c.interpolating)
      f.setFilterParametersIntPol(r);
    else
      f.setFilterParameters(r);
    for (size_t at = 0; at < n; at += 100) {
      const INT64 len = static_cast<INT64>(std::min<size_t>(100, n - at));
      if (c.interpolating)
        f.filterIntPol(&x[at], len);
      else
        f.filter(&x[at], len);
    }
    // The two seconds after the first two, whole periods of every component.
    const size_t from = static_cast<size_t>(c.rate * 2), len = n - from;
    for (int h = 1; h * c.line < c.rate / 2; ++h) EXPECT_LT(dB(amplitudeAt(x, h * c.line, c.rate, from, len)), -40) << h;
    EXPECT_NEAR(dB(amplitudeAt(x, 10, c.rate, from, len)), 0, 0.5);
    EXPECT_NEAR(amplitudeAt(x, 0, c.rate, from, len) / 2, 1.5, 0.01);
  }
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

TEST(PowerLine, InterpolatingFilterBlocksAreOneStream) {
  const std::vector<double> x = mainsSignal(977, 1024, 50);
  CMeFilterAcqPowerLineqv whole, single, mixed;
  for (CMeFilterAcqPowerLineqv* f : {&whole, &single, &mixed}) f->setFilterParametersIntPol(band(47, 53, 1024));
  std::vector<double> a = x, b = x, c = x;
  whole.filterIntPol(a.data(), a.size());
  for (size_t i = 0; i < b.size(); ++i) single.filterIntPol(&b[i], 1);
  const size_t cuts[] = {0, 5, 17, 300, 301, 977};
  for (int k = 0; k < 5; ++k) mixed.filterIntPol(&c[cuts[k]], cuts[k + 1] - cuts[k]);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  EXPECT_EQ(whole.lastIn, x.back());
  EXPECT_EQ(whole.lastOut, a.back());
}

TEST(PowerLine, InterpolatingFilterOnConstant) {
  CMeFilterAcqPowerLineqv f;
  f.setFilterParametersIntPol(band(47, 53, 1024));
  // The template forgets with a time constant of 1 / weight periods: about 17 periods.
  std::vector<double> ones(10240, 1.0);
  for (size_t at = 0; at < ones.size(); at += 256) f.filterIntPol(&ones[at], 256);
  for (size_t i = 8192; i < ones.size(); ++i) ASSERT_NEAR(ones[i], 1.0, 1e-9) << i;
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
