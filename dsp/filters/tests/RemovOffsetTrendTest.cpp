/*
 * Checks the removal of offsets, straight lines and medians from sampled records, first on whole
 * records and then on trials that arrive block by block. The whole-record calls estimate over a
 * range with both ends included and correct the entire record in place. The block-wise object
 * keeps windows of earlier samples and the last block between calls, so its blocks must be fed in
 * rising order. A block starting at sample 0 begins a new trial and is itself left unchanged.
 * Calls return 1 when they have worked and 0 when the data were left alone.
 */
#include "dsp/filters/RemovOffsetTrend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// Depends on nothing but its arguments, so a second call yields the untouched record to compare
// with.
std::vector<double> wavy(int n, double level = 3.0) {
  std::vector<double> x(n);
  for (int i = 0; i < n; ++i) x[i] = level + std::sin(i * 0.7) + 0.1 * ((i * 31) % 7);
  return x;
}

// Both ends count, as in the ranges of the tested calls; hence the + 1 for the end iterator and
// for the divisor.
double mean(const std::vector<double>& x, int from, int to) {
  return std::accumulate(x.begin() + from, x.begin() + to + 1, 0.0) / (to - from + 1);
}

TEST(RemovOffsetTrend, OffsetOverARange) {
  CRemovOffsetTrendqv r;
  std::vector<double> x = wavy(50);
  ASSERT_EQ(r.dcOffset(x.data(), 50, 0, 49), 1);
  EXPECT_NEAR(mean(x, 0, 49), 0.0, 1e-12);

  // The mean of the range is taken off every sample, not only the range.
  std::vector<double> y = wavy(50), orig = y;
  // Has to be taken before the call, which overwrites y.
  const double m = mean(y, 10, 19);
  ASSERT_EQ(r.dcOffset(y.data(), 50, 10, 19), 1);
  for (int i = 0; i < 50; ++i) EXPECT_NEAR(y[i], orig[i] - m, 1e-12) << i;

  // In turn: a single sample, an end one past the last index 49, a range wholly outside, a
  // reversed one and a negative start. Both operations must refuse each and leave the data as they
  // were.
  struct Bad {
    INT64 count, start, end;
  } bad[] = {{50, 5, 5}, {50, 10, 50}, {50, 60, 70}, {50, 20, 10}, {50, -1, 10}};
  for (const Bad& b : bad) {
    std::vector<double> z = wavy(50);
    EXPECT_EQ(r.dcOffset(z.data(), b.count, b.start, b.end), 0) << b.start << " " << b.end;
    EXPECT_EQ(r.linearTrendOff(z.data(), b.count, b.start, b.end), 0);
    EXPECT_EQ(z, wavy(50));
  }
  EXPECT_EQ(r.dcOffset(nullptr, 50, 0, 10), 0);
}

TEST(RemovOffsetTrend, LineIsRemovedWhateverTheRange) {
  CRemovOffsetTrendqv r;
  // Two samples are the shortest range accepted. From {0, 1} the line is extended over 98 more
  // samples, so an error in the slope would show at the far end.
  struct Range {
    INT64 start, end;
  } ranges[] = {{0, 99}, {0, 1}, {40, 41}, {17, 80}, {98, 99}};
  for (const Range& g : ranges) {
    std::vector<double> x(100);
    for (int k = 0; k < 100; ++k) x[k] = 2.5 - 0.75 * k;
    ASSERT_EQ(r.linearTrendOff(x.data(), 100, g.start, g.end), 1);
    for (int k = 0; k < 100; ++k) EXPECT_NEAR(x[k], 0.0, 1e-9) << g.start << " " << g.end << " at " << k;
  }
  // A line plus a zero-mean symmetric wiggle: only the line goes.
  std::vector<double> y(101);
  // The 51 values of -1 and 50 of +1 have the mean -1/101, about -0.01, which goes with the line;
  // the tolerance of 0.02 allows for it.
  for (int k = 0; k < 101; ++k) y[k] = 1 + 0.5 * k + ((k % 2) ? 1.0 : -1.0);
  r.linearTrendOff(y.data(), 101, 0, 100);
  for (int k = 40; k < 60; ++k) EXPECT_NEAR(std::fabs(y[k]), 1.0, 0.02) << k;
}

TEST(RemovOffsetTrend, LineFitFarIntoALongRecord) {
  // Sums of k^2 over indices past two million do not fit 64-bit integers once multiplied out.
  const INT64 n = 2200000;
  std::vector<double> x(static_cast<size_t>(n));
  for (INT64 k = 0; k < n; ++k) x[static_cast<size_t>(k)] = 4.0 + 1e-3 * static_cast<double>(k);
  CRemovOffsetTrendqv r;
  ASSERT_EQ(r.linearTrendOff(x.data(), n, n - 1000, n - 1), 1);
  // The line is fitted to the last 1000 samples and extended back to sample 0. Over 2.2 million
  // samples, 1e-4 allows a slope error of only about 4.5e-11.
  for (INT64 k : {INT64(0), n / 2, n - 1}) EXPECT_NEAR(x[static_cast<size_t>(k)], 0.0, 1e-4) << k;
}

TEST(RemovOffsetTrend, TenMillionSampleRampAndTheLeastSquaresResidual) {
  // A ramp over ten million samples, fitted over all of them, leaves nothing.
  const INT64 n = 10000000;
  std::vector<double> x(static_cast<size_t>(n));
  for (INT64 k = 0; k < n; ++k) x[static_cast<size_t>(k)] = -3.0 + 2.5e-6 * static_cast<double>(k);
  CRemovOffsetTrendqv r;
  ASSERT_EQ(r.linearTrendOff(x.data(), n, 0, n - 1), 1);
  double worst = 0;
  // The largest residue is gathered first, so that one expectation covers ten million samples.
  for (double v : x) worst = std::max(worst, std::fabs(v));
  EXPECT_LE(worst, 1e-9);

  // What a least-squares line leaves over its range is orthogonal to 1 and to k there.
  const INT64 m = 5000, start = 1200, end = 3999;
  std::vector<double> y(static_cast<size_t>(m));
  for (INT64 k = 0; k < m; ++k) {
    const double t = static_cast<double>(k);
    // The sine and the square cannot be taken off by a line, so a real residue remains for the
    // orthogonality test.
    y[static_cast<size_t>(k)] = 40 + 0.02 * t + std::sin(t * 0.013) + 1e-6 * t * t;
  }
  ASSERT_EQ(r.linearTrendOff(y.data(), m, start, end), 1);
  double s0 = 0, s1 = 0, scale = 0;
  for (INT64 k = start; k <= end; ++k) {
    const double v = y[static_cast<size_t>(k)];
    s0 += v;
    // Counting from start is enough: once the plain sum is 0, a shift of the index does not change
    // this moment, and the numbers stay smaller.
    s1 += v * static_cast<double>(k - start);
    // The sum of the magnitudes gives the size against which rounding in s1 is judged.
    scale += std::fabs(v) * static_cast<double>(k - start);
  }
  EXPECT_LE(std::fabs(s0), 1e-9 * static_cast<double>(end - start + 1));
  EXPECT_LE(std::fabs(s1), 1e-12 * scale);
}

TEST(RemovOffsetTrend, MeanAndRange) {
  CRemovOffsetTrendqv r;
  std::vector<double> x{1, 2, 3, 6};
  // A length of 0 counts as success and touches nothing, which is why a null pointer is accepted
  // with it but not with length 4.
  EXPECT_EQ(r.removeMeanV(x.data(), 0), 1);
  EXPECT_EQ(x, (std::vector<double>{1, 2, 3, 6}));
  EXPECT_EQ(r.removeMeanV(nullptr, 0), 1);
  EXPECT_EQ(r.removeMeanV(nullptr, 4), 0);
  EXPECT_EQ(r.removeMeanV(x.data(), 4), 1);
  // The mean is 12 / 4 = 3.
  EXPECT_EQ(x, (std::vector<double>{-2, -1, 0, 3}));

  // The range lives in the object and is corrected in place to the last index, here 99. 20 to 100
  // becomes 20 to 99 and is accepted; 120 to 150 collapses to 99 to 99 and is refused, as is any
  // range of one sample.
  struct Case {
    INT64 start, end, length;
    INT64 start2, end2;
    int result;
  } cases[] = {{20, 100, 100, 20, 99, 1}, {120, 150, 100, 99, 99, 0}, {10, 20, 100, 10, 20, 1}, {5, 5, 100, 5, 5, 0}};
  for (const Case& c : cases) {
    r.rangeStart = c.start;
    r.rangeEnd = c.end;
    EXPECT_EQ(r.checkCorrectDataRnge(c.length), c.result) << c.start;
    EXPECT_EQ(r.rangeStart, c.start2);
    EXPECT_EQ(r.rangeEnd, c.end2);
  }
}

TEST(RemovOffsetTrend, TimeFrequencyColumnsAreIndependent) {
  const INT64 rows = 6, cols = 3;
  // Column 0 constant, column 1 a line in the row index, column 2 wavy.
  auto fill = [&](std::vector<double>& m) {
    // Rows are time steps and columns are channels: sample k of column c is at k * cols + c, so
    // one channel is read with a stride of cols.
    m.resize(rows * cols);
    for (INT64 k = 0; k < rows; ++k) {
      m[k * cols + 0] = 5;
      m[k * cols + 1] = 1 + 2.0 * k;
      m[k * cols + 2] = std::sin(k * 1.1);
    }
  };
  std::vector<double> m, orig;
  fill(m);
  // Kept because the expected mean of column 2 must come from the data before the correction.
  orig = m;
  CRemovOffsetTrendqv r;
  ASSERT_EQ(r.dcOffsetTimeFreqx(m.data(), rows, cols, 0, rows - 1), 1);
  double mean2 = 0;
  for (INT64 k = 0; k < rows; ++k) mean2 += orig[k * cols + 2];
  mean2 /= rows;
  for (INT64 k = 0; k < rows; ++k) {
    EXPECT_NEAR(m[k * cols + 0], 0, 1e-12);
    EXPECT_NEAR(m[k * cols + 1], 2.0 * k - 5, 1e-12);  // its mean 6 taken off
    EXPECT_NEAR(m[k * cols + 2], orig[k * cols + 2] - mean2, 1e-12);
  }

  // Row pointers give the same as the matrix form, for all three operations.
  for (int op = 0; op < 3; ++op) {
    std::vector<double> a, b;
    fill(a);
    fill(b);
    std::vector<double*> ptr(rows);
    // The pointers lead into b, while the matrix form works on a; both start with equal contents.
    for (INT64 k = 0; k < rows; ++k) ptr[k] = b.data() + k * cols;
    if (op == 0) {
      ASSERT_EQ(r.dcOffsetTimeFreqx(a.data(), rows, cols, 1, 3), 1);
      ASSERT_EQ(r.dcOffsetTimeFreq(ptr.data(), rows, cols, 1, 3), 1);
    } else if (op == 1) {
      ASSERT_EQ(r.linearTrendOffTimeFreqx(a.data(), rows, cols, 1, 4), 1);
      ASSERT_EQ(r.linearTrendOffTimeFreq(ptr.data(), rows, cols, 1, 4), 1);
      for (INT64 k = 0; k < rows; ++k) EXPECT_NEAR(a[k * cols + 1], 0, 1e-12);  // the line column
    } else {
      ASSERT_EQ(r.removeMeanVTimeFreqx(a.data(), rows, cols), 1);
      ASSERT_EQ(r.removeMeanVTimeFreq(ptr.data(), rows, cols), 1);
    }
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-12) << op << " " << i;
  }
  // Null row pointers have to be noticed before any row is read.
  std::vector<double*> holes(rows, nullptr);
  EXPECT_EQ(r.dcOffsetTimeFreq(holes.data(), rows, cols, 0, 2), 0);
  // A range of a single row is refused, as for plain records.
  EXPECT_EQ(r.dcOffsetTimeFreqx(m.data(), rows, cols, 2, 2), 0);
}

TEST(RemovOffsetTrendAcq, MeanOfTheWindowFromTheSecondBlockOn) {
  CRemovOffsetTrendAcqqv r;
  EXPECT_EQ(r.windowLength, 2048);
  // The window holds samples as they were before correction, so the expected means are taken from
  // orig and not from x.
  std::vector<double> x = wavy(400, 10.0), orig = x;
  EXPECT_EQ(r.dcOffset(x.data(), 400, 0, 99, 2), 0);  // the first block of a trial
  EXPECT_EQ(x, orig);
  ASSERT_EQ(r.dcOffset(x.data(), 400, 100, 199, 2), 1);
  EXPECT_NEAR(mean(x, 100, 199), 0.0, 1e-12);
  ASSERT_EQ(r.dcOffset(x.data(), 400, 200, 299, 2), 1);
  // The mean covers samples 100 to 299: the block that opened the trial is not in the window, the
  // two after it are.
  const double m = mean(orig, 100, 299);
  for (int i = 200; i <= 299; ++i) EXPECT_NEAR(x[i], orig[i] - m, 1e-12) << i;
  EXPECT_EQ(r.offsetWindow.size(), 200u);

  // Nothing new, and an overlap used from the last end on.
  EXPECT_EQ(r.dcOffset(x.data(), 400, 250, 299, 2), 0);
  std::vector<double> before = x;
  // Of 280 to 349 only 300 to 349 are new. Correcting 280 to 299 again would take an offset off
  // them twice.
  ASSERT_EQ(r.dcOffset(x.data(), 400, 280, 349, 2), 1);
  EXPECT_EQ(r.lastOffsetBlock.start, 300);
  for (int i = 280; i < 300; ++i) EXPECT_EQ(x[i], before[i]) << i;
  const double m2 = mean(orig, 100, 349);
  for (int i = 300; i <= 349; ++i) EXPECT_NEAR(x[i], orig[i] - m2, 1e-12) << i;

  // Arguments outside the trial.
  EXPECT_EQ(r.dcOffset(x.data(), 400, 350, 400, 2), 0);
  EXPECT_EQ(r.dcOffset(nullptr, 400, 350, 360, 2), 0);
  EXPECT_EQ(r.dcOffset(x.data(), 400, 360, 360, 2), 0);
}

TEST(RemovOffsetTrendAcq, WindowKeepsTheMostRecentSamples) {
  CRemovOffsetTrendAcqqv r;
  std::vector<double> x(3100);
  // Each value equals its index, so the window's contents tell directly which samples it holds.
  for (int i = 0; i < 3100; ++i) x[i] = i;
  r.dcOffset(x.data(), 3100, 0, 99, 0);  // restart: nothing taken in
  for (int s = 100; s < 3100; s += 100) r.dcOffset(x.data(), 3100, s, s + 99, 0);
  ASSERT_EQ(r.offsetWindow.size(), 2048u);  // 3000 appended
  // Of samples 100 to 3099 the last 2048 remain, from 1052 on.
  EXPECT_EQ(r.offsetWindow.front(), 3099 - 2047);
  EXPECT_EQ(r.offsetWindow.back(), 3099);
  EXPECT_EQ(r.setDcOffsetMode(0), 1);
  EXPECT_EQ(r.windowLength, 1024);
  r.setDcOffsetMode(3);
  EXPECT_EQ(r.windowLength, 2048);
  EXPECT_EQ(r.offsetMode, 3);
}

TEST(RemovOffsetTrendAcq, MedianOfTheMostRecentSamples) {
  CRemovOffsetTrendAcqqv r;
  r.setDcOffsetMode(0);  // 1024 samples
  const int n = 5000;
  std::vector<double> x(n), orig(n);
  for (int i = 0; i < n; ++i) orig[i] = x[i] = i;
  r.medianFlt(x.data(), n, 0, 99, 1);
  for (int s = 100; s < n; s += 100) {
    ASSERT_EQ(r.medianFlt(x.data(), n, s, s + 99, 1), 1) << s;
    const int last = s + 99;
    // The window begins at sample 100, as the first block is skipped, and slides once it holds
    // 1024 samples. For the block at 1100, last is 1199, oldest 176 and the median 176 + 511 =
    // 687.
    const int oldest = std::max(100, last - 1023);
    const int count = last - oldest + 1;
    // The integer division is intended: with an even count it picks the lower of the two middle
    // samples, 149 for samples 100 to 199.
    const double median = oldest + (count - 1) / 2;  // the lower middle of a ramp
    for (int i = s; i <= last; ++i) ASSERT_EQ(x[i], orig[i] - median) << "block " << s << " at " << i;
  }
  // The offset and the median of the same block do not get in each other's way.
  CRemovOffsetTrendAcqqv both;
  std::vector<double> y = wavy(300);
  both.dcOffset(y.data(), 300, 0, 99, 0);
  both.medianFlt(y.data(), 300, 0, 99, 0);
  // Were the last block shared, the median call after this one would find nothing new in 100 to
  // 199 and return 0.
  EXPECT_EQ(both.dcOffset(y.data(), 300, 100, 199, 0), 1);
  EXPECT_EQ(both.medianFlt(y.data(), 300, 100, 199, 0), 1);
}

TEST(RemovOffsetTrendAcq, TrendStartsOnceTheWindowIsFull) {
  CRemovOffsetTrendAcqqv r;
  r.setDcOffsetMode(0);  // 1024 samples
  const int n = 3000;
  std::vector<double> x(n);
  for (int i = 0; i < n; ++i) x[i] = 7.0 + 0.25 * i;
  const std::vector<double> orig = x;
  // Declared outside the loops, so that the second goes on where the first stops, at sample 1000.
  int s = 0;
  // Samples 0 to 999 are 24 short of the window's 1024, so these ten blocks are refused; the block
  // from 1000 to 1099 passes that count.
  for (; s + 100 <= 1000; s += 100) {
    EXPECT_EQ(r.linearTrendOff(x.data(), n, s, s + 99, 0), 0) << s;  // window not full yet
  }
  EXPECT_EQ(std::vector<double>(x.begin(), x.begin() + 1000), std::vector<double>(orig.begin(), orig.begin() + 1000));
  for (; s + 100 <= n; s += 100) {
    ASSERT_EQ(r.linearTrendOff(x.data(), n, s, s + 99, 0), 1) << s;
    // The line of the window runs on through the block: a line comes out as zeros.
    for (int i = s; i < s + 100; ++i) ASSERT_NEAR(x[i], 0.0, 1e-6) << i;
  }
  EXPECT_EQ(r.trendWindow.size(), 1024u);
}

// The copy constructor takes over the median state too, whereas assignment brings the range and
// the offset window but leaves the median window empty, its restart flag set and the last offset
// block at 0.
TEST(RemovOffsetTrendAcq, CopyAndAssignment) {
  CRemovOffsetTrendAcqqv a;
  std::vector<double> x = wavy(300);
  a.dcOffset(x.data(), 300, 0, 99, 0);
  a.dcOffset(x.data(), 300, 100, 199, 0);
  a.medianFlt(x.data(), 300, 0, 99, 0);
  a.medianFlt(x.data(), 300, 100, 199, 0);
  a.rangeEnd = 77;
  CRemovOffsetTrendAcqqv copy(a);
  // Two blocks of 100 were fed, but the one at sample 0 only restarts the window.
  EXPECT_EQ(copy.medianWindow.size(), 100u);
  EXPECT_EQ(copy.lastMedianBlock.end, 199);
  CRemovOffsetTrendAcqqv b;
  b = a;
  EXPECT_EQ(b.rangeEnd, 77);
  EXPECT_EQ(b.offsetWindow, a.offsetWindow);
  EXPECT_TRUE(b.medianWindow.empty());
  EXPECT_EQ(b.restartMedian, 1);
  EXPECT_EQ(b.lastOffsetBlock.end, 0);
}

}  // namespace
