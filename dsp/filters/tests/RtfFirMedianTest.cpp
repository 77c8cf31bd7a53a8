/*
 * Checks the FIR filter, the median selection methods and the first-order and state-variable
 * filters against values worked out independently in each test. FIR designs are compared with
 * ideal sinc taps and FIR filtering with a direct convolution, while refused calls are checked
 * through the text they send to the diagnostic sink. The median methods must agree with a sorted
 * copy of the same data. The recursive filters are checked by their coefficients, by single steps
 * and by where they settle on a constant input.
 */
#include "dsp/filters/Rtf6Fir.h"
#include "dsp/filters/RtfMedian.h"
#include "dsp/filters/RtfSingleOrderTcPf.h"

#include "dsp/filters/FilterDiagnostics.h"
#include "dsp/filters/tests/FilterResponse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Makes the single selection methods callable from the tests, which can then compare them one by
// one.
class Median : public CRtfMedian {
 public:
  using CRtfMedian::medianWirth;
  using CRtfMedian::quick_select;
  using CRtfMedian::torben;
};

// What a rejected call sends to the diagnostic sink.
template <class F>
std::string printed(F f) {
  std::string text;
  // The sink refers to the local text, so the previous sink must be back in place before this
  // function returns. A call that reports nothing yields an empty string.
  FilterDiagnosticSink previous = setFilterDiagnosticSink([&](const std::string& t) { text += t; });
  f();
  setFilterDiagnosticSink(previous);
  return text;
}

TEST(RtfFir, LowPassTapsAreTheTruncatedSinc) {
  CRtf6Fir f(5);
  // Puts a marker in the last tap to show whether the design writes it. The value comes first and
  // the index second.
  f.setCoeff(9.0, 4);
  f.lowpass(0.25);
  EXPECT_NEAR(f.getCoeff(0), 0.0, 1e-15);
  // Tap 2 is the centre, so tap 1 is sin(-pi / 2) / -pi = 1 / pi, and the centre itself is twice
  // the frequency, 0.5.
  EXPECT_NEAR(f.getCoeff(1), 1 / M_PI, 1e-15);
  EXPECT_EQ(f.getCoeff(2), 0.5);
  EXPECT_NEAR(f.getCoeff(3), 1 / M_PI, 1e-15);
  EXPECT_EQ(f.getCoeff(4), 9.0);  // an odd count leaves the last tap
  EXPECT_EQ(f.getFreq(0), 0.25);
  EXPECT_EQ(f.type, -1);  // designs do not set the type

  CRtf6Fir big(64);
  big.lowpass(0.1);
  std::vector<double> h(64), one(64, 0.0);
  for (int i = 0; i < 64; ++i) h[i] = big.getCoeff(i);
  // A FIR filter has no feedback, so its denominator is 1 followed by zeros. The rate of 1 lets
  // the frequencies stay normalized.
  one[0] = 1;
  EXPECT_NEAR(filtertest::magnitude(h.data(), one.data(), 64, 0, 1), 1.0, 0.02);
  // Cutting the sinc off leaves ripple, so pass band and stop band are held to tolerances and not
  // to exact values.
  EXPECT_LT(filtertest::magnitude(h.data(), one.data(), 64, 0.3, 1), 0.05);
}

struct FirCase {
  int kind;  // 0 low, 1 high, 3 band-pass, 4 band-stop
  double f1, f2;
};

TEST(RtfFir, EachDesignAgainstItsIdealResponse) {
  const FirCase cases[] = {{0, 0.2, 0}, {1, 0.2, 0}, {3, 0.1, 0.3}, {4, 0.1, 0.3}};
  for (const FirCase& c : cases) {
    SCOPED_TRACE(c.kind);
    CRtf6Fir f(8);
    double band[2] = {c.f1, c.f2};
    if (c.kind == 0) f.lowpass(c.f1);
    if (c.kind == 1) f.highpass(c.f1);
    if (c.kind == 3) f.passband(band);
    if (c.kind == 4) f.stopband(band);
    for (int j = 0; j < 8; ++j) {
      // The centre of 8 taps is tap 4, where the sinc formula would divide by zero and its limit
      // 2f is used instead.
      const int k = j - 4;
      const double lp1 = k ? std::sin(2 * M_PI * c.f1 * k) / (M_PI * k) : 2 * c.f1;
      const double lp2 = k ? std::sin(2 * M_PI * c.f2 * k) / (M_PI * k) : 2 * c.f2;
      const double delta = k ? 0.0 : 1.0;
      // The other designs are built from low-pass taps. For edges 0.1 and 0.3 the centre tap is
      // 0.6 - 0.2 = 0.4 as a band-pass and 1 - 0.4 = 0.6 as a band-stop.
      double expect = lp1;
      if (c.kind == 1) expect = delta - lp1;
      if (c.kind == 3) expect = lp2 - lp1;
      if (c.kind == 4) expect = delta - (lp2 - lp1);
      EXPECT_NEAR(f.getCoeff(j), expect, 1e-15) << j;
    }
    if (c.kind >= 3) {
      EXPECT_EQ(f.getFreq(1), c.f2);
    }
  }
}

TEST(RtfFir, RefusalsPrintAndChangeNothing) {
  CRtf6Fir f(4);
  f.lowpass(0.2);
  // Kept to show that four refused designs in a row leave the taps alone.
  const double before = f.getCoeff(1);
  EXPECT_EQ(printed([&] { f.lowpass(0.6); }), "\nThe frequency is not normalized\n");
  EXPECT_EQ(printed([&] { f.highpass(-0.1); }), "\nThe frequency is not normalized\n");
  // One edge above 0.5 is enough to refuse the pair, even though the other is valid.
  double bad[2] = {0.1, 0.7};
  EXPECT_EQ(printed([&] { f.passband(bad); }), "\nThe frequencies are not normalized\n");
  EXPECT_EQ(printed([&] { f.stopband(bad); }), "\nThe frequencies are not normalized\n");
  EXPECT_EQ(f.getCoeff(1), before);

  // A read outside the range reports the problem and still returns 0, so callers always get a
  // number.
  EXPECT_EQ(printed([&] { EXPECT_EQ(f.getCoeff(4), 0.0); }), "\nThat coefficient does not exist\n");
  EXPECT_EQ(printed([&] { f.setCoeff(1.0, -1); }), "\nThat coefficient does not exist\n");
  EXPECT_EQ(printed([&] { EXPECT_EQ(f.getBuffer(9), 0.0); }), "\nThat value does not exist\n");
  EXPECT_EQ(printed([&] { f.setBuffer(1.0, 4); }), "\nThat index for the buffer does not exist\n");
  EXPECT_EQ(printed([&] { f.setTaps(0); }), "\nThat value is not possible\n");
  EXPECT_EQ(f.getTaps(), 4);
  EXPECT_EQ(printed([&] { EXPECT_EQ(f.getFreq(2), 0.0); }), "\nThat frequency does not exist\n");
  // A low-pass stores a single frequency, so index 1 does not exist for reading or writing.
  f.lowpass(0.2);  // one frequency stored
  EXPECT_EQ(printed([&] { f.getFreq(1); }), "\nThat frequency does not exist\n");
  EXPECT_EQ(printed([&] { f.setFreq(0.3, 1); }), "\nThat frequency is not normalized || the index does not exist\n");
  EXPECT_EQ(printed([&] { f.setFreq(0.9, 0); }), "\nThat frequency is not normalized || the index does not exist\n");
  EXPECT_EQ(printed([&] { f.setFreq(0.3, 0); }), "");
  EXPECT_EQ(f.getFreq(0), 0.3);

  std::string out = printed([] {
    CRtf6Fir neg(-3);
    EXPECT_EQ(neg.getTaps(), 0);
    // With no taps the filter returns 0 and adds no message of its own; the text compared below
    // holds only the constructor's.
    EXPECT_EQ(neg.filter(5.0), 0.0);
  });
  EXPECT_EQ(out, "\nThe number of taps can not be less than 0\n");
}

TEST(RtfFir, TypesTapsAndFiltering) {
  CRtf6Fir f;
  EXPECT_EQ(f.getTaps(), 4);
  EXPECT_EQ(f.getType(), CStringA("\n Unknown filter \n"));
  EXPECT_EQ(f.setType(3), 1);
  EXPECT_EQ(f.getType(), CStringA("\nPass-band filter\n"));
  // Type 2 is accepted although it has no name, while 5 is refused and leaves the 2 in place.
  EXPECT_EQ(f.setType(2), 1);
  EXPECT_EQ(f.getType(), CStringA("\n Unknown filter \n"));
  EXPECT_EQ(f.setType(5), 0);
  EXPECT_EQ(f.type, 2);
  f.setType(0);
  EXPECT_EQ(f.getType(), CStringA("\nLow-pass filter\n"));
  f.setType(1);
  EXPECT_EQ(f.getType(), CStringA("\nHigh-pass filter\n"));
  f.setType(4);
  EXPECT_EQ(f.getType(), CStringA("\nStop-band filter\n"));

  // The other taps are still zero, so a 1 in tap 0 passes the input unchanged.
  f.setCoeff(1, 0);
  const double xs[4] = {3, -1, 4, 2};
  for (double x : xs) EXPECT_EQ(f.filter(x), x);
  f.setCoeff(0, 0);
  f.setCoeff(1, 1);
  // Buffer 0 holds the newest input, here the 2 from the loop above, and that is the first value
  // the one-sample delay must give out.
  double previous = f.getBuffer(0);
  for (double x : xs) {
    EXPECT_EQ(f.filter(x), previous);
    previous = x;
  }
  // A general filter is the convolution with its taps.
  f.setCoeff(0.5, 0), f.setCoeff(-0.25, 1), f.setCoeff(2, 2), f.setCoeff(1, 3);
  // Copied once the four taps are set, for the resizing checks at the end.
  CRtf6Fir g(f);
  std::vector<double> x = {1, 2, 0, -1, 3, 5, -2, 0.5};
  // Clears the old inputs, because the expected sum treats samples before the start as zero.
  for (int i = 0; i < 4; ++i) f.setBuffer(0, i);
  for (size_t n = 0; n < x.size(); ++n) {
    double expect = 0;
    for (int i = 0; i < 4 && i <= static_cast<int>(n); ++i) expect += f.getCoeff(i) * x[n - i];
    EXPECT_DOUBLE_EQ(f.filter(x[n]), expect) << n;
  }
  EXPECT_EQ(f.getBuffer(0), 0.5);
  EXPECT_EQ(f.getBuffer(2), 5.0);
  // The buffer runs from newest to oldest: 0.5, -2, 5, 3.
  EXPECT_EQ(f.getBuffer(3), 3.0);

  // Growing keeps the taps and fills up with zeros; shrinking really shortens the vector.
  g.setTaps(6);
  EXPECT_EQ(g.getCoeff(2), 2.0);  // kept
  EXPECT_EQ(g.getCoeff(5), 0.0);  // new
  g.setTaps(2);
  EXPECT_EQ(g.getTaps(), 2);
  EXPECT_EQ(g.coefficients.size(), 2u);
}

TEST(RtfMedianSelection, MethodsAgree) {
  Median m;
  {
    double a[4] = {3, 1, 2, 4};
    // For an even count the result is the lower of the two middle values and not their mean: 1, 2,
    // 3, 4 gives 2.
    EXPECT_EQ(m.medianWirth(a, 4), 2);
  }
  {
    double a[4] = {3, 1, 2, 4};
    EXPECT_EQ(m.quick_select(a, 4), 2);
  }
  {
    double a[4] = {3, 1, 2, 4};
    EXPECT_EQ(m.torben(a, 4), 2);
    // torben works without reordering the data, whereas the other methods may move elements.
    EXPECT_EQ(a[0], 3);  // unchanged
    EXPECT_EQ(a[3], 4);
  }
  std::vector<double> empty;
  EXPECT_EQ(m.quickMedianStd(empty), 0.0);

  // Random data with repeats, odd and even sizes, against sorting.
  std::mt19937 rng(7);
  // Only 41 different values can occur, so the larger sizes are bound to contain repeats. Halves
  // are exact in binary, which allows comparison for equality.
  std::uniform_int_distribution<int> d(-20, 20);
  for (int n : {1, 2, 3, 5, 8, 33, 100, 257}) {
    std::vector<double> v(n);
    for (double& x : v) x = d(rng) * 0.5;
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    // The index (n - 1) / 2 is the middle for odd n and the lower middle for even n, for example 1
    // for n = 2 + 2.
    const double lower = s[(n - 1) / 2];
    // Each method gets its own copy, since one that reorders its input would otherwise change what
    // the next one sees.
    std::vector<double> a = v, b = v, c = v, e = v;
    EXPECT_EQ(m.medianWirth(a.data(), n), lower) << n;
    EXPECT_EQ(m.quick_select(b.data(), n), lower) << n;
    EXPECT_EQ(m.torben(c.data(), n), lower) << n;
    EXPECT_EQ(c, v);
    EXPECT_EQ(m.quickMedianStd(e), lower) << n;
    std::sort(e.begin(), e.end());
    EXPECT_EQ(e, s);  // reordered, nothing lost
  }
  EXPECT_EQ(m.reset(), 1);
  EXPECT_EQ(m.resetFlag, 1);
}

TEST(RtfSingleOrder, FirstOrderSettlesAndMatchesTheBilinearPole) {
  CRtfSingleOrderTcPf p;
  fstord lp{}, hp{};
  // The last argument selects the kind, -1 for low-pass and 1 for high-pass; 2.5 is the pass-band
  // gain.
  ASSERT_EQ(p.cal_firstorder(&lp, 10, 1000, 2.5, -1), 1);
  ASSERT_EQ(p.cal_firstorder(&hp, 10, 1000, 2.5, 1), 1);
  const double K = std::tan(M_PI * 0.01);
  EXPECT_DOUBLE_EQ(lp.alpha, (1 - K) / (1 + K));
  // With K about 0.0314, alpha is about 0.939 and g0 about 0.0305. The gain at 0 Hz is 2 g0 / (1 -
  // alpha) = 1, so the factor 2.5 is applied apart from g0.
  EXPECT_DOUBLE_EQ(lp.g0, (1 - lp.alpha) / 2);
  double ylp = 0, yhp = 0;
  for (int i = 0; i < 5000; ++i) {
    ylp = p.first_order(&lp, 3.0);
    yhp = p.first_order(&hp, 3.0);
  }
  EXPECT_NEAR(ylp, 2.5 * 3.0, 1e-9);
  EXPECT_NEAR(yhp, 0.0, 1e-9);
  // -3 dB at the cut-off: the bilinear first-order section.
  const double b[2] = {lp.g0, lp.g0}, a[2] = {1, -lp.alpha};
  EXPECT_NEAR(filtertest::magnitude(b, a, 2, 10, 1000), std::sqrt(0.5), 1e-12);
}

TEST(RtfSingleOrder, StateVariableOutputs) {
  CRtfSingleOrderTcPf p;
  SINGLE_ORDER_TCPFX st;
  // Starts from non-zero values so that the clearing done by setstate becomes visible.
  st.low = st.band = 5;
  ASSERT_EQ(p.setstate(&st, 20, 1000, 2, 7.5), 1);
  EXPECT_DOUBLE_EQ(st.f, std::sin(M_PI * 0.02));
  // The struct keeps the reciprocal of the Q passed in, 1 / 2 = 0.5.
  EXPECT_EQ(st.q, 0.5);
  EXPECT_EQ(st.low, 0);
  EXPECT_EQ(st.band, 0);
  EXPECT_EQ(st.extra, 7.5);
  // Step by step as the recursion reads.
  double low = 0, band = 0;
  const double xs[5] = {1, 0.5, -1, 2, 0};
  for (double x : xs) {
    // The order matters: low uses the old band, high uses the new low and the old band, and band
    // uses the new high. The first input 1 gives low 0, high 1 and band f, about 0.063.
    low += st.f * band;
    const double high = x - low - st.q * band;
    band += st.f * high;
    ASSERT_EQ(p.statevar(&st, x), 1);
    EXPECT_DOUBLE_EQ(st.low, low);
    EXPECT_DOUBLE_EQ(st.high, high);
    EXPECT_DOUBLE_EQ(st.notch, high + low);
    EXPECT_DOUBLE_EQ(st.band, band);
  }
  // A constant settles in the low-pass output.
  for (int i = 0; i < 20000; ++i) p.statevar(&st, 1.0);
  // At rest band is zero, so high is x - low; it vanishes once low has reached the input.
  EXPECT_NEAR(st.low, 1.0, 1e-6);
  EXPECT_NEAR(st.high, 0.0, 1e-6);
}

}  // namespace
