// Gabor windows and kernels.
#include "dsp/transforms/GaborTransform02Function.h"

#include "dsp/transforms/CwtCorrelator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// The exact I0: the polynomial with only the leading asymptotic term is 2-4 % off above 3.75.
double CGaborTransform02Function::modBesselIo(double x) { return std::cyl_bessel_i(0.0, std::fabs(x)); }

// The energy sums the n stored taps once each, so it is that of the half window, not of the
// mirrored one. sigma matters only to kinds 10 and 11; kinds 8 and 9 take their shape from
// m_kaiserAlpha and m_gaussAlpha.
double CGaborTransform02Function::gaborCoefHalfWnd(INT64 n, double* w, int kind, double sigma) {
  static const char* const names[] = {"Gabor Square",   "Gabor Welch1",  "Gabor Welch2",   "Gabor Welch3",
                                      "Gabor Parzen",   "Gabor Bartlett", "Gabor Hann",     "Gabor Hamming",
                                      "Gabor Kaiser",   "Gabor Gaussian1", "Gabor Gaussian2", "Gabor Virel"};
  // Any kind outside 1 to 11 falls back to the square window, whose taps are all 1.
  const int k = kind >= 1 && kind <= 11 ? kind : 0;
  m_name = CString(names[k]);
  double energy = 0;
  const double dn = static_cast<double>(n);
  for (INT64 i = 0; i < n; ++i) {
    const double x = static_cast<double>(i);
    double v = 1;
    switch (k) {
      case 1: v = 1 - (x / dn) * (x / dn); break;
      // The half-sample offset puts even tap 0 below 1: for n = 4 it is 1 - (0.5 / 4.5)^2 = 0.988.
      case 2: v = 1 - ((x + 0.5) / (dn + 0.5)) * ((x + 0.5) / (dn + 0.5)); break;
      case 3: v = 1 - (x / (4 * dn)) * (x / (4 * dn)); break;
      case 4: v = 1 - x / dn; break;
      case 5: v = 1 - x / (4 * dn); break;
      // Adding dn selects the falling half of a window 2n long: x = 0 gives 1, x = n / 2 gives
      // 0.5, and the zero at x = n is not reached.
      case 6: v = (1 - std::cos(2 * kPi * (x + dn) / (2 * dn))) / 2; break;
      case 7: v = 0.54 - 0.46 * std::cos(2 * kPi * (x + dn) / (2 * dn)); break;
      case 8: {
        const double r = x / dn;
        // x < n keeps the root's argument positive; tap 0 gives exactly 1.
        v = modBesselIo(kPi * m_kaiserAlpha * std::sqrt(1 - r * r)) / modBesselIo(kPi * m_kaiserAlpha);
        break;
      }
      case 9: {
        const double r = m_gaussAlpha * x / dn;
        v = std::exp(-0.5 * r * r);
        break;
      }
      case 10: v = std::exp(-x * x / (2 * sigma * sigma)) / (2 * kPi * sigma * sigma); break;
      case 11: v = m_gaussNorm * std::exp(-0.5 * x * x / (sigma * sigma)); break;
      default: break;
    }
    w[i] = v;
    energy += v * v;
  }
  m_wndEnergy = energy;
  return energy;
}

int CGaborTransform02Function::_computeKernel() {
  if (!checkInitGaborKernelBuff() || !checkInitWeightBuff()) return 0;
  const double s = gaborCoefHalfWnd(m_border, m_wnd, m_windowKind, m_sigma);
  // Written as a negation so that NaN fails too, as when a zero sigma makes 0 / 0 at tap 0 of the
  // Gaussian kinds 10 and 11.
  if (!(s > 0) || !std::isfinite(s)) return 0;
  if (m_freqBands > 1) {
    // Both edges are bands, hence the division by bands - 1: 100 to 400 in 3 bands gives a step of
    // 150 (100, 250, 400) or a ratio of 2 (100, 200, 400).
    m_freqStepLinear = (m_freqHigh - m_freqLow) / static_cast<double>(m_freqBands - 1);
    m_freqStepRatio = std::pow(m_freqHigh / m_freqLow, 1.0 / static_cast<double>(m_freqBands - 1));
  } else {
    m_freqStepLinear = 0;  // one band: only the low edge
    m_freqStepRatio = 1;
  }
  const INT64 h = m_border;
  double f = m_freqLow;
  for (INT64 j = 0; j < m_freqBands; ++j) {
    const double omega = 2 * kPi * f / m_sampleRate;
    double* re = m_knlReal[j];
    double* im = m_knlImag[j];
    for (INT64 k = 0; k < h; ++k) {
      re[k] = std::cos(static_cast<double>(k) * omega) * m_wnd[k];
      im[k] = std::sin(static_cast<double>(k) * omega) * m_wnd[k];
    }
    // The cosine half is mirrored, so tap 0 counts once and the others twice, over 2h - 1 taps: 1,
    // 0.5, 0.25 gives 2.5 / 5 = 0.5.
    double sum = re[0];
    for (INT64 k = 1; k < h; ++k) sum += 2 * re[k];
    m_knlMeanReal[j] = sum / static_cast<double>(2 * h - 1);
    m_knlMeanImag[j] = 0;
    // The cap keeps accumulated rounding from carrying the last band past m_freqHigh.
    f = std::min(m_freqHigh, m_freqStepPower ? f * m_freqStepRatio : f + m_freqStepLinear);
  }
  return gbKnlCentNorml() ? 1 : 0;
}

int CGaborTransform02Function::gbKnlCentNorml() {
  // With both switches off the kernels stay as filled, and the energy arrays are not written here.
  if (!m_knlShiftDcenter && !m_knlNormalize) return 1;
  if (m_freqBands < 1 || m_border < 1 || !m_knlReal || !m_knlImag || !m_knlMeanReal || !m_knlMeanImag ||
      !m_knlEnergyReal || !m_knlEnergyImag || !(m_wndEnergy > 0))
    return 0;
  shiftNormalizeHalfKernels(m_knlReal, m_knlImag, m_freqBands, m_border, m_knlMeanReal, m_knlEnergyReal,
                            m_knlEnergyImag, m_knlShiftDcenter != 0, m_knlNormalize != 0);
  return 1;
}
