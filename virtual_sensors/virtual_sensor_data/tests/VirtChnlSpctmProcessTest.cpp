/*
 * Checks the operations that read or change one table of a spectrum in place: ranges, averages,
 * logarithm, scaling, band normalisation, baseline ratio and block fills. The table is picked by a
 * kind number, 0 for real, 1 for imaginary and 2 for derived. The tests build small spectra from
 * literal rows, run an operation, check its return value and read the table back with valuesOf.
 * Two pieces of state link the operations: the cached minimum, maximum and mean, which a computed
 * range fills and later queries may return, and the processed flag, which operations that change
 * values set.
 */
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"

#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/tests/SpectrumTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using spctmtest::Rows;
using spctmtest::spectrumOf;
using spctmtest::valuesOf;

namespace {

// 4 time points x 3 bands.
Rows base() { return {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}; }

}  // namespace

// An invalid kind, a missing table or an empty spectrum fails every operation and changes nothing.
TEST(VirtChnlSpctmProcess, InvalidKindsAndMissingTablesFail) {
  using Op = std::function<double(CVirtChnlSpctmqv&, int kind)>;
  // Targets for the operations with output arguments. The lambdas capture them by reference and
  // their contents are not checked in this test.
  double a = 0, b = 0, c = 0;
  INT64 n = 0;
  const struct {
    const char* name;
    Op op;
  } ops[] = {
      {"getSpctmFreqAverage", [](CVirtChnlSpctmqv& s, int k) { return s.getSpctmFreqAverage(0, true, k); }},
      {"globaleNormalSpctmFreq", [](CVirtChnlSpctmqv& s, int k) { return s.globaleNormalSpctmFreq(0, 2, k); }},
      {"getSpctmRange", [&](CVirtChnlSpctmqv& s, int k) { return s.getSpctmRange(&a, &b, &c, 1, k); }},
      {"getSpctmRangeAbs", [&](CVirtChnlSpctmqv& s, int k) { return s.getSpctmRangeAbs(&a, &b, &c, 1, k); }},
      {"transformSpctm2log", [](CVirtChnlSpctmqv& s, int k) { return s.transformSpctm2log(k); }},
      {"rootStrip", [](CVirtChnlSpctmqv& s, int k) { return s.rootStrip(0, 2, 1, k); }},
      {"setSpctmNAN2zero", [](CVirtChnlSpctmqv& s, int k) { return s.setSpctmNAN2zero(k); }},
      {"normSpctmValue2Shrt", [](CVirtChnlSpctmqv& s, int k) { return s.normSpctmValue2Shrt(2, 1, k); }},
      {"normalizeSpctm4FreqX", [](CVirtChnlSpctmqv& s, int k) { return s.normalizeSpctm4FreqX(0, k); }},
      {"cutSpctmDataExtrama", [](CVirtChnlSpctmqv& s, int k) { return s.cutSpctmDataExtrama(2, 5, 0, k); }},
      {"cutSpctmTimeBlock", [](CVirtChnlSpctmqv& s, int k) { return s.cutSpctmTimeBlock(0, 1, 0, k); }},
      {"cutSpctmFreqBlock", [](CVirtChnlSpctmqv& s, int k) { return s.cutSpctmFreqBlock(0, 1, 0, k); }},
      {"cutSpctmSelect", [](CVirtChnlSpctmqv& s, int k) { return s.cutSpctmSelect(0, 1, 0, 1, 0, k); }},
      {"getSelectSpctmValue", [](CVirtChnlSpctmqv& s, int k) { return s.getSelectSpctmValue(0, 1, 0, 1, k); }},
      {"getSelectSpctmValueX", [&](CVirtChnlSpctmqv& s, int k) { return s.getSelectSpctmValueX(0, 1, 0, 1, a, n, k); }},
      {"scaleSpctm", [](CVirtChnlSpctmqv& s, int k) { return s.scaleSpctm(3, k); }},
  };
  for (const auto& o : ops) {
    SCOPED_TRACE(o.name);
    auto s = spectrumOf(base());
    // -1 and 3 are no kinds at all, while 1 and 2 are valid kinds whose tables this real-only
    // spectrum does not have. Op returns double so that status codes and averages can be compared
    // with the same 0.0.
    for (int kind : {-1, 1, 2, 3}) EXPECT_EQ(o.op(*s, kind), 0.0) << "kind " << kind;
    EXPECT_EQ(valuesOf(*s, 0), base());
    // A refused operation must not mark the spectrum as processed.
    EXPECT_EQ(s->processed, 0);
    // Here the kind is valid and the table itself is absent, which has to fail in the same way.
    CVirtChnlSpctmqv empty;
    EXPECT_EQ(o.op(empty, 0), 0.0);
  }
}

// The operations that start from the first row fail on a table without it: the range queries
// give their zeros, and nothing is read, cached or changed.
TEST(VirtChnlSpctmProcess, ATableWithoutItsFirstRowFailsTheRowStartingQueries) {
  // Captured by reference in the table below and set to 7 again before each operation. Afterwards
  // 7 means the outputs were not touched and 0 means the query wrote its zeros.
  double lo = 7, hi = 7, mean = 7;
  using Op = std::function<double(CVirtChnlSpctmqv&)>;
  const struct {
    const char* name;
    Op op;
    double outputs;  // what min, max and mean hold afterwards
  } ops[] = {
      {"getSpctmFreqAverage", [](CVirtChnlSpctmqv& s) { return s.getSpctmFreqAverage(1, true, 0); }, 7},
      {"globaleNormalSpctmFreq", [](CVirtChnlSpctmqv& s) { return s.globaleNormalSpctmFreq(1, 2, 0); }, 7},
      {"getSpctmRange", [&](CVirtChnlSpctmqv& s) { return s.getSpctmRange(&lo, &hi, &mean, 1, 0); }, 0},
      {"getSpctmRange cached", [&](CVirtChnlSpctmqv& s) { return s.getSpctmRange(&lo, &hi, &mean, 0, 0); }, 0},
      {"getSpctmRangeAbs", [&](CVirtChnlSpctmqv& s) { return s.getSpctmRangeAbs(&lo, &hi, &mean, 1, 0); }, 0},
  };
  for (const auto& o : ops) {
    SCOPED_TRACE(o.name);
    auto s = spectrumOf(base());
    // 9 is a marker that computing could not produce, as the largest value of base() is 12.
    s->cachedMaximum = 9;
    // Each row is an array of its own, so one can be released alone. The handle must become null
    // at once: the operations test for it, and a stale pointer would be released a second time
    // with the spectrum.
    delete[] s->realTable[0];
    s->realTable[0] = nullptr;
    lo = hi = mean = 7;
    EXPECT_EQ(o.op(*s), 0.0);
    EXPECT_EQ(lo, o.outputs);
    EXPECT_EQ(hi, o.outputs);
    EXPECT_EQ(mean, o.outputs);
    EXPECT_EQ(s->cachedMaximum, 9) << "the cache stays";
    for (int t = 1; t < 4; ++t)
      for (int f = 0; f < 3; ++f) EXPECT_EQ(s->realTable[t][f], base()[t][f]);
  }
}

TEST(VirtChnlSpctmProcess, RangesAndAverages) {
  auto s = spectrumOf({{1, -6, 3}, {4, 5, 0}});
  double lo = 7, hi = 7, mean = 7;
  // Never computed: the cached zeros.
  EXPECT_EQ(s->getSpctmRange(&lo, &hi, &mean, 0, 0), 1);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  EXPECT_EQ(mean, 0);
  // The fourth argument asks for a new computation. The values sum to 1 - 6 + 3 + 4 + 5 + 0 = 7
  // over 6 cells, and the results also go into the cache.
  EXPECT_EQ(s->getSpctmRange(&lo, &hi, &mean, 1, 0), 1);
  EXPECT_EQ(lo, -6);
  EXPECT_EQ(hi, 5);
  EXPECT_DOUBLE_EQ(mean, 7.0 / 6.0);
  EXPECT_EQ(s->cachedMinimum, -6);
  // With false the average comes from the cached mean of the whole table; with true it is computed
  // for the band, here (-6 + 5) / 2 = -0.5. Band 3 is past the last index, 2, and gives 0.
  EXPECT_EQ(s->getSpctmFreqAverage(1, false, 0), s->cachedMean);
  EXPECT_DOUBLE_EQ(s->getSpctmFreqAverage(1, true, 0), -0.5);
  EXPECT_EQ(s->getSpctmFreqAverage(3, true, 0), 0.0);
  // Computed although the flag is 0. The absolute values sum to 1 + 6 + 3 + 4 + 5 + 0 = 19, and
  // the smallest is the 0 in the last cell.
  EXPECT_EQ(s->getSpctmRangeAbs(&lo, &hi, &mean, 0, 0), 1);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 6);
  EXPECT_DOUBLE_EQ(mean, 19.0 / 6.0);
  EXPECT_EQ(s->cachedMaximum, 5);  // the absolute range is never cached
}

TEST(VirtChnlSpctmProcess, ValueTransforms) {
  const double inf = std::numeric_limits<double>::infinity();
  // One cell for each outcome of the natural logarithm: 1 gives 0, e squared gives 2, 0 gives
  // minus infinity and -1 gives NaN.
  auto s = spectrumOf({{1, std::exp(2.0), 0}, {-1, 4, 9}});
  ASSERT_EQ(s->transformSpctm2log(0), 1);
  const Rows logs = valuesOf(*s, 0);
  EXPECT_EQ(logs[0][0], 0);
  EXPECT_DOUBLE_EQ(logs[0][1], 2);
  EXPECT_EQ(logs[0][2], -inf);
  EXPECT_TRUE(std::isnan(logs[1][0]));
  ASSERT_EQ(s->setSpctmNAN2zero(0), 1);
  // This cell held minus infinity, so the clean-up replaces infinities as well as NaN.
  EXPECT_EQ(s->realTable[0][2], 0);
  EXPECT_EQ(s->realTable[1][0], 0);

  auto t = spectrumOf({{inf, -inf, std::nan("")}, {1, 2, 3}});
  ASSERT_EQ(t->setSpctmNAN2zero(0), 1);
  EXPECT_EQ(valuesOf(*t, 0), (Rows{{0, 0, 0}, {1, 2, 3}}));
  // Subtracts the second argument, then multiplies by the first: 3 becomes (3 - 1) * 2 = 4 and 0
  // becomes (0 - 1) * 2 = -2.
  ASSERT_EQ(t->normSpctmValue2Shrt(2, 1, 0), 1);
  EXPECT_EQ(valuesOf(*t, 0), (Rows{{-2, -2, -2}, {0, 2, 4}}));
  ASSERT_EQ(t->scaleSpctm(-0.5, 0), 1);
  EXPECT_EQ(valuesOf(*t, 0), (Rows{{1, 1, 1}, {0, -1, -2}}));
  // Values outside 0 to 0.5 are replaced by 9. The cell holding exactly 0 stays, so the lower
  // bound belongs to the range.
  ASSERT_EQ(t->cutSpctmDataExtrama(0, 0.5, 9, 0), 1);
  EXPECT_EQ(valuesOf(*t, 0), (Rows{{9, 9, 9}, {0, 9, 9}}));
  EXPECT_EQ(t->processed, 1);
}

TEST(VirtChnlSpctmProcess, BandNormalisations) {
  auto s = spectrumOf({{1, 0, 2}, {3, 0, -2}});
  // A divisor of 0 and a band past the last one are both refused before any cell is changed.
  EXPECT_EQ(s->globaleNormalSpctmFreq(0, 0.0, 0), 0);
  EXPECT_EQ(s->globaleNormalSpctmFreq(3, 2.0, 0), 0);
  EXPECT_EQ(valuesOf(*s, 0), (Rows{{1, 0, 2}, {3, 0, -2}}));
  // Divides band 0 alone by 2: 1 becomes 0.5 and 3 becomes 1.5.
  ASSERT_EQ(s->globaleNormalSpctmFreq(0, 2.0, 0), 1);
  EXPECT_EQ(valuesOf(*s, 0), (Rows{{0.5, 0, 2}, {1.5, 0, -2}}));
  // Bands of mean 0 stay as they are.
  ASSERT_EQ(s->normalizeSpctm4FreqX(123, 0), 1);
  // Band 0 does not change either, because its mean is already (0.5 + 1.5) / 2 = 1.
  EXPECT_EQ(valuesOf(*s, 0), (Rows{{0.5, 0, 2}, {1.5, 0, -2}}));
  auto t = spectrumOf({{1, 2}, {3, 6}});
  // Divides each band by its own mean over time: 2 for the first band and 4 for the second, so 6
  // becomes 6 / 4 = 1.5.
  ASSERT_EQ(t->normalizeSpctm4FreqX(0, 0), 1);
  EXPECT_EQ(valuesOf(*t, 0), (Rows{{0.5, 0.5}, {1.5, 1.5}}));
  EXPECT_EQ(t->processed, 1);
}

TEST(VirtChnlSpctmProcess, BaselineRatio) {
  // Each value is divided by its band's mean over the baseline rows and multiplied by scale. With
  // 0..1 the baseline is row 0 alone, so 5 in band 1 becomes 5 / 2 = 2.5. With 9..20 the end
  // becomes 4 and the start 3, so the last row is the baseline and 2 becomes 2 / 11.
  struct Case {
    INT64 t0, t1;
    double scale;
    int result;
    Rows after;
  } cases[] = {
      {2, 2, 1.0, 0, base()},  // an empty baseline changes nothing
      {0, 1, 1.0, 1, {{1, 1, 1}, {4, 2.5, 2}, {7, 4, 3}, {10, 5.5, 4}}},
      // The end is exclusive and limited to the time points; the start follows it back.
      {9, 20, 1.0, 1, {{0.1, 2.0 / 11, 0.25}, {0.4, 5.0 / 11, 0.5}, {0.7, 8.0 / 11, 0.75}, {1, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.t0 << ".." << c.t1);
    auto s = spectrumOf(base());
    EXPECT_EQ(s->rootStrip(c.t0, c.t1, c.scale, 0), c.result);
    const Rows v = valuesOf(*s, 0);
    for (size_t t = 0; t < v.size(); ++t)
      for (size_t f = 0; f < 3; ++f) EXPECT_DOUBLE_EQ(v[t][f], c.after[t][f]);
  }
  // The whole span as baseline leaves every band with the scale as its mean over time.
  auto s = spectrumOf(base());
  // The end of 14 is cut to 4. Band 0 then has the mean (1 + 4 + 7 + 10) / 4 = 5.5, and dividing
  // by it and doubling brings the mean to 2.
  ASSERT_EQ(s->rootStrip(0, 14, 2.0, 0), 1);
  for (INT64 f = 0; f < 3; ++f) EXPECT_DOUBLE_EQ(s->getSpctmFreqAverage(f, true, 0), 2.0);
}

TEST(VirtChnlSpctmProcess, BlocksAreClampedIntoTheTable) {
  // Block ends are inclusive here, unlike the baseline end of rootStrip: -5..2 clears rows 0, 1
  // and 2. In 4..1 the start is pulled back to row 3, which lies after the end, so nothing is
  // written.
  struct Case {
    const char* what;
    std::function<int(CVirtChnlSpctmqv&)> op;
    Rows after;
  } cases[] = {
      {"time -5..2", [](CVirtChnlSpctmqv& s) { return s.cutSpctmTimeBlock(-5, 2, 0, 0); },
       {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {10, 11, 12}}},
      {"time 4..1 is empty", [](CVirtChnlSpctmqv& s) { return s.cutSpctmTimeBlock(4, 1, 0, 0); }, base()},
      {"bands 1..99", [](CVirtChnlSpctmqv& s) { return s.cutSpctmFreqBlock(1, 99, 0, 0); },
       {{1, 0, 0}, {4, 0, 0}, {7, 0, 0}, {10, 0, 0}}},
      {"block 1..2 x 7..9 is the last band",
       [](CVirtChnlSpctmqv& s) { return s.cutSpctmSelect(1, 2, 7, 9, 0, 0); },
       {{1, 2, 3}, {4, 5, 0}, {7, 8, 0}, {10, 11, 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = spectrumOf(base());
    // An empty block is a success too; 0 is kept for a bad kind or an absent table.
    EXPECT_EQ(c.op(*s), 1);
    EXPECT_EQ(valuesOf(*s, 0), c.after);
  }

  auto s = spectrumOf(base());
  // Both start at -1, so the values and zeros checked below must have been written by the calls.
  double sum = -1;
  INT64 count = -1;
  // A first band beyond the last is the last band.
  EXPECT_EQ(s->getSelectSpctmValueX(1, 2, 5, 9, sum, count, 0), 2);
  // Rows 1 and 2 of band 2 hold 6 and 9, hence two cells.
  EXPECT_EQ(sum, 6 + 9);
  EXPECT_EQ(count, 2);
  // A start after the end selects nothing, and the outputs are still set to zero instead of
  // keeping the previous sum and count.
  EXPECT_EQ(s->getSelectSpctmValueX(3, 1, 0, 2, sum, count, 0), 0);
  EXPECT_EQ(sum, 0);
  EXPECT_EQ(count, 0);
  // The mean of the block: (1 + 2 + 4 + 5) / 4 = 3. For an empty block the result is 0, not a
  // division by a count of zero.
  EXPECT_DOUBLE_EQ(s->getSelectSpctmValue(0, 1, 0, 1, 0), 3.0);
  EXPECT_EQ(s->getSelectSpctmValue(3, 2, 0, 2, 0), 0.0);
}
