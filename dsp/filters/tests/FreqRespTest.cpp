/*
 * Checks the frequency response computed from Remez extremal data, and the CRemezData arrays that
 * hold it. cubicDesign stores four points of a known cubic, so the interpolated amplitude at
 * frequency f must be poly(cos(2 pi f)). _10Freq2FiltRspAmp gives one such value; freqResponseM
 * fills tables owned by the object and freqResponseS tables of the caller, both with the factor
 * for the filter's symmetry and length.
 */
#include "dsp/filters/FreqResp.h"

#include "dsp/filters/RemezData.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

double poly(double x) { return 0.5 + 0.3 * x - 0.2 * x * x + 0.1 * x * x * x; }

// Extremal data of a cubic through four frequencies: abscissae, Lagrange barycentric weights
// 1 / prod (x_i - x_j) and values, so that the interpolation gives the cubic everywhere.
void cubicDesign(CRemezData& d) {
  // The 3 gives room for 6 extremal entries, enough for the four points used here.
  ASSERT_EQ(d.newRemezData(10, 3), 1);
  // The cosines are 1, 0.809, 0 and -0.809; they must differ, since each weight divides by their
  // differences.
  const double f[] = {0.0, 0.1, 0.25, 0.4};
  for (int i = 0; i < 4; ++i) d.x[i] = std::cos(2 * M_PI * f[i]);
  for (int i = 0; i < 4; ++i) {
    double p = 1;
    for (int j = 0; j < 4; ++j)
      if (j != i) p *= d.x[i] - d.x[j];
    d.ad[i] = 1 / p;
    d.y[i] = poly(d.x[i]);
  }
}

TEST(RemezData, AllocationAndRelease) {
  CRemezData d;
  EXPECT_EQ(d.freeRemezData(), 1);
  EXPECT_EQ(d.denseGrid, nullptr);
  EXPECT_EQ(d.symmetric, 0);
  ASSERT_EQ(d.newRemezData(100, 17), 1);
  // Both sizes are doubled: 100 gives 200 grid entries and 17 gives 34 extremal entries.
  // foundExtremals is two longer than the grid.
  EXPECT_EQ(d.gridCapacity, 200);
  EXPECT_EQ(d.extremalCapacity, 34);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(d.denseGrid[i] + d.desired[i] + d.weights[i] + d.errors[i], 0.0);
  for (int i = 0; i < 202; ++i) ASSERT_EQ(d.foundExtremals[i], 0);
  for (int i = 0; i < 34; ++i) ASSERT_EQ(d.taps[i] + d.ad[i] + d.x[i] + d.y[i] + d.extremals[i], 0);
  d.x[3] = 0.25;
  d.symmetric = 1;
  CRemezData copy(d);
  EXPECT_NE(copy.x, d.x);
  EXPECT_EQ(copy.x[3], 0.25);
  EXPECT_EQ(copy.symmetric, 1);
  // A size of 0 is refused, but the old arrays are released first and their pointers end up null.
  EXPECT_EQ(d.newRemezData(0, 5), 0);
  for (const void* p : {(const void*)d.denseGrid, (const void*)d.foundExtremals, (const void*)d.x,
                        (const void*)d.extremals})
    EXPECT_EQ(p, nullptr);
  double* a = new double[3];
  EXPECT_EQ(CRemezData::freeA1(a), 1);
  EXPECT_EQ(a, nullptr);
  {
    // Four allocations succeed, the grid arrays, and the fifth fails. What was allocated before
    // the failure stays in the object, as the two checks below show.
    allocfail::FailNothrowAllocation fail(4);  // foundExtremals
    EXPECT_EQ(d.newRemezData(10, 3), 0);
  }
  EXPECT_NE(d.errors, nullptr);
  EXPECT_EQ(d.foundExtremals, nullptr);
}

TEST(FreqResp, BarycentricAmplitude) {
  CRemezData d;
  cubicDesign(d);
  double a = 0;
  for (double f : {0.0, 0.05, 0.1, 0.17, 0.3, 0.45, 0.5}) {
    ASSERT_EQ(CFreqResp::_10Freq2FiltRspAmp(f, 3, &d, a), 1);
    EXPECT_NEAR(a, poly(std::cos(2 * M_PI * f)), 1e-12) << f;
  }
  // At an extremal the value itself.
  ASSERT_EQ(CFreqResp::_10Freq2FiltRspAmp(0.25, 3, &d, a), 1);
  // At an extremal the barycentric formula would divide by zero, so the stored value is returned
  // and can be compared exactly.
  EXPECT_EQ(a, d.y[2]);
  a = 5;
  // The third argument is the last extremal index, not a count: 3 covers the four points, while -1
  // and 6 are out of range. A failure sets the amplitude to 1, which the marker 5 makes visible.
  EXPECT_EQ(CFreqResp::_10Freq2FiltRspAmp(0.3, -1, &d, a), 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(CFreqResp::_10Freq2FiltRspAmp(0.3, 6, &d, a), 0);  // beyond the 6 extremal entries
  // With all weights at 0 the barycentric denominator is 0, which must be reported and not divided
  // by.
  for (int i = 0; i < 4; ++i) d.ad[i] = 0;
  a = 5;
  EXPECT_EQ(CFreqResp::_10Freq2FiltRspAmp(0.3, 3, &d, a), 0);
  EXPECT_EQ(a, 1);
}

TEST(FreqResp, TablesBySymmetryAndLength) {
  CRemezData d;
  cubicDesign(d);
  struct Case {
    INT64 symmetric, numTaps;
    double (*factor)(double f);
  };
  // Each linear-phase kind multiplies the cubic by its own factor: cos(pi f) for symmetric even
  // lengths, 1 for symmetric odd ones, sin(pi f) and sin(2 pi f) for antisymmetric even and odd
  // ones.
  const Case cases[] = {
      {1, 8, [](double f) { return std::cos(M_PI * f); }},
      {1, 7, [](double) { return 1.0; }},
      {0, 8, [](double f) { return std::sin(M_PI * f); }},
      {0, 7, [](double f) { return std::sin(2 * M_PI * f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symmetric * 100 + c.numTaps);
    CFreqResp t;
    ASSERT_EQ(t.freqResponseM(c.symmetric, c.numTaps, 3, &d, 11), 11);
    ASSERT_EQ(t.pointCount, 11);
    for (int i = 0; i < 11; ++i) {
      // Eleven points cover f = 0 to 0.5 in steps of 0.05; the table stores them as fractions of
      // half the sample rate, 0 to 1.
      const double f = 0.05 * i;
      const double want = poly(std::cos(2 * M_PI * f)) * c.factor(f);
      EXPECT_NEAR(t.frequencies[i], 0.1 * i, 1e-15);
      EXPECT_NEAR(t.amplitudes[i], want, 1e-12) << i;
      // Near a zero the decibel value depends on rounding alone, so it is compared only where the
      // amplitude is clearly above that.
      if (std::fabs(want) > 1e-9) {
        EXPECT_NEAR(t.gainsDb[i], 20 * std::log10(std::fabs(want)), 1e-9) << i;
      }
    }
    std::vector<double> fr(11), am(11), gd(11);
    ASSERT_EQ(t.freqResponseS(c.symmetric, c.numTaps, 3, &d, fr.data(), am.data(), gd.data(), 11), 1);
    for (int i = 0; i < 11; ++i) {
      EXPECT_EQ(fr[i], t.frequencies[i]);
      EXPECT_EQ(am[i], t.amplitudes[i]);
      EXPECT_EQ(gd[i], t.gainsDb[i]);
    }
    if (c.symmetric == 1 && c.numTaps == 8) {
      // In floating point cos(pi / 2) is about 6e-17 and the cubic there is -0.1, which would be
      // near -344 dB; the table stops at -300.
      EXPECT_EQ(t.gainsDb[10], -300);  // cos(pi / 2)
    }
    if (c.symmetric == 0) {
      EXPECT_EQ(t.gainsDb[0], -300);  // sin 0
    }
  }
}

TEST(FreqResp, DefaultCountCopiesAndFailures) {
  CRemezData d;
  cubicDesign(d);
  CFreqResp t;
  // A count of 0 selects the default of 250 points. The last one lies at half the sample rate,
  // where x = -1 and the cubic is -0.1.
  ASSERT_EQ(t.freqResponseM(1, 7, 3, &d, 0), 250);
  EXPECT_EQ(t.frequencies[0], 0.0);
  EXPECT_DOUBLE_EQ(t.frequencies[249], 1.0);
  EXPECT_NEAR(t.amplitudes[249], poly(-1.0), 1e-12);
  CFreqResp copy(t), assigned;
  assigned = t;
  for (const CFreqResp* c : {&copy, &assigned}) {
    EXPECT_EQ(c->pointCount, 250);
    ASSERT_NE(c->gainsDb, t.gainsDb);
    EXPECT_EQ(c->gainsDb[100], t.gainsDb[100]);
  }

  // A zero barycentric denominator ends the fill.
  CRemezData flat;
  ASSERT_EQ(flat.newRemezData(10, 3), 1);
  // The weights are still 0 from the allocation. None of these abscissae is the cosine of
  // frequency 0, so the first point needs the interpolation and fails.
  for (int i = 0; i < 4; ++i) flat.x[i] = std::cos(2 * M_PI * 0.1 * (i + 1));
  EXPECT_EQ(t.freqResponseM(1, 7, 3, &flat, 20), 0);
  std::vector<double> fr(5), am(5), gd(5);
  EXPECT_EQ(t.freqResponseS(1, 7, 3, &flat, fr.data(), am.data(), gd.data(), 5), 0);
  // The caller's tables of no entries: nothing to compute, so no failure; missing tables with
  // entries to fill are refused.
  EXPECT_EQ(t.freqResponseS(1, 7, 3, &d, fr.data(), am.data(), gd.data(), 0), 1);
  EXPECT_EQ(t.freqResponseS(1, 7, 3, &d, nullptr, am.data(), gd.data(), 5), 0);

  // Records the message boxes, so the test can count them and read their text.
  testsupport::MessageBoxRecorder boxes;
  // Lets 0, 1 or 2 allocations succeed before one fails; wherever it happens, the call must return
  // 0 and report exactly once.
  for (int skip : {0, 1, 2}) {
    SCOPED_TRACE(skip);
    boxes.clear();
    {
      allocfail::FailNothrowAllocation fail(skip);
      EXPECT_EQ(t.freqResponseM(1, 7, 3, &d, 30), 0);
    }
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Not enough memory!"));
  }
}

}  // namespace
