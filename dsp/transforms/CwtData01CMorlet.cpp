// Morlet wavelet functions, kernels and the combo boxes of their sub-types.
#include "dsp/transforms/CwtData01CMorlet.h"

#include "afx/MessageBox.h"
#include "afxui/Controls.h"

#include <algorithm>
#include <cmath>

namespace {

// Evaluates Morlet wavelets tap by tap into the half kernels and offers their sub-types in combo
// boxes. getSubType stores the chosen code, _initKernel binds the real and imaginary functions for
// it, and _computeKernel calls them through the member pointers for each band and then has the
// rows normalised. The calls must come in that order: kernelEnvelopeSd reads m_morletSubType
// directly, so a code changed without _initKernel would pair one function's samples with another's
// width.
constexpr double kPi = 3.14159265358979323846;
constexpr int kSubTypes = 7;

// Indexed by m_morletSubType, so the order must follow the cases of _initKernel; kLabels needs the
// same order, because a combo index is stored as the code.
const char* const kNames[kSubTypes] = {"Morlet Standard 1P01",  "Morlet Standard 2P01",  "Morlet Standard 2P02",
                                       "Morlet Standard 2P03",  "Morlet standard 3P 01", "Morlet standard 3P 02",
                                       "Morlet standard 3P 03"};
const char* const kLabels[kSubTypes] = {"STD1P01", "STD2P01", "STD2P02", "STD2P03", "STD3P01", "STD3P02", "STD3P03"};

}  // namespace

CCwtData01CMorlet01Func::CCwtData01CMorlet01Func()
    : m_morletSubType(3),
      m_fnMorletReal(&CCwtData01CMorlet01Func::_03fMorletReal),
      m_fnMorletImag(&CCwtData01CMorlet01Func::_03fMorletImag) {
  m_name = "Morlet CWT";
}

// k / r turns taps into seconds. The envelope exp(-2 t^2 / s^2) has a standard deviation of s / 2
// seconds, whatever f is.
double CCwtData01CMorlet01Func::_00fMorletReal(double f, double k, double s, double r) {
  const double t = k / r;
  return std::exp(-2 * t * t / (s * s)) * std::cos(2 * kPi * f * t) - std::exp(-s * s / 2 - 2 * kPi * kPi * t * t / (s * s));
}

double CCwtData01CMorlet01Func::_00fMorletImag(double f, double k, double s, double r) {
  const double t = k / r;
  return std::exp(-2 * t * t / (s * s)) * std::sin(2 * kPi * f * t) - std::exp(-s * s / 2 - 2 * kPi * kPi * t * t / (s * s));
}

double CCwtData01CMorlet01Func::_01fMorletReal(double f, double k, double s, double r) {
  const double t = k / r;
  const double u = (f / s) * 0.1589 * t;
  return std::exp(-u * u / 2) * (std::cos(2 * kPi * f * t) - std::exp(-s * s / 2));
}

double CCwtData01CMorlet01Func::_01fMorletImag(double f, double k, double s, double r) {
  const double t = k / r;
  const double u = (f / s) * 0.1589 * t;
  return std::exp(-u * u / 2) * (std::sin(0.1589 * f * t) - std::exp(-s * s / 2));
}

// x counts cycles of f from the centre, so s is the Gaussian's standard deviation in cycles, or s
// / f seconds: s = 1 at 10 Hz gives 0.1 s.
double CCwtData01CMorlet01Func::_02fMorletReal(double f, double k, double s, double r) {
  const double x = k / r * f;
  return std::exp(-x * x / (2 * s * s)) * std::cos(2 * kPi * x) / (s * 2.506628275);
}

double CCwtData01CMorlet01Func::_02fMorletImag(double f, double k, double s, double r) {
  const double x = k / r * f;
  return std::exp(-x * x / (2 * s * s)) * std::sin(2 * kPi * x) / (s * 2.506628275);
}

double CCwtData01CMorlet01Func::_03fMorletReal(double f, double k, double s, double r) {
  const double t = k / r;
  // The width in seconds shrinks as f rises, keeping the number of cycles the same: s = 7 at 10 Hz
  // gives about 0.111 s, or 111 samples at 1000 Hz.
  const double w = s / (2 * kPi) / f;
  return std::exp(-t * t / (2 * w * w)) * std::cos(2 * kPi * f * t) / (std::sqrt(kPi) * w);
}

double CCwtData01CMorlet01Func::_03fMorletImag(double f, double k, double s, double r) {
  const double t = k / r;
  const double w = s / (2 * kPi) / f;
  return std::exp(-t * t / (2 * w * w)) * std::sin(2 * kPi * f * t) / (std::sqrt(kPi) * w);
}

// Here s divides x^2 without being squared, so it acts as a variance in cycles: s = 4 at 10 Hz
// gives a standard deviation of 2 cycles, 0.2 s. There is no scale factor, so tap 0 is 1.
double CCwtData01CMorlet01Func::_3P01fMorletReal(double f, double k, double s, double r) {
  const double x = k * f / r;
  return std::exp(-0.5 * x * x / s) * std::cos(2 * kPi * f * k / r);
}

double CCwtData01CMorlet01Func::_3P01MorletImag(double f, double k, double s, double r) {
  const double x = k * f / r;
  return std::exp(-0.5 * x * x / s) * std::sin(2 * kPi * f * k / r);
}

// Sub-type 5 yields the same samples as sub-type 4; only the name differs.
double CCwtData01CMorlet01Func::_3P02MorletReal(double f, double k, double s, double r) {
  return _3P01fMorletReal(f, k, s, r);
}

double CCwtData01CMorlet01Func::_3P02MorletImag(double f, double k, double s, double r) {
  return _3P01MorletImag(f, k, s, r);
}

double CCwtData01CMorlet01Func::_3P03MorletReal(double f, double k, double s, double r) {
  const double x = k * f / r;
  return std::sin(2 * kPi * f * k / r) * std::exp(-0.5 * x * x / s) * 0.398942;
}

double CCwtData01CMorlet01Func::_3P03MorletImag(double f, double k, double s, double r) {
  const double x = k * f / r;
  return std::cos(2 * kPi * f * k / r) * std::exp(-0.5 * x * x / s) * 0.398942;
}

// Has to agree with the function that _initKernel binds for the same code, since _computeKernel
// takes its zero-mean offset from this width. The default serves 0, 1, 3 and 6, which all use the
// _03f pair. freq must not be 0.
double CCwtData01CMorlet01Func::kernelEnvelopeSd(double freq, double sigma) const {
  switch (m_morletSubType) {
    case 2: return sigma / freq;  // exp(-(t f)^2 / (2 sigma^2))
    case 4:
    case 5: return std::sqrt(sigma) / freq;  // exp(-(t f)^2 / (2 sigma))
    default: return CCwtData00KnlCmpIO::kernelEnvelopeSd(freq, sigma);
  }
}

int CCwtData01CMorlet02CmpKernel::_initKernel() {
  using Self = CCwtData01CMorlet02CmpKernel;
  switch (m_morletSubType) {
    case 2:
      m_fnMorletReal = &Self::_02fMorletReal;
      m_fnMorletImag = &Self::_02fMorletImag;
      break;
    case 4:
      m_fnMorletReal = &Self::_3P01fMorletReal;
      m_fnMorletImag = &Self::_3P01MorletImag;
      break;
    case 5:
      m_fnMorletReal = &Self::_3P02MorletReal;
      m_fnMorletImag = &Self::_3P02MorletImag;
      break;
    case 0:
    case 1:
    case 3:
    case 6:
      m_fnMorletReal = &Self::_03fMorletReal;
      m_fnMorletImag = &Self::_03fMorletImag;
      break;
    // Leaves the bound functions and m_name as they were.
    default: AfxMessageBox("Select CWT Morlet 2P alogirthms error!"); return 0;
  }
  // Reached only for codes 0 to 6, so the index stays inside kNames.
  m_name = kNames[m_morletSubType];
  return 1;
}

int CCwtData01CMorlet02CmpKernel::_computeKernel() {
  // The negated comparisons also refuse NaN. The low frequency must lie strictly below the high
  // one, even for a single band.
  if (!(m_sampleRate > 0) || !(m_freqLow > 0) || !(m_freqHigh > 0) || m_freqLow >= m_freqHigh || m_freqBands < 1 ||
      m_knlSzLow < 1 || !_checkInitKernelBuff())
    return 0;
  // kernelFits compares the caller's band count with this field, so it has to follow the kernel
  // rows.
  m_spctmFreqPts = m_knlFreqPts;
  const INT64 K = m_knlHalfSz;
  double f = m_freqLow;
  for (INT64 i = 0; i < m_knlFreqPts; ++i) {
    double* re = m_knlReal[i];
    double* im = m_knlImag[i];
    // The band's own kernel, cut where its Gaussian reaches kKernelReach standard deviations.
    const INT64 taps = std::clamp<INT64>(bandTaps(f, m_sigma), 1, K);
    // Replaces the full width set by _checkInitKernelBuff; the correlator and the coverage weights
    // read the band's length from here.
    m_knlTaps[static_cast<size_t>(i)] = taps;
    for (INT64 k = 0; k < taps; ++k) {
      re[k] = (this->*m_fnMorletReal)(f, static_cast<double>(k), m_sigma, m_sampleRate);
      im[k] = (this->*m_fnMorletImag)(f, static_cast<double>(k), m_sigma, m_sampleRate);
    }
    // The arrays are kept while their shape stays the same, so a longer kernel from an earlier
    // set-up could still have values beyond taps.
    std::fill(re + taps, re + K, 0.0);
    std::fill(im + taps, im + K, 0.0);
    // The zero-mean Morlet: the oscillation less exp(-2 (pi f sd)^2), the value that takes the
    // mean of the whole wavelet to zero, times the Gaussian (mne.time_frequency.morlet's
    // zero_mean). Nothing is left for the centring to subtract.
    if (m_knlShiftDcenter) {
      // Since cos^2 + sin^2 = 1, hypot(re, im) gives back the scaled Gaussian without evaluating
      // it again. For the standard Morlet x is sigma / 2: sigma = 2 gives an offset of exp(-2) =
      // 0.135, while sigma = 7 gives about 2e-11.
      const double x = kPi * f * kernelEnvelopeSd(f, m_sigma);
      const double offset = std::exp(-2.0 * x * x);
      for (INT64 k = 0; k < taps; ++k) re[k] -= offset * std::hypot(re[k], im[k]);
    }
    // Written before kernelShiftDcenterNormalize, which subtracts m_knlMeanReal when
    // m_knlShiftDcenter is set.
    m_knlMeanReal[i] = 0;
    m_knlMeanImag[i] = 0;
    // Multiplies for power steps (10, 20, 40 with ratio 2) and adds for linear ones; the cap keeps
    // accumulated rounding from taking the last band above m_freqHigh.
    f = std::min(m_freqStepPower ? f * m_freqStepRatio : f + m_freqStepLinear, m_freqHigh);
  }
  return kernelShiftDcenterNormalize() ? 1 : 0;
}

int CCwtData01CMorlet03Set::setType(CComboBox* box) {
  if (!box) return 0;
  box->ResetContent();
  box->AddString("Morlet");
  box->SetCurSel(0);
  return 1;
}

// The labels go in by sub-type code, so m_morletSubType serves directly as the index to select.
// The selection is made last because ResetContent empties the list.
int CCwtData01CMorlet03Set::setSubType(int, CComboBox* box) {
  if (!box) return 0;
  box->ResetContent();
  for (const char* label : kLabels) box->AddString(label);
  box->SetCurSel(m_morletSubType);
  return 1;
}

int CCwtData01CMorlet03Set::getType(CComboBox* box) {
  if (!box) return -1;
  const int sel = box->GetCurSel();
  return sel < 0 ? -1 : sel;
}

int CCwtData01CMorlet03Set::getSubType(CComboBox* box) {
  if (!box) return -1;
  const int sel = box->GetCurSel();
  if (sel < 0) return -1;
  // Stores the code only; the functions of the previous sub-type stay bound until _initKernel
  // runs.
  m_morletSubType = sel;
  return sel;
}
