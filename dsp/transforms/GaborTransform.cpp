// Gabor parameters and buffers.
#include "dsp/transforms/GaborTransform.h"

#include "afx/MessageBox.h"

#include <new>

namespace {

// A count below 1 and a failed allocation both come back as null, so callers need only one test.
// The values are not initialised.
double* newValues(INT64 n) { return n < 1 ? nullptr : new (std::nothrow) double[static_cast<size_t>(n)]; }

// Takes the pointer by reference so that the member itself becomes null; the check-init methods
// read null as "allocate this one", and a second release does nothing.
void release(double*& p) {
  delete[] p;
  p = nullptr;
}

}  // namespace

// The counts that size the buffers start at 0, so each check-init refuses until a settings method
// or the caller has filled them in. The pointers start null because both the cleaners and the
// check-inits decide by them. The default m_deltaT is m_sigma / sqrt(2): 0.3989 / 1.4142 = 0.2821.
CGaborTransform::CGaborTransform()
    : m_knlShiftDcenter(0),
      m_knlNormalize(1),
      m_removeOutlier(0),
      m_sampleRate(0),
      m_freqLow(0),
      m_freqHigh(0),
      m_phi(0.025),
      m_phiHigh(0.25),
      m_deltaF(0.3764590928701293),
      m_freqBands(0),
      m_freqStepPower(0),
      m_freqStepLinear(0),
      m_freqStepRatio(0),
      m_border(0),
      m_knlSpan(0),
      m_tau(1),
      m_deltaT(0.28209479156444406),
      m_sigma(0.3989422804014327),
      m_gaussNorm(1.0),
      m_acumMode(0),
      m_timeDataSize(0),
      m_spctmTimePtsMax(0),
      m_spctmTimePtsReq(4),
      m_spctmTimePts(0),
      m_acumCount(0),
      m_seqBinSize(0),
      m_name("Gabor Standard"),
      m_windowKind(0),
      m_kaiserAlpha(2.0),
      m_gaussAlpha(2.5),
      m_outputKind(1),
      m_timeBufSize(0),
      m_timeBuf(nullptr),
      m_spctmBufRows(0),
      m_spctmBufCols(0),
      m_spctmReal(nullptr),
      m_spctmImag(nullptr),
      m_spctmValue(nullptr),
      m_knlBufRows(0),
      m_knlBufCols(0),
      m_knlReal(nullptr),
      m_knlImag(nullptr),
      m_knlMeanReal(nullptr),
      m_knlMeanImag(nullptr),
      m_knlEnergyReal(nullptr),
      m_knlEnergyImag(nullptr),
      m_wndBufSize(0),
      m_wnd(nullptr),
      m_wndEnergy(0) {}

// The half window has no cleaning method of its own, so it is released here directly.
CGaborTransform::~CGaborTransform() {
  cleanGbKernelBuff();
  cleanGbSpctmBuffer();
  cleanTimePadData();
  release(m_wnd);
  m_wndBufSize = 0;
  m_wndEnergy = 0;
}

// Delegating first nulls the buffer pointers and zeroes the recorded shapes; copyParameters leaves
// those alone, and the destructor would otherwise free indeterminate pointers.
CGaborTransform::CGaborTransform(const CGaborTransform& other) : CGaborTransform() { copyParameters(other); }

// The target keeps its own buffers. The next check-init compares them with the copied counts and
// replaces a group whose shape differs; a group of equal shape stays with its old contents until
// it is computed again.
CGaborTransform& CGaborTransform::operator=(const CGaborTransform& other) {
  if (this != &other) copyParameters(other);
  return *this;
}

// Buffer pointers, recorded shapes and m_wndEnergy are left out because they describe memory this
// object owns; copying the pointers would free them twice. A new parameter has to be added here as
// well as to the constructor.
void CGaborTransform::copyParameters(const CGaborTransform& o) {
  m_knlShiftDcenter = o.m_knlShiftDcenter;
  m_knlNormalize = o.m_knlNormalize;
  m_removeOutlier = o.m_removeOutlier;
  m_sampleRate = o.m_sampleRate;
  m_freqLow = o.m_freqLow;
  m_freqHigh = o.m_freqHigh;
  m_phi = o.m_phi;
  m_phiHigh = o.m_phiHigh;
  m_deltaF = o.m_deltaF;
  m_freqBands = o.m_freqBands;
  m_freqStepPower = o.m_freqStepPower;
  m_freqStepLinear = o.m_freqStepLinear;
  m_freqStepRatio = o.m_freqStepRatio;
  m_border = o.m_border;
  m_knlSpan = o.m_knlSpan;
  m_tau = o.m_tau;
  m_deltaT = o.m_deltaT;
  m_sigma = o.m_sigma;
  m_gaussNorm = o.m_gaussNorm;
  m_acumMode = o.m_acumMode;
  m_timeDataSize = o.m_timeDataSize;
  m_spctmTimePtsMax = o.m_spctmTimePtsMax;
  m_spctmTimePtsReq = o.m_spctmTimePtsReq;
  m_spctmTimePts = o.m_spctmTimePts;
  m_acumCount = o.m_acumCount;
  m_seqBinSize = o.m_seqBinSize;
  m_name = o.m_name;
  m_windowKind = o.m_windowKind;
  m_kaiserAlpha = o.m_kaiserAlpha;
  m_gaussAlpha = o.m_gaussAlpha;
  m_outputKind = o.m_outputKind;
}

int CGaborTransform::checkInitGbSpctmBuffer() {
  // Must run before the new counts are recorded, since the cleaner passes the recorded shape to
  // freeBuffer2D.
  if (m_spctmBufRows != m_spctmTimePts || m_spctmBufCols != m_freqBands) cleanGbSpctmBuffer();
  if (m_spctmTimePts < 1 || m_freqBands < 1) return 0;
  // Recorded before allocating, so that if the second or third table fails, the cleaner still
  // frees the earlier ones with their true shape, and a retry with the same counts allocates only
  // the missing ones.
  m_spctmBufRows = m_spctmTimePts;
  m_spctmBufCols = m_freqBands;
  for (double*** b : {&m_spctmReal, &m_spctmImag, &m_spctmValue}) {
    if (!*b) *b = newBuffer2D(m_spctmBufRows, m_spctmBufCols, true);
    if (!*b) return 0;
  }
  return 1;
}

int CGaborTransform::cleanGbSpctmBuffer() {
  for (double*** b : {&m_spctmReal, &m_spctmImag, &m_spctmValue})
    if (*b) freeBuffer2D(m_spctmBufRows, m_spctmBufCols, *b);
  m_spctmBufRows = m_spctmBufCols = 0;
  return 1;
}

int CGaborTransform::checkInitGbTimeData() {
  if (m_timeBufSize != m_timeDataSize) cleanTimePadData();
  if (m_timeDataSize < 1) return 0;
  if (!m_timeBuf) {
    m_timeBuf = newBuffer1D(m_timeDataSize, true);  // says "Has enough memory?" itself
    if (!m_timeBuf) return 0;
  }
  // Recorded only once the buffer exists; after a failure the size stays 0.
  m_timeBufSize = m_timeDataSize;
  return 1;
}

int CGaborTransform::cleanTimePadData() {
  release(m_timeBuf);
  m_timeBufSize = 0;
  return 1;
}

int CGaborTransform::checkInitGaborKernelBuff() {
  if (m_knlBufRows != m_freqBands || m_knlBufCols != m_border) cleanGbKernelBuff();
  if (m_freqBands < 1 || m_border < 1) return 0;
  m_knlBufRows = m_freqBands;
  m_knlBufCols = m_border;
  for (double*** b : {&m_knlReal, &m_knlImag}) {
    if (!*b) *b = newBuffer2D(m_knlBufRows, m_knlBufCols, true);
    if (!*b) {
      AfxMessageBox("Your computer may not have enough memory for Gabor Transform");
      return 0;
    }
  }
  // These arrays hold one value per band and have no recorded length of their own: m_knlBufRows
  // stands for them too, so they must be released together with the kernel tables.
  for (double** a : {&m_knlMeanReal, &m_knlMeanImag, &m_knlEnergyReal, &m_knlEnergyImag}) {
    if (!*a) *a = newValues(m_freqBands);
    if (!*a) return 0;
  }
  return 1;
}

int CGaborTransform::cleanGbKernelBuff() {
  for (double*** b : {&m_knlReal, &m_knlImag})
    if (*b) freeBuffer2D(m_knlBufRows, m_knlBufCols, *b);
  for (double** a : {&m_knlMeanReal, &m_knlMeanImag, &m_knlEnergyReal, &m_knlEnergyImag}) release(*a);
  m_knlBufRows = m_knlBufCols = 0;
  return 1;
}

int CGaborTransform::checkInitWeightBuff() {
  // The energy belongs to the released window, so it goes back to 0 with it; gbKnlCentNorml
  // refuses to work with an energy that is not positive.
  if (m_wndBufSize != m_border) {
    release(m_wnd);
    m_wndBufSize = 0;
    m_wndEnergy = 0;
  }
  if (m_border < 1) return 0;
  if (m_wnd) return 1;
  m_wnd = newValues(m_border);
  if (!m_wnd) return 0;
  m_wndBufSize = m_border;
  m_wndEnergy = 0;
  return 1;
}

// Inverse of CGaborTransform03Settings::positions for m_tau = 1: 100 points with a border of 8
// need 116 samples, and (116 - 16 - 1) / 1 + 1 = 100.
INT64 CGaborTransform::getTimeDataSize4SpctmTimePts() { return m_spctmTimePts + 2 * m_border; }
