/*
 * Designs recursive filters from a low-pass prototype whose poles are placed directly in the
 * z-plane. locatePolesAndZeros turns that prototype into a high-pass by mirroring it or into a
 * band-pass by a frequency transformation that doubles its order. design calls it and multiplies
 * the roots out into numerator and denominator, and filterGain then measures the response and
 * rescales the numerator to a 0 dB peak. Settings take effect at the next design, so set them
 * first, then call design, then filterGain, and read the numerator last if the normalised gain is
 * wanted.
 */
#include "dsp/filters/DigitFiltCoefMak08IIR.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <vector>

namespace {

double* copyOf(const double* a, int n) {
  if (!a || n <= 0) return nullptr;
  double* c = new double[n];
  std::copy(a, a + n, c);
  return c;
}

}  // namespace

CDigitFiltCoefMak08IIR::~CDigitFiltCoefMak08IIR() { release(); }

// The orders drop to -1 with the arrays, so the bounded getters return 0 for every index.
void CDigitFiltCoefMak08IIR::release() {
  delete[] poleReal;
  delete[] poleImag;
  delete[] zeros;
  delete[] numerator;
  delete[] denominator;
  poleReal = poleImag = zeros = numerator = denominator = nullptr;
  arrayOrder = polyOrder = -1;
}

CDigitFiltCoefMak08IIR::CDigitFiltCoefMak08IIR(const CDigitFiltCoefMak08IIR& other) : CDigitFiltCoefMak(other) {
  *this = other;
}

CDigitFiltCoefMak08IIR& CDigitFiltCoefMak08IIR::operator=(const CDigitFiltCoefMak08IIR& other) {
  if (this == &other) return *this;
  CDigitFiltCoefMak::operator=(other);
  // Frees the target's arrays before the new orders arrive, since the copies below are sized from
  // arrayOrder and polyOrder, not from order, which may have changed since the design.
  release();
  order = other.order;
  prototype = other.prototype;
  filterType = other.filterType;
  freqPoints = other.freqPoints;
  freq1 = other.freq1;
  freq2 = other.freq2;
  halfRate = other.halfRate;
  ripple = other.ripple;
  rate = other.rate;
  arrayOrder = other.arrayOrder;
  polyOrder = other.polyOrder;
  poleReal = copyOf(other.poleReal, arrayOrder + 1);
  poleImag = copyOf(other.poleImag, arrayOrder + 1);
  zeros = copyOf(other.zeros, arrayOrder + 1);
  numerator = copyOf(other.numerator, polyOrder + 1);
  denominator = copyOf(other.denominator, polyOrder + 1);
  return *this;
}

// Returns 1 for unknown text as well, so the result does not tell whether the name matched.
int CDigitFiltCoefMak08IIR::setPrototype(CString name) {
  if (name.CompareNoCase(CString("Butterworth")) == 0) prototype = 1;
  else if (name.CompareNoCase(CString("Chebyshev")) == 0) prototype = 5;
  return 1;
}

int CDigitFiltCoefMak08IIR::setFilterType(CString name) {
  // These names are compared with case, unlike the prototype names. Only BP goes through the
  // integer overload, which makes the order even.
  if (name == CString("LP")) filterType = 0;
  else if (name == CString("HP")) filterType = 1;
  else if (name == CString("BP")) return setFilterType(2);
  return 1;
}

int CDigitFiltCoefMak08IIR::setFilterType(int type) {
  filterType = type;
  if (type == 2 && odd(order)) ++order;
  return 1;
}

// A negative order counts as its magnitude. The parity rule is applied here and in setFilterType,
// so the two may be called in either order: 5 on a band-pass becomes 6.
int CDigitFiltCoefMak08IIR::setOrder(int n) {
  order = std::abs(n);
  if (filterType == 2 && odd(order)) ++order;
  return 1;
}

// rate and halfRate must stay in step, because the pole formulas use both.
int CDigitFiltCoefMak08IIR::setRate(double fs) {
  rate = fs;
  halfRate = fs / 2.0;
  return 1;
}

int CDigitFiltCoefMak08IIR::locatePolesAndZeros() {
  delete[] poleReal;
  delete[] poleImag;
  delete[] zeros;
  arrayOrder = order;
  poleReal = new double[order + 1]();
  poleImag = new double[order + 1]();
  zeros = new double[order + 1]();

  // Each prototype pole becomes two band-pass poles, so the prototype has half the order.
  const int n = filterType == 2 ? order / 2 : order;
  const int c = n % 2;
  double fc = freq2;
  // The prototype is always a low-pass. A high-pass uses the mirrored cutoff, with 100 Hz at a
  // half rate of 312.5 becoming 212.5, and a band-pass uses its bandwidth.
  if (filterType == 1) fc = halfRate - freq1;
  else if (filterType == 2) fc = freq2 - freq1;
  // Prewarped cutoff for the bilinear transform: a cutoff at half of halfRate gives tan(pi/4) = 1.
  const double e = std::tan(fc * (M_PI / 2.0) / halfRate);
  const bool chebyshev = prototype == 5;
  double sh = 0, ch = 0;
  if (chebyshev) {
    // ripple must be above 0 for a Chebyshev design, since eps is divided by below. 3.01 dB gives
    // eps of about 1.
    const double eps = std::sqrt(std::pow(10.0, ripple / 10.0) - 1.0);
    const double B = std::pow(std::sqrt(1.0 / (eps * eps) + 1.0) + 1.0 / eps, 1.0 / n);
    sh = (B - 1.0 / B) / 2.0;
    ch = (B + 1.0 / B) / 2.0;
  }

  for (int m = 0; m < (n - c) / 2; ++m) {
    // The angles lie in the left half-plane, which the transform maps inside the unit circle: for
    // n = 4 they are 9 pi/8 and 11 pi/8. Only one pole of each conjugate pair is computed.
    const double theta = (2.0 * n + c + 1 + 2.0 * m) * M_PI / (2.0 * n);
    double re, im;
    if (!chebyshev) {
      const double u = 1.0 - 2.0 * e * std::cos(theta) + e * e;
      re = (1.0 - e * e) / u;
      im = std::fabs(2.0 * e * std::sin(theta) / u);
    } else {
      const double s = e * ch * std::sin(theta);
      const double C = 1.0 - e * sh * std::cos(theta);
      const double D = C * C + s * s;
      re = 2.0 * C / D - 1.0;
      im = std::fabs(2.0 * s / D);
    }
    // Pairs fill the array from the top: n = 4 uses slots 3-4, then 1-2, while n = 3 uses 2-3 and
    // leaves slot 1 for the real pole. design relies on this layout.
    const int k = n - 1 - 2 * m;
    poleReal[k] = re;
    poleImag[k] = im;
    poleReal[k + 1] = re;
    poleImag[k + 1] = -im;
  }
  if (c) poleReal[1] = chebyshev ? 2.0 / (1.0 + e * sh) - 1.0 : (1.0 - e) / (1.0 + e);

  if (filterType == 0) {
    for (int i = 1; i <= n; ++i) zeros[i] = -1.0;
  } else if (filterType == 1) {
    for (int i = 1; i <= n; ++i) {
      // Negating the real part maps z to -z, which swaps frequency 0 with half the rate.
      poleReal[i] = -poleReal[i];
      zeros[i] = 1.0;
    }
  } else if (filterType == 2) {
    for (int i = 1; i <= n; ++i) {
      zeros[i] = 1.0;
      zeros[n + i] = -1.0;
    }
    // alpha sets the band centre; it is 0 when the edges lie evenly around a quarter of the rate.
    // Each prototype pole p then gives the roots of z^2 - alpha (1 + p) z + p = 0.
    const double alpha = std::cos(M_PI * (freq2 + freq1) / rate) / std::cos(M_PI * (freq2 - freq1) / rate);
    // Collected apart because the loop still reads the prototype poles from the slots the results
    // will occupy.
    std::vector<std::complex<double>> out;
    int i = 1;
    while (i <= n) {
      const std::complex<double> p(poleReal[i], poleImag[i]);
      const std::complex<double> C = alpha * (1.0 + p) / 2.0;
      // A real pole has no conjugate partner in the next slot, so it advances by one and yields
      // either two real poles or one conjugate pair.
      if (std::fabs(p.imag()) < 0.0001) {
        const double cr = C.real(), d = cr * cr - p.real();
        if (d > 0) {
          out.emplace_back(cr + std::sqrt(d), 0.0);
          out.emplace_back(cr - std::sqrt(d), 0.0);
        } else {
          out.emplace_back(cr, std::sqrt(-d));
          out.emplace_back(cr, -std::sqrt(-d));
        }
        i += 1;
      } else {
        // A conjugate prototype pair gives two band-pass pairs.
        const std::complex<double> r = std::sqrt(C * C - p);
        for (const std::complex<double>& q : {C + r, C - r}) {
          out.emplace_back(q.real(), std::fabs(q.imag()));
          out.emplace_back(q.real(), -std::fabs(q.imag()));
        }
        i += 2;
      }
    }
    for (size_t k = 0; k < out.size() && static_cast<int>(k) < order; ++k) {
      poleReal[k + 1] = out[k].real();
      poleImag[k + 1] = out[k].imag();
    }
  }
  return 1;
}

int CDigitFiltCoefMak08IIR::design() {
  delete[] numerator;
  delete[] denominator;
  polyOrder = order;
  numerator = new double[order + 1]();
  denominator = new double[order + 1]();
  numerator[0] = denominator[0] = 1.0;
  locatePolesAndZeros();

  int deg = 0;
  int k = 1;
  // An odd order has its unpaired real pole in slot 1; taking it first leaves complete pairs from
  // slot 2 on.
  if (odd(order)) {
    numerator[1] = -zeros[1];
    denominator[1] = -poleReal[1];
    deg = 1;
    k = 2;
  }
  // Multiplies poly (degree deg) by 1 + c1 z^-1 + c2 z^-2.
  auto multiply = [&](double* poly, double c1, double c2) {
    // Works downwards so that poly[j - 1] and poly[j - 2] still hold the old values. Two zeros at
    // -1 turn 1 into 1 + 2 z^-1 + z^-2.
    for (int j = deg + 2; j >= 1; --j) {
      double v = poly[j] + c1 * poly[j - 1];
      if (j >= 2) v += c2 * poly[j - 2];
      poly[j] = v;
    }
  };
  for (; k + 1 <= order; k += 2) {
    const double e = zeros[k], f = zeros[k + 1];
    multiply(numerator, -(e + f), e * f);
    // The pair (k, k + 1): a conjugate pair, or two real poles of a band-pass.
    const std::complex<double> p1(poleReal[k], poleImag[k]), p2(poleReal[k + 1], poleImag[k + 1]);
    // Sum and product of either kind of pair are real, so nothing but rounding is dropped.
    multiply(denominator, -(p1 + p2).real(), (p1 * p2).real());
    // Raised only after both polynomials are multiplied, since the lambda reads deg by reference.
    deg += 2;
  }
  return 1;
}

double* CDigitFiltCoefMak08IIR::filterGain() {
  if (freqPoints < 0 || !numerator || !denominator) return nullptr;
  double* g = new double[freqPoints + 1];
  double largest = -100.0;
  for (int i = 0; i <= freqPoints; ++i) {
    double w = freqPoints ? M_PI * i / freqPoints : 0.0;
    // The zeros sit exactly at frequency 0 or half the rate, where the logarithm would be minus
    // infinity, so both end points are moved slightly inwards.
    if (i == 0) w = M_PI * 0.0001;
    else if (i == freqPoints) w = M_PI * (1.0 - 0.0001);
    std::complex<double> N = 0, D = 0;
    for (int j = 0; j <= polyOrder; ++j) {
      const std::complex<double> z = std::polar(1.0, -j * w);
      N += numerator[j] * z;
      D += denominator[j] * z;
    }
    g[i] = 10.0 * std::log10(std::norm(N) / std::norm(D));
    largest = std::max(largest, g[i]);
  }
  for (int i = 0; i <= freqPoints; ++i) g[i] -= largest;
  // A peak of +20 dB scales the numerator by 0.1. This changes the stored design, so a second call
  // finds a peak of about 0 dB and scales by about 1. The peak is taken from the sampled
  // frequencies only.
  const double scale = std::pow(10.0, -largest / 20.0);
  for (int j = 0; j <= polyOrder; ++j) numerator[j] *= scale;
  return g;
}
