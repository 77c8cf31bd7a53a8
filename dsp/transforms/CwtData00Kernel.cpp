// Kernel set-up of the Morlet wavelet transform.
#include "dsp/transforms/CwtData00Kernel.h"

#include "afx/MessageBox.h"
#include "dsp/transforms/CwtCorrelator.h"
#include "dsp/transforms/Truncate.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Turns a sampling rate, a frequency range and a sigma into kernel half sizes, a border and a
// count of time positions, and owns the half-kernel arrays of those sizes. The scales must be
// positive before checkKernelParam is called; defaultFreqScal4DataSzSrFb can supply them.
// checkKernelParam then sets the border from which checkDataSzAcmSpctm4Kernel counts the
// positions. _checkInitKernelBuff makes the arrays, and kernelShiftDcenterNormalize works on them
// in place once they hold taps and means. Most checks store their values before they report
// failure, so a 0 does not mean the object is unchanged.
constexpr double kPi = 3.14159265358979323846;
// Upper limit for the bands, for a kernel half size and for the time positions.
constexpr INT64 kMaxSize = 8191;
constexpr INT64 kMaxDataSize = 144000000;

// Nulling the caller's pointer makes a second release harmless and marks the array as missing for
// _checkInitKernelBuff.
void release(double*& p) {
  delete[] p;
  p = nullptr;
}

// Gives null instead of throwing, so the caller can test all its arrays in one way.
double* newZeroed(INT64 n) {
  double* p = new (std::nothrow) double[static_cast<size_t>(n)];
  if (p) std::fill(p, p + n, 0.0);
  return p;
}

// Steps and scales of n bands from low to high; one band divides by zero, as the steps are then
// never used.
void deriveSteps(CCwtData& d, double low, double high, double sclMin, double sclMax) {
  const double n1 = static_cast<double>(d.m_freqBands - 1);
  d.m_freqStepLinear = (high - low) / n1;
  // n bands have n - 1 steps: 10 to 80 Hz in 4 bands gives the ratio 8^(1/3) = 2, that is 10, 20,
  // 40 and 80 Hz.
  d.m_freqStepRatio = std::pow(high / low, 1.0 / n1);
  d.m_sclMin = sclMin;
  d.m_sclMax = sclMax;
  d.m_sclStepLinear = (sclMax - sclMin) / n1;
  d.m_sclStepRatio = std::pow(sclMax / sclMin, 1.0 / n1);
}

}  // namespace

CCwtData00Kernel::CCwtData00Kernel() { m_name = "Morlet 3P02"; }

CCwtData00Kernel::~CCwtData00Kernel() { _cleanKernelBuff(); }

// The copy takes the settings; its kernels are made again when it is used.
CCwtData00Kernel::CCwtData00Kernel(const CCwtData00Kernel& other) : CCwtData(other) {}

CCwtData00Kernel& CCwtData00Kernel::operator=(const CCwtData00Kernel& other) {
  if (this == &other) return *this;
  CCwtData::operator=(other);
  _cleanKernelBuff();  // the kernels belonged to the previous set-up
  return *this;
}

// Standard deviation of the Gaussian envelope in seconds: sigma 6 at 10 Hz gives 6 / 62.83 =
// 0.0955 s. It shrinks as the frequency rises, so the lowest band has the longest kernel.
double CCwtData00Kernel::kernelEnvelopeSd(double freq, double sigma) const { return sigma / (2.0 * kPi * freq); }

INT64 CCwtData00Kernel::bandTaps(double freq, double sigma) const {
  if (!(m_sampleRate > 0) || !(freq > 0)) return 0;
  // The taps k / rate below kKernelReach sd, in the arithmetic of numpy.arange(0, 5 sd, 1 / rate).
  const double taps = std::ceil(kKernelReach * kernelEnvelopeSd(freq, sigma) / (1.0 / m_sampleRate));
  // The range test also refuses NaN and keeps the cast within INT64. At 1000 Hz, 10 Hz with sigma
  // 6 and a reach of 5 gives ceil(477.46) = 478 taps.
  return taps >= 1 && taps < 1e15 ? static_cast<INT64>(taps) : 0;
}

// Width of the arrays for all bands. m_knlSzLow can also come from setCwtParameters rather than
// from halfSize, so the taps of the lowest frequency are compared again.
INT64 CCwtData00Kernel::kernelWidth() const { return std::max(m_knlSzLow, bandTaps(m_freqLow, m_sigma)); }

INT64 CCwtData00Kernel::halfSize(INT64 halfScale, double sigma, double freq) const {
  INT64 k = transforms::truncToInt64(static_cast<double>(halfScale) * sigma);
  // The half size holds the whole kernel of its frequency: one cut inside kKernelReach standard
  // deviations is no wavelet of its width, and on data with an offset or a slow drift its
  // missing tails show as power.
  k = std::max(k, bandTaps(freq, sigma));
  // Half sizes are odd. For 10 Hz at 1000 Hz with sigma 6, 50 x 6 = 300 is raised to the 478 taps
  // of the band and then to 479.
  if (k % 2 == 0) ++k;
  return k;
}

// The largest scale belongs to the lowest frequency, hence m_sclMax with freqLow. Both scales must
// be up to date, so deriveSteps comes first.
void CCwtData00Kernel::deriveHalfSizes(double freqLow, double freqHigh) {
  const INT64 hL = transforms::truncToInt64(m_sclMax * 0.5);
  const INT64 hH = transforms::truncToInt64(m_sclMin * 0.5);
  m_knlSzLow = halfSize(hL, m_sigma, freqLow);
  m_knlSzLowX = halfSize(hL, m_sigmaX, freqLow);
  m_knlSzHigh = halfSize(hH, m_sigma, freqHigh);
  m_knlSzHighX = halfSize(hH, m_sigmaX, freqHigh);
}

int CCwtData00Kernel::checkKernelParam(double sampleRate, double freqLow, double freqHigh, INT64 bands,
                                       int stepPower, int borderByLowFreq, bool showMsg) {
  // A value of 0 or below keeps the stored setting; the step power and the border choice are
  // always taken over.
  if (sampleRate > 0) m_sampleRate = sampleRate;
  if (freqLow > 0) m_freqLow = freqLow;
  if (freqHigh > 0) m_freqHigh = freqHigh;
  if (bands > 0) m_freqBands = bands;
  m_freqStepPower = stepPower;
  m_borderByLowFreq = borderByLowFreq;

  const char* failure = nullptr;
  // The first failed test decides the message. The scales are tested as they stood before the
  // call, although they are derived anew once all tests pass.
  if (!(m_freqLow > 0 && m_freqHigh > 0 && m_freqLow < m_freqHigh))
    failure = "Frequency ranges have not been set or  range error!";
  else if (!(m_sampleRate > 0 && m_freqHigh <= m_sampleRate * 0.5))
    failure = "Top frequency range error or sampling rate  error!";
  else if (!(m_sclMin > 0 && m_sclMax > 0 && m_sclMin < m_sclMax))
    failure = "Frequency-scale ranges have not been set or  range error!";
  else if (m_freqBands < 1)
    failure = "Kernel frequency range has not been set or range error!";
  else if (!(m_sigma >= 1))
    failure = "Sigma must be larger than 1";
  if (!failure) {
    deriveSteps(*this, m_freqLow, m_freqHigh, m_sampleRate / m_freqHigh, m_sampleRate / m_freqLow);
    deriveHalfSizes(m_freqLow, m_freqHigh);
    if (m_knlSzLow < 2 || m_knlSzHigh < 1) failure = "Kernel size or border is too small !";
  }
  if (!failure) {
    // With the low-frequency border every band's kernel stays inside the record at each counted
    // position. The high-frequency border leaves more positions, but longer kernels then reach
    // past the ends.
    m_border = m_borderByLowFreq ? m_knlSzLow : m_knlSzHigh;
    // The bands and the half size are passed by reference and come back clamped, even when this
    // fails.
    if (!checkCorrectKnlSz(m_freqBands, m_knlSzLow))
      failure = "Please decrease the sampling rate or increase the low-frequency or use smaller Sigma value!!";
  }
  // Only store type 3 needs the kernel made with m_sigmaX to fit as well.
  if (!failure && m_spctmStoreType == 3 && !checkCorrectKnlSz(m_freqBands, m_knlSzLowX))
    failure = "Please select more sample or increase the low-frequency or use smaller SigmaX value!!";
  if (failure) {
    checkInfo(failure, showMsg);
    return 0;
  }
  return 1;
}

int CCwtData00Kernel::checkDataSzAcmSpctm4Kernel(INT64 dataSize, INT64 timePtsReq, int storeType, bool showMsg) {
  // A size below 2 stands for the stored one; likewise a request below 1 or a type outside 0 .. 3
  // keeps the earlier setting.
  if (dataSize < 2)
    dataSize = m_timeDataSize;
  else
    m_timeDataSize = dataSize;
  if (timePtsReq >= 1) m_spctmTimePtsReq = timePtsReq;
  if (storeType >= 0 && storeType <= 3) m_spctmStoreType = storeType;

  // Samples under a full kernel of half size m_border: the centre and m_border - 1 on each side,
  // so 479 gives 957.
  const INT64 need = 2 * m_border - 1;
  // A short record is only reported, not refused; it goes on with zero positions. The two messages
  // name the length needed by the highest and by the lowest band.
  if (dataSize < need) {
    CString text;
    text.Format("Size of input data may be too small (%I64d->%I64d) for CWT function to produce  spectrogram at all "
                "frquency bands",
                dataSize, 2 * m_knlSzHigh - 1);
    checkInfo(text, showMsg);
    text.Format("Size of input data may be too small (%I64d->%I64d) for CWT function to produce qualified spectrogram "
                "at lower frquency bands",
                dataSize, 2 * m_knlSzLow - 1);
    checkInfo(text, showMsg);
  }
  if (dataSize < 1) {
    checkInfo("Size of input data may be too small ( <= 0)?", showMsg);
    return 0;
  }
  if (dataSize > kMaxDataSize) {
    CString text;
    text.Format("Size of input data may be too big%I64d ( <= 0)?", dataSize);
    checkInfo(text, showMsg);
    return 0;
  }
  // No negative count of positions: a record shorter than the kernel has none.
  m_spctmTimePtsMax = std::max<INT64>(0, dataSize - need + 1);
  if (m_spctmTimePtsReq > m_spctmTimePtsMax) m_spctmTimePtsReq = m_spctmTimePtsMax;
  INT64 count = 0;
  // Types 0 and 3 take every position and overwrite the request; types 1 and 2 take the request,
  // already capped above.
  switch (m_spctmStoreType) {
    case 0:
    case 3:
      m_spctmTimePtsReq = m_spctmTimePtsMax;
      count = m_spctmTimePtsMax;
      break;
    case 1:
    case 2: count = m_spctmTimePtsReq; break;
    default: AfxMessageBox("Wrong Spectral Store type?!"); return 0;
  }
  m_spctmTimePts = count;
  if (count >= kMaxSize + 1) {
    CString text;
    text.Format("Size of kernel data may be too big%I64d ( <= 0)?", count);
    checkInfo(text, showMsg);
    return 0;
  }
  return 1;
}

int CCwtData00Kernel::defaultFreqScal4DataSzSrFb(INT64 dataSize, double sampleRate, INT64 bands) {
  m_sampleRate = sampleRate;
  m_timeDataSize = dataSize;
  m_freqBands = bands;
  m_spctmFreqPts = bands;
  if (dataSize < 7 || !(sampleRate > 0)) return 0;
  if (bands <= 0) {
    AfxMessageBox("Kernel frequency range has not been set or range error!");
    return 0;
  }
  // The default range is one octave just below half the sampling rate. Its scales, 2.08 and 4.16
  // samples per cycle, are rounded up to 3 and 5.
  m_freqHigh = sampleRate / 2.08;
  m_freqLow = sampleRate / 4.16;
  deriveSteps(*this, m_freqLow, m_freqHigh, std::ceil(sampleRate / m_freqHigh), std::ceil(sampleRate / m_freqLow));
  deriveHalfSizes(m_freqLow, m_freqHigh);
  if (m_knlSzLow < 2 || m_knlSzHigh < 1) {
    AfxMessageBox("Kernel size or border is too small !");
    return 0;
  }
  m_border = m_borderByLowFreq ? m_knlSzLow : m_knlSzHigh;
  m_spctmTimePtsMax = std::max<INT64>(0, dataSize - 2 * m_border + 2);
  // A smaller request survives only with store type 1; all other types get every position.
  if (m_spctmTimePtsReq > m_spctmTimePtsMax || m_spctmStoreType != 1) m_spctmTimePtsReq = m_spctmTimePtsMax;
  m_spctmTimePts = m_spctmTimePtsReq;
  return 1;
}

int CCwtData00Kernel::checkCorrectKnlSz(INT64& bands, INT64& halfSz) {
  // The product is taken in doubles because large integers could overflow. For positive sizes it
  // changes exactly when one of them was cut: 100 x 9000 becomes 100 x 8191 and gives 0.
  const double before = static_cast<double>(bands) * static_cast<double>(halfSz);
  bands = std::clamp<INT64>(bands, 1, kMaxSize);
  halfSz = std::clamp<INT64>(halfSz, 1, kMaxSize);
  return static_cast<double>(bands) * static_cast<double>(halfSz) == before ? 1 : 0;
}

INT64 CCwtData00Kernel::getTimeDataSize4SpctmTimePts() { return m_spctmTimePts + 2 * m_border - 1; }

INT64 CCwtData00Kernel::scaleSigma2KnlSz(INT64 n, double factor) {
  return transforms::truncToInt64(static_cast<double>(n) * factor);
}

INT64 CCwtData00Kernel::getSpecSzTime(double sampleRate, double freqLow, double freqHigh, double sigma,
                                      INT64 dataSize, int useLow) {
  const double f = useLow ? freqLow : freqHigh;
  if (!(sampleRate > 0) || !(f > 0)) return 0;
  INT64 k = transforms::truncToInt64(sampleRate / f * 0.5 * sigma);
  if (k % 2 == 0) ++k;
  // Not clamped: 10 Hz at 1000 Hz with sigma 6 makes k = 301, so 500 samples give -101.
  return dataSize - 2 * k + 1;
}

// The frequency whose sigma cycles just fill the record: sigma 6, 1000 Hz and 600 samples give 10
// Hz.
double CCwtData00Kernel::getMinFreq4SigmaSrSample(double sigma, double sampleRate, INT64 samples) {
  return samples > 0 ? sigma * sampleRate / static_cast<double>(samples) : sampleRate / 2.08;
}

INT64 CCwtData00Kernel::getMinSample4SigmaSrLf(double sigma, double sampleRate, double freqLow) {
  if (freqLow > 0) return transforms::truncToInt64(std::ceil(sigma * sampleRate / freqLow));
  return transforms::truncToInt64(sigma * sampleRate * sampleRate);
}

// The same relation solved for sigma: 600 samples at 1000 Hz and 10 Hz give 6.
double CCwtData00Kernel::getSigma4SrSaLfSample(double sampleRate, double freqLow, INT64 samples) {
  return sampleRate > 0 ? static_cast<double>(samples) * freqLow / sampleRate : 1.0;
}

int CCwtData00Kernel::_checkInitKernelBuff() {
  const INT64 width = kernelWidth();
  // Frees with the old sizes, so it must come before the new ones are stored below.
  if (m_knlFreqPts != m_freqBands || m_knlHalfSz != width) _cleanKernelBuff();
  if (m_freqBands < 1 || m_knlSzLow < 1) return 0;
  m_knlFreqPts = m_freqBands;
  m_knlHalfSz = width;
  try {
    // Every call resets each band to the full width, even when the arrays are kept.
    m_knlTaps.assign(static_cast<size_t>(m_knlFreqPts), m_knlHalfSz);
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Initialize CWT Kernel buffer error!");
    _cleanKernelBuff();
    return 0;
  }
  bool ok = true;
  for (double*** a : {&m_knlReal, &m_knlImag}) {
    if (!*a) *a = newBuffer2D(m_knlFreqPts, m_knlHalfSz, true);
    // After one failure ok stays false, the remaining one-dimensional arrays are not tried, and
    // the clean-up below frees what was made.
    ok = ok && *a;
  }
  for (double** a : {&m_knlEnergyReal, &m_knlEnergyImag, &m_knlMeanReal, &m_knlMeanImag}) {
    if (ok && !*a) *a = newZeroed(m_knlFreqPts);
    ok = ok && *a;
  }
  if (!ok) {
    AfxMessageBox("Initialize CWT Kernel buffer error!");
    _cleanKernelBuff();
    return 0;
  }
  return 1;
}

int CCwtData00Kernel::_cleanKernelBuff() {
  for (double** a : {&m_knlEnergyReal, &m_knlEnergyImag, &m_knlMeanReal, &m_knlMeanImag}) release(*a);
  for (double*** a : {&m_knlReal, &m_knlImag})
    if (*a) freeBuffer2D(m_knlFreqPts, m_knlHalfSz, *a);
  // Cleared after the arrays are freed, since freeBuffer2D needs both sizes; zero sizes also make
  // getKernelData report that there are no kernels.
  m_knlFreqPts = 0;
  m_knlHalfSz = 0;
  m_knlTaps.clear();
  return 1;
}

int CCwtData00Kernel::kernelShiftDcenterNormalize() {
  // With both switches off the energies are not computed and keep their former values.
  if (!m_knlShiftDcenter && !m_knlNormalize) return 1;
  if (m_knlFreqPts < 1 || m_knlHalfSz < 1 || !m_knlReal || !m_knlImag || !m_knlEnergyReal || !m_knlEnergyImag ||
      !m_knlMeanReal || !m_knlMeanImag)
    return 0;
  // Call this once per filling of the arrays: dividing by the energy E leaves taps of energy 1 /
  // E, so a second normalising pass would undo the first. m_knlMeanReal must already hold the
  // means when shifting.
  shiftNormalizeHalfKernels(m_knlReal, m_knlImag, m_knlFreqPts, m_knlHalfSz, m_knlMeanReal, m_knlEnergyReal,
                            m_knlEnergyImag, m_knlShiftDcenter != 0, m_knlNormalize != 0);
  return 1;
}

// Hands out the object's own arrays, valid until _cleanKernelBuff runs. On failure the outputs
// before the failed test have already been written.
int CCwtData00Kernel::getKernelData(INT64& freqPts, INT64& halfSz, double**& real, double**& imag) {
  freqPts = m_knlFreqPts;
  if (freqPts < 1) return 0;
  halfSz = m_knlHalfSz;
  if (halfSz < 1) return 0;
  real = m_knlReal;
  if (!real) return 0;
  imag = m_knlImag;
  if (!imag) return 0;
  return 1;
}

// Unlike getKernelData this checks nothing and returns 1 even without kernels, so the caller must
// test the pointer and the sizes.
int CCwtData00Kernel::getSfKtData(double**& kernel, INT64& freqPts, INT64& halfSz, bool real, CString& name) {
  freqPts = m_knlFreqPts;
  halfSz = m_knlHalfSz;
  kernel = real ? m_knlReal : m_knlImag;
  name = m_name;
  return 1;
}
