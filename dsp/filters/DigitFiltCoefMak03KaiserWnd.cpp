// Kaiser-window FIR design and filtering; first-order bilinear low-pass and high-pass.
#include "dsp/filters/DigitFiltCoefMak03KaiserWnd.h"

#include "afx/MessageBox.h"
#include "dsp/math/basic/ArrayCopy.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace {

// Designs linear-phase FIR filters with a Kaiser window and runs them over records in place, and
// provides a separate first-order recursive filter that works sample by sample. The setters only
// store the specification; estimatedOrder turns it into order and beta, and design then builds the
// order + 1 taps that filtering and filterGain use. As order changes at once but the taps only in
// design, design has to follow estimatedOrder before anything else runs. filterX brings its own
// delay line, while filterDo needs one made by filterBegin. The first-order filter needs
// cal_firstorder before first_order.
double* newArray(long long n) { return new (std::nothrow) double[static_cast<size_t>(n)]; }

using arraycopy::duplicate;

// Truncates toward zero; a quotient that no int can hold (a zero width) gives 0.
int truncToInt(double v) {
  // The limit of half the int range lets estimatedOrder double the result without overflow.
  if (!std::isfinite(v) || v >= INT_MAX / 2 || v <= INT_MIN / 2) return 0;
  return static_cast<int>(v);
}

}  // namespace

// No taps exist until design, so filterX returns null on a new object. The stored halfRate of 625
// corresponds to setRate(1250).
CDigitFiltCoefMak03KaiserWnd::CDigitFiltCoefMak03KaiserWnd()
    : halfWindow(nullptr),
      halfWindowLength(0),
      order(0),
      passType(0),
      freqPoints(0),
      beta(0),
      lowEdge(1.25),
      highEdge(100.0),
      halfRate(625.0),
      attenuation(60.0),
      transitionBand(500.0),
      coefficients(nullptr),
      delayLine(nullptr) {}

CDigitFiltCoefMak03KaiserWnd::~CDigitFiltCoefMak03KaiserWnd() {
  delete[] halfWindow;
  delete[] coefficients;
  delete[] delayLine;
}

CDigitFiltCoefMak03KaiserWnd::CDigitFiltCoefMak03KaiserWnd(const CDigitFiltCoefMak03KaiserWnd& other)
    : CDigitFiltCoefMak(other), halfWindow(nullptr), coefficients(nullptr), delayLine(nullptr) {
  // The pointers are set to null in the initialiser list because copyFrom deletes them before
  // taking the new ones.
  copyFrom(other);
}

CDigitFiltCoefMak03KaiserWnd& CDigitFiltCoefMak03KaiserWnd::operator=(const CDigitFiltCoefMak03KaiserWnd& other) {
  if (this != &other) {
    CDigitFiltCoefMak::operator=(other);
    copyFrom(other);
  }
  return *this;
}

void CDigitFiltCoefMak03KaiserWnd::copyFrom(const CDigitFiltCoefMak03KaiserWnd& other) {
  delete[] halfWindow;
  delete[] coefficients;
  // A delay line sized for the old order must not outlive it.
  delete[] delayLine;
  // The copy has no delay line of its own, so filterBegin must be called on it before filterDo.
  delayLine = nullptr;
  halfWindowLength = other.halfWindowLength;
  order = other.order;
  passType = other.passType;
  freqPoints = other.freqPoints;
  beta = other.beta;
  lowEdge = other.lowEdge;
  highEdge = other.highEdge;
  halfRate = other.halfRate;
  attenuation = other.attenuation;
  transitionBand = other.transitionBand;
  halfWindow = duplicate(other.halfWindow, other.halfWindowLength);
  coefficients = duplicate(other.coefficients, other.order + 1LL);
}

int CDigitFiltCoefMak03KaiserWnd::setRate(double rate) {
  halfRate = rate / 2;
  return 1;
}

int CDigitFiltCoefMak03KaiserWnd::setFreq1(double edge) {
  lowEdge = edge;
  return 1;
}

int CDigitFiltCoefMak03KaiserWnd::setFreq2(double edge) {
  highEdge = edge;
  return 1;
}

int CDigitFiltCoefMak03KaiserWnd::setAtten(double dB) {
  attenuation = dB;
  return 1;
}

int CDigitFiltCoefMak03KaiserWnd::setTrBand(double hertz) {
  transitionBand = hertz;
  return 1;
}

int CDigitFiltCoefMak03KaiserWnd::setFreqPoints(int n) {
  freqPoints = n;
  return 1;
}

// Upper and lower case are alike. A name that matches none of the three leaves the current type in
// place, and the result is still 1.
int CDigitFiltCoefMak03KaiserWnd::setFilterType(CString name) {
  if (name.CompareNoCase(CString("KF_LOWPASS")) == 0)
    passType = 0;
  else if (name.CompareNoCase(CString("KF_HIGHPASS")) == 0)
    passType = 1;
  else if (name.CompareNoCase(CString("KF_BANDPASS")) == 0)
    passType = 2;
  return 1;
}

int CDigitFiltCoefMak03KaiserWnd::setFilterType(int type) {
  passType = type;
  return 1;
}

double CDigitFiltCoefMak03KaiserWnd::betaFor(double a) {
  if (a >= 50) return 0.1102 * (a - 8.7);
  if (a > 21) return 0.5842 * std::pow(a - 21, 0.4) + 0.07886 * (a - 21);
  return 0.0;
}

// The order is always even, so the filter has a middle tap. The constructor's values give 52.05 /
// 11.488 + 1 = 5.53, cut to 5, hence order 10. A zero transition band gives order 0.
int CDigitFiltCoefMak03KaiserWnd::estimatedOrder() {
  order = 2 * truncToInt((attenuation - 7.95) / (14.36 * transitionBand / halfRate) + 1);
  beta = betaFor(attenuation);
  return order;
}

// Sums ((x/2)^k / k!)^2 until a term no longer exceeds 0.000001. For x = 2 the terms 1, 1, 0.25,
// 0.0278 and so on add up to about 2.2796; x = 0 gives 1.
double CDigitFiltCoefMak03KaiserWnd::I0(double x) {
  const double y = x / 2;
  double sum = 1.0, term = 1.0, added;
  int k = 1;
  do {
    term *= y / k++;
    added = term * term;
    sum += added;
  } while (added > 0.000001);
  return sum;
}

double CDigitFiltCoefMak03KaiserWnd::besselI0(double x) {
  const double y = x / 2;
  double sum = 1.0, term = 1.0;
  for (int k = 1; k <= 14; ++k) {
    term *= y / k;
    sum += term * term;
    // The test looks at the term before squaring, and the loop ends after 14 terms at the latest.
    if (term <= 1e-8) break;
  }
  return sum;
}

int CDigitFiltCoefMak03KaiserWnd::design() {
  if (order < 0) return 0;
  double* taps = newArray(order + 1LL);
  if (!taps) return 0;
  std::fill(taps, taps + order + 1, 0.0);
  const double i0b = I0(beta);
  const int half = order / 2;
  // Angles with halfRate at pi: wc is the cutoff of the underlying low-pass and wm the shift
  // applied to it. A shift of 0 leaves the low-pass as it is.
  double wc = 0, wm = 0;
  switch (passType) {
    case 0:
      // The cutoff lies in the middle of the transition band. With highEdge 100, a transition of
      // 50 and halfRate 625 it is 0.2 pi, and the centre tap is 0.2.
      wc = (transitionBand / 2 + highEdge) * M_PI / halfRate;
      break;
    case 1:
      // The low-pass is as wide as the wanted upper band and is then mirrored by wm = pi. With
      // lowEdge 100, a transition of 50 and halfRate 625, wc is 0.88 pi and the pass band starts
      // at 75.
      wc = (1 - (lowEdge - transitionBand / 2) / halfRate) * M_PI;
      wm = M_PI;
      break;
    case 2:
      wc = (highEdge - lowEdge + transitionBand) * (M_PI / 2) / halfRate;
      wm = (lowEdge + highEdge) * (M_PI / 2) / halfRate;
      break;
    // An unknown type keeps wc at 0, which makes every tap 0.
    default:
      break;
  }
  // The band pass is the low pass moved to the band's centre; taken once, its cosine would pass
  // the band at half its amplitude, so its taps count twice.
  const double gain = passType == 2 ? 2.0 : 1.0;
  taps[half] = gain * wc / M_PI;
  for (int i = 1; i <= half; ++i) {
    // The window falls from 1 at the centre to 1 / i0b at i = half. With order 0 the loop does not
    // run, so half is never a zero divisor.
    const double w = I0(beta * std::sqrt(1 - sqr(double(i) / half))) / i0b;
    const double c = gain * std::sin(i * wc) * std::cos(i * wm) * w / (i * M_PI);
    taps[half - i] = taps[half + i] = c;
  }
  delete[] coefficients;
  coefficients = taps;
  return 1;
}

double CDigitFiltCoefMak03KaiserWnd::getCoeff(int index) {
  if (!coefficients || index < 0 || index > order) return 0.0;
  return coefficients[index];
}

// Returns freqPoints + 1 values in dB from 0 to halfRate, with the peak at 0; the caller owns the
// array and frees it with delete[]. It also changes the filter itself, scaling the taps so that
// the largest gain found is 1.
double* CDigitFiltCoefMak03KaiserWnd::filterGain() {
  if (!coefficients || freqPoints < 1) return nullptr;
  double* gain = newArray(freqPoints + 1LL);
  if (!gain) return nullptr;
  double largest = -100.0;
  for (int i = 0; i <= freqPoints; ++i) {
    const double w = M_PI * i / freqPoints;
    double re = 0, im = 0;
    for (int j = 0; j <= order; ++j) {
      re += coefficients[j] * std::cos(j * w);
      im += coefficients[j] * std::sin(j * w);
    }
    gain[i] = 10 * std::log10(re * re + im * im);
    largest = std::max(largest, gain[i]);
  }
  for (int i = 0; i <= freqPoints; ++i) gain[i] -= largest;
  // gain is ten times the log of the power, hence the 20 for an amplitude. A peak of 6.02 dB
  // scales the taps by about 0.5.
  const double scale = std::pow(10.0, -largest / 20);
  for (int j = 0; j <= order; ++j) coefficients[j] *= scale;
  return gain;
}

void CDigitFiltCoefMak03KaiserWnd::runFir(double* values, unsigned long count, double* line) {
  // line[k] holds x[i - k]; the newest input goes in at 0.
  for (unsigned long i = 0; i < count; ++i) {
    // The shift runs from the oldest entry down, otherwise line[0] would be copied through the
    // whole line. The symmetric taps delay the output by order / 2 samples, 5 for order 10.
    for (int k = order; k > 0; --k) line[k] = line[k - 1];
    line[0] = values[i];
    double y = 0;
    for (int k = 0; k <= order; ++k) y += coefficients[k] * line[k];
    values[i] = y;
  }
}

double* CDigitFiltCoefMak03KaiserWnd::filterX(double* values, unsigned long count) {
  if (!coefficients || order < 0 || !values) return nullptr;
  double* line = newArray(order + 1LL);
  if (!line) return nullptr;
  std::fill(line, line + order + 1, 0.0);
  runFir(values, count, line);
  delete[] line;
  return values;
}

int CDigitFiltCoefMak03KaiserWnd::filterBegin() {
  // Freeing the old line first allows repeated calls, for instance after the order has changed.
  // When the call fails delayLine stays null and filterDo returns null.
  delete[] delayLine;
  delayLine = nullptr;
  if (order <= 1) {
    AfxMessageBox("Filter order error!");
    return 0;
  }
  delayLine = newArray(order + 1LL);
  if (!delayLine) {
    AfxMessageBox("Initialize filter error!");
    return 0;
  }
  std::fill(delayLine, delayLine + order + 1, 0.0);
  return 1;
}

double* CDigitFiltCoefMak03KaiserWnd::filterDo(double* values, unsigned long count) {
  if (!delayLine || !coefficients || !values) return nullptr;
  // The history is cleared on every call, so each call treats its values as a record of its own.
  std::fill(delayLine, delayLine + order + 1, 0.0);
  runFir(values, count, delayLine);
  return values;
}

int CDigitFiltCoefMak03KaiserWnd::filterEnd() {
  delete[] delayLine;
  delayLine = nullptr;
  return 1;
}

// transition is a fraction of the sampling rate. For 60 dB and 0.05, 52.05 / 1.436 gives 36, so
// length is 37 and 38 values are stored, from the centre outwards.
int CDigitFiltCoefMak03KaiserWnd::halfKaiserWnd2Spec(double a, double transition, int maxHalfLength) {
  const double b = betaFor(a);
  int length = a < 7.95 ? 0 : 1 + truncToInt((a - 7.95) / (28.72 * transition));
  // The limit counts stored values, centre included: 30 gives length 29. A limit of 0 gives -1,
  // and the existing window is kept.
  if (maxHalfLength < length + 1) length = maxHalfLength - 1;
  if (length < 0) return 0;
  double* w = newArray(length + 1LL);
  if (!w) return 0;
  w[0] = 1.0;
  const double i0b = besselI0(b);
  for (int j = 1; j <= length; ++j) w[j] = besselI0(b * std::sqrt(1 - sqr(double(j) / length))) / i0b;
  delete[] halfWindow;
  halfWindow = w;
  halfWindowLength = length + 1;
  return 1;
}

// fc has to lie between 0 and fs / 2 so that prewarp is positive and the pole stays inside the
// unit circle. At fc = fs / 4 prewarp is 1, the pole 0 and inputGain 0.5, so type 0 averages two
// neighbouring samples and type 1 takes half their difference.
int CDigitFiltCoefMak04SingleOrder::cal_firstorder(double fc, double fs, double g, int type) {
  if (type != 0 && type != 1) {
    AfxMessageBox("Wrong filter type!");
    return 0;
  }
  sign = type == 1 ? 1.0 : -1.0;
  prewarp = std::tan(M_PI * fc / fs);
  pole = (1 - prewarp) / (1 + prewarp);
  // Sets unit gain at zero frequency for type 0 and at half the sampling rate for type 1, before
  // outputGain.
  inputGain = (1 + sign * pole) / 2;
  lastInput = lastOutput = 0;
  cutoff = fc;
  sampleRate = fs;
  outputGain = g;
  return 1;
}

double CDigitFiltCoefMak04SingleOrder::first_order(double x) {
  const double y = inputGain * x - inputGain * sign * lastInput + pole * lastOutput;
  lastInput = x;
  // The output is remembered before outputGain is applied, so that gain never enters the feedback.
  lastOutput = y;
  return y * outputGain;
}
