// Second-order section designs of Butterworth filters.
#include "dsp/filters/DigitFiltCoefMak01Butterworth03qv.h"

#include <cmath>
#include <complex>

namespace {

// Computes Butterworth filters as second-order sections in two ways. paButterworthCoef02 works in
// Hz and seconds and fills tables owned by the caller. The other methods take edges as fractions
// of the sample rate, get their poles from ukButterworthPoles and turn them into the section
// arrays of their own kind. They share poleReal, poleImag and sectionCount, which describe only
// the latest call; poles count from 1 and sections from 0.
void sizeSections(std::vector<double> (&num)[3], std::vector<double> (&den)[3], INT64 m) {
  for (int c = 0; c < 3; ++c) {
    num[c].assign(static_cast<size_t>(m), 0.0);
    den[c].assign(static_cast<size_t>(m), 0.0);
  }
}

}  // namespace

int CDigitFiltCoefMak01Butterworth03qv::paButterworthCoef02(double fc, double dt, int order, double** t,
                                                          INT64* sections, double* delay) {
  const double pi = 3.1415926535;
  double x = pi * fc * dt;
  if (std::fabs(x) > 6.283185307) x -= 2 * pi * std::trunc(x / (2 * pi));
  // The cut-off must not be 0, because the delay terms divide by d or its square.
  const double d = std::tan(x), d2 = d * d;
  const int half = order / 2;
  *sections = half + (order % 2 ? 1 : 0);
  *delay = 0;
  // Order 4 gives the angles pi/8 and 3pi/8; order 3 gives pi/3 and leaves its real pole to the
  // block below.
  const double phi0 = (order % 2 == 0) ? 0.5 : 0.0;
  if (order > 1) {
    for (int i = 1; i <= half; ++i) {
      const double l = d * std::cos((i - phi0) * pi / order);
      *delay += l * dt / d2;
      const double m = 2 * l + 1 + d2;
      t[1][i] = -2 * (d2 - 1) / m;
      t[2][i] = -(1 - 2 * l + d2) / m;
      t[3][i] = 2;
      t[4][i] = 1;
      // This scale gives the section a gain of 1 at 0 Hz, where its numerator 1 + 2 + 1 sums to 4.
      t[5][i] = d2 / m;
    }
  }
  if (order % 2) {
    // The first-order section comes last: order 5 has two pairs, so it is section 3.
    const INT64 i = *sections;
    t[1][i] = (1 - d) / (1 + d);
    t[2][i] = 0;
    t[3][i] = 1;
    t[4][i] = 0;
    t[5][i] = d / (1 + d);
    *delay += dt / (2 * d);
  }
  return 1;
}

int CDigitFiltCoefMak01Butterworth03qv::ukButterworthPoles(double x, INT64 m) {
  sectionCount = m;
  poleReal.assign(static_cast<size_t>(m + 1), 0.0);
  poleImag.assign(static_cast<size_t>(m + 1), 0.0);
  const double c = std::tan(M_PI * x);
  for (INT64 i = 0; i < m; ++i) {
    // For m = 2 the angles are 5pi/8 and 7pi/8. Their cosines are negative, so with positive c the
    // divisor e exceeds 1 and the poles fall inside the unit circle.
    const double th = (2.0 * m + 1 + 2.0 * i) * M_PI / (4.0 * m);
    const double e = 1 - 2 * c * std::cos(th) + c * c;
    poleReal[i + 1] = (1 - c * c) / e;
    poleImag[i + 1] = 2 * c * std::sin(th) / e;
  }
  return 1;
}

int CDigitFiltCoefMak01Butterworth03qv::ukButterworthLowPass(double x, INT64 m) {
  ukButterworthPoles(x, m);
  sizeSections(lowPassNum, lowPassDen, m);
  for (INT64 i = 0; i < m; ++i) {
    const double re = poleReal[i + 1], im = poleImag[i + 1];
    const double a1 = -2 * re, a2 = re * re + im * im;
    // K is the gain at 0 Hz with numerator 1, 2, 1; dividing by it makes that gain 1.
    const double K = 4 / (1 + a1 + a2);
    lowPassDen[1][i] = a1;
    lowPassDen[2][i] = a2;
    lowPassNum[0][i] = 1 / K;
    lowPassNum[1][i] = 2 / K;
    lowPassNum[2][i] = 1 / K;
  }
  return 1;
}

int CDigitFiltCoefMak01Butterworth03qv::ukButterworthHighPass(double x, INT64 m) {
  ukButterworthPoles(0.5 - x, m);
  sizeSections(highPassNum, highPassDen, m);
  for (INT64 i = 0; i < m; ++i) {
    // Negating the real part mirrors frequency x to 0.5 - x: a cut-off of 0.1 is designed as a low
    // pass at 0.4 and turned over. The pole arrays keep the mirrored values.
    poleReal[i + 1] = -poleReal[i + 1];
    const double re = poleReal[i + 1], im = poleImag[i + 1];
    highPassDen[1][i] = -2 * re;
    highPassDen[2][i] = re * re + im * im;
    // Unlike the low pass, these numerators are not scaled to unit gain.
    highPassNum[0][i] = 1;
    highPassNum[1][i] = -2;
    highPassNum[2][i] = 1;
  }
  return 1;
}

int CDigitFiltCoefMak01Butterworth03qv::ukButterworthBandPass(double x1, double x2, INT64 n) {
  if (n % 2) ++n;
  const INT64 m = n / 2;
  // Leaves sectionCount at m although n sections follow: n = 3 is raised to 4, giving 2 prototype
  // poles and 4 sections.
  ukButterworthPoles(x2 - x1, m);
  const double w1 = 2 * M_PI * x1, w2 = 2 * M_PI * x2;
  const double alpha = std::cos((w2 + w1) / 2) / std::cos((w2 - w1) / 2);
  sizeSections(bandPassNum, bandPassDen, n);
  // With the prototype's width equal to the band's, each prototype pole P gives the two
  // band-pass poles z with z^2 - alpha (1 + P) z + P = 0.
  INT64 j = 0;
  for (INT64 i = 1; i <= m; ++i) {
    const std::complex<double> P(poleReal[i], poleImag[i]);
    const std::complex<double> b = alpha * (1.0 + P);
    const std::complex<double> r = std::sqrt(b * b - 4.0 * P);
    for (const std::complex<double>& z : {(b + r) / 2.0, (b - r) / 2.0}) {
      // The section pairs z with its conjugate, hence -2 Re z and |z|^2. Its numerator 1, 0, -1
      // blocks 0 Hz and half the sample rate.
      bandPassDen[1][j] = -2 * z.real();
      bandPassDen[2][j] = std::norm(z);
      bandPassNum[0][j] = 1;
      bandPassNum[1][j] = 0;
      bandPassNum[2][j] = -1;
      ++j;
    }
  }
  return 1;
}
