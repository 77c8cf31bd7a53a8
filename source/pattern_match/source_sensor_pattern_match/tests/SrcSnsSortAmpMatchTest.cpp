// The sorted-amplitude matcher, the time-window matcher and the row-by-row matrix matcher on
// the cases their contracts name.
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsSortAmpMatch.h"

#include "outside/matrix/Matrix2D.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsMatrixMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Checks three matchers that prepare data before measuring it. The sorted matcher ranks sensor
// pairs by measured magnitude, keeps the largest and hands them to an amplitude matcher it only
// points to, so that object must be set first and outlive it. The window matcher cuts a stretch of
// samples around a time point and averages the sensors' correlations, while the matrix matcher
// runs the amplitude matcher on each row. Expected values mostly come from calling the amplitude
// matcher directly on copies, because the measure chosen here changes its input arrays.
TEST(SrcSnsSortAmpMatch, KeepsTheLargestMeasuredMagnitudesLargestFirst) {
  CSrcSnsAmpMatchqv amp;
  amp.ccgCmpSelect(5);  // weights its inputs
  amp.m_bRemoveNegative = 0;
  CSrcSnsSortAmpMatchqv sorted;
  EXPECT_EQ(sorted.m_nCapacity, 90);
  EXPECT_EQ(sorted.m_nKeep, 30);
  double out[6];
  int64_t count = 0;
  // The magnitudes 9, 1, 4, 2 rank the pairs 0, 2, 3, 1. Ranking by signed value would put 4 first
  // and -9 last, and the computed values play no part in the order.
  const double m4[4] = {-9, 1, 4, -2}, c4[4] = {0.5, 0.1, -0.3, 0.7};
  EXPECT_EQ(sorted.patternMatch02KeySns(4, m4, c4, count, out), 0) << "no amplitude matcher";
  sorted.m_pAmpMatch = &amp;
  const struct {
    int64_t keep;
    std::vector<double> measured, computed;
  } cases[] = {
      {2, {-9, 4}, {0.5, -0.3}},
      {3, {-9, 4, -2}, {0.5, -0.3, 0.7}},
  };
  for (const auto& c : cases) {
    sorted.m_nKeep = c.keep;
    ASSERT_EQ(sorted.patternMatch02KeySns(4, m4, c4, count, out), 6);
    ASSERT_EQ(sorted.keptCount(), c.keep);
    EXPECT_EQ(std::vector<double>(sorted.keptMeasured(), sorted.keptMeasured() + c.keep), c.measured);
    EXPECT_EQ(std::vector<double>(sorted.keptComputed(), sorted.keptComputed() + c.keep), c.computed);
    std::vector<double> a(c.measured), b(c.computed);
    double want[6];
    ASSERT_EQ(amp.patternMatch01AllSns(c.keep, a.data(), b.data(), count, want), 6);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(out[k], want[k]) << "keep " << c.keep << " value " << k;
  }
  // n <= K: all pairs as they stand, on copies.
  for (int64_t keep : {4, 30}) {
    // Keep 4 is the boundary where the count equals the number of pairs, and 30 lies beyond it.
    // Both must give the measures of the unsorted input, bit for bit.
    sorted.m_nKeep = keep;
    std::vector<double> a(m4, m4 + 4), b(c4, c4 + 4);
    ASSERT_EQ(sorted.patternMatch02KeySns(4, a.data(), b.data(), count, out), 6);
    // This comparison has to come before the direct run below, which weights a and b in place.
    EXPECT_EQ(a, std::vector<double>(m4, m4 + 4)) << "the caller's values stay";
    double want[6];
    ASSERT_EQ(amp.patternMatch01AllSns(4, a.data(), b.data(), count, want), 6);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(out[k], want[k]) << "keep " << keep;
  }
  EXPECT_EQ(sorted.checkInitSortData(0), 0);
  // A copy keeps the matcher, the counts and the pair table, and makes its own records.
  sorted.m_nKeep = 2;
  ASSERT_EQ(sorted.sortBmc2TBufmc(4, m4, c4), 1);
  // The source holds two kept pairs at this point, so a kept count of 0 in the copy shows that the
  // records were not taken over. The copy can still match at once, since it points to the same
  // amplitude matcher.
  CSrcSnsSortAmpMatchqv copy(sorted);
  EXPECT_EQ(copy.m_pAmpMatch, &amp);
  EXPECT_EQ(copy.m_nKeep, 2);
  EXPECT_EQ(copy.m_pairs.m_nRows, 4);
  EXPECT_EQ(copy.keptCount(), 0);
  ASSERT_EQ(copy.patternMatch02KeySns(4, m4, c4, count, out), 6);
  EXPECT_EQ(copy.keptMeasured()[0], -9.0);
}

TEST(SrcSnsSortAmpMatch, AssignedLargerCapacityMakesRoomForItsRecords) {
  // The target holds 4 records; the source's capacity is 12. The next sort of 12 pairs must
  // have 12 records to write into.
  CSrcSnsSortAmpMatchqv small, large;
  std::vector<double> m(12), c(12);
  for (int i = 0; i < 12; ++i) {
    // Signs alternate: 0, -1, 2, -3 up to 10, -11. The three largest magnitudes are -11, 10 and
    // -9, with the computed partners 5.5, 5 and 4.5; a signed ranking would start 10, 8, 6.
    m[static_cast<size_t>(i)] = (i % 2 ? -1.0 : 1.0) * i;
    c[static_cast<size_t>(i)] = 0.5 * i;
  }
  ASSERT_EQ(small.sortBmc2TBufmc(4, m.data(), c.data()), 1);
  ASSERT_EQ(large.sortBmc2TBufmc(12, m.data(), c.data()), 1);
  small = large;
  EXPECT_EQ(small.m_nCapacity, 12);
  small.m_nKeep = 3;
  ASSERT_EQ(small.sortBmc2TBufmc(12, m.data(), c.data()), 1);
  ASSERT_EQ(small.keptCount(), 3);
  EXPECT_EQ(std::vector<double>(small.keptMeasured(), small.keptMeasured() + 3), (std::vector<double>{-11, 10, -9}));
  EXPECT_EQ(std::vector<double>(small.keptComputed(), small.keptComputed() + 3), (std::vector<double>{5.5, 5, 4.5}));
}

TEST(SrcSnsSortAmpMatch, RowsReorderedByMeanAmplitude) {
  CSrcSnsSortAmpMatchqv sorted;
  // The mean magnitudes are 1, 10/3 and 2, hence the order b, c, a. Signed means would be 1/3, 0
  // and 2/3 and put b last.
  double a[3] = {1, -1, 1}, b[3] = {-5, 5, 0}, c[3] = {2, 2, -2};
  double ca[3] = {10, 10, 10}, cb[3] = {20, 20, 20}, cc[3] = {30, 30, 30};
  double* measured[3] = {a, b, c};
  double* computed[3] = {ca, cb, cc};
  ASSERT_EQ(sorted.sortSnsTimData2BeamSnsTime(3, 3, measured, computed), 1);
  // Arrays are compared by address here: only the row pointers change places, and the samples stay
  // where they are.
  EXPECT_EQ(measured[0], b);
  EXPECT_EQ(measured[1], c);
  EXPECT_EQ(measured[2], a);
  EXPECT_EQ(computed[0], cb) << "computed rows follow their sensors";
  EXPECT_EQ(computed[2], ca);
  // No samples: every key is 0, and the rows stay a permutation of the sensors.
  ASSERT_EQ(sorted.sortSnsTimData2BeamSnsTime(3, 0, measured, computed), 1);
  std::vector<double*> rows(measured, measured + 3), want = {a, b, c};
  // Equal keys leave the order open, so both pointer lists are sorted and compared as sets. A lost
  // or doubled row would still fail.
  std::sort(rows.begin(), rows.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(rows, want);
  EXPECT_EQ(sorted.sortSnsTimData2BeamSnsTime(0, 3, measured, computed), 0);
}

TEST(CMxTimSnsBmeaBcmpMatch, WindowsAndTheirRefusals) {
  CMxTimSnsBmeaBcmpMatchqv tw;
  EXPECT_EQ(tw.m_nWindow, 9);
  auto record = [](int64_t samples, int64_t sensors, double phase) {
    // A record is samples by sensors, whereas the matcher's windows are sensors by samples, so the
    // indices swap in the checks below.
    CMMatrix2Dqv m(samples, sensors);
    for (int64_t t = 0; t < samples; ++t)
      for (int64_t s = 0; s < sensors; ++s) m[t][s] = std::sin(0.7 * t + s + phase) + 0.1 * t * s;
    return m;
  };
  int flag = 7;
  double result = -1;
  const CMMatrix2Dqv m8 = record(8, 3, 0), c8 = record(8, 3, 0.4);
  EXPECT_EQ(tw.getCGCMTimSnsBmc(&m8, &c8, 0, flag, result), 0) << "8 samples, a window of 9";
  const CMMatrix2Dqv m = record(20, 3, 0), c = record(20, 3, 0.4), narrow = record(20, 2, 0.4);
  // A sample outside the record takes the window at that end.
  const struct {
    int64_t sample;
    int64_t first;
  } windows[] = {{0, 0}, {4, 0}, {10, 6}, {19, 11}, {-1, 0}, {-50, 0}, {20, 11}, {1000, 11}, {INT64_MAX, 11}, {INT64_MIN, 0}};
  for (const auto& w : windows) {
    ASSERT_EQ(tw.getCGCMTimSnsBmc(&m, &c, w.sample, flag, result), 1) << w.sample;
    EXPECT_EQ(tw.m_measuredWindow.m_nRows, 3);
    EXPECT_EQ(tw.m_measuredWindow.m_nCols, 20) << "sensors x the record's samples";
    EXPECT_EQ(tw.m_computedWindow.m_nCols, 20);
    EXPECT_EQ(tw.m_measuredWindow[1][0], m[w.first][1]) << "window of sample " << w.sample;
    // Offset 8 is the last of the window's 9 samples. The row has 20 columns, but the result uses
    // the first 9 only.
    EXPECT_EQ(tw.m_computedWindow[2][8], c[w.first + 8][2]);
    double sum = 0;
    // Magnitudes are taken sensor by sensor, so correlations of opposite sign cannot cancel in the
    // mean.
    for (int s = 0; s < 3; ++s) sum += std::fabs(CMxTimSnsBmeaBcmpMatchqv::correlation(9, tw.m_measuredWindow[s], tw.m_computedWindow[s]));
    EXPECT_DOUBLE_EQ(result, sum / 3.0);
  }
  EXPECT_EQ(flag, 7);
  EXPECT_EQ(tw.getCGCMTimSnsBmc(&m, &narrow, 3, flag, result), 0) << "shapes differ";
  // A constant course has no correlation; identical ones a finite t.
  const double flat[4] = {1, 1, 1, 1}, ramp[4] = {1, 2, 3, 5};
  EXPECT_EQ(CMxTimSnsBmeaBcmpMatchqv::correlation(4, flat, ramp), 0.0);
  EXPECT_TRUE(std::isfinite(CMxTimSnsBmeaBcmpMatchqv::correlation(4, ramp, ramp)));
}

TEST(CMatrixBmeaBcmpMatch, EveryRowMatchedAndTheMatricesLeftAlone) {
  CSrcSnsAmpMatchqv amp;
  amp.ccgCmpSelect(5);
  CMatrixBmeaBcmpMatchqv rows;
  CMMatrix2Dqv a(3, 4), b(3, 4), narrow(3, 3), shorter(2, 4);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i][j] = 1.0 + i - 0.5 * j * j;
      b[i][j] = 0.8 * a[i][j] + 0.1 * j;
    }
  const CMMatrix2Dqv a0(a), b0(b);
  std::vector<double> out(18, -1.0);
  // On entry count is the room in out: 3 rows of 6 values need 18, so 17 is refused further down.
  // On success it comes back as 6, the values per row, and must be set again before another call.
  int count = 18;
  EXPECT_EQ(rows.mtrxMatchCGC(&a, &b, count, out.data()), 0) << "no amplitude matcher";
  rows.m_pAmpMatch = &amp;
  EXPECT_EQ(rows.mtrxMatchCGC(&a, &narrow, count, out.data()), 0);
  EXPECT_EQ(rows.mtrxMatchCGC(&a, &shorter, count, out.data()), 0);
  const CMMatrix2Dqv none, noneToo;
  EXPECT_EQ(rows.mtrxMatchCGC(&none, &noneToo, count, out.data()), 1) << "no row, so no run returns 0";
  // The -1 fill shows that an empty match writes nothing.
  EXPECT_EQ(out[0], -1.0);
  count = 17;
  EXPECT_EQ(rows.mtrxMatchCGC(&a, &b, count, out.data()), 0) << "room for fewer than three rows";
  count = 18;
  ASSERT_EQ(rows.mtrxMatchCGC(&a, &b, count, out.data()), 1);
  EXPECT_EQ(count, 6);
  for (int i = 0; i < 3; ++i) {
    // The rows come from the copies a0 and b0, taken before any match, so the expected values do
    // not depend on what the matcher did to a and b.
    std::vector<double> x(a0[i], a0[i] + 4), y(b0[i], b0[i] + 4);
    double want[6];
    int64_t n = 0;
    ASSERT_EQ(amp.patternMatch01AllSns(4, x.data(), y.data(), n, want), 6);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(out[static_cast<size_t>(i * 6 + k)], want[k]) << "row " << i;
    for (int j = 0; j < 4; ++j) EXPECT_EQ(a[i][j], a0[i][j]) << "measured matrix unchanged";
  }
}
