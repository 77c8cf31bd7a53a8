// Parameters and buffers of the Morlet wavelet transform.
#include "dsp/transforms/CwtData.h"

#include "afx/MessageBox.h"
#include "dsp/transforms/SignalProcessBasic.h"
#include "dsp/transforms/Truncate.h"

#include <bit>
#include <cmath>
#include <utility>

// Holds the settings of a wavelet transform and owns its time buffer and four spectral arrays,
// which start as null. Settings can be copied between objects, but buffers never are: each object
// makes its own on request from the sizes set at that moment. The sizes a buffer was made with are
// kept apart from the wanted sizes, so a change of settings shows up as a mismatch and the old
// buffer is freed before a new one is made. The remaining functions convert between frequency,
// scale and sample count and do not touch the buffers.
CCwtData::CCwtData()
    : m_sampleRate(0),
      m_freqLow(0),
      m_freqHigh(0),
      m_freqStepPower(0),
      m_freqBands(0),
      m_borderByLowFreq(0),
      m_freqStepLinear(1.0),
      m_freqStepRatio(1.000001),
      m_sclMin(0),
      m_sclMax(0),
      m_sclStepLinear(0),
      m_sclStepRatio(0),
      m_sigma(6.0),
      m_sigmaX(12.0),
      m_knlSzLow(0),
      m_knlSzLowX(0),
      m_knlSzHigh(0),
      m_knlSzHighX(0),
      m_border(0),
      m_timeDataSize(0),
      m_spctmTimePtsMax(0),
      m_spctmTimePtsReq(0),
      m_acumCount(0),
      m_seqRowSize(0),
      m_spctmStoreType(0),
      m_knlShiftDcenter(1),
      m_knlNormalize(1),
      m_algRoutine(2),
      m_algRoutineSub(1),
      m_timeStep(1.0),
      m_spctmTimePts(0),
      m_spctmFreqPts(0),
      m_outputKind(1),
      m_useBorderWeight(1),
      m_name("Time Frequency Decomposition"),
      m_timeBufSize(0),
      m_timeBuf(nullptr),
      m_spctmBufRows(0),
      m_spctmBufCols(0),
      m_spctmReal(nullptr),
      m_spctmImag(nullptr),
      m_spctmValue(nullptr),
      m_spctmCount(nullptr) {}

CCwtData::~CCwtData() {
  cleanTimeDataBuffer();
  cleanSpctmBuffer();
}

// Delegating to the default constructor first makes the buffer pointers null; copyFields leaves
// them alone.
CCwtData::CCwtData(const CCwtData& other) : CCwtData() { copyFields(other); }

// The target keeps its own buffers. If the copied sizes differ from theirs, the next init call
// replaces them.
CCwtData& CCwtData::operator=(const CCwtData& other) {
  if (this != &other) copyFields(other);
  return *this;
}

// Buffer pointers and their recorded sizes are left out on purpose: with a shared pointer both
// destructors would free the same memory. A new setting must be added here by hand, or copies will
// lose it.
void CCwtData::copyFields(const CCwtData& o) {
  m_sampleRate = o.m_sampleRate;
  m_freqLow = o.m_freqLow;
  m_freqHigh = o.m_freqHigh;
  m_freqStepPower = o.m_freqStepPower;
  m_freqBands = o.m_freqBands;
  m_borderByLowFreq = o.m_borderByLowFreq;
  m_freqStepLinear = o.m_freqStepLinear;
  m_freqStepRatio = o.m_freqStepRatio;
  m_sclMin = o.m_sclMin;
  m_sclMax = o.m_sclMax;
  m_sclStepLinear = o.m_sclStepLinear;
  m_sclStepRatio = o.m_sclStepRatio;
  m_sigma = o.m_sigma;
  m_sigmaX = o.m_sigmaX;
  m_knlSzLow = o.m_knlSzLow;
  m_knlSzLowX = o.m_knlSzLowX;
  m_knlSzHigh = o.m_knlSzHigh;
  m_knlSzHighX = o.m_knlSzHighX;
  m_border = o.m_border;
  m_timeDataSize = o.m_timeDataSize;
  m_spctmTimePtsMax = o.m_spctmTimePtsMax;
  m_spctmTimePtsReq = o.m_spctmTimePtsReq;
  m_acumCount = o.m_acumCount;
  m_seqRowSize = o.m_seqRowSize;
  m_spctmStoreType = o.m_spctmStoreType;
  m_knlShiftDcenter = o.m_knlShiftDcenter;
  m_knlNormalize = o.m_knlNormalize;
  m_algRoutine = o.m_algRoutine;
  m_algRoutineSub = o.m_algRoutineSub;
  m_timeStep = o.m_timeStep;
  m_spctmTimePts = o.m_spctmTimePts;
  m_spctmFreqPts = o.m_spctmFreqPts;
  m_outputKind = o.m_outputKind;
  m_runReal = o.m_runReal;
  m_runImag = o.m_runImag;
  m_runValue = o.m_runValue;
  m_useBorderWeight = o.m_useBorderWeight;
  m_name = o.m_name;
}

int CCwtData::checkScales() { return m_sclMin > 0 && m_sclMin <= m_sclMax ? 1 : 0; }

// m_acumCount, m_seqRowSize and m_useBorderWeight keep their values too. m_sigmaX is taken over
// without its half sizes, so those must be derived again before they are used.
int CCwtData::setCwtParameters(const CCwtData* src) {
  if (!src) return 1;
  m_algRoutine = src->m_algRoutine;
  m_algRoutineSub = src->m_algRoutineSub;
  m_spctmTimePts = src->m_spctmTimePts;
  m_spctmFreqPts = src->m_spctmFreqPts;
  m_knlSzLow = src->m_knlSzLow;
  m_knlSzHigh = src->m_knlSzHigh;
  m_border = src->m_border;
  m_freqBands = src->m_freqBands;
  m_sampleRate = src->m_sampleRate;
  m_freqLow = src->m_freqLow;
  m_freqHigh = src->m_freqHigh;
  m_freqStepPower = src->m_freqStepPower;
  m_freqStepLinear = src->m_freqStepLinear;
  m_freqStepRatio = src->m_freqStepRatio;
  m_sclMin = src->m_sclMin;
  m_sclMax = src->m_sclMax;
  m_sclStepLinear = src->m_sclStepLinear;
  m_sclStepRatio = src->m_sclStepRatio;
  m_sigma = src->m_sigma;
  m_sigmaX = src->m_sigmaX;
  m_timeDataSize = src->m_timeDataSize;
  m_spctmTimePtsMax = src->m_spctmTimePtsMax;
  m_spctmTimePtsReq = src->m_spctmTimePtsReq;
  m_knlShiftDcenter = src->m_knlShiftDcenter;
  m_knlNormalize = src->m_knlNormalize;
  m_borderByLowFreq = src->m_borderByLowFreq;
  m_spctmStoreType = src->m_spctmStoreType;
  m_timeStep = src->m_timeStep;
  return 1;
}

// The routine numbers are stored unchecked and the middle argument is ignored.
int CCwtData::setCwtAlgrithmRoutine(int routine, int, int sub) {
  m_algRoutine = routine;
  m_algRoutineSub = sub;
  return 1;
}

// With the starting values 6 and 12, m_sigma becomes 12 and the call returns 6. The half sizes are
// not swapped along and still belong to the old sigmas until they are derived again.
double CCwtData::exchangeSigma() {
  std::swap(m_sigma, m_sigmaX);
  return m_sigmaX;
}

int CCwtData::resetSsk() {
  m_runReal.Clear();
  m_runImag.Clear();
  m_runValue.Clear();
  return 1;
}

// Rows count time positions and columns count frequencies; the return value is the half size at
// the low frequency, not a product of the two.
INT64 CCwtData::getInputSpctmSize(INT64& rows, INT64& cols) const {
  rows = m_spctmTimePts;
  cols = m_spctmFreqPts;
  return m_knlSzLow;
}

double* CCwtData::initTimeDataBuffer() {
  // The old buffer goes before the size test, so setting a size below 1 and calling this also
  // frees the memory.
  if (m_timeBufSize != m_timeDataSize) cleanTimeDataBuffer();
  if (m_timeDataSize < 1) return nullptr;
  if (m_timeBuf) return m_timeBuf;
  m_timeBuf = newBuffer1D(m_timeDataSize, true);  // says "Has enough memory?" when it fails
  if (!m_timeBuf) return nullptr;
  m_timeBufSize = m_timeDataSize;
  return m_timeBuf;
}

int CCwtData::cleanTimeDataBuffer() {
  freeBuffer1D(m_timeBuf);
  m_timeBufSize = 0;
  return 1;
}

int CCwtData::checkInitSpctmBuffer() {
  // Arrays must be freed with the sizes they were made with, so this comes before the new sizes
  // are recorded.
  if (m_spctmBufRows != m_spctmTimePts || m_spctmBufCols != m_spctmFreqPts) cleanSpctmBuffer();
  if (m_spctmTimePts < 0 || m_spctmFreqPts < 0) return 0;
  // Recorded before anything is allocated, because cleanSpctmBuffer needs these sizes to free the
  // arrays already made if a later one fails.
  m_spctmBufRows = m_spctmTimePts;
  m_spctmBufCols = m_spctmFreqPts;
  bool ok = true;
  for (double*** a : {&m_spctmReal, &m_spctmImag, &m_spctmValue, &m_spctmCount}) {
    // Only missing arrays are made, so accumulated values survive repeated calls with unchanged
    // sizes.
    if (!*a) *a = newBuffer2D(m_spctmBufRows, m_spctmBufCols, true);
    if (!*a) {
      ok = false;
      break;
    }
  }
  if (!ok) {
    AfxMessageBox("Initialize spectral buffer error!");
    cleanSpctmBuffer();
    return 0;
  }
  return 1;
}

int CCwtData::cleanSpctmBuffer() {
  for (double*** a : {&m_spctmReal, &m_spctmImag, &m_spctmValue, &m_spctmCount})
    if (*a) freeBuffer2D(m_spctmBufRows, m_spctmBufCols, *a);
  // Reset only after the loop, which still needs both sizes to free the arrays.
  m_spctmBufRows = 0;
  m_spctmBufCols = 0;
  return 1;
}

int CCwtData::checkZeroSpctmBin(double** a, double** b, double** c, double** d, INT64 rows, INT64 cols) {
  if (!a || !b || !d || rows < 1 || cols < 1) return 0;
  for (double** m : {a, b, c, d}) {
    // Only c can be null here, as the check above has turned away the others.
    if (!m) continue;
    for (INT64 r = 0; r < rows; ++r)
      for (INT64 j = 0; j < cols; ++j) m[r][j] = 0.0;
  }
  return 1;
}

// Samples in sigma cycles, rounded up: 10 Hz at 1000 Hz with sigma 6 gives 100 x 6 = 600. A zero
// frequency, or one above half the sampling rate, gives 1. The last three arguments are ignored.
double CCwtData::getScale4FreqCmp(double freq, double sampleRate, double sigma, double, int, int) {
  if (freq == 0 || freq > sampleRate * 0.5) return 1.0;
  return std::ceil(sampleRate / freq * sigma);
}

// The bin position is not rounded: 10 Hz at 1000 Hz with 1024 points gives 10.24.
double CCwtData::getFrqID4FtFreq(double freq, double sampleRate, INT64 fftSize) {
  return static_cast<double>(fftSize) * freq / sampleRate;
}

double CCwtData::getDiluteTime4SampleRate(double sampleRate) { return 1.0 / sampleRate; }

INT64 CCwtData::getBand4Scl(double low, double step, double high) {
  return CSignalProcessBasicqv::getBand4FreqStepLinear(low, step, high);
}

INT64 CCwtData::getRound2up(INT64 n) {
  // In integers: ln n / ln 2 in doubles is above the exponent for some powers of two (2^29
  // came out as 2^30).
  if (n < 1 || n > (INT64{1} << 62)) return 0;
  // The limit of 2^62 keeps the result in range, as the next power, 2^63, does not fit a signed
  // 64-bit integer. The cast is needed because bit_ceil takes only unsigned types.
  return static_cast<INT64>(std::bit_ceil(static_cast<UINT64>(n)));
}

INT64 CCwtData::getFftOverLap4Cwt(double x) { return transforms::truncToInt64(x * 20); }

// a = 0 with b = 0 gives 6, the same as the constructor's m_sigma; a = 0 with b = 2 picks a table
// entry by c. Every other combination, including c outside 0 .. 7, gives 1.
double CCwtData::getDefaultSigmaCmp(int a, int b, int c) {
  static const double table[] = {0.2, 0.16, 0.224, 0.272, 0.316, 0.354, 0.388, 0.42};
  if (a != 0) return 1.0;
  if (b == 0) return 6.0;
  if (b == 2 && c >= 0 && c <= 7) return table[c];
  return 1.0;
}

int CCwtData::getSclFirHL4FreqSrSg(double freq, double sampleRate, double& scale, INT64& halfSize) {
  // Set before the checks, so a failing call still leaves defined values in both outputs.
  scale = 3.0;
  halfSize = 7;
  // Written as negated comparisons so that NaN is refused as well.
  if (!(freq > 0) || !(sampleRate > 0)) {
    AfxMessageBox("Frequency and sampling rate must be larger than 0 ");
    return 0;
  }
  if (freq > sampleRate / 2.08) {
    AfxMessageBox("Frequency must be smaller than 1/3 of the sampling rate! Nyquist limits.");
    return 0;
  }
  scale = sampleRate / freq;
  halfSize = transforms::truncToInt64(std::ceil(scale / 2));
  // 10 Hz at 1000 Hz gives scale 100 and half size 50, raised here to 51.
  if (halfSize % 2 == 0) ++halfSize;
  return 1;
}

int CCwtData::getFreqMinMax4SrPtsSg(double sampleRate, INT64 points, double& freqMin, double& freqMax) {
  freqMin = 0;
  freqMax = 0;
  if (points < 2 || !(sampleRate > 0)) {
    AfxMessageBox("data points and sampling rate must be larger than 0 ");
    return 0;
  }
  if (static_cast<double>(points) < 2.08) {
    AfxMessageBox("data points are not enough for high-quality data analysis");
    return 0;
  }
  // The largest odd count that fits: 1000 points give 999, so at 1000 Hz freqMin is about 1.001
  // Hz, one cycle over the record, and freqMax about 480.8 Hz.
  const INT64 m = points % 2 == 1 ? points : points - 1;
  freqMin = sampleRate / static_cast<double>(m);
  freqMax = sampleRate / 2.08;
  if (freqMin >= freqMax) {
    AfxMessageBox("Please select more data points for time-frequency analysis");
    return 0;
  }
  return 1;
}

INT64 CCwtData::checkCorrectSpctmSize(INT64& n) {
  if (n < 1) {
    n = 1;
    return 1;
  }
  if (n >= 8192) n = 8191;
  return n;
}
