/*
 * Compares Butterworth second-order sections with closed-form magnitudes, pole positions and group
 * delay. The designers prefixed uk leave their coefficients in members of the object, which
 * cascade evaluates on the unit circle; paButterworthCoef02 fills tables owned by the caller,
 * which tables evaluates. The two forms differ in index base and in the sign of the feedback
 * terms, so their evaluators are not interchangeable. Low-pass magnitudes are checked against
 * butterworth, the others against gains at the band edges and at zeros of the response.
 */
#include "dsp/filters/DigitFiltCoefMak01Butterworth03qv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

using cplx = std::complex<double>;

// The using declarations make the section designers public here, so that the tests can call each
// one directly.
class Sections : public CDigitFiltCoefMak01Butterworth03qv {
 public:
  using CDigitFiltCoefMak01Butterworth03qv::paButterworthCoef02;
  using CDigitFiltCoefMak01Butterworth03qv::ukButterworthBandPass;
  using CDigitFiltCoefMak01Butterworth03qv::ukButterworthHighPass;
  using CDigitFiltCoefMak01Butterworth03qv::ukButterworthLowPass;
  using CDigitFiltCoefMak01Butterworth03qv::ukButterworthPoles;
};

// Response at x cycles per sample of sections (n0 + n1 z^-1 + n2 z^-2) / (1 + d1 z^-1 + d2 z^-2).
cplx cascade(const std::vector<double> (&num)[3], const std::vector<double> (&den)[3], double x) {
  const cplx z1 = std::polar(1.0, -2 * M_PI * x);
  cplx h = 1.0;
  // den[0] is never read: the leading 1 of the denominator is implied.
  for (size_t i = 0; i < num[0].size(); ++i)
    h *= (num[0][i] + num[1][i] * z1 + num[2][i] * z1 * z1) / (1.0 + den[1][i] * z1 + den[2][i] * z1 * z1);
  return h;
}

// Response of the table cascade of paButterworthCoef02 at f Hz.
cplx tables(double** t, INT64 sections, double f, double dt) {
  const cplx z1 = std::polar(1.0, -2 * M_PI * f * dt);
  cplx h = 1.0;
  // Rows are used from index 1. Feedback terms t[1] and t[2] are subtracted, the opposite sign to
  // den in cascade, and t[5] is the gain of the section.
  for (INT64 i = 1; i <= sections; ++i)
    h *= t[5][i] * (1.0 + t[3][i] * z1 + t[4][i] * z1 * z1) / (1.0 - t[1][i] * z1 - t[2][i] * z1 * z1);
  return h;
}

double butterworth(double x, double cut, int order) {
  // The tangents carry the frequency warping of the bilinear transform, so the value is exactly
  // 1/sqrt(2) at x = cut. For x = 0.05, cut = 0.1 and order 2, r is about 0.487 and the result
  // about 0.973.
  const double r = std::tan(M_PI * x) / std::tan(M_PI * cut);
  return 1 / std::sqrt(1 + std::pow(r, 2 * order));
}

TEST(ButterworthSections, TableCascadeResponseAndDelay) {
  const double fs = 1000, dt = 1 / fs, fc = 50;
  for (int order : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(order);
    // The filler -99 makes a coefficient that was not written show up in the gain checks; order 5
    // needs indices 1 to 3 of the 8.
    std::vector<std::vector<double>> store(6, std::vector<double>(8, -99.0));
    double* t[6];
    for (int i = 0; i < 6; ++i) t[i] = store[i].data();
    INT64 sections = 0;
    double delay = -1;
    Sections s;
    ASSERT_EQ(s.paButterworthCoef02(fc, dt, order, t, &sections, &delay), 1);
    EXPECT_EQ(sections, order / 2 + order % 2);
    for (INT64 i = 1; i <= sections; ++i) {
      // Unit gain of every section at 0 Hz.
      EXPECT_NEAR(std::abs(t[5][i] * (1 + t[3][i] + t[4][i]) / (1 - t[1][i] - t[2][i])), 1.0, 1e-12) << i;
    }
    // An odd order ends in a first-order section, so its z^-2 terms must be exactly zero.
    if (order % 2) {
      EXPECT_EQ(t[2][sections], 0);
      EXPECT_EQ(t[4][sections], 0);
    }
    for (double f : {0.0, 10.0, 50.0, 120.0, 300.0})
      EXPECT_NEAR(std::abs(tables(t, sections, f, dt)), butterworth(f / fs, fc / fs, order), 1e-8) << f;
    // Group delay at 0 Hz measured from the phase of the cascade.
    const double f1 = 0.01, f2 = 0.02;
    const double p1 = std::arg(tables(t, sections, f1, dt)), p2 = std::arg(tables(t, sections, f2, dt));
    // Delay is the negative slope of phase over angular frequency, in seconds because f is in Hz.
    // Both frequencies are close to 0, which keeps the phase from wrapping between them.
    const double measured = -(p2 - p1) / (2 * M_PI * (f2 - f1));
    EXPECT_NEAR(delay, measured, 1e-6 * measured);
  }
  // Order 4: the two sections come from the angles pi/8 and 3pi/8.
  std::vector<std::vector<double>> store(6, std::vector<double>(4, 0.0));
  double* t[6];
  for (int i = 0; i < 6; ++i) t[i] = store[i].data();
  INT64 sections;
  double delay;
  Sections s;
  s.paButterworthCoef02(fc, dt, 4, t, &sections, &delay);
  const double d = std::tan(3.1415926535 * fc * dt);
  const double l1 = d * std::cos(M_PI / 8), l2 = d * std::cos(3 * M_PI / 8);
  // With d about 0.1584, the gains come to about 0.0190 for pi/8 and 0.0219 for 3pi/8, so the
  // check also fixes the order of the sections.
  EXPECT_NEAR(t[5][1], d * d / (2 * l1 + 1 + d * d), 1e-9);
  EXPECT_NEAR(t[5][2], d * d / (2 * l2 + 1 + d * d), 1e-9);
}

TEST(ButterworthSections, PolesLowPassAndHighPass) {
  Sections s;
  ASSERT_EQ(s.ukButterworthPoles(0.1, 2), 1);
  EXPECT_EQ(s.sectionCount, 2);
  // Bilinear images of c e^{i theta}, theta = 5pi/8 and 7pi/8, c = tan(0.1 pi).
  const double c = std::tan(0.1 * M_PI);
  for (int i = 0; i < 2; ++i) {
    const cplx sp = c * std::polar(1.0, (5 + 2 * i) * M_PI / 8);
    const cplx z = (1.0 + sp) / (1.0 - sp);
    EXPECT_NEAR(s.poleReal[i + 1], z.real(), 1e-12);
    EXPECT_NEAR(s.poleImag[i + 1], z.imag(), 1e-12);
    // Only the upper pole of each conjugate pair is stored, from index 1 on.
    EXPECT_GT(s.poleImag[i + 1], 0);
  }

  for (INT64 m : {1, 2, 3}) {
    SCOPED_TRACE(m);
    ASSERT_EQ(s.ukButterworthLowPass(0.1, m), 1);
    // The same object is designed again for each m, so the arrays must be resized and not appended
    // to.
    ASSERT_EQ(s.lowPassNum[0].size(), static_cast<size_t>(m));
    for (INT64 i = 0; i < m; ++i) {
      const double g = (s.lowPassNum[0][i] + s.lowPassNum[1][i] + s.lowPassNum[2][i]) /
                       (1 + s.lowPassDen[1][i] + s.lowPassDen[2][i]);
      EXPECT_NEAR(g, 1.0, 1e-12);
    }
    for (double x : {0.0, 0.05, 0.1, 0.2, 0.4})
      EXPECT_NEAR(std::abs(cascade(s.lowPassNum, s.lowPassDen, x)), butterworth(x, 0.1, 2 * static_cast<int>(m)),
                  1e-10)
          << x;

    ASSERT_EQ(s.ukButterworthHighPass(0.1, m), 1);
    EXPECT_EQ(s.highPassNum[1][0], -2);
    // The numerator 1 - 2 z^-1 + z^-2 carries no gain factor, so magnitudes are taken relative to
    // half the sample rate, where a high pass peaks.
    const double top = std::abs(cascade(s.highPassNum, s.highPassDen, 0.5));
    EXPECT_NEAR(std::abs(cascade(s.highPassNum, s.highPassDen, 0.1)) / top, M_SQRT1_2, 1e-10);
    EXPECT_NEAR(std::abs(cascade(s.highPassNum, s.highPassDen, 0.0)), 0.0, 1e-12);
    // One section is the tightest case: (tan(0.03 pi) / tan(0.1 pi))^2 is about 0.085, which gives
    // a ratio near 0.084.
    EXPECT_LT(std::abs(cascade(s.highPassNum, s.highPassDen, 0.03)) / top, 0.1);
    EXPECT_GT(s.poleReal[1], 0);  // the 0.4 low-pass poles mirrored next to z = 1
  }
}

TEST(ButterworthSections, BandPass) {
  const double x1 = 0.05, x2 = 0.15;
  for (INT64 n : {2, 3, 4}) {
    SCOPED_TRACE(n);
    Sections s;
    ASSERT_EQ(s.ukButterworthBandPass(x1, x2, n), 1);
    // An odd n is rounded up to an even number of sections: 3 gives 4, while 2 and 4 stay.
    const size_t sections = static_cast<size_t>(n % 2 ? n + 1 : n);
    ASSERT_EQ(s.bandPassNum[0].size(), sections);
    for (size_t i = 0; i < sections; ++i) {
      EXPECT_EQ(s.bandPassNum[0][i], 1);
      EXPECT_EQ(s.bandPassNum[1][i], 0);
      EXPECT_EQ(s.bandPassNum[2][i], -1);
      EXPECT_LT(s.bandPassDen[2][i], 1.0);  // stable
    }
    // Peak at the centre cos(w0) = alpha, -3 dB at both edges, nothing at 0 and half the rate.
    const double alpha = std::cos(M_PI * (x2 + x1)) / std::cos(M_PI * (x2 - x1));
    // Warping moves the centre off the mean of the edges: alpha is about 0.8507, so x0 is about
    // 0.088 and not 0.1.
    const double x0 = std::acos(alpha) / (2 * M_PI);
    const double peak = std::abs(cascade(s.bandPassNum, s.bandPassDen, x0));
    EXPECT_NEAR(std::abs(cascade(s.bandPassNum, s.bandPassDen, x1)) / peak, M_SQRT1_2, 1e-9);
    EXPECT_NEAR(std::abs(cascade(s.bandPassNum, s.bandPassDen, x2)) / peak, M_SQRT1_2, 1e-9);
    for (double x : {0.02, 0.08, 0.1, 0.12, 0.3}) EXPECT_LE(std::abs(cascade(s.bandPassNum, s.bandPassDen, x)), peak * (1 + 1e-9)) << x;
    EXPECT_NEAR(std::abs(cascade(s.bandPassNum, s.bandPassDen, 0.0)), 0.0, 1e-12);
    EXPECT_NEAR(std::abs(cascade(s.bandPassNum, s.bandPassDen, 0.5)), 0.0, 1e-12);
  }
}

TEST(ButterworthSections, CopiesAreIndependent) {
  Sections a;
  a.ukButterworthLowPass(0.1, 2);
  Sections b;
  b = a;
  // Changes both cut-off and section count after the copy, so storage shared with b would show in
  // either check.
  a.ukButterworthLowPass(0.2, 3);
  EXPECT_EQ(b.sectionCount, 2);
  EXPECT_EQ(b.lowPassNum[0].size(), 2u);
  // Designed afresh with b's parameters, as the reference for the coefficients b should still
  // hold.
  Sections c;
  c.ukButterworthLowPass(0.1, 2);
  EXPECT_EQ(b.lowPassDen[1], c.lowPassDen[1]);
}

}  // namespace
