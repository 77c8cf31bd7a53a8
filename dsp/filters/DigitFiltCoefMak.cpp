// The filter designer base: limits, clamps, order estimates and the running median.
#include "dsp/filters/DigitFiltCoefMak.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Supplies the limits, clamps and order formulas that filter designers build on. The clamps read
// limits held in the object, so initFiltRange4SmplRate or a copy must set them first; while they
// are still zero, a clamp pulls every number to 0. The conversions and order estimates work from
// their arguments alone. The running median belongs to a separate class and keeps its sorted
// window in a local vector for one call.
CDigitFiltCoefMak::CDigitFiltCoefMak()
    : dataPoints(0), sampleRate(0), freqMin(0), freqMax(0), widthMin(0), widthMax(0), harmonicCount(3) {}

CDigitFiltCoefMak& CDigitFiltCoefMak::operator=(const CDigitFiltCoefMak& other) {
  copyRange(other);
  harmonicCount = other.harmonicCount;
  return *this;
}

void CDigitFiltCoefMak::copyRange(const CDigitFiltCoefMak& other) { copyFilterRange(*this, other); }

int CDigitFiltCoefMak::initFiltRange4SmplRate(double fs) {
  sampleRate = fs;
  freqMin = fs * 0.0001;
  freqMax = fs * 0.5;
  widthMin = fs * 0.0005;
  widthMax = fs * 0.5;
  return 1;
}

double CDigitFiltCoefMak::correctFreqRange4SR(double& f) {
  if (f > freqMax) f = freqMax;
  if (f < freqMin) f = freqMin;
  return f;
}

double CDigitFiltCoefMak::correctFreqWidth4SR(double& w) {
  if (w > widthMax) w = widthMax;
  if (w < widthMin) w = widthMin;
  return w;
}

double CDigitFiltCoefMak::correctFilterRange(double& f) {
  if (f < freqMin) f = freqMin;
  if (f > freqMax) f = freqMax;
  return f;
}

double CDigitFiltCoefMak::correctFilterWidth(double& w) {
  if (w < widthMin) w = widthMin;
  if (w > widthMax) w = widthMax;
  return w;
}

int CDigitFiltCoefMak::getFilterFreqRange(double& low, double& high) {
  low = freqMin;
  high = freqMax;
  return 1;
}

int CDigitFiltCoefMak::getFilterWndRange(double& low, double& high) {
  low = widthMin;
  high = widthMax;
  return 1;
}

// The upper bound matches kMaxHarmonics in the moving-average filters, whose window tables end at
// index 60, so the two must change together.
int CDigitFiltCoefMak::correctPNHarmonics(int& n) {
  if (n <= 0) n = 1;
  if (n > 60) n = 60;
  return n;
}

// Rounds an even value up, so 6 gives 7 and -4 gives -3.
INT64 CDigitFiltCoefMak::set2odd(INT64 n) { return (n % 2 == 0) ? n + 1 : n; }

// Subtracting 1 flips the lowest set bit and the zeros below it: 8 & 7 is 0, but 12 & 11 leaves 8.
bool CDigitFiltCoefMak::isPower2(INT64 n) { return n >= 1 && (n & (n - 1)) == 0; }

INT64 CDigitFiltCoefMak::getPower2Ceiling(INT64 n) {
  if (n <= 0) return 0;
  // The search stops at 2^62 because one more shift would overflow the signed type; a larger n
  // therefore gets 2^62.
  INT64 p = 1;
  while (p < n && p < (INT64(1) << 62)) p <<= 1;
  return p;
}

int CDigitFiltCoefMak::swapDouble(double& v) {
  unsigned char b[sizeof(double)];
  std::memcpy(b, &v, sizeof b);
  std::reverse(b, b + sizeof b);
  std::memcpy(&v, b, sizeof b);
  return 1;
}

double CDigitFiltCoefMak::attenuation2Decibel(double a, double b) {
  double r = a / b;
  // Written as a negated test so that NaN, as from 0 / 0, also gives 0.
  if (!(r > 0)) return 0;
  return 20.0 * std::log10(r);
}

INT64 CDigitFiltCoefMak::estimatFilterOrder(double ripple, double attenuation, double width) {
  double d1 = (1.0 - std::pow(10.0, -0.05 * ripple)) * 0.5;
  double d2 = std::pow(10.0, -0.05 * attenuation);
  // Going through float keeps that type's rounding of 14.6, which can matter where the quotient is
  // truncated.
  const double k = static_cast<double>(14.6f);
  return static_cast<INT64>((-10.0 * std::log10(d1 * d2) - 13.0) / (k * width));
}

INT64 CDigitFiltCoefMak::remezOrd(double edges[2], double weights[2], double ripple, double attenuation,
                                  double fs) {
  double r = std::pow(10.0, ripple / 20.0);
  // Ripple must be above 0 dB: at 0 the first deviation is 0 and its logarithm below is infinite.
  double d[2] = {(r - 1.0) / (r + 1.0), std::pow(10.0, -attenuation / 20.0)};
  for (int i = 0; i < 2; ++i)
    if (weights[i] != 0) d[i] /= weights[i];
  double dw = 2.0 * M_PI * std::fabs(edges[0] - edges[1]) / fs;
  INT64 n = static_cast<INT64>(std::ceil((-10.0 * std::log10(d[0] * d[1]) - 13.0) / (2.324 * dw)) - 1.0);
  // An odd order is raised, for example 31 to 32. An even order means an odd number of taps, which
  // avoids the zero that a symmetric even-length FIR has at half the sample rate.
  if (weights[1] != 0 && (n % 2) != 0) return n + 1;
  return n;
}

INT64 CDigitFiltCoefMak::estimateOrderQv(double fs, double passEdge, double stopEdge, double attenuation,
                                         double ripple) {
  // Power decibels (/10): amplitude decibels (/20) give orders too low to reach the attenuation.
  double num = std::log(std::sqrt((std::pow(10.0, attenuation / 10.0) - 1.0) / (std::pow(10.0, ripple / 10.0) - 1.0)));
  // With fs 1000, edges 100 and 200, 40 dB and 3 dB, num is about 4.61 and den 0.80, so the order
  // is 6. A positive order needs passEdge below stopEdge.
  double den = std::log(std::tan(M_PI * stopEdge / fs) / std::tan(M_PI * passEdge / fs));
  return static_cast<INT64>(std::ceil(num / den));
}

double CDigitFiltCoefMak::getFreqCutoff4SrPt(double fs, INT64 L) {
  // L must be at least 2 for a finite cut-off, since L = 1 makes q zero.
  INT64 q = L * L - 1;
  return 0.442947 * fs / std::sqrt(static_cast<double>(q));
}

INT64 CDigitFiltCoefMak::getPts4FrqSr(double fs, double fc) {
  double q = fc / fs;
  // Truncates: fs 1000 and fc 10 give 44.3, hence 44.
  return static_cast<INT64>(std::sqrt(q * q + 0.196202) / q);
}

int CDigitFiltBscqv::BMedian35(double* centre, double* out, int count) {
  constexpr int kSize = 257;
  constexpr INT64 kStep = 256;
  constexpr INT64 kHalf = 32768;
  if (!centre) return 0;
  // The first window is the one the first step slides from (centre - 33024 ... centre + 32512):
  // sorting the window round centre would take a sample out that is not in it and read one step
  // past the samples the caller supplies. After step i the window is the 257 samples round
  // centre + 256 * i.
  std::vector<double> w(kSize);
  for (int i = 0; i < kSize; ++i) w[i] = centre[-kHalf - kStep + kStep * i];
  std::make_heap(w.begin(), w.end());
  std::sort_heap(w.begin(), w.end());
  for (int i = 0; i < count; ++i) {
    double leaving = centre[-kHalf - kStep + kStep * i];
    double entering = centre[kHalf + kStep * i];
    // Binary search relies on w staying sorted; among duplicates any equal entry will do. NaN
    // samples would break that order.
    auto pos = std::lower_bound(w.begin(), w.end(), leaving);
    if (pos == w.end()) --pos;  // only when the leaving value was changed behind our back
    w.erase(pos);
    w.insert(std::upper_bound(w.begin(), w.end(), entering), entering);
    // Each erase is paired with one insert, so the size is 257 again and index 128 has 128 values
    // on either side.
    if (out) out[i] = w[kSize / 2];
  }
  return 0;
}
