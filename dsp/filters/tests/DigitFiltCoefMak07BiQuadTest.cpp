/*
 * Designs filters and judges them by the magnitude response of the coefficients they expose. The
 * biquad tests call BiQuad_new, read b0 to a2 back from the object and pass them to
 * filtertest::magnitude. The IIR tests set rate, order, edges and point count, call design, and
 * then read getACoeff as the numerator and getBCoeff as the denominator. Expected values come from
 * closed formulas, from SciPy or from the definition of the filter kind, such as half power at a
 * Butterworth edge.
 */
#include "dsp/filters/DigitFiltCoefMak07BiQuad.h"
#include "dsp/filters/DigitFiltCoefMak08IIR.h"
#include "dsp/filters/tests/FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

double sectionGain(const CDigitFiltCoefMak07BiQuad& q, double f, double fs) {
  // The section's coefficients are already divided by a0, so the leading denominator term is
  // supplied here as 1.
  const double b[3] = {q.b0, q.b1, q.b2}, a[3] = {1, q.a1, q.a2};
  return filtertest::magnitude(b, a, 3, f, fs);
}

TEST(BiQuadDesign, LowPassHighPassNotchMatchTheCookbook) {
  CDigitFiltCoefMak07BiQuad q;
  const double fs = 1000, f = 100, Q = 0.7071;
  // With these numbers w = 0.6283, alpha = 0.4156 and a0 = 1.4156, which gives b1 = 0.1349, a1 =
  // -1.1430 and a2 = 0.4128.
  const double w = 2 * M_PI * f / fs, alpha = std::sin(w) / (2 * Q), a0 = 1 + alpha;
  ASSERT_EQ(q.BiQuad_new(0, 0, f, fs, Q, 1), 1);
  EXPECT_NEAR(q.b1, (1 - std::cos(w)) / a0, 1e-12);
  EXPECT_NEAR(q.b0, q.b1 / 2, 1e-12);
  EXPECT_NEAR(q.b2, q.b1 / 2, 1e-12);
  EXPECT_NEAR(q.a1, -2 * std::cos(w) / a0, 1e-12);
  EXPECT_NEAR(q.a2, (1 - alpha) / a0, 1e-12);
  EXPECT_NEAR(q.b0 + q.b1 + q.b2, 1 + q.a1 + q.a2, 1e-12);  // unit gain at 0 Hz
  EXPECT_NEAR(20 * std::log10(sectionGain(q, f, fs)), -3.0103, 0.01);  // Q = 1/sqrt 2: -3 dB at f

  ASSERT_EQ(q.BiQuad_new(1, 0, f, fs, Q, 1), 1);
  // A high pass has its unit gain at half the sample rate and its zero at 0 Hz, the reverse of the
  // low pass above.
  EXPECT_NEAR(sectionGain(q, fs / 2 - 1e-9, fs), 1.0, 1e-6);
  EXPECT_NEAR(sectionGain(q, 0, fs), 0.0, 1e-12);
  EXPECT_NEAR(20 * std::log10(sectionGain(q, f, fs)), -3.0103, 0.01);

  // A notch puts its zeros on the unit circle, so the gain at 50 Hz is zero up to rounding and
  // gets an upper bound.
  ASSERT_EQ(q.BiQuad_new(3, 0, 50, fs, 5, 1), 1);
  EXPECT_LT(sectionGain(q, 50, fs), 1e-9);
  EXPECT_NEAR(sectionGain(q, 0, fs), 1.0, 1e-12);
}

TEST(BiQuadDesign, BandPassPeakAndShelvesHaveTheirGains) {
  CDigitFiltCoefMak07BiQuad q;
  const double fs = 1000;
  ASSERT_EQ(q.BiQuad_new(5, 0, 100, fs, 4, 1), 1);
  EXPECT_NEAR(sectionGain(q, 100, fs), 1.0, 1e-9);  // 0 dB peak
  // Types 5 and 4 take the same frequency and Q but are scaled differently: the first peaks at 1,
  // this one at Q = 4.
  ASSERT_EQ(q.BiQuad_new(4, 0, 100, fs, 4, 1), 1);
  EXPECT_NEAR(sectionGain(q, 100, fs), 4.0, 1e-9);  // peak gain Q
  ASSERT_EQ(q.BiQuad_new(6, 0, 100, fs, 2, 1), 1);
  // Type 6 is an all-pass: only the phase may change, so the gain is 1 below, at and above the
  // design frequency.
  for (double f : {10.0, 100.0, 333.0}) EXPECT_NEAR(sectionGain(q, f, fs), 1.0, 1e-9);
  // For types 7 to 9 the second argument is the gain in dB. The peaking type applies it at the
  // centre and leaves 0 Hz alone.
  ASSERT_EQ(q.BiQuad_new(7, 6, 100, fs, 1, 1), 1);
  EXPECT_NEAR(20 * std::log10(sectionGain(q, 100, fs)), 6.0, 1e-9);
  EXPECT_NEAR(sectionGain(q, 0, fs), 1.0, 1e-9);
  // A low shelf has its full gain at 0 Hz and none at half the sample rate; the high shelf of type
  // 9 below is the mirror image.
  ASSERT_EQ(q.BiQuad_new(8, 6, 100, fs, 1, 1), 1);
  EXPECT_NEAR(20 * std::log10(sectionGain(q, 0, fs)), 6.0, 1e-9);
  EXPECT_NEAR(20 * std::log10(sectionGain(q, fs / 2, fs)), 0.0, 1e-6);
  ASSERT_EQ(q.BiQuad_new(9, -6, 100, fs, 1, 1), 1);
  EXPECT_NEAR(20 * std::log10(sectionGain(q, fs / 2, fs)), -6.0, 1e-6);
  EXPECT_NEAR(sectionGain(q, 0, fs), 1.0, 1e-9);
}

TEST(BiQuadDesign, UnknownTypeChangesNothingAndRunIsTheDifferenceEquation) {
  CDigitFiltCoefMak07BiQuad q;
  ASSERT_EQ(q.BiQuad_new(0, 0, 100, 1000, 0.7071, 1), 1);
  const double before[5] = {q.b0, q.b1, q.b2, q.a1, q.a2};
  // Puts 1 into x1, so that a rejected design which cleared the state would be noticed below.
  q.BiQuad(1.0);
  // The rejected calls ask for 200 Hz with another Q, so coefficients computed in spite of the
  // rejection would differ from the saved ones.
  for (int type : {2, 10, -1}) EXPECT_EQ(q.BiQuad_new(type, 0, 200, 1000, 1, 1), 0);
  EXPECT_EQ(q.b0, before[0]);
  EXPECT_EQ(q.a2, before[4]);
  EXPECT_EQ(q.x1, 1.0);  // the state is not cleared either

  ASSERT_EQ(q.BiQuad_new(0, 0, 100, 1000, 0.7071, 1), 1);
  std::vector<double> x = filtertest::sine(50, 30, 1000), y(50, 0.0);
  // Reference output of the direct form with zero history: terms that would reach before the first
  // sample are dropped.
  for (size_t i = 0; i < x.size(); ++i) {
    y[i] = q.b0 * x[i] + (i > 0 ? q.b1 * x[i - 1] - q.a1 * y[i - 1] : 0) +
           (i > 1 ? q.b2 * x[i - 2] - q.a2 * y[i - 2] : 0);
  }
  // The reference starts from rest, so a successful design has to clear the state; a leftover x1 =
  // 1 would add b1 to the first output.
  ASSERT_EQ(q.BiQuad_new(0, 0, 100, 1000, 0.7071, 1), 1);
  for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(q.BiQuad(x[i]), y[i], 1e-12);
}

TEST(BiQuadResonator, TickAndCopies) {
  CDigitFiltCoefMak07BiQuad q;
  // poleCoeffs carry the sign of feedback that is added: the second is minus the squared radius,
  // -0.81, and the first, 2 r cos(angle), vanishes because 25 acts as a quarter of the rate here.
  q.setFreqAndReson(25, 0.9);
  EXPECT_NEAR(q.poleCoeffs[0], 0.0, 1e-12);
  EXPECT_NEAR(q.poleCoeffs[1], -0.81, 1e-12);

  double none[2] = {0, 0};
  // Without poles, and with zeros at 0 Hz and half the rate, tick reduces to gain * (x[n] -
  // x[n-2]); at i = 2 that is 2 * (-2 - 1) = -6.
  q.setPoleCoeffs(none);
  q.setEqualGainZeroes();
  q.setGain(2);
  const double x[6] = {1, 3, -2, 5, 4, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(q.tick(x[i]), 2 * (x[i] - (i >= 2 ? x[i - 2] : 0))) << i;
  }
  EXPECT_DOUBLE_EQ(q.lastOutput, 2 * (0 - 5));

  CDigitFiltCoefMak07BiQuad c(q);
  // The copy must own its delay line. Both objects tick once with 1, and then clearing the copy
  // must leave the original's last input in place.
  EXPECT_NE(c.inputs, q.inputs);
  EXPECT_DOUBLE_EQ(c.tick(1), q.tick(1));
  c.clear();
  EXPECT_EQ(c.inputs[0], 0.0);
  EXPECT_NE(q.inputs[0], 0.0);

  // setA1 stores the negated value because the pole coefficients are added in the recursion; setB2
  // stores its value unchanged.
  q.setA1(0.5);
  q.setB2(0.25);
  EXPECT_EQ(q.poleCoeffs[0], -0.5);
  EXPECT_EQ(q.zeroCoeffs[1], 0.25);
}

TEST(BiQuadOrder, ButterworthEstimateIsSciPysButtord) {
  CDigitFiltCoefMak07BiQuad q;
  // scipy.signal.buttord(pass, stop, ripple, attenuation, fs=fs)[0].
  struct Case {
    double ripple, attenuation, pass, stop, fs, order;
  } cases[] = {{3, 40, 100, 200, 1000, 6}, {1, 60, 40, 60, 1000, 19}, {0.5, 80, 10, 12, 500, 57}};
  // In the first case the prewarped edges tan(0.1 pi) = 0.325 and tan(0.2 pi) = 0.727 have the
  // ratio 2.236, so the order log10(9999 / 0.9953) / (2 log10 2.236) = 5.73 rounds up to 6.
  for (const Case& c : cases)
    EXPECT_EQ(q.estimateFilterOrder(c.ripple, c.attenuation, c.pass, c.stop, c.fs), c.order) << c.pass;
}

// Bilinear transform of the analogue second-order Butterworth low pass, written out.
TEST(PoleZeroIir, SecondOrderButterworthLowPassIsTheBilinearDesign) {
  // Neither prototype nor type is set: a new object has to start as a Butterworth low pass.
  CDigitFiltCoefMak08IIR f;
  f.setRate(1000);
  f.setOrder(2);
  f.setFreq2(100);
  f.setFreqPoints(200);
  ASSERT_EQ(f.design(), 1);
  // Zeros and poles are numbered from 1. The bilinear transform sends both zeros at infinity to z
  // = -1, and the poles form a conjugate pair with the upper one first.
  EXPECT_EQ(f.getZero(1), -1.0);
  EXPECT_EQ(f.getZero(2), -1.0);
  EXPECT_GT(f.getPImag(1), 0.0);
  EXPECT_DOUBLE_EQ(f.getPImag(2), -f.getPImag(1));
  EXPECT_DOUBLE_EQ(f.getPReal(2), f.getPReal(1));

  // The gain table is a new array that the caller must release with delete[], hence the
  // unique_ptr.
  std::unique_ptr<double[]> g(f.filterGain());
  ASSERT_TRUE(g);
  EXPECT_NEAR(g[0], 0.0, 1e-6);
  // K = 0.3249 and n = 1.5651 give b[0] = 0.0675 and a[2] = 0.4128.
  const double K = std::tan(M_PI * 100 / 1000), n = 1 + std::sqrt(2.0) * K + K * K;
  const double b[3] = {K * K / n, 2 * K * K / n, K * K / n};
  const double a[3] = {1, 2 * (K * K - 1) / n, (1 - std::sqrt(2.0) * K + K * K) / n};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(f.getACoeff(i), b[i], 1e-6) << i;
    EXPECT_NEAR(f.getBCoeff(i), a[i], 1e-12) << i;
  }
  // -3 dB at the cut-off: point 40 of 200 is 100 Hz.
  EXPECT_NEAR(g[40], -3.0103, 0.01);
  // A higher order set after the design does not reach past the design's arrays.
  f.setOrder(12);
  // The order is now 12 while the design holds order 2: indices past the design read as 0, and
  // index 2 still gives the designed coefficient.
  EXPECT_EQ(f.getPReal(9), 0.0);
  EXPECT_EQ(f.getZero(12), 0.0);
  EXPECT_EQ(f.getACoeff(10), 0.0);
  EXPECT_EQ(f.getBCoeff(12), 0.0);
  EXPECT_NEAR(f.getBCoeff(2), a[2], 1e-12);
}

TEST(PoleZeroIir, OrdersTypesAndPrototypes) {
  CDigitFiltCoefMak08IIR f;
  // A band pass needs an even order. Here the type is set before the order and in the next object
  // after it, so both setters have to keep the rule: -3 comes out as 4, and 5 as 6.
  f.setFilterType(2);
  f.setOrder(-3);
  EXPECT_EQ(f.getOrder(), 4);
  CDigitFiltCoefMak08IIR g;
  g.setOrder(5);
  g.setFilterType(CString("BP"));
  EXPECT_EQ(g.getOrder(), 6);
  EXPECT_EQ(g.getFilterType(), 2);
  g.setFilterType(CString("HP"));
  EXPECT_EQ(g.getFilterType(), 1);
  g.setPrototype(CString("chebyshev"));
  EXPECT_EQ(g.getPrototype(), 5);
  // This name leaves the prototype as it was, at 5.
  g.setPrototype(CString("Elliptic"));
  EXPECT_EQ(g.getPrototype(), 5);
  g.setPrototype(CString("BUTTERWORTH"));
  EXPECT_EQ(g.getPrototype(), 1);
}

// Prototype 1 is Butterworth and 5 Chebyshev; type 0 is low pass, 1 high pass, 2 band pass. The
// order is that of the finished filter, so a case has order + 1 coefficients each way, and an edge
// the type does not use is 0.
struct IirCase {
  int prototype, type, order;
  double f1, f2;
};

// Magnitudes of the expanded polynomials at chosen frequencies, for each kind and prototype.
TEST(PoleZeroIir, ResponsesOfTheDesigns) {
  const double fs = 1000;
  const IirCase cases[] = {
      {1, 0, 3, 0, 100}, {1, 0, 4, 0, 100}, {1, 1, 3, 100, 0},  {1, 1, 4, 100, 0},
      {1, 2, 4, 80, 160}, {1, 2, 6, 80, 160}, {5, 0, 4, 0, 100}, {5, 0, 5, 0, 100},
      {5, 1, 4, 100, 0},  {5, 2, 4, 80, 160}, {5, 2, 6, 80, 160},
  };
  for (const IirCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "prototype " << c.prototype << " type " << c.type << " order " << c.order);
    CDigitFiltCoefMak08IIR f;
    f.setRate(fs);
    f.setPrototype(c.prototype);
    f.setFilterType(c.type);
    f.setOrder(c.order);
    f.setFreq1(c.f1);
    f.setFreq2(c.f2);
    f.setRipple(1.0);
    // 500 points over 0 to 500 Hz make table entry i the gain at i Hz, so g[250] can be compared
    // with db(250).
    f.setFreqPoints(500);
    ASSERT_EQ(f.design(), 1);
    std::unique_ptr<double[]> g(f.filterGain());
    std::vector<double> b(c.order + 1), a(c.order + 1);
    for (int i = 0; i <= c.order; ++i) b[i] = f.getACoeff(i), a[i] = f.getBCoeff(i);
    auto db = [&](double hz) { return 20 * std::log10(filtertest::magnitude(b.data(), a.data(), c.order + 1, hz, fs)); };
    double lo = c.type == 0 ? 0 : c.f1, hi = c.type == 1 ? fs / 2 : c.f2;
    // The pass band (edges included) within the ripple, peak at 0 dB.
    double top = -1e9, bottom = 1e9;
    // For an 80 to 160 Hz band this scans 80.5 to 159.5 Hz; the edges themselves are checked below
    // with their own tolerance.
    for (double hz = lo + 0.5; hz <= hi - 0.5; hz += 0.5) {
      top = std::max(top, db(hz));
      bottom = std::min(bottom, db(hz));
    }
    EXPECT_NEAR(top, 0.0, 0.01);
    // The ripple set above is 1 dB; 3.0103 dB is 10 log10 2, the half power of a Butterworth edge.
    const double allowed = c.prototype == 5 ? 1.0 : 3.0103;
    EXPECT_GT(bottom, -allowed - 0.01);
    // The band edges: -3 dB (Butterworth) or the ripple (Chebyshev).
    if (c.type != 0) {
      EXPECT_NEAR(db(c.f1), -allowed, 0.02);
    }
    if (c.type != 1) {
      EXPECT_NEAR(db(c.f2), -allowed, 0.02);
    }
    // Well outside the band the filter attenuates.
    if (c.type == 0) {
      EXPECT_LT(db(300), -20);
    }
    if (c.type == 1) {
      EXPECT_LT(db(20), -20);
    }
    if (c.type == 2) {
      EXPECT_LT(db(10), -20);
      EXPECT_LT(db(400), -20);
    }
    // The table agrees with the scaled polynomials.
    EXPECT_NEAR(g[250], db(250), 1e-6);
  }
}

TEST(PoleZeroIir, GainAvoidsTheEndsAndCopiesOwnArrays) {
  CDigitFiltCoefMak08IIR f;
  f.setRate(1000);
  f.setOrder(2);
  f.setFilterType(1);
  f.setFreq1(100);
  // Ten points mean eleven entries, g[0] to g[10], 50 Hz apart, so both ends of the table are
  // tested for a finite value.
  f.setFreqPoints(10);
  f.design();
  std::unique_ptr<double[]> g(f.filterGain());
  // A high pass is -inf at exactly 0 Hz; the first point is just above it.
  EXPECT_TRUE(std::isfinite(g[0]));
  EXPECT_TRUE(std::isfinite(g[10]));
  CDigitFiltCoefMak08IIR c(f);
  EXPECT_NE(c.numerator, f.numerator);
  EXPECT_EQ(c.getBCoeff(2), f.getBCoeff(2));
  // A negative point count gives a null pointer instead of a table.
  f.setFreqPoints(-1);
  EXPECT_EQ(f.filterGain(), nullptr);
}

}  // namespace
