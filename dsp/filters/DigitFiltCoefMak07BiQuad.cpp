/*
 * Runs second-order sections in two forms that share no coefficients or state. The resonator keeps
 * feedback and feedforward pairs plus two delayed intermediate values, which tick advances by one
 * sample per call. The equaliser path is designed by BiQuad_new, which normalises its coefficients
 * and zeroes its history, and is then run by BiQuad on past inputs and outputs. Feedback signs
 * differ: the resonator adds its stored pole coefficients, while BiQuad subtracts a1 and a2. Each
 * path needs its samples in order, one instance per signal.
 */
#include "dsp/filters/DigitFiltCoefMak07BiQuad.h"

#include <cmath>

CDigitFiltCoefMak07BiQuad::CDigitFiltCoefMak07BiQuad() : inputs(new double[2]{0, 0}) {}

CDigitFiltCoefMak07BiQuad::~CDigitFiltCoefMak07BiQuad() { delete[] inputs; }

// The delay array must exist before the assignment, which copies values into it and never replaces
// the pointer.
CDigitFiltCoefMak07BiQuad::CDigitFiltCoefMak07BiQuad(const CDigitFiltCoefMak07BiQuad& other)
    : CDigitFiltCoefMak(other), inputs(new double[2]) {
  *this = other;
}

// Running state is copied along with the settings, so the copy continues the signal exactly where
// the source stands.
CDigitFiltCoefMak07BiQuad& CDigitFiltCoefMak07BiQuad::operator=(const CDigitFiltCoefMak07BiQuad& other) {
  if (this == &other) return *this;
  CDigitFiltCoefMak::operator=(other);
  gain = other.gain;
  b0 = other.b0;
  b1 = other.b1;
  b2 = other.b2;
  a1 = other.a1;
  a2 = other.a2;
  spare = other.spare;
  x1 = other.x1;
  x2 = other.x2;
  y1 = other.y1;
  y2 = other.y2;
  inputs[0] = other.inputs[0];
  inputs[1] = other.inputs[1];
  lastOutput = other.lastOutput;
  sampleRate = other.sampleRate;
  for (int i = 0; i < 2; ++i) {
    poleCoeffs[i] = other.poleCoeffs[i];
    zeroCoeffs[i] = other.zeroCoeffs[i];
  }
  return *this;
}

// Resets the tick delays only; x1 to y2 of the other path are left alone, and so are the
// coefficients.
void CDigitFiltCoefMak07BiQuad::clear() {
  inputs[0] = inputs[1] = 0;
  lastOutput = 0;
}

// Values are taken in feedback form, already negated, unlike setA1 and setA2, which negate the
// denominator coefficients they receive.
void CDigitFiltCoefMak07BiQuad::setPoleCoeffs(double* two) {
  poleCoeffs[0] = two[0];
  poleCoeffs[1] = two[1];
}

void CDigitFiltCoefMak07BiQuad::setZeroCoeffs(double* two) {
  zeroCoeffs[0] = two[0];
  zeroCoeffs[1] = two[1];
}

// Poles r e^(+-i t) give the denominator 1 - 2 r cos(t) z^-1 + r^2 z^-2, stored here with signs
// flipped. At rate 100, frequency 25 and resonance 0.9 the pair is about 0 and -0.81. A resonance
// of 1 or more does not decay. sampleRate is read now, so a later change needs another call.
void CDigitFiltCoefMak07BiQuad::setFreqAndReson(double frequency, double resonance) {
  poleCoeffs[1] = -(resonance * resonance);
  poleCoeffs[0] = 2.0 * resonance * std::cos(2.0 * M_PI * frequency / sampleRate);
}

void CDigitFiltCoefMak07BiQuad::setEqualGainZeroes() {
  zeroCoeffs[0] = 0.0;
  zeroCoeffs[1] = -1.0;
}

double CDigitFiltCoefMak07BiQuad::tick(double x) {
  // Direct form II: w is the input plus feedback, and one delay line serves poles and zeros. With
  // gain 1, poles 0 and -0.81 and zeros 0 and -1, a unit impulse yields 1, 0, -1.81.
  const double w = gain * x + poleCoeffs[0] * inputs[0] + poleCoeffs[1] * inputs[1];
  const double y = w + zeroCoeffs[0] * inputs[0] + zeroCoeffs[1] * inputs[1];
  // The older value must move before w overwrites the newer one.
  inputs[1] = inputs[0];
  inputs[0] = w;
  lastOutput = y;
  return y;
}

int CDigitFiltCoefMak07BiQuad::BiQuad_new(int type, double gainDb, double frequency, double rate, double q,
                                          double shelfSlope) {
  // A is the square root of the amplitude gain, because peaking multiplies by A above and divides
  // by A below: 12 dB gives A of about 2 and a centre gain of about 4. Only types 7, 8 and 9 use
  // it.
  const double A = std::pow(10.0, gainDb / 40.0);
  const double w0 = 2.0 * M_PI * frequency / rate;
  const double sn = std::sin(w0), cs = std::cos(w0);
  const double alpha = sn / (2.0 * q);
  // Read by the two shelves only, which take their steepness from shelfSlope instead of q.
  const double alphaS = sn / 2.0 * std::sqrt((1.0 / A + A) * (1.0 / shelfSlope - 1.0) + 2.0);
  const double sqA = std::sqrt(A);
  double c[6];  // b0 b1 b2 a0 a1 a2
  switch (type) {
    case 0:
      c[0] = (1 - cs) / 2, c[1] = 1 - cs, c[2] = (1 - cs) / 2, c[3] = 1 + alpha, c[4] = -2 * cs, c[5] = 1 - alpha;
      break;
    case 1:
      c[0] = (1 + cs) / 2, c[1] = -(1 + cs), c[2] = (1 + cs) / 2, c[3] = 1 + alpha, c[4] = -2 * cs, c[5] = 1 - alpha;
      break;
    case 3:
      c[0] = 1, c[1] = -2 * cs, c[2] = 1, c[3] = 1 + alpha, c[4] = -2 * cs, c[5] = 1 - alpha;
      break;
    case 4:
      c[0] = sn / 2, c[1] = 0, c[2] = -sn / 2, c[3] = 1 + alpha, c[4] = -2 * cs, c[5] = 1 - alpha;
      break;
    case 5:
      c[0] = alpha, c[1] = 0, c[2] = -alpha, c[3] = 1 + alpha, c[4] = -2 * cs, c[5] = 1 - alpha;
      break;
    case 6:
      c[0] = 1 - alpha, c[1] = -2 * cs, c[2] = 1 + alpha, c[3] = 1 + alpha, c[4] = -2 * cs, c[5] = 1 - alpha;
      break;
    case 7: {
      const double alphaP = sn * std::sinh(std::log(2.0) / 2.0 * q * w0 / sn);
      c[0] = 1 + alphaP * A, c[1] = -2 * cs, c[2] = 1 - alphaP * A;
      c[3] = 1 + alphaP / A, c[4] = -2 * cs, c[5] = 1 - alphaP / A;
      break;
    }
    case 8:
      c[0] = A * ((A + 1) - (A - 1) * cs + 2 * sqA * alphaS);
      c[1] = 2 * A * ((A - 1) - (A + 1) * cs);
      c[2] = A * ((A + 1) - (A - 1) * cs - 2 * sqA * alphaS);
      c[3] = (A + 1) + (A - 1) * cs + 2 * sqA * alphaS;
      c[4] = -2 * ((A - 1) + (A + 1) * cs);
      c[5] = (A + 1) + (A - 1) * cs - 2 * sqA * alphaS;
      break;
    case 9:
      c[0] = A * ((A + 1) + (A - 1) * cs + 2 * sqA * alphaS);
      c[1] = -2 * A * ((A - 1) + (A + 1) * cs);
      c[2] = A * ((A + 1) + (A - 1) * cs - 2 * sqA * alphaS);
      c[3] = (A + 1) - (A - 1) * cs + 2 * sqA * alphaS;
      c[4] = 2 * ((A - 1) - (A + 1) * cs);
      c[5] = (A + 1) - (A - 1) * cs - 2 * sqA * alphaS;
      break;
    default:
      return 0;
  }
  // Dividing by a0 lets BiQuad run without it. For type 0 at a quarter of the rate with q 0.5,
  // alpha is 1 and a0 is 2, giving b = 0.25, 0.5, 0.25 and a1, a2 of about 0: unity gain at
  // frequency 0.
  b0 = c[0] / c[3];
  b1 = c[1] / c[3];
  b2 = c[2] / c[3];
  a1 = c[4] / c[3];
  a2 = c[5] / c[3];
  x1 = x2 = y1 = y2 = 0;
  return 1;
}

double CDigitFiltCoefMak07BiQuad::BiQuad(double x) {
  const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y;
}

double CDigitFiltCoefMak07BiQuad::estimateFilterOrder(double passRippleDb, double stopAttenuationDb, double passEdge,
                                                      double stopEdge, double rate) {
  // Power decibels (/10): amplitude decibels (/20) give orders too low to reach the attenuation.
  const double num =
      std::log(std::sqrt((std::pow(10.0, stopAttenuationDb / 10.0) - 1) / (std::pow(10.0, passRippleDb / 10.0) - 1)));
  // The tangents undo the bilinear frequency warping. stopEdge must lie above passEdge and below
  // half the rate. With 3.01 dB ripple, 20 dB attenuation and edges at 1/8 and 1/4 of the rate,
  // 2.30 / 0.88 is about 2.6, so the order is 3.
  const double den = std::log(std::tan(M_PI * stopEdge / rate) / std::tan(M_PI * passEdge / rate));
  return std::ceil(num / den);
}
