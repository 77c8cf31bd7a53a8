/*
 * Checks a Kaiser-window FIR designer and a first-order recursive filter against closed formulas
 * and the standard library's Bessel function. A design runs in a fixed order: the setters store
 * the specification, estimatedOrder() turns it into an order and a beta, and design() turns those
 * into taps. getCoeff(), filterX() and the filterBegin(), filterDo(), filterEnd() sequence then
 * work from these taps. filterGain() also rescales the taps, so the raw design and the normalised
 * one are tested apart. The remaining tests cover refusals, the separate half window, copying, and
 * the state kept by the first-order filter.
 */
#include "dsp/filters/DigitFiltCoefMak03KaiserWnd.h"

#include "dsp/filters/tests/FilterResponse.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The using declarations make filterGain and I0 callable from the tests; nothing is overridden, so
// the behaviour is that of the base class.
class Kaiser : public CDigitFiltCoefMak03KaiserWnd {
 public:
  using CDigitFiltCoefMak03KaiserWnd::filterGain;
  using CDigitFiltCoefMak03KaiserWnd::I0;
};

// Independent reference: the modified Bessel function of the first kind, order 0, from the
// standard library.
double bessel0(double x) { return std::cyl_bessel_i(0.0, x); }

TEST(KaiserWnd, OrderAndBeta) {
  struct Case {
    double attenuation, transition, rate;
    int order;
    double beta;
  };
  const Case cases[] = {
      {60, 500, 1250, 10, 5.65326},  // the defaults: 2 x trunc(52.05 / 11.488 + 1)
      {80, 10, 1000, 502, 7.85726},  // 2 x trunc(72.05 / 0.2872 + 1)
      {40, 50, 1000, 46, 3.39532},   // 2 x trunc(32.05 / 1.436 + 1); 0.5842 19^0.4 + 0.07886 19
      {21, 50, 1000, 20, 0.0},       // 2 x trunc(13.05 / 1.436 + 1)
      {20, 50, 1000, 18, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attenuation);
    Kaiser k;
    // The row at 1250 Hz leaves the object untouched, so it checks the constructed defaults. A new
    // row with that rate would have its other values ignored.
    if (c.rate != 1250) {
      k.setRate(c.rate);
      k.setAtten(c.attenuation);
      k.setTrBand(c.transition);
    }
    // This call must come first: it returns the order and also stores order and beta, which the
    // next two checks read.
    EXPECT_EQ(k.estimatedOrder(), c.order);
    EXPECT_EQ(k.order, c.order);
    // Beta has three ranges. At 60 dB it is 0.1102 x (60 - 8.7) = 5.65326, at 40 dB the power
    // formula noted in the table applies, and at 21 dB and below it is 0, a rectangular window.
    EXPECT_NEAR(k.beta, c.beta, 1e-5);
  }
  // A zero transition width gives no usable quotient and no order.
  Kaiser k;
  k.setTrBand(0);
  EXPECT_EQ(k.estimatedOrder(), 0);
}

TEST(KaiserWnd, BesselSeries) {
  Kaiser k;
  for (double x : {0.0, 0.5, 3.3953, 5.6533, 7.857}) {
    SCOPED_TRACE(x);
    // Both bounds are relative, because the function grows from 1 at 0 to several hundred at
    // 7.857. I0 is held to 1e-5, besselI0 to the tighter 1e-7.
    EXPECT_NEAR(k.I0(x), bessel0(x), 1e-5 * bessel0(x));
    EXPECT_NEAR(k.besselI0(x), bessel0(x), 1e-7 * bessel0(x));
  }
}

TEST(KaiserWnd, FilterTypeByName) {
  Kaiser k;
  k.setFilterType(CString("kf_highpass"));
  EXPECT_EQ(k.passType, 1);
  // An unknown name keeps the type set before, here 1. The mixed spellings around it show that
  // case does not matter.
  k.setFilterType(CString("LP"));
  EXPECT_EQ(k.passType, 1);
  k.setFilterType(CString("KF_BandPass"));
  EXPECT_EQ(k.passType, 2);
  k.setFilterType(CString("KF_LOWPASS"));
  EXPECT_EQ(k.passType, 0);
  // The numeric overload stores its argument unchecked, even outside the 0 to 2 that the names
  // give.
  k.setFilterType(7);
  EXPECT_EQ(k.passType, 7);
}

TEST(KaiserWnd, LowPassTapsOfTheDefaults) {
  // Order 10, beta 5.6533, cut-off (250 + 100) Hz of 625 Hz: wc = 0.56 pi.
  Kaiser k;
  ASSERT_EQ(k.estimatedOrder(), 10);
  ASSERT_EQ(k.design(), 1);
  const double wc = 0.56 * M_PI;
  // The centre tap is the limit of sin(n wc) / (n pi) for n = 0, which is wc / pi = 0.56; the
  // formula itself would be 0 / 0.
  EXPECT_NEAR(k.getCoeff(5), 0.56, 1e-12);
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    // At n = 5 the root is 0, so the outermost tap is weighted by 1 / I0(beta), not by 0.
    const double window = bessel0(k.beta * std::sqrt(1 - (n / 5.0) * (n / 5.0))) / bessel0(k.beta);
    const double want = std::sin(n * wc) / (n * M_PI) * window;
    EXPECT_NEAR(k.getCoeff(5 + n), want, 1e-6 * std::fabs(want) + 1e-12);
    // Compared exactly: mirrored taps must be the same number for the phase to be strictly linear.
    EXPECT_EQ(k.getCoeff(5 - n), k.getCoeff(5 + n));
  }
  // Indices outside 0 to the order read as 0, so callers may run past either end.
  EXPECT_EQ(k.getCoeff(11), 0.0);
  EXPECT_EQ(k.getCoeff(-1), 0.0);
}

double gainAt(const std::vector<double>& gain, double f, double halfRate) {
  // The table runs evenly from 0 to halfRate inclusive, hence size - 1. With 501 points over 500
  // Hz, 90 Hz is entry 90. f must lie within 0 to halfRate.
  return gain[static_cast<size_t>(std::lround(f / halfRate * (gain.size() - 1)))];
}

TEST(KaiserWnd, ResponsesAfterNormalisation) {
  struct Case {
    const char* name;
    int type;
    // A low pass uses only high and a high pass only low. The transition lies outside the pass
    // band: the low pass to 100 Hz is cut at 100 + 25 Hz and stops from 150 Hz, so 160 Hz is
    // tested.
    double low, high;
    std::vector<double> pass, stop;
  };
  const Case cases[] = {
      {"low pass", 0, 0, 100, {0, 50, 90}, {160, 250, 450}},
      {"high pass", 1, 200, 0, {240, 300, 500}, {0, 100, 140}},
      {"band pass", 2, 100, 200, {110, 150, 190}, {0, 40, 260, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kaiser k;
    k.setRate(1000);
    k.setAtten(60);
    k.setTrBand(50);
    k.setFreq1(c.low);
    k.setFreq2(c.high);
    k.setFilterType(c.type);
    k.setFreqPoints(500);
    // 2 x trunc(52.05 / 1.436 + 1) = 2 x 37 = 74, which gives 75 taps.
    ASSERT_EQ(k.estimatedOrder(), 74);
    ASSERT_EQ(k.design(), 1);
    // The caller owns the returned array, which holds one value more than the 500 frequency
    // points.
    std::unique_ptr<double[]> g(k.filterGain());
    ASSERT_TRUE(g);
    std::vector<double> gain(g.get(), g.get() + 501);
    double peak = -1e9;
    for (double v : gain) peak = std::max(peak, v);
    // The gains are in decibels relative to the largest one, so the peak is 0.
    EXPECT_NEAR(peak, 0.0, 1e-12);
    for (double f : c.pass) EXPECT_NEAR(gainAt(gain, f, 500), 0.0, 0.02) << f << " Hz";
    for (double f : c.stop) EXPECT_LT(gainAt(gain, f, 500), -55) << f << " Hz";
    // The taps were scaled with the gains: their own response now peaks at 1.
    std::vector<double> taps(75), none(75, 0.0);
    for (int i = 0; i <= 74; ++i) taps[i] = k.getCoeff(i);
    EXPECT_NEAR(filtertest::magnitude(taps.data(), none.data(), 75, c.pass[1], 1000),
                std::pow(10.0, gainAt(gain, c.pass[1], 500) / 20), 1e-9);
  }
  Kaiser k;
  EXPECT_EQ(k.filterGain(), nullptr);  // nothing designed
}

// As designed, before any normalisation: every kind passes its band with gain 1 and stops
// the rest (order 74, beta 5.65 for 60 dB and 50 Hz at 1000 Hz).
TEST(KaiserWnd, DesignedTapsPassTheirBandAtUnitGain) {
  struct Case {
    const char* name;
    int type;
    double low, high;
    std::vector<double> pass, stop;
  };
  const Case cases[] = {
      {"low pass", 0, 0, 100, {0, 50, 90}, {160, 300}},
      {"high pass", 1, 200, 0, {250, 400, 500}, {0, 100}},
      {"band pass", 2, 100, 200, {110, 150, 190}, {0, 30, 270, 450}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kaiser k;
    k.setRate(1000);
    k.setAtten(60);
    k.setTrBand(50);
    k.setFreq1(c.low);
    k.setFreq2(c.high);
    k.setFilterType(c.type);
    ASSERT_EQ(k.estimatedOrder(), 74);
    ASSERT_EQ(k.design(), 1);
    std::vector<double> taps(75), none(75, 0.0);
    for (int i = 0; i <= 74; ++i) taps[i] = k.getCoeff(i);
    // 60 dB allows a ripple of about 0.001; the bounds of 0.01 here and 0.002 below, about -54 dB,
    // leave some margin.
    for (double f : c.pass) EXPECT_NEAR(filtertest::magnitude(taps.data(), none.data(), 75, f, 1000), 1.0, 0.01) << f;
    for (double f : c.stop) EXPECT_LT(filtertest::magnitude(taps.data(), none.data(), 75, f, 1000), 0.002) << f;
  }
}

TEST(KaiserWnd, BlockFiltering) {
  Kaiser k;
  k.setRate(1000);
  k.setTrBand(100);
  k.setFreq2(100);
  const int order = k.estimatedOrder();
  ASSERT_EQ(k.design(), 1);

  std::vector<double> impulse(order + 20, 0.0);
  impulse[0] = 1;
  // Filtering is done in place and the buffer itself is returned. A unit impulse reads out the
  // taps exactly, followed by zeros.
  ASSERT_EQ(k.filterX(impulse.data(), impulse.size()), impulse.data());
  for (int i = 0; i < static_cast<int>(impulse.size()); ++i)
    EXPECT_EQ(impulse[i], i <= order ? k.getCoeff(i) : 0.0) << i;

  // filterX and filterDo start every block from rest.
  std::vector<double> x = filtertest::sine(300, 37, 1000);
  for (int i = 0; i < 300; ++i) x[i] += 0.3 * std::sin(i * 0.9);
  std::vector<double> whole = x;
  k.filterX(whole.data(), whole.size());
  // A block on its own is what the whole record gives with every earlier sample 0.
  std::vector<double> part(x.begin() + 100, x.begin() + 200);
  k.filterX(part.data(), part.size());
  std::vector<double> zeroed = x;
  std::fill(zeroed.begin(), zeroed.begin() + 100, 0.0);
  k.filterX(zeroed.data(), zeroed.size());
  for (int i = 0; i < 100; ++i) ASSERT_NEAR(part[i], zeroed[100 + i], 1e-12) << i;
  // Guards the comparison above: the earlier samples must matter at this point, or carrying them
  // over would go unnoticed.
  EXPECT_GT(std::fabs(part[0] - whole[100]), 1e-6);

  std::vector<double> blocks = x, fromRest = x;
  ASSERT_EQ(k.filterBegin(), 1);
  // The blocks hold 1, 49, 123 and 127 samples; the first is shorter than the filter, whose order
  // is 38.
  const int bounds[] = {0, 1, 50, 173, 300};
  for (int b = 0; b < 4; ++b) {
    const int n = bounds[b + 1] - bounds[b];
    ASSERT_EQ(k.filterDo(blocks.data() + bounds[b], n), blocks.data() + bounds[b]);
    k.filterX(fromRest.data() + bounds[b], n);
  }
  EXPECT_EQ(blocks, fromRest);
  EXPECT_GT(std::fabs(blocks[173] - whole[173]), 1e-6);
  EXPECT_EQ(k.filterEnd(), 1);
  std::vector<double> untouched = x;
  // After filterEnd() the call returns null and leaves the samples as they were.
  EXPECT_EQ(k.filterDo(untouched.data(), untouched.size()), nullptr);
  EXPECT_EQ(untouched, x);
}

TEST(KaiserWnd, Refusals) {
  testsupport::MessageBoxRecorder boxes;
  Kaiser k;
  std::vector<double> x(10, 1.0);
  EXPECT_EQ(k.filterX(x.data(), x.size()), nullptr);  // nothing designed
  EXPECT_EQ(x, std::vector<double>(10, 1.0));

  k.order = 1;
  EXPECT_EQ(k.filterBegin(), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Filter order error!"));

  // Replaces the order of 1 set by hand, so that design() can succeed again.
  k.estimatedOrder();
  ASSERT_EQ(k.design(), 1);
  boxes.clear();
  {
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(k.filterBegin(), 0);
  }
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Initialize filter error!"));
  // A failed filterBegin() leaves filterDo() refusing, although the taps exist.
  EXPECT_EQ(k.filterDo(x.data(), x.size()), nullptr);

  k.order = -2;
  EXPECT_EQ(k.design(), 0);
}

TEST(KaiserWnd, HalfWindow) {
  Kaiser k;
  // 1 + trunc(52.05 / 2.872) = 19 values after the first.
  ASSERT_EQ(k.halfKaiserWnd2Spec(60, 0.1, 100), 1);
  ASSERT_EQ(k.halfWindowLength, 20);
  const double b = 0.1102 * (60 - 8.7);
  EXPECT_EQ(k.halfWindow[0], 1.0);
  for (int j = 1; j <= 19; ++j)
    EXPECT_NEAR(k.halfWindow[j], bessel0(b * std::sqrt(1 - (j / 19.0) * (j / 19.0))) / bessel0(b), 1e-7) << j;
  EXPECT_NEAR(k.halfWindow[19], 1 / bessel0(b), 1e-9);

  // The last argument caps the length. The window is not cut off but spread over the 10 values, so
  // it still ends at 1 / I0(b).
  ASSERT_EQ(k.halfKaiserWnd2Spec(60, 0.1, 10), 1);
  EXPECT_EQ(k.halfWindowLength, 10);
  EXPECT_NEAR(k.halfWindow[9], 1 / bessel0(b), 1e-9);

  // (5 - 7.95) / 2.872 truncates to -1, so no value follows the first.
  ASSERT_EQ(k.halfKaiserWnd2Spec(5, 0.1, 10), 1);
  EXPECT_EQ(k.halfWindowLength, 1);
  EXPECT_EQ(k.halfWindow[0], 1.0);

  // A cap of 0 is refused and the previous window stays.
  EXPECT_EQ(k.halfKaiserWnd2Spec(60, 0.1, 0), 0);
  EXPECT_EQ(k.halfWindowLength, 1);
}

TEST(KaiserWnd, CopiesOwnTheirArrays) {
  Kaiser a;
  a.setRate(1000);
  a.setFreq2(80);
  a.estimatedOrder();
  ASSERT_EQ(a.design(), 1);
  ASSERT_EQ(a.halfKaiserWnd2Spec(60, 0.1, 100), 1);
  ASSERT_EQ(a.filterBegin(), 1);
  CDigitFiltCoefMak03KaiserWnd b(a);
  CDigitFiltCoefMak03KaiserWnd c;
  c = a;
  for (CDigitFiltCoefMak03KaiserWnd* x : {&b, &c}) {
    EXPECT_EQ(x->order, a.order);
    EXPECT_EQ(x->halfRate, 500);
    EXPECT_EQ(x->highEdge, 80);
    ASSERT_NE(x->coefficients, a.coefficients);
    ASSERT_NE(x->halfWindow, a.halfWindow);
    EXPECT_EQ(x->getCoeff(3), a.getCoeff(3));
    EXPECT_EQ(x->halfWindow[5], a.halfWindow[5]);
    // Copies do not take over the running filter of a; they need a filterBegin() of their own.
    EXPECT_EQ(x->delayLine, nullptr);
  }
}

// Steady-state amplitude of a sine through the first-order filter, from its RMS over whole
// periods (the rate must be a multiple of the frequency).
double sineGain(CDigitFiltCoefMak04SingleOrder& f, double freq, double rate) {
  double power = 0;
  for (int i = 0; i < 20000; ++i) {
    const double y = f.first_order(std::sin(2 * M_PI * freq * i / rate));
    // The first half lets the start-up transient die out. At 50 Hz and 1000 Hz the second half
    // holds 500 whole periods.
    if (i >= 10000) power += y * y / 10000;
  }
  // A sine of amplitude A has the mean square A^2 / 2.
  return std::sqrt(2 * power);
}

TEST(SingleOrder, BilinearCoefficientsAndResponse) {
  // Bilinear transform of 1 / (1 + s / wc) with wc pre-warped: K = tan(pi fc / fs),
  // H(z) = K (1 + z^-1) / ((1 + K) - (1 - K) z^-1); the high-pass has 1 (1 - z^-1) in place.
  const double K = std::tan(M_PI * 50 / 1000);
  CDigitFiltCoefMak04SingleOrder lp;
  ASSERT_EQ(lp.cal_firstorder(50, 1000, 2.0, 0), 1);
  EXPECT_DOUBLE_EQ(lp.prewarp, K);
  EXPECT_DOUBLE_EQ(lp.pole, (1 - K) / (1 + K));
  EXPECT_DOUBLE_EQ(lp.inputGain, K / (1 + K));
  EXPECT_EQ(lp.sign, -1.0);
  EXPECT_NEAR(sineGain(lp, 50, 1000), 2.0 / std::sqrt(2.0), 1e-6);
  lp.cal_firstorder(50, 1000, 2.0, 0);
  double y = 0;
  for (int i = 0; i < 2000; ++i) y = lp.first_order(1.0);
  // The low pass settles on a constant input at the requested gain of 2.
  EXPECT_NEAR(y, 2.0, 1e-9);

  CDigitFiltCoefMak04SingleOrder hp;
  ASSERT_EQ(hp.cal_firstorder(50, 1000, 1.0, 1), 1);
  EXPECT_DOUBLE_EQ(hp.inputGain, 1 / (1 + K));
  EXPECT_EQ(hp.sign, 1.0);
  EXPECT_NEAR(sineGain(hp, 50, 1000), 1.0 / std::sqrt(2.0), 1e-6);
  hp.cal_firstorder(50, 1000, 1.0, 1);
  for (int i = 0; i < 2000; ++i) y = hp.first_order(1.0);
  EXPECT_NEAR(y, 0.0, 1e-9);
  // The first samples against the difference equation y = b (x - x1) + a y1.
  hp.cal_firstorder(50, 1000, 1.0, 1);
  const double b = 1 / (1 + K), a = (1 - K) / (1 + K);
  EXPECT_DOUBLE_EQ(hp.first_order(1.0), b);
  EXPECT_DOUBLE_EQ(hp.first_order(3.0), b * 2 + a * b);
}

TEST(SingleOrder, WrongType) {
  testsupport::MessageBoxRecorder boxes;
  CDigitFiltCoefMak04SingleOrder f;
  ASSERT_EQ(f.cal_firstorder(10, 1000, 1.0, 0), 1);
  f.first_order(1.0);
  const double before = f.lastOutput;
  EXPECT_EQ(f.cal_firstorder(20, 500, 3.0, 2), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Wrong filter type!"));
  // A wrong type is refused before anything is stored, so the earlier settings and the filter
  // state both survive.
  EXPECT_EQ(f.cutoff, 10);
  EXPECT_EQ(f.lastOutput, before);
  EXPECT_EQ(f.sign, -1.0);
}

}  // namespace
