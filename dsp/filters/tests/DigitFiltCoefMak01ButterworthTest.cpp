#include "dsp/filters/DigitFiltCoefMak01Butterworth.h"

#include "dsp/filters/tests/FilterResponse.h"
#include "dsp/filters/tests/ZeroPhaseGoldens.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace {

using filtertest::magnitude;

filter_iirspec makeSlot(int kind, double low, double high, int order, double fs = 1000) {
  filter_iirspec s{};
  s.enabled = 1;
  s.kind = kind;
  s.freqLow = low;
  s.freqHigh = high;
  s.order = order;
  s.sampleRate = fs;
  return s;
}

double mag(const filter_iirspec& s, double f) {
  return magnitude(s.numerator, s.denominator, s.coefCount, f, s.sampleRate);
}

// Squared magnitudes of the analogue prototypes under the prewarped frequency W = tan(pi f / fs).
double expectedMagnitude(const filter_iirspec& s, double f) {
  const double fs = s.sampleRate;
  const double W = std::tan(M_PI * f / fs);
  const double a = std::tan(M_PI * s.freqLow / fs), b = std::tan(M_PI * s.freqHigh / fs);
  double r;
  switch (s.kind) {
    case 0: r = W / b; break;
    case 1: r = a / W; break;
    case 2: r = (W * W - a * b) / ((b - a) * W); break;
    default: r = ((b - a) * W) / (W * W - a * b); break;
  }
  return 1.0 / std::sqrt(1.0 + std::pow(r * r, s.order));
}

TEST(ButterworthSlots, DefaultsForASampleRate) {
  CDigitFiltCoefMak01Butterworth d;
  EXPECT_EQ(d.harmonicCount, 3);
  EXPECT_EQ(d.enabledCount, 0);
  d.filterSlots[70].order = 13;  // outside the layout: left alone
  ASSERT_EQ(d.initCtfButterworthFilter4SmplRate(1000), 1);
  EXPECT_DOUBLE_EQ(d.freqMin, 0.1);
  EXPECT_DOUBLE_EQ(d.freqMax, 500);
  const filter_iirspec* s = d.getFilterCoeffPt();
  EXPECT_EQ(s, d.filterSlots);
  struct Expect {
    int slot, kind, enabled, order;
    double low, high;
  } cases[] = {{0, 0, 1, 4, 0.1, 500},    {1, 1, 1, 4, 0.1, 500},    {2, 2, 0, 4, 0.1, 500},
               {3, 3, 0, 4, 57, 63},      {4, 3, 0, 2, 57, 63},      {5, 3, 0, 2, 117, 123},
               {63, 3, 0, 2, 3597, 3603}};
  for (const Expect& e : cases) {
    SCOPED_TRACE(e.slot);
    EXPECT_EQ(s[e.slot].kind, e.kind);
    EXPECT_EQ(s[e.slot].enabled, e.enabled);
    EXPECT_EQ(s[e.slot].order, e.order);
    EXPECT_DOUBLE_EQ(s[e.slot].freqLow, e.low);
    EXPECT_DOUBLE_EQ(s[e.slot].freqHigh, e.high);
    EXPECT_EQ(s[e.slot].sampleRate, 1000);
    EXPECT_EQ(s[e.slot].coefCount, 0);
  }
  EXPECT_EQ(s[70].order, 13);
}

TEST(ButterworthSlots, CheckClampsEdgesIntoTheSampleRateRange) {
  CDigitFiltCoefMak01Butterworth d;
  struct Case {
    int kind;
    double low, high;
    int result, enabled;
    double low2, high2;
  } cases[] = {
      {0, 0, 0.095, 1, 1, 0, 0.095},       // within the tolerance below 0.1 Hz
      {0, 0, 0.05, 1, 1, 0, 0.1},          // raised to the minimum
      {0, 0, 700, 1, 1, 0, 500},           // lowered to half the rate
      {1, 0.05, 0, 1, 1, 0.1, 0},
      {1, 600, 0, 1, 1, 500, 0},
      {2, 0.01, 600, 1, 1, 0.5, 500},      // a band-pass edge that is too low becomes the width
      {3, 0.01, 600, 1, 1, 0.1, 500},      // a band-stop edge that is too low becomes the minimum
      {2, 10, 10.3, 0, 0, 10, 10.3},       // too narrow
      {3, 10, 10.3, 0, 0, 10, 10.3},
      {5, 10, 20, 0, 1, 10, 20},           // no such kind
  };
  for (const Case& c : cases) {
    filter_iirspec s = makeSlot(c.kind, c.low, c.high, 4);
    EXPECT_EQ(d.checkCorrectFilterSettings4SmplRate(&s), c.result) << c.kind << " " << c.low << " " << c.high;
    EXPECT_EQ(s.enabled, c.enabled);
    EXPECT_DOUBLE_EQ(s.freqLow, c.low2);
    EXPECT_DOUBLE_EQ(s.freqHigh, c.high2);
  }
  EXPECT_EQ(d.checkCorrectFilterSettings4SmplRate(nullptr), 0);

  d.initCtfButterworthFilter4SmplRate(1000);
  d.filterSlots[2] = makeSlot(2, 10, 10.3, 4);
  d.filterSlots[5].enabled = 1;
  EXPECT_EQ(d.checkCorrectAllFilterSettings4SmplRate(), 3);  // 0, 1 and 5 pass; 2 is disabled
  EXPECT_EQ(d.filterSlots[2].enabled, 0);
}

TEST(ButterworthDesign, LowOrdersMatchTheBilinearFormulas) {
  CDigitFiltCoefMak01Butterworth d;
  const double fs = 1000, fc = 100;
  const double K = std::tan(M_PI * fc / fs);

  filter_iirspec lp1 = makeSlot(0, 0, fc, 1);
  ASSERT_EQ(d.ctfButterworthIirFilterCoef(&lp1), 1);
  ASSERT_EQ(lp1.coefCount, 2);
  EXPECT_NEAR(lp1.numerator[0], K / (1 + K), 1e-12);
  EXPECT_NEAR(lp1.numerator[1], K / (1 + K), 1e-12);
  EXPECT_DOUBLE_EQ(lp1.denominator[0], 1.0);
  EXPECT_NEAR(lp1.denominator[1], (K - 1) / (K + 1), 1e-12);

  const double norm = 1 / (1 + std::sqrt(2.0) * K + K * K);
  const double a1 = 2 * (K * K - 1) * norm, a2 = (1 - std::sqrt(2.0) * K + K * K) * norm;
  filter_iirspec lp2 = makeSlot(0, 0, fc, 2);
  ASSERT_EQ(d.ctfButterworthIirFilterCoef(&lp2), 1);
  ASSERT_EQ(lp2.coefCount, 3);
  const double lpb[] = {K * K * norm, 2 * K * K * norm, K * K * norm};
  const double hpb[] = {norm, -2 * norm, norm};
  filter_iirspec hp2 = makeSlot(1, fc, 0, 2);
  ASSERT_EQ(d.ctfButterworthIirFilterCoef(&hp2), 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(lp2.numerator[i], lpb[i], 1e-12) << i;
    EXPECT_NEAR(hp2.numerator[i], hpb[i], 1e-12) << i;
  }
  EXPECT_NEAR(lp2.denominator[1], a1, 1e-12);
  EXPECT_NEAR(lp2.denominator[2], a2, 1e-12);
  EXPECT_NEAR(hp2.denominator[1], a1, 1e-12);
  EXPECT_NEAR(hp2.denominator[2], a2, 1e-12);

  // Order-1 band pass and band stop: bw s / (s^2 + bw s + w0^2) and (s^2 + w0^2) / (...).
  const double a = std::tan(M_PI * 50 / fs), b = std::tan(M_PI * 150 / fs);
  const double w02 = a * b, bw = b - a, D0 = 1 + bw + w02;
  filter_iirspec bp = makeSlot(2, 50, 150, 1);
  filter_iirspec bs = makeSlot(3, 50, 150, 1);
  ASSERT_EQ(d.ctfButterworthIirFilterCoef(&bp), 1);
  ASSERT_EQ(d.ctfButterworthIirFilterCoef(&bs), 1);
  ASSERT_EQ(bp.coefCount, 3);
  const double den[] = {1, 2 * (w02 - 1) / D0, (1 - bw + w02) / D0};
  const double bpb[] = {bw / D0, 0, -bw / D0};
  const double bsb[] = {(1 + w02) / D0, 2 * (w02 - 1) / D0, (1 + w02) / D0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(bp.denominator[i], den[i], 1e-12) << i;
    EXPECT_NEAR(bs.denominator[i], den[i], 1e-12) << i;
    EXPECT_NEAR(bp.numerator[i], bpb[i], 1e-12) << i;
    EXPECT_NEAR(bs.numerator[i], bsb[i], 1e-12) << i;
  }
}

TEST(ButterworthDesign, ResponsesOfEveryKind) {
  CDigitFiltCoefMak01Butterworth d;
  struct Case {
    int kind;
    double low, high;
    int order, coefs;
    double unity;  // where the gain is 1
  } cases[] = {
      {0, 0, 40, 4, 5, 0},
      {1, 2, 0, 4, 5, 500},
      {2, 40, 80, 4, 9, -1},  // unity at the warped centre
      {3, 57, 63, 2, 5, 0},
      {0, 0, 200, 5, 6, 0},
      {1, 30, 0, 3, 4, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " order " << c.order);
    filter_iirspec s = makeSlot(c.kind, c.low, c.high, c.order);
    ASSERT_EQ(d.ctfButterworthIirFilterCoef(&s), 1);
    EXPECT_EQ(s.coefCount, c.coefs);
    double unity = c.unity;
    if (unity < 0) unity = std::atan(std::sqrt(std::tan(M_PI * c.low / 1000) * std::tan(M_PI * c.high / 1000))) * 1000 / M_PI;
    EXPECT_NEAR(mag(s, unity), 1.0, 1e-7);
    // -3 dB at the edges of the kind.
    if (c.kind != 1) {
      EXPECT_NEAR(mag(s, c.high), M_SQRT1_2, 1e-7);
    }
    if (c.kind != 0) {
      EXPECT_NEAR(mag(s, c.low), M_SQRT1_2, 1e-7);
    }
    for (double f : {0.5, 5.0, 10.0, 30.0, 59.0, 60.0, 100.0, 250.0, 450.0}) {
      const double e = expectedMagnitude(s, f);
      EXPECT_NEAR(mag(s, f), e, 1e-7 + 1e-5 * e) << f << " Hz";
    }
  }
  // Stop-band attenuation of the order-4 40 Hz low pass: below -60 dB at 200 Hz.
  filter_iirspec lp = makeSlot(0, 0, 40, 4);
  d.ctfButterworthIirFilterCoef(&lp);
  EXPECT_LT(20 * std::log10(mag(lp, 200)), -60);
  filter_iirspec notch = makeSlot(3, 57, 63, 2);
  d.ctfButterworthIirFilterCoef(&notch);
  EXPECT_LT(mag(notch, 59.97), 1e-3);
}

TEST(ButterworthDesign, PolynomialsAreSciPysButter) {
  CDigitFiltCoefMak01Butterworth d;
  for (size_t i = 0; i < goldens::kGoldenPolynomialCount; ++i) {
    const goldens::GoldenPolynomial& g = goldens::kGoldenPolynomials[i];
    SCOPED_TRACE(testing::Message() << "kind " << g.kind << " order " << g.order << " at " << g.fs);
    filter_iirspec s = makeSlot(g.kind, g.kind == 0 ? g.fs * 0.0001 : g.low, g.kind == 1 ? g.fs * 0.5 : g.high,
                                g.order, g.fs);
    ASSERT_EQ(d.ctfButterworthIirFilterCoef(&s), 1);
    ASSERT_EQ(s.coefCount, g.count);
    for (int k = 0; k < g.count; ++k) {
      EXPECT_NEAR(s.numerator[k], g.b[k], 1e-11 * std::max(1.0, std::fabs(g.b[k]))) << k;
      EXPECT_NEAR(s.denominator[k], g.a[k], 1e-11 * std::max(1.0, std::fabs(g.a[k]))) << k;
    }
  }
}

// The zero-phase filters run the sections; the frequency responses read the polynomials. The
// polynomials of a narrow stop band or a low edge lose up to about 1e-6 of the gain to rounding.
TEST(ButterworthDesign, PolynomialsAndSectionsAreOneFilter) {
  CDigitFiltCoefMak01Butterworth d;
  const filter_iirspec cases[] = {makeSlot(0, 0, 40, 4), makeSlot(1, 2, 0, 4), makeSlot(2, 40, 80, 4),
                                  makeSlot(3, 57, 63, 4), makeSlot(3, 57, 63, 2), makeSlot(0, 0, 100, 5)};
  for (filter_iirspec s : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << s.kind << " order " << s.order);
    ASSERT_EQ(d.ctfButterworthIirFilterCoef(&s), 1);
    const sos::Cascade c = iirpass::sections(s);
    ASSERT_EQ(c.size(), static_cast<size_t>((s.coefCount - 1 + 1) / 2));
    double worst = 0;
    for (int i = 0; i < 4096; ++i) {
      const double f = 500.0 * i / 4096;
      const std::complex<double> z1 = std::polar(1.0, -2 * M_PI * f / 1000), z2 = z1 * z1;
      std::complex<double> h = 1.0;
      for (const sos::Section& q : c) h *= (q.b0 + q.b1 * z1 + q.b2 * z2) / (1.0 + q.a1 * z1 + q.a2 * z2);
      worst = std::max(worst, std::fabs(std::abs(h) - mag(s, f)));
    }
    EXPECT_LT(worst, 2e-6);
  }
}

TEST(ButterworthDesign, RefusedSlots) {
  CDigitFiltCoefMak01Butterworth d;
  struct Case {
    filter_iirspec slot;
    int enabledAfter;
  } cases[] = {
      {makeSlot(0, 0, 40, 0), 1},      // order outside 1 ... 20: slot unchanged
      {makeSlot(0, 0, 40, 21), 1},
      {makeSlot(0, 0, 40, 20), 1},     // 21 coefficients do not fit the 20 places
      {makeSlot(2, 8, 12, 10), 1},     // 21 coefficients
      {makeSlot(4, 8, 12, 2), 1},      // no such kind
      {makeSlot(0, 0, 0.05, 4), 0},    // below the range: disabled
      {makeSlot(1, 600, 0, 4), 0},     // above half the rate plus the tolerance
      {makeSlot(2, 10, 10.3, 4), 0},   // too narrow
      {makeSlot(3, 10, 10.3, 2), 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.slot.kind << " order " << c.slot.order);
    EXPECT_EQ(d.ctfButterworthIirFilterCoef(&c.slot), 0);
    EXPECT_EQ(c.slot.enabled, c.enabledAfter);
    EXPECT_EQ(c.slot.coefCount, 0);
  }
  EXPECT_EQ(d.ctfButterworthIirFilterCoef(nullptr), 0);
  filter_iirspec ok = makeSlot(0, 0, 0.095, 4);  // within the tolerance
  EXPECT_EQ(d.ctfButterworthIirFilterCoef(&ok), 1);
  filter_iirspec o19 = makeSlot(1, 30, 0, 19);
  EXPECT_EQ(d.ctfButterworthIirFilterCoef(&o19), 1);
  EXPECT_EQ(o19.coefCount, 20);
  filter_iirspec o9 = makeSlot(3, 30, 90, 9);
  EXPECT_EQ(d.ctfButterworthIirFilterCoef(&o9), 1);
  EXPECT_EQ(o9.coefCount, 19);
  // Nothing is written past the 20 numerator places for the refused orders.
  for (int order : {10, 14, 20}) {
    filter_iirspec band = makeSlot(2, 8, 12, order);
    band.numerator[19] = 7.0;
    band.denominator[20] = 8.0;
    EXPECT_EQ(d.ctfButterworthIirFilterCoef(&band), 0) << order;
    EXPECT_EQ(band.numerator[19], 7.0);
    EXPECT_EQ(band.denominator[20], 8.0);
    EXPECT_TRUE(iirpass::sections(band).empty()) << order;
  }
}

TEST(ButterworthDesign, EdgesWithinTheToleranceAboveHalfTheRateStayStable) {
  CDigitFiltCoefMak01Butterworth d;
  for (double f : {500.0, 500.009}) {
    filter_iirspec s = makeSlot(0, 0, f, 4);
    ASSERT_EQ(d.ctfButterworthIirFilterCoef(&s), 1) << f;
    // The product of the poles' moduli is |a[N]|: above 1 means a pole outside the circle.
    EXPECT_LE(std::fabs(s.denominator[4]), 1.0) << f;
    EXPECT_NEAR(mag(s, 100), 1.0, 1e-9);
  }
}

TEST(ButterworthDesign, StricterDesignAndDesignOfAllSlots) {
  CDigitFiltCoefMak01Butterworth d;
  struct Case {
    filter_iirspec slot;
    int result;
  } cases[] = {
      {makeSlot(0, 0, 0.95, 4), 0},  // below fs * 0.001
      {makeSlot(0, 0, 500, 4), 0},   // half the rate is excluded
      {makeSlot(2, 10, 14, 4), 0},   // width / fs below 0.005
      {makeSlot(0, 0, 21, 0), 0},
      {makeSlot(2, 10, 16, 4), 1},
      {makeSlot(0, 0, 40, 4), 1},
  };
  for (Case& c : cases) {
    filter_iirspec copy = c.slot;
    EXPECT_EQ(d.mkiir(&c.slot), c.result) << c.slot.freqLow << " " << c.slot.freqHigh;
    EXPECT_EQ(c.slot.enabled, c.result);
    if (c.result) {
      ASSERT_EQ(d.ctfButterworthIirFilterCoef(&copy), 1);
      for (int i = 0; i < copy.coefCount; ++i) {
        EXPECT_EQ(c.slot.numerator[i], copy.numerator[i]);
        EXPECT_EQ(c.slot.denominator[i], copy.denominator[i]);
      }
    }
  }
  filter_iirspec bad = makeSlot(7, 0, 40, 4);
  EXPECT_EQ(d.mkiir(&bad), 0);
  EXPECT_EQ(bad.enabled, 1);

  d.initCtfButterworthFilter4SmplRate(1000);
  // Slots 0 ... 63 hold designable settings except the harmonics above 500 Hz (slots 12 ...).
  const int all = d.makeAllButterworthCoeffs(false);
  EXPECT_EQ(all, 4 + 8);  // harmonics 1 ... 8 (57 ... 483 Hz) fit below 500 Hz
  EXPECT_EQ(d.filterSlots[2].coefCount, 9);
  EXPECT_EQ(d.filterSlots[4].coefCount, 5);
  d.initCtfButterworthFilter4SmplRate(1000);
  EXPECT_EQ(d.makeAllButterworthCoeffs(true), 2);
  EXPECT_EQ(d.filterSlots[2].coefCount, 0);
}

// Zero-phase filtering through the table.
class ZeroPhase : public CDigitFiltCoefMak01Butterworth02ctfqv {
 public:
  using CDigitFiltCoefMak01Butterworth02ctfqv::ctfFilterStdQv;
  explicit ZeroPhase(double fs) {
    initCtfButterworthFilter4SmplRate(fs);
    for (int i = 0; i < kSlots; ++i) filterSlots[i].enabled = 0;
  }
  // Filters x through slots 0 ... 7 and returns the result.
  std::vector<double> run(const std::vector<double>& x, INT64* result = nullptr) {
    const INT64 n = static_cast<INT64>(x.size());
    a = x;
    b.assign(n, -1.0);
    t.assign(n, -1.0);
    data = a.data();
    work = b.data();
    INT64 r = ctfFilterQv(data, work, t.data(), n);
    if (result) *result = r;
    return std::vector<double>(data, data + n);
  }
  std::vector<double> a, b, t;
  double* data = nullptr;
  double* work = nullptr;
};

std::vector<double> minusMean(std::vector<double> v, int from, int to) {
  double m = 0;
  for (int i = from; i < to; ++i) m += v[i];
  m /= (to - from);
  for (double& x : v) x -= m;
  return v;
}

TEST(ButterworthZeroPhase, PassBandSineUnshiftedStopBandSineRemoved) {
  const double fs = 1000;
  const int n = 4000;
  ZeroPhase z(fs);
  z.filterSlots[0].enabled = 1;
  z.filterSlots[0].freqHigh = 40;
  std::vector<double> keep = filtertest::sine(n, 5, fs, 1.0, 0.7);
  std::vector<double> x = keep;
  const std::vector<double> drop = filtertest::sine(n, 200, fs, 2.0);
  for (int i = 0; i < n; ++i) x[i] += drop[i];
  testsupport::MessageBoxRecorder boxes;
  INT64 r = 0;
  std::vector<double> y = z.run(x, &r);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(z.filterSlots[0].coefCount, 5);  // designed on the way
  // The filter takes the record's levels off; compare without them, away from both ends.
  std::vector<double> got = minusMean(y, 500, n - 500);
  std::vector<double> want = minusMean(keep, 500, n - 500);
  EXPECT_LT(filtertest::maxDiff(got, want, 500, n - 500), 1e-3);

  // The same 5 Hz sine delayed by one sample is told apart: the comparison sees a shift.
  std::vector<double> late = minusMean(filtertest::sine(n, 5, fs, 1.0, 0.7 - 2 * M_PI * 5 / fs), 500, n - 500);
  EXPECT_GT(filtertest::maxDiff(got, late, 500, n - 500), 0.02);

  // Alone, the 200 Hz sine is gone (attenuated twice, once in each direction).
  std::vector<double> gone = minusMean(z.run(drop), 500, n - 500);
  EXPECT_LT(filtertest::maxAbs(gone, 500, n - 500), 1e-5);
}

TEST(ButterworthZeroPhase, CascadeRunsEveryEnabledSlot) {
  const double fs = 1000;
  const int n = 6000;
  ZeroPhase z(fs);
  z.filterSlots[0].enabled = 1;
  z.filterSlots[0].freqHigh = 100;
  z.filterSlots[1].enabled = 1;
  z.filterSlots[1].freqLow = 2;
  z.filterSlots[4].enabled = 1;  // 57 ... 63 Hz
  // Harmonic slots beyond the first four, moved onto a 20 Hz and a 40 Hz sine.
  z.filterSlots[8].enabled = 1;
  z.filterSlots[8].freqLow = 17;
  z.filterSlots[8].freqHigh = 23;
  z.filterSlots[63].enabled = 1;
  z.filterSlots[63].freqLow = 37;
  z.filterSlots[63].freqHigh = 43;
  std::vector<double> keep = filtertest::sine(n, 8, fs);
  std::vector<double> x = keep;
  const std::vector<double> line = filtertest::sine(n, 60, fs, 3.0);
  const std::vector<double> slow = filtertest::sine(n, 0.05, fs, 5.0);
  const std::vector<double> at20 = filtertest::sine(n, 20, fs, 2.0);
  const std::vector<double> at40 = filtertest::sine(n, 40, fs, 2.0);
  for (int i = 0; i < n; ++i) x[i] += 10 + line[i] + slow[i] + at20[i] + at40[i];
  testsupport::MessageBoxRecorder boxes;
  std::vector<double> y = z.run(x);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(z.filterSlots[8].coefCount, 5);
  EXPECT_EQ(z.filterSlots[63].coefCount, 5);
  EXPECT_LT(filtertest::maxDiff(y, keep, 1500, n - 1500), 0.01);
}

// Line removal at 1 kHz through the harmonic slots: 60 Hz and its harmonics up to 480 Hz fall
// below -40 dB and a 10 Hz sine keeps its level within 0.01 dB.
TEST(ButterworthZeroPhase, PowerLineHarmonicsGoAndTenHertzStays) {
  const double fs = 1000;
  const int n = 10000;
  ZeroPhase z(fs);
  for (int h = 1; h <= 8; ++h) z.filterSlots[3 + h].enabled = 1;
  std::vector<double> x = filtertest::sine(n, 10, fs);
  for (int h = 1; h <= 8; ++h) {
    const std::vector<double> line = filtertest::sine(n, 60.0 * h, fs, 1.0, h);
    for (int i = 0; i < n; ++i) x[i] += line[i];
  }
  const std::vector<double> y = z.run(x);
  // Amplitude at f over the middle 6 s, a whole number of periods of every component.
  auto amplitude = [&](double f) {
    double c = 0, s = 0;
    for (int i = 2000; i < 8000; ++i) {
      c += y[i] * std::cos(2 * M_PI * f * i / fs);
      s += y[i] * std::sin(2 * M_PI * f * i / fs);
    }
    return 2 * std::hypot(c, s) / 6000;
  };
  for (int h = 1; h <= 8; ++h) EXPECT_LT(20 * std::log10(amplitude(60.0 * h)), -40) << 60 * h << " Hz";
  EXPECT_NEAR(20 * std::log10(amplitude(10)), 0, 0.01);
}

TEST(ButterworthZeroPhase, ConstantRecordKeepsItsLevelThroughLowPassAndBandStop) {
  struct Case {
    int kind;
    double level;
  } cases[] = {{0, 7.5}, {1, 0}, {2, 0}, {3, 7.5}};
  for (const Case& c : cases) {
    ZeroPhase z(1000);
    z.filterSlots[c.kind].enabled = 1;
    z.filterSlots[c.kind].freqLow = 10;
    z.filterSlots[c.kind].freqHigh = 40;
    std::vector<double> y = z.run(std::vector<double>(500, 7.5));
    for (int i = 0; i < 500; ++i) ASSERT_NEAR(y[i], c.level, 1e-9) << "kind " << c.kind << ", sample " << i;
  }
}

TEST(ButterworthZeroPhase, ResultBufferAndPointerExchange) {
  ZeroPhase z(1000);
  z.filterSlots[2].enabled = 1;
  z.filterSlots[2].freqLow = 5;
  z.filterSlots[2].freqHigh = 50;
  std::vector<double> x = filtertest::sine(300, 20, 1000);
  z.run(x);
  EXPECT_EQ(z.data, z.b.data());  // one stage: the result is in the former work buffer
  EXPECT_EQ(z.work, z.a.data());

  z.filterSlots[0].enabled = 1;
  z.filterSlots[0].freqHigh = 100;
  z.run(x);
  EXPECT_EQ(z.data, z.a.data());  // two stages: back in data, no exchange
}

TEST(ButterworthZeroPhase, NothingEnabledShortRecordsAndFailedDesigns) {
  testsupport::MessageBoxRecorder boxes;
  ZeroPhase z(1000);
  std::vector<double> x{1, 2, 3, 4};
  INT64 r = -1;
  std::vector<double> y = z.run(x, &r);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(y, x);
  EXPECT_EQ(z.data, z.a.data());
  EXPECT_EQ(boxes.count(), 0u);

  // A record shorter than the coefficient count is copied unchanged, once per enabled slot.
  z.filterSlots[0].enabled = 1;
  z.filterSlots[0].freqHigh = 40;
  z.filterSlots[1].enabled = 1;
  z.filterSlots[1].freqLow = 2;
  y = z.run(x, &r);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(y, x);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Do filter zeroPhaseShiftIIRDigitFilter error!"));
  EXPECT_EQ(boxes.texts()[1], CString("Do filter zeroPhaseShiftIIRDigitFilter error!"));

  // A slot that cannot be designed is reported and passes its input through.
  boxes.clear();
  ZeroPhase w(1000);
  w.filterSlots[0].enabled = 1;
  w.filterSlots[0].freqHigh = 40;
  w.filterSlots[2].enabled = 1;
  w.filterSlots[2].freqLow = 10;
  w.filterSlots[2].freqHigh = 10.2;
  std::vector<double> s = filtertest::sine(1000, 5, 1000);
  std::vector<double> both = w.run(s);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Do filter getButterworthIirFilterCoef error!"));
  EXPECT_EQ(w.filterSlots[2].enabled, 0);
  ZeroPhase only(1000);
  only.filterSlots[0].enabled = 1;
  only.filterSlots[0].freqHigh = 40;
  EXPECT_EQ(both, only.run(s));
}

TEST(ButterworthZeroPhase, AssignmentCopiesRangeAndSlots) {
  ZeroPhase a(500);
  a.filterSlots[3].enabled = 1;
  a.harmonicCount = 9;
  a.enabledCount = 5;
  CDigitFiltCoefMak01Butterworth02ctfqv b;
  b = a;
  EXPECT_EQ(b.sampleRate, 500);
  EXPECT_EQ(b.freqMax, 250);
  EXPECT_EQ(b.filterSlots[3].enabled, 1);
  EXPECT_EQ(b.filterSlots[63].freqLow, 3597);
  EXPECT_EQ(b.harmonicCount, 3);
  EXPECT_EQ(b.enabledCount, 0);
}

}  // namespace
