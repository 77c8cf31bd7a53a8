/*
 * Drives the acquisition filters with short signals whose output can be worked out by hand or by a
 * plain difference equation. Parameters enter as one record; setting it fixes the coefficients,
 * and the filter calls then change the samples in place while state carries from block to block.
 * Further tests cover settling times, copies that own their table, and the magnitude response
 * computed straight from a record.
 */
#include "dsp/filters/MeFilterAcq.h"

#include "dsp/filters/tests/FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Builds an enabled record of kind 0 from plain coefficient lists. The count comes from b alone;
// entries of a that are not given stay 0 from the memset. Both lists must fit the record's fixed
// arrays.
filter_iirspec record(std::vector<double> b, std::vector<double> a) {
  filter_iirspec s;
  std::memset(&s, 0, sizeof(s));
  s.enabled = 1;
  s.kind = 0;
  s.coefCount = static_cast<int>(b.size());
  for (size_t i = 0; i < b.size(); ++i) s.numerator[i] = b[i];
  for (size_t i = 0; i < a.size(); ++i) s.denominator[i] = a[i];
  return s;
}

TEST(AcqBaseFilter, GainAndRecursion) {
  CMeFilterAcq f;
  f.setFilterParameters(record({2}, {0}));
  EXPECT_EQ(f.spec.order, 2);
  double x[3] = {1, -3, 0.5};
  f.filter(x, 3);
  EXPECT_EQ(x[0], 2);
  EXPECT_EQ(x[1], -6);
  EXPECT_EQ(x[2], 1);

  CMeFilterAcq g;
  g.setFilterParameters(record({1, 0}, {7, -0.5}));  // denominator[0] takes no part
  std::vector<double> step(6, 1.0);
  g.filter(step.data(), 6);
  double expect = 0;
  for (double v : step) {
    // The outputs run 1, 1.5, 1.75 and on towards 2, the feedback being minus denominator[1].
    expect = 1 + 0.5 * expect;
    EXPECT_DOUBLE_EQ(v, expect);
  }
}

// A fifth-order record over 20-sample ring wraps: whole record versus blocks of 7.
TEST(AcqBaseFilter, BlocksEqualTheWholeRecord) {
  const filter_iirspec s = record({0.2, 0.3, -0.1, 0.05, 0.02}, {1, -0.4, 0.1, -0.02, 0.01});
  std::vector<double> x = filtertest::sine(103, 13, 250);
  for (size_t i = 0; i < x.size(); ++i) x[i] += 0.3 * std::cos(0.7 * i);
  std::vector<double> expect(x.size(), 0.0);
  for (size_t i = 0; i < x.size(); ++i) {
    // Samples before the start count as 0, and j = 0 skips the feedback term because the leading
    // denominator coefficient is taken as 1.
    for (int j = 0; j < 5 && j <= static_cast<int>(i); ++j) {
      expect[i] += s.numerator[j] * x[i - j] - (j ? s.denominator[j] * expect[i - j] : 0.0);
    }
  }
  CMeFilterAcq f;
  f.setFilterParameters(s);
  std::vector<double> y = x;
  // 103 samples make fourteen blocks of 7 and a last one of 5, so block edges fall at changing
  // places in the ring.
  for (size_t at = 0; at < y.size(); at += 7) f.filter(y.data() + at, std::min<size_t>(7, y.size() - at));
  for (size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(y[i], expect[i], 1e-12) << i;

  // A disabled record must leave the samples exactly as they were.
  filter_iirspec off = s;
  off.enabled = 0;
  CMeFilterAcq d;
  d.setFilterParameters(off);
  std::vector<double> z = x;
  d.filter(z.data(), static_cast<INT64>(z.size()));
  EXPECT_EQ(z, x);
}

TEST(AcqSmoothing, HighPassDecaysLowPassConverges) {
  filter_iirspec s = record({}, {});
  // One record serves both filters: the high pass reads freqLow and the low pass freqHigh. The
  // smoothing factor is 2 pi f / rate, so 0.00628 for 1 Hz and 0.0628 for 10 Hz.
  s.sampleRate = 1000;
  s.freqLow = 1;
  s.freqHigh = 10;
  CMeFilterAcqHPFilter hp;
  hp.setFilterParameters(s);
  EXPECT_NEAR(hp.spec.numerator[0], 2 * M_PI / 1000, 1e-15);
  std::vector<double> x(5000, 3.0);
  hp.filter(x.data(), 2500);
  hp.filter(x.data() + 2500, 2500);  // the smoothed value carries over
  // The output is the input less its smoothed value, which starts at 0. Each sample of a constant
  // therefore shrinks by 1 - k: 3 gives 2.981 first.
  const double k = 2 * M_PI / 1000;
  EXPECT_NEAR(x[0], 3 * (1 - k), 1e-12);
  EXPECT_NEAR(x[4999], 3 * std::pow(1 - k, 5000), 1e-9);
  for (size_t i = 1; i < x.size(); ++i) ASSERT_LT(x[i], x[i - 1]);

  CMeFilterAcqLPFilter lp;
  lp.setFilterParameters(s);
  std::vector<double> c(3000, -2.0);
  lp.filter(c.data(), 3000);
  EXPECT_NEAR(c[2999], -2.0, 1e-9);
  // A new record restarts the smoothed value.
  lp.setFilterParameters(s);
  // From a smoothed value of 0 the first output is 0.0628; one carried over from the run above
  // would give about -1.81.
  double one = 1.0;
  lp.filter(&one, 1);
  EXPECT_NEAR(one, 2 * M_PI * 10 / 1000, 1e-15);
}

TEST(AcqSettling, TimesAndCopies) {
  CMeFilterAcqNotchFilter n(50, 2);
  // The divisor is the literal 6.28, not 2 pi. The two results differ by about 8e-5, far more than
  // the tolerance.
  EXPECT_NEAR(n.getSettlingTime(), 0.01 + 1 / 6.28, 1e-12);
  EXPECT_EQ(n.passKind, 3);
  CMeFilterAcqHPFilter hp;
  EXPECT_EQ(hp.getSettlingTime(), 0.0);
  EXPECT_EQ(hp.PassFilter(2, 1, 9), 0);
  EXPECT_NEAR(hp.getSettlingTime(), 0.1375, 1e-12);
  EXPECT_EQ(hp.passKind, 1);
  CMeFilterAcqLPFilter lp;
  lp.PassFilter(5, 0, 0);
  EXPECT_NEAR(lp.getSettlingTime(), 1 / (10 * M_PI), 1e-12);

  double values[3] = {1, 2, 3};
  CMeFilterAcq t(7.5, 3, values);
  // Changing the source array after construction shows that the filter took its own copy of the
  // table.
  values[0] = 99;
  CMeFilterAcq u(t);
  EXPECT_NE(u.table, t.table);
  EXPECT_EQ(u.table[0], 1.0);
  EXPECT_EQ(u.cornerFrequency, 7.5);
  EXPECT_EQ(u == t, 0);
  CMeFilterAcq v;
  v = t;
  EXPECT_NE(v.table, t.table);
  EXPECT_EQ(v.tableCount, 3);
}

TEST(AcqFrequencyResponse, RecordMagnitudes) {
  filter_iirspec s = record({0.5, 0.5}, {1, 0});
  EXPECT_NEAR(CMFilterFaceqv::freqResponse(&s, 1000, 0), 1.0, 1e-12);
  EXPECT_NEAR(CMFilterFaceqv::freqResponse(&s, 1000, 500), 0.0, 1e-12);
  // For two equal taps the gain is cos(pi f / rate), so a quarter of the rate gives cos(45
  // degrees) = 0.7071.
  EXPECT_NEAR(CMFilterFaceqv::freqResponse(&s, 1000, 250), std::sqrt(0.5), 1e-12);
  // The response call writes to the caller's record: this entry was 1 before it.
  EXPECT_EQ(s.denominator[0], 0.0);
  filter_iirspec none = record({}, {});
  EXPECT_EQ(CMFilterFaceqv::freqResponse(&none, 1000, 100), 0.0);
  none.enabled = 2;
  EXPECT_EQ(CMFilterFaceqv::freqResponse(&none, 1000, 100), 1.0);
  // The denominator works out as 1 - z^-1, which is 0 at DC, so the result is infinite; the stored
  // leading 0 is not used as a coefficient.
  filter_iirspec pole = record({1, 0}, {0, -1});  // pole at z = 1
  EXPECT_TRUE(std::isinf(CMFilterFaceqv::freqResponse(&pole, 1000, 0)));
  // A recursive record against the shared response helper.
  filter_iirspec r = record({0.2, 0.4, 0.2}, {1, -0.3, 0.2});
  EXPECT_NEAR(CMFilterFaceqv::freqResponse(&r, 500, 60), filtertest::magnitude(r.numerator, r.denominator, 3, 60, 500),
              1e-12);
}

}  // namespace
