// Gabor settings and their checks.
#include "dsp/transforms/GaborTransform03Settings.h"

#include "afx/MessageBox.h"
#include "dsp/transforms/Truncate.h"

#include <cmath>

namespace {

constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kTwoPiSqrt2 = 8.885765876316732;
constexpr INT64 kLargestCount = 144000000;

void say(bool show, const CString& text) {
  if (show) AfxMessageBox(text);
}

}  // namespace

// Counts the centre samples that have m_border samples on both sides, m_tau apart: n = 100, border
// 10 and tau 5 give 79 / 5 + 1 = 16. The count is meaningful for n of at least 2 m_border + 1.
// m_border and m_tau must be set before the call.
INT64 CGaborTransform03Settings::positions(INT64 n) const {
  if (m_tau < 1) return 0;
  return (n - 2 * m_border - 1) / m_tau + 1;
}

// In mode 1 the map has the requested number of time points, whatever the data offers. In other
// modes it gets one per position and the request is overwritten, so a later switch to mode 1 needs
// the request set again. m_acumMode must therefore be current before the call.
void CGaborTransform03Settings::setSpectralTimePoints(INT64 positionCount) {
  if (m_acumMode == 1) {
    m_spctmTimePts = m_spctmTimePtsReq;
  } else {
    m_spctmTimePts = positionCount;
    m_spctmTimePtsReq = positionCount;
  }
}

// Keeps the three widths consistent: m_deltaT * m_deltaF is 1 / (4 pi) for every sigma. For sigma
// = 10 they become 7.07 and 0.01125, and the border 75, which puts the last tap at 7.4 sigma,
// where the Gaussian of window kind 11 has fallen to about 1e-12 of its peak. With border false,
// m_border keeps its value.
void CGaborTransform03Settings::deriveFromSigma(double sigma, bool border) {
  m_sigma = sigma;
  m_deltaT = sigma / kSqrt2;
  m_deltaF = 1 / (kTwoPiSqrt2 * sigma);
  if (border) m_border = transforms::truncToInt64(7.4 * sigma + 1);
}

// The width follows from tau and phi: tau = 1 and phi = 0.025 give sigma = sqrt(6.366) = 2.523 and
// a border of 19. The frequency edges and band count are not touched; checkGabor derives those.
int CGaborTransform03Settings::setPhi(double phi) {
  if (!(phi > 0)) return 0;
  m_phi = phi;
  deriveFromSigma(std::sqrt(static_cast<double>(m_tau) / (kTwoPi * phi)), true);
  return 1;
}

// Sigma grows with the square root of tau, so four times the step doubles the width. The border
// and the time point counts stay as they were until they are set or checked again.
int CGaborTransform03Settings::setTau(INT64 tau) {
  if (tau <= 0) return 0;
  m_tau = tau;
  if (m_phi > 0) deriveFromSigma(std::sqrt(static_cast<double>(tau) / (kTwoPi * m_phi)), false);
  return 1;
}

int CGaborTransform03Settings::setSigma(double sigma) {
  if (!(sigma > 0)) return 0;
  deriveFromSigma(sigma, true);
  return 1;
}

int CGaborTransform03Settings::setDeltaT(double deltaT) {
  if (!(deltaT > 0)) return 0;
  deriveFromSigma(deltaT * kSqrt2, false);
  // Stored after the derivation, which overwrites m_deltaT, so that the caller's exact value
  // survives the rounding of multiplying and dividing by sqrt(2).
  m_deltaT = deltaT;
  return 1;
}

int CGaborTransform03Settings::setDeltaF(double deltaF) {
  if (!(deltaF > 0)) return 0;
  // Inverts the m_deltaF formula of deriveFromSigma; the exact argument is then put back as in
  // setDeltaT.
  deriveFromSigma(1 / (kTwoPiSqrt2 * deltaF), false);
  m_deltaF = deltaF;
  return 1;
}

// Takes the width from the first positive value among sigma, deltaT, deltaF and phi, so a caller
// passes -1 for those it leaves open. The result is 1 even after a message, so a caller has to
// look at m_freqBands and m_spctmTimePts to learn whether the settings are usable.
int CGaborTransform03Settings::checkGabor(INT64 tau, double phi, double sigma, double deltaT, double deltaF,
                                          INT64 dataSize, INT64 reqTimePts, double sampleRate, bool show) {
  const INT64 t = tau < 1 ? 1 : tau;
  m_sampleRate = sampleRate;
  m_tau = t;
  m_phi = phi;
  // phi is a frequency in cycles per sample: 0.025 at a rate of 1000 gives a low edge of 25.
  m_freqLow = phi * sampleRate;
  m_phiHigh = 1 / 2.08;
  // Dividing by 2.08 keeps the high edge a little below half the sampling rate: 480.8 for a rate
  // of 1000.
  m_freqHigh = sampleRate / 2.08;
  if (sigma > 0) {
    deriveFromSigma(sigma, false);
  } else if (deltaT > 0) {
    deriveFromSigma(deltaT * kSqrt2, false);
    m_deltaT = deltaT;
  } else if (deltaF > 0) {
    deriveFromSigma(1 / (kTwoPiSqrt2 * deltaF), false);
    m_deltaF = deltaF;
  } else if (phi > 0) {
    deriveFromSigma(std::sqrt(static_cast<double>(t) / (kTwoPi * phi)), false);
  }  // without phi the lattice gives no width: the stored one stays
  // Computed here rather than in deriveFromSigma so that it also covers the case where the stored
  // sigma is kept. It has to precede positions, which reads it.
  m_border = transforms::truncToInt64(7.4 * m_sigma + 1);
  // The fraction is dropped: phi = 0.03 gives 17.67 and so 17 bands. A phi of 0.25 still gives 3,
  // while one above 0.5 gives fewer than 2 and brings the message.
  m_freqBands = phi > 0 ? transforms::truncToInt64(0.5 / phi + 1) : 0;
  if (m_freqBands < 2)
    say(show, CString("Please change the center frequency (the Phi value or the STFT window size)\tfor Gabor transform"));
  m_timeDataSize = dataSize;
  m_spctmTimePtsMax = positions(dataSize);
  m_spctmTimePtsReq = reqTimePts;
  setSpectralTimePoints(m_spctmTimePtsMax);
  if (m_spctmTimePts < 2)
    say(show, CString("Please select more data points and/or increase the spectral data points (accumulated mode) for "
                      "Gabor transform!"));
  // pi^(-1/4) / sqrt(sigma) gives the Gaussian of window kind 11 a squared integral of 1 over the
  // whole axis; for sigma = 1 it is 0.751.
  m_gaussNorm = 1 / (std::exp(0.25 * std::log(M_PI)) * std::sqrt(m_sigma));
  return 1;
}

// Takes the band edges and border as given and derives no width. Fields are stored as the checks
// proceed, so a refusal leaves the object partly updated. The step is not an argument: the current
// m_tau decides the position count.
int CGaborTransform03Settings::checkGabor4QV(double sampleRate, double freqLow, double freqHigh, INT64 freqBands,
                                             INT64 border, INT64 dataSize, int acumMode, INT64 reqTimePts, bool show) {
  m_sampleRate = sampleRate;
  m_freqLow = freqLow;
  m_freqHigh = freqHigh;
  m_freqBands = freqBands;
  const double top = sampleRate / 2.08;
  const CString edges = CString::Formatted(CString("Low Frequency must be > 0 and high frequency  must be < %0.3f"), top);
  // The negated comparisons also turn away NaN edges.
  if (!(freqLow > 0) || freqLow > top || !(freqHigh > 0) || freqHigh > top) {
    say(show, edges);
    return 0;
  }
  if (freqHigh <= freqLow) {
    say(show, CString("High frequency edge must be larger than  low frequency edge"));
    return 0;
  }
  if (freqBands < 1) {
    say(show, CString("The frequency band must be larger than 1"));
    return 0;
  }
  m_border = border;
  // An eighth of the period of the lowest frequency, less one sample: a rate of 1000 and a low
  // edge of 10 give 11.5, so 11.
  const INT64 minBorder = transforms::truncToInt64((sampleRate / freqLow) * 0.125 - 1);
  if (border < minBorder || border < 2) {
    say(show, CString::Formatted(CString("The border seems too small:%I64d->%I64d"), border, minBorder));
    return 0;
  }
  // The half kernel must also span one period of the highest frequency: 5 samples for 200 at a
  // rate of 1000.
  const INT64 minKernel = transforms::truncToInt64(sampleRate / freqHigh);
  if (border < minKernel) {
    say(show, CString::Formatted(CString("The kernel size seems too small:%I64d->%I64d"), border, minKernel));
    return 0;
  }
  // One position needs the border on both sides of its centre sample: 2 border - 1 or 2 border
  // samples would let an accumulated run compute no position and report an all-zero map.
  if (dataSize < 2 * border + 1) {
    say(show, CString::Formatted(CString("The border must be smaller than (data size - 1)/2 scale:%I64d->%I64d, Please "
                                         "increase data points or low-frequency edge!"),
                                 border, (dataSize - 1) / 2));
    return 0;
  }
  if (dataSize < 1) {
    say(show, CString("Size of input data may be too small ( <= 0)?"));
    return 0;
  }
  if (dataSize > kLargestCount) {
    say(show, CString::Formatted(CString("Size of input data may be too big%I64d ( <= 0)?"), dataSize));
    return 0;
  }
  m_timeDataSize = dataSize;
  // The mode and the request must be in place before setSpectralTimePoints, which chooses between
  // them.
  m_acumMode = acumMode;
  m_spctmTimePtsReq = reqTimePts;
  m_spctmTimePtsMax = positions(dataSize);
  setSpectralTimePoints(m_spctmTimePtsMax);
  if (m_spctmTimePts > kLargestCount) {
    say(show, CString::Formatted(CString("Size of kernel data may be too big%I64d ( <= 0)?"), m_spctmTimePts));
    return 0;
  }
  return 1;
}

int CGaborTransform03Settings::defaultGaborParameter(double freqLow, double sampleRate, INT64 dataSize,
                                                     INT64 reqTimePts, bool show) {
  if (!(freqLow > 0)) {
    say(show, CString("Low-frequency age must be larger than 0"));
    return 0;
  }
  if (!(sampleRate > 0)) {
    say(show, CString("Sampling rate must be larger than 0"));
    return 0;
  }
  // Keeps the low edge below the high edge that checkGabor sets to the same limit.
  if (freqLow >= sampleRate / 2.08) {
    say(show, CString("Low frequency edge  must be smaller than half of the sampling rate"));
    return 0;
  }
  // The three -1 values leave phi to set the width at a step of 1: 25 at a rate of 1000 gives phi
  // = 0.025, sigma = 2.523, border 19 and 21 bands.
  checkGabor(1, freqLow / sampleRate, -1, -1, -1, dataSize, reqTimePts, sampleRate, show);
  return 1;
}

// Sets a range of one octave ending at the upper limit, whatever the sampling rate. The three
// arguments are stored before they are checked, so they stay changed when 0 is returned.
int CGaborTransform03Settings::getFreq4SzSrFb(INT64 dataSize, double sampleRate, INT64 freqBands, bool show) {
  m_timeDataSize = dataSize;
  m_sampleRate = sampleRate;
  m_freqBands = freqBands;
  if (dataSize < 7 || !(sampleRate > 0)) return 0;
  if (freqBands <= 0) {
    say(show, CString("Kernel frequency range has not been set or range error!"));
    return 0;
  }
  m_freqHigh = sampleRate / 2.08;
  m_freqLow = sampleRate / 4.16;
  // An infinite sampling rate ends here, since both edges are then infinite and the low one is not
  // below the high one.
  if (!(m_freqLow > 0) || !(m_freqHigh > 0) || m_freqLow >= m_freqHigh) {
    say(show, CString("Frequency ranges have not been set or  range error!"));
    return 0;
  }
  if (m_freqHigh > sampleRate / 2) {
    say(show, CString("Sampling rate  error!"));
    return 0;
  }
  // The same steps as in _computeKernel. As the range is one octave, 13 bands give a ratio of
  // 2^(1/12) = 1.0595.
  if (freqBands > 1) {
    m_freqStepLinear = (m_freqHigh - m_freqLow) / static_cast<double>(freqBands - 1);
    m_freqStepRatio = std::pow(m_freqHigh / m_freqLow, 1.0 / static_cast<double>(freqBands - 1));
  } else {
    m_freqStepLinear = 0;
    m_freqStepRatio = 1;
  }
  // One period of the low edge, rounded up: the ratio is 4.16 at any rate, so the border is 5.
  m_border = transforms::truncToInt64(std::ceil(sampleRate / m_freqLow));
  m_spctmTimePtsMax = positions(dataSize);
  // Limits the request before setSpectralTimePoints uses it, so that mode 1 asks for no more time
  // points than there are positions.
  if (m_spctmTimePtsReq > m_spctmTimePtsMax) m_spctmTimePtsReq = m_spctmTimePtsMax;
  setSpectralTimePoints(m_spctmTimePtsMax);
  return 1;
}
