/*
 * Checks the numeric helpers that filter designs rest on: limits and clamps, integer rounding,
 * decibels, order estimates and the moving average's cut-off, and also assignment and a running
 * median. initFiltRange4SmplRate derives the frequency and width limits from the sample rate, and
 * two families of clamps then read them. Expected orders are either recomputed here from the
 * formula or taken from SciPy.
 */
#include "dsp/filters/DigitFiltCoefMak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

TEST(DigitFiltCoefMak, RangeForSampleRateAndClamps) {
  CDigitFiltCoefMak d;
  EXPECT_EQ(d.harmonicCount, 3);
  EXPECT_EQ(d.initFiltRange4SmplRate(1000), 1);
  double lo, hi;
  d.getFilterFreqRange(lo, hi);
  EXPECT_DOUBLE_EQ(lo, 0.1);
  EXPECT_DOUBLE_EQ(hi, 500);
  d.getFilterWndRange(lo, hi);
  EXPECT_DOUBLE_EQ(lo, 0.5);
  EXPECT_DOUBLE_EQ(hi, 500);

  struct Case {
    double in, range, width;
  } cases[] = {{0.01, 0.1, 0.5}, {700, 500, 500}, {0.2, 0.2, 0.5}, {250, 250, 250}};
  for (const Case& c : cases) {
    // Each clamp gets its own copy because it writes the corrected value back through its argument
    // as well as returning it.
    double f = c.in, g = c.in, w = c.in, v = c.in;
    EXPECT_DOUBLE_EQ(d.correctFreqRange4SR(f), c.range) << c.in;
    EXPECT_DOUBLE_EQ(f, c.range);
    EXPECT_DOUBLE_EQ(d.correctFilterRange(g), c.range) << c.in;
    EXPECT_DOUBLE_EQ(d.correctFreqWidth4SR(w), c.width) << c.in;
    EXPECT_DOUBLE_EQ(d.correctFilterWidth(v), c.width) << c.in;
  }
}

TEST(DigitFiltCoefMak, CrossedLimitsFavourDifferentEndsPerClampFamily) {
  CDigitFiltCoefMak d;
  d.freqMin = 10;
  d.freqMax = 5;
  d.widthMin = 8;
  d.widthMax = 2;
  // With a lower limit above the upper one, the last comparison wins. The SR clamps end on the
  // minimum: 7 goes to 5 and then up to 10. The other two end on the maximum: 7 goes to 10 and
  // then down to 5.
  double a = 7, b = 7, c = 7, e = 7;
  EXPECT_EQ(d.correctFreqRange4SR(a), 10);
  EXPECT_EQ(d.correctFreqWidth4SR(b), 8);
  EXPECT_EQ(d.correctFilterRange(c), 5);
  EXPECT_EQ(d.correctFilterWidth(e), 2);
}

TEST(DigitFiltCoefMak, IntegerHelpers) {
  CDigitFiltCoefMak d;
  // The harmonic count is held within 1 to 60, both in the argument and in the return value.
  for (auto [in, out] : {std::pair{-3, 1}, {0, 1}, {1, 1}, {60, 60}, {61, 60}}) {
    int n = in;
    EXPECT_EQ(d.correctPNHarmonics(n), out) << in;
    EXPECT_EQ(n, out);
  }
  EXPECT_EQ(CDigitFiltCoefMak::set2odd(4), 5);
  EXPECT_EQ(CDigitFiltCoefMak::set2odd(5), 5);
  EXPECT_EQ(CDigitFiltCoefMak::set2odd(0), 1);
  EXPECT_EQ(d.getPower2Ceiling(1), 1);
  EXPECT_EQ(d.getPower2Ceiling(5), 8);
  EXPECT_EQ(d.getPower2Ceiling(1024), 1024);
  EXPECT_EQ(d.getPower2Ceiling(1025), 2048);
  // Zero and negative numbers have no power of two above them and give 0.
  EXPECT_EQ(d.getPower2Ceiling(0), 0);
  EXPECT_EQ(d.getPower2Ceiling(-4), 0);
  // The largest power of two an INT64 can hold is 2^62, so this is the last range that can still
  // be rounded up without overflow.
  EXPECT_EQ(d.getPower2Ceiling((INT64(1) << 62) - 1), INT64(1) << 62);
  EXPECT_FALSE(d.isPower2(0));
  EXPECT_FALSE(d.isPower2(-8));
  EXPECT_FALSE(d.isPower2(6));
  EXPECT_TRUE(d.isPower2(1));
  EXPECT_TRUE(d.isPower2(64));
}

TEST(DigitFiltCoefMak, SwapDoubleReversesBytes) {
  CDigitFiltCoefMak d;
  double v = 1.0;  // stored as 00 00 00 00 00 00 F0 3F
  d.swapDouble(v);
  unsigned char bytes[8];
  // The bytes are copied out because the swapped pattern no longer stands for a meaningful number.
  std::memcpy(bytes, &v, 8);
  EXPECT_EQ(bytes[0], 0x3F);
  EXPECT_EQ(bytes[1], 0xF0);
  EXPECT_EQ(bytes[7], 0x00);
  d.swapDouble(v);
  EXPECT_EQ(v, 1.0);
}

TEST(DigitFiltCoefMak, Decibels) {
  CDigitFiltCoefMak d;
  EXPECT_DOUBLE_EQ(d.attenuation2Decibel(1, 10), -20);
  EXPECT_DOUBLE_EQ(d.attenuation2Decibel(10, 1), 20);
  // The logarithm of a ratio that is not positive is undefined; the function answers 0 instead.
  EXPECT_EQ(d.attenuation2Decibel(-1, 10), 0);
  EXPECT_EQ(d.attenuation2Decibel(0, 10), 0);
}

TEST(DigitFiltCoefMak, OrderEstimates) {
  CDigitFiltCoefMak d;
  // Kaiser: ripple 1 dB, 80 dB, width 0.1: d1 = (1 - 10^-0.05)/2, d2 = 1e-4.
  double d1 = (1 - std::pow(10.0, -0.05)) / 2;
  // d1 = 0.05437 makes the numerator 52.65 - 13 = 39.65; divided by 1.46 that is 27.16, truncated
  // to 27.
  double expect = (-10 * std::log10(d1 * 1e-4) - 13) / (14.600000381469727 * 0.1);
  EXPECT_EQ(d.estimatFilterOrder(1, 80, 0.1), static_cast<INT64>(expect));
  EXPECT_EQ(d.estimatFilterOrder(1, 80, 0.1), 27);

  // Remez: edges 100 and 150 Hz at 1000 Hz, 1 dB / 40 dB.
  double edges[2] = {100, 150};
  double r = std::pow(10.0, 0.05);
  double dr1 = (r - 1) / (r + 1), dr2 = 0.01;
  // Deviations of 0.0575 and 0.01 over a 50 Hz transition give 26.58, raised to 27, less 1: order
  // 26.
  double raw = std::ceil((-10 * std::log10(dr1 * dr2) - 13) / (2.324 * 2 * M_PI * 50 / 1000)) - 1;
  double w1[2] = {1, 0};
  EXPECT_EQ(d.remezOrd(edges, w1, 1, 40, 1000), static_cast<INT64>(raw));  // never rounded up
  double w2[2] = {1, 1};
  // With a second entry that is not 0 the order has to be even, so an odd estimate goes up by one;
  // 26 is even already and stays.
  INT64 even = static_cast<INT64>(raw) % 2 ? static_cast<INT64>(raw) + 1 : static_cast<INT64>(raw);
  EXPECT_EQ(d.remezOrd(edges, w2, 1, 40, 1000), even);
  EXPECT_EQ(d.remezOrd(edges, w2, 1, 40, 1000) % 2, 0);
  double w3[2] = {2, 0};  // a weight divides its deviation
  // Halving the first deviation adds 3.01 to the numerator: 30.70 is raised to 31, less 1, which
  // gives 30.
  double raw3 = std::ceil((-10 * std::log10(dr1 / 2 * dr2) - 13) / (2.324 * 2 * M_PI * 50 / 1000)) - 1;
  EXPECT_EQ(d.remezOrd(edges, w3, 1, 40, 1000), static_cast<INT64>(raw3));

  // Butterworth: scipy.signal.buttord(pass, stop, ripple, attenuation, fs=fs)[0].
  struct Case {
    // The fields follow the argument order of estimateOrderQv, with the attenuation before the
    // ripple; all are doubles, so the compiler would not notice a swap.
    double fs, pass, stop, attenuation, ripple;
    INT64 order;
  } butter[] = {{1000, 100, 200, 40, 3, 6}, {1000, 40, 60, 60, 1, 19}, {500, 10, 12, 80, 0.5, 57}};
  for (const Case& c : butter)
    EXPECT_EQ(d.estimateOrderQv(c.fs, c.pass, c.stop, c.attenuation, c.ripple), c.order) << c.pass;
}

TEST(DigitFiltCoefMak, MovingAverageLengthAndCutoffAreInverse) {
  CDigitFiltCoefMak d;
  // The cut-off is fs * sqrt(0.196202 / (L^2 - 1)); for L = 11 that is 1000 * 0.44295 / 10.954 =
  // 40.435.
  EXPECT_NEAR(d.getFreqCutoff4SrPt(1000, 11), 40.435, 0.001);
  EXPECT_EQ(d.getPts4FrqSr(1000, 40.44), 10);  // 10.9987 truncated
  for (INT64 L : {3, 5, 21, 101}) {
    double fc = d.getFreqCutoff4SrPt(500, L);
    // Solves the same relation for L, without the truncation of getPts4FrqSr, so the length must
    // come back almost exactly.
    EXPECT_NEAR(std::sqrt((fc / 500) * (fc / 500) + 0.196202) / (fc / 500), static_cast<double>(L), 1e-3) << L;
  }
}

TEST(DigitFiltCoefMak, CopiesEveryMember) {
  CDigitFiltCoeftMakqv a, b;
  a.initFiltRange4SmplRate(250);
  a.dataPoints = 77;
  a.harmonicCount = 9;
  b = a;
  EXPECT_EQ(b.dataPoints, 77);
  EXPECT_EQ(b.sampleRate, 250);
  EXPECT_EQ(b.freqMin, a.freqMin);
  EXPECT_EQ(b.freqMax, a.freqMax);
  EXPECT_EQ(b.widthMin, a.widthMin);
  EXPECT_EQ(b.widthMax, a.widthMax);
  EXPECT_EQ(b.harmonicCount, 9);
}

TEST(DigitFiltBscqv, RunningMedianFollowsTheSlidingWindowWithinTheSuppliedSamples) {
  // The buffer holds exactly centre - 33024 ... centre + 32768 + 256 * (count - 1), so a read one
  // step further leaves it (ASan reports it). Samples spaced 256 apart carry the values that
  // matter: grid sample j holds j, so every window's median is the grid index of its centre.
  for (int count : {1, 40}) {
    // 129 grid steps lie before the centre and 128 + count - 1 after it. For count 40 the last
    // grid index is 167, at offset 42752, which is the final element.
    const INT64 before = 32768 + 256;
    const INT64 after = 32768 + 256 * (count - 1);
    // Samples off the grid hold 1e9, so one read by mistake would enter the window as its largest
    // value and shift the median.
    std::vector<double> x(static_cast<size_t>(before + after + 1), 1e9);
    double* centre = x.data() + before;
    for (INT64 j = -129; j <= 128 + count - 1; ++j) centre[256 * j] = static_cast<double>(j);
    std::vector<double> out(count, -1.0);
    CDigitFiltBscqv m;
    EXPECT_EQ(m.BMedian35(centre, out.data(), count), 0);
    for (int i = 0; i < count; ++i) EXPECT_EQ(out[i], i) << count << " " << i;
    // A missing output array is tolerated and returns 0, the same value as a normal run.
    EXPECT_EQ(m.BMedian35(centre, nullptr, count), 0);
  }
}

}  // namespace
