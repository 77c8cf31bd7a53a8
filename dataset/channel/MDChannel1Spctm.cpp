// Spectrum, wave-analysis, display and processing layers of the channel.
#include "dataset/channel/MDChannel1Spctm.h"

#include "afx/Event.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "core/sensors/electric/ChannelSampleStats.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"

#include <cmath>
#include <new>

// ---- spectra and frequency data ----

CSpctmChnlqv* CMDChannel1Spctm::spectrumOfKind(int kind, bool create) {
  // Taken by reference so that a new object lands in the channel's own slot. The kind indexes the
  // array directly; the getters pass only the three kind constants. Null means not made yet or out
  // of memory.
  CSpctmChnlqv*& slot = spectra[kind];
  if (!slot && create) slot = new (std::nothrow) CSpctmChnlqv;
  return slot;
}

// The switch turns away a foreign kind before it can become an array index.
CSpctmChnlqv* CMDChannel1Spctm::getSpctmChnl(bool create, int kind) {
  switch (kind) {
    case kindA:
      return getSpctmChnlA(create);
    case kindC:
      return getSpctmChnlC(create);
    case kindX:
      return getSpctmChnlR(create);
    default:
      return nullptr;
  }
}

CSpctmChnlqv* CMDChannel1Spctm::getSpctmChnlA(bool create) { return spectrumOfKind(kindA, create); }
CSpctmChnlqv* CMDChannel1Spctm::getSpctmChnlC(bool create) { return spectrumOfKind(kindC, create); }
CSpctmChnlqv* CMDChannel1Spctm::getSpctmChnlR(bool create) { return spectrumOfKind(kindX, create); }

// Same pattern as spectrumOfKind. The caller must cast the result back to CFreqDataChnlqv itself,
// as the pointer no longer carries its class.
void* CMDChannel1Spctm::freqDataOfKind(int kind, bool create) {
  CFreqDataChnlqv*& slot = freqData[kind];
  if (!slot && create) slot = new (std::nothrow) CFreqDataChnlqv;
  return slot;
}

void* CMDChannel1Spctm::getFreqChnl(bool create, int kind) {
  switch (kind) {
    case kindA:
      return getFreqDataA(create);
    case kindC:
      return getFreqDataC(create);
    case kindX:
      return getFreqDataX(create);
    default:
      return nullptr;
  }
}

void* CMDChannel1Spctm::getFreqDataA(int create) { return freqDataOfKind(kindA, create != 0); }
void* CMDChannel1Spctm::getFreqDataC(int create) { return freqDataOfKind(kindC, create != 0); }
void* CMDChannel1Spctm::getFreqDataX(int create) { return freqDataOfKind(kindX, create != 0); }

int CMDChannel1Spctm::hasSpctmData() const {
  // Tells whether a spectrum object exists, not whether it holds values: one made by a getter with
  // create counts as well.
  return (spectra[kindA] || spectra[kindC] || spectra[kindX]) ? 1 : 0;
}

int CMDChannel1Spctm::spctmAC2X_average(int create, int overwrite, int backup) {
  CSpctmChnlqv* a = spectra[kindA];
  CSpctmChnlqv* c = spectra[kindC];
  // A and C are never created here; both must exist with equal rows and columns, because the loops
  // below use one element count for all planes.
  if (!a || !c || a->m_timePt != c->m_timePt || a->m_freqPt != c->m_freqPt) return 0;
  const INT64 rows = a->m_timePt;
  const INT64 columns = a->m_freqPt;
  const INT64 n = CSpctmChnl::planeElements(rows, columns);
  if (n <= 0) return 0;
  // Plane 0 always takes part. Planes 1 and 2 join only with create and when both A and C hold
  // them; plane 3 is never averaged.
  bool planes[4] = {true, false, false, false};
  CSpctmChnlqv* r = nullptr;
  if (create) {
    r = getSpctmChnlR(true);
    if (!r) return 0;
    planes[1] = a->m_pSpctm[1] && c->m_pSpctm[1];
    planes[2] = a->m_pSpctm[2] && c->m_pSpctm[2];
    // Asks for exactly the planes the loop will fill, so that each has its target in R.
    if (!r->initSpctmSpace(rows, columns, 1, planes[1] ? 1 : 0, planes[2] ? 1 : 0)) return 0;
  } else {
    r = spectra[kindX];
    // Without create R must already have the size of A, since the loop writes n elements into it.
    if (!r || r->m_timePt != rows || r->m_freqPt != columns) return 0;
  }
  for (int p = 0; p < 4; ++p) {
    if (!planes[p]) continue;
    const double* pa = a->m_pSpctm[p];
    const double* pc = c->m_pSpctm[p];
    double* pr = r->m_pSpctm[p];
    // A spectrum of these dimensions without its first plane has nothing to average.
    if (!pa || !pc || !pr) return 0;
    if (overwrite) {
      for (INT64 i = 0; i < n; ++i) pr[i] = 0.5 * (pa[i] + pc[i]);
    } else {
      // Adds to what R holds: with 2 in A, 4 in C and 10 in R the result is 13, where overwrite
      // would give 3.
      for (INT64 i = 0; i < n; ++i) pr[i] += 0.5 * (pa[i] + pc[i]);
    }
  }
  // A failed backup gives 0 although R in memory already holds the new average.
  if (backup && !r->storeData2Backupfile()) return 0;
  return 1;
}

// ---- wave-analysis results ----

CChnlWaveAnalyzedResultqv* CMDChannel2WaveAnalyz::resultOfKind(int kind, int create) {
  CChnlWaveAnalyzedResultqv*& slot = waveResults[kind];
  if (!slot && create) slot = new (std::nothrow) CChnlWaveAnalyzedResultqv;
  return slot;
}

// Follows the spectrum getters: a kind other than the three gives null and makes nothing, even
// with create.
CChnlWaveAnalyzedResultqv* CMDChannel2WaveAnalyz::getWaveAnalyzeResult(int create, int kind) {
  switch (kind) {
    case kindA:
      return getWaveAnalyzeResultA(create);
    case kindC:
      return getWaveAnalyzeResultC(create);
    case kindX:
      return getWaveAnalyzeResultX(create);
    default:
      return nullptr;
  }
}

CChnlWaveAnalyzedResultqv* CMDChannel2WaveAnalyz::getWaveAnalyzeResultA(int create) {
  return resultOfKind(kindA, create);
}
CChnlWaveAnalyzedResultqv* CMDChannel2WaveAnalyz::getWaveAnalyzeResultC(int create) {
  return resultOfKind(kindC, create);
}
CChnlWaveAnalyzedResultqv* CMDChannel2WaveAnalyz::getWaveAnalyzeResultX(int create) {
  return resultOfKind(kindX, create);
}

// ---- display summary and work event ----

namespace {

// Samples per pixel column for a scale, or 0 when the scale gives no whole number of samples
// that a count of `limit` samples could use (scale 0, negative, NaN or far too small).
INT64 samplesPerColumnFor(double scale, INT64 limit) {
  // Written as a negated comparison so that NaN, which fails every ordering test, is turned away
  // too.
  if (!(scale > 0.0)) return 0;
  // The scale is pixel columns per sample, so its inverse is samples per column, cut to a whole
  // number: 0.15 gives 6, while 2.0 gives 0 and is refused.
  const double a = std::trunc(1.0 / scale);
  // Tested while still a double, because casting a value beyond the integer's range is undefined;
  // a tiny scale can even give infinity here.
  if (!(a >= 1.0) || a > static_cast<double>(limit)) return 0;
  return static_cast<INT64>(a);
}

}  // namespace

SHOW_SHRINK_DATAF* CMDChannel3Show::getShowShrinkData(int create) {
  if (!showShrink && create) showShrink = new (std::nothrow) SHOW_SHRINK_DATAF;
  return showShrink;
}

int CMDChannel3Show::isReady4FastBufDraw(double scale) const {
  const SHOW_SHRINK_DATAF* s = showShrink;
  // A summary belongs to one buffer, known by address and length. New values written into the same
  // buffer can show here only through dirty.
  if (!s || s->dirty != 0 || !samples || s->source != samples || s->sourceCount != sampleCount)
    return 0;
  // Compares samples per column rather than the scales themselves: 0.1 and 0.095 both give 10 and
  // share one summary.
  const INT64 a = samplesPerColumnFor(scale, sampleCount);
  if (a <= 0 || a != s->binSize) return 0;
  return (sampleCount / a == s->binCount && s->binMax && s->binMin) ? 1 : 0;
}

int CMDChannel3Show::checkInitBuf4FastDraw(double scale, int force) {
  // Returns before a summary is made. A NaN scale passes this line but is stopped by the samples
  // per column below.
  if (!samples || sampleCount < 100 || scale > 0.25) return 0;
  SHOW_SHRINK_DATAF* s = getShowShrinkData(1);
  if (!s) return 0;
  if (!force && isReady4FastBufDraw(scale)) return 1;
  const INT64 a = samplesPerColumnFor(scale, sampleCount);
  // A scale of 0.22 gives 4 and ends here; 0.2 gives 5 and is summarised.
  if (a <= 4) return 0;
  // The division drops the tail: 1003 samples at 10 per column make 100 columns, and the last 3
  // samples fall in none.
  const INT64 n = sampleCount / a;
  if (n <= 1) return 0;
  // The arrays are kept only if their length stays right. Otherwise they go together with the
  // fields that describe them, so a build that stops midway is never taken for ready.
  if (s->sourceCount != sampleCount || s->binSize != a || s->binCount != n) {
    delete[] s->binMax;
    delete[] s->binMin;
    s->binMax = nullptr;
    s->binMin = nullptr;
    s->sourceCount = 0;
    s->binCount = 0;
    s->dirty = 1;
    s->ratioUsed = 0.0;
    s->source = nullptr;
  }
  if (!s->binMax) s->binMax = new (std::nothrow) float[static_cast<size_t>(n)];
  if (!s->binMin) s->binMin = new (std::nothrow) float[static_cast<size_t>(n)];
  if (!s->binMax || !s->binMin) {
    // The arrays are sized for n columns only once the build completes.
    delete[] s->binMax;
    delete[] s->binMin;
    s->binMax = nullptr;
    s->binMin = nullptr;
    s->binCount = 0;
    s->dirty = 1;
    return 0;
  }
  // n times a never exceeds sampleCount, so each read stays inside the samples.
  for (INT64 j = 0; j < n; ++j) {
    const double* col = samples + j * a;
    double lo = col[0];
    double hi = col[0];
    for (INT64 k = 1; k < a; ++k) {
      const double v = col[k];
      // Both limits start from the same sample, so a value below lo cannot also be above hi. A NaN
      // later in the column fails both tests and is passed over.
      if (v < lo)
        lo = v;
      else if (v > hi)
        hi = v;
    }
    s->binMin[j] = static_cast<float>(lo);
    s->binMax[j] = static_cast<float>(hi);
  }
  // The describing fields are set after the columns are complete, and together they are what
  // isReady4FastBufDraw checks.
  s->source = samples;
  s->sourceCount = sampleCount;
  s->binSize = a;
  s->ratio = scale;
  s->ratioUsed = scale;
  s->binCount = n;
  s->dirty = 0;
  return 1;
}

int CMDChannel3Show::initSetBuf4FastDraw(int force) {
  if (!showShrink) return 0;
  // The ratio comes from the last completed build or from the archive; dropping the arrays leaves
  // it alone, so a failed build can be tried again.
  return checkInitBuf4FastDraw(showShrink->ratio, force);
}

int CMDChannel3Show::event4WorkBegin(int create) {
  if (workEvent) {
    // Call this before the worker starts: a signal left from an earlier run would end the next
    // wait at once.
    workEvent->ResetEvent();
    return 1;
  }
  if (!create) return 1;
  // Starts non-signalled and with automatic reset, so one successful wait uses up the signal.
  workEvent = new (std::nothrow) CEvent(FALSE, FALSE, nullptr, nullptr);
  return workEvent ? 1 : 0;
}

int CMDChannel3Show::event4WorkEnd() {
  if (!workEvent) return 0;
  workEvent->SetEvent();
  return 1;
}

// ---- value range, scaling and conversions ----

int CMDChannel7ProcessX::computeDataRange() {
  // Without samples the range fields keep their earlier values.
  if (!samples || sampleCount <= 0) return 0;
  // The largest absolute value starts from the first sample's, so a NaN there stays.
  const ChannelSampleRange range = channelSampleRange(samples, sampleCount, std::fabs(samples[0]));
  dataMin = range.min;
  dataMax = range.max;
  maxAbsValue = range.maxAbs;
  dataMean = range.mean;
  return 1;
}

double CMDChannel7ProcessX::getBitValue() const {
  const double d = dataMax - dataMin;
  // Data from -100 to 300 shown as -1 to 1 gives 2 / 400 = 0.005. Flat data gives 0 instead of a
  // division by zero.
  return d > 0.0 ? (physicalMax - physicalMin) / d : 0.0;
}

double CMDChannel7ProcessX::getOffset() const {
  const double d = dataMax - dataMin;
  const double b = getBitValue();
  // Chosen so that the data maximum lands on the physical maximum. With a bit value of 0.005, 1 /
  // 0.005 - 300 = -100, and (300 - 100) * 0.005 = 1.
  return (d > 0.0 && b > 0.0) ? physicalMax / b - dataMax : 0.0;
}

double CMDChannel7ProcessX::getCoilBaseLine() const {
  // Holding a MEG sensor is not enough; the type code must lie in the MEG range as well.
  const CMEGSensorqv* sensor = isMEGChannel() ? getMEGSensorqv() : nullptr;
  return sensor ? sensor->getCoilBaseLine() : 0.0;
}

int CMDChannel7ProcessX::hasSyntheticGradiometer() const {
  const CMEGSensorqv* sensor = isMEGChannel() ? getMEGSensorqv() : nullptr;
  return (sensor && sensor->getGradOrderNo() > 1) ? 1 : 0;
}

int CMDChannel7ProcessX::isAxialGrad() const {
  const CMEGSensorqv* sensor = isMEGChannel() ? getMEGSensorqv() : nullptr;
  return sensor ? sensor->isAxialGrad() : 0;
}

int CMDChannel7ProcessX::scaleWaveData(double factor, int backupToo) {
  if (!samples || sampleCount <= 0) return 0;
  for (INT64 i = 0; i < sampleCount; ++i) samples[i] *= factor;
  if (backupToo) {
    // The samples are already scaled at this point, so a 0 from here does not mean that nothing
    // changed.
    if (!hasBkData()) return 0;
    scaleBackup(factor);
  }
  return 1;
}

int CMDChannel7ProcessX::stimTrgChnl_Dc(int backupToo) {
  // Supplies the mean for the loop and also rejects a channel without samples.
  if (!computeDataRange()) return 0;
  const double mean = dataMean;
  for (INT64 i = 0; i < sampleCount; ++i) samples[i] -= mean;
  if (backupToo) {
    double* const backup = hasBkData() ? getBkData() : nullptr;
    const INT64 backupCount = getBkDataSample();
    if (!backup) return 0;
    // The backup is centred by its own values; the mean of the samples plays no part.
    subtractSampleMean(backup, backupCount);
  }
  return 1;
}

namespace {

// Absolute values, then (with remove) the minimum or mean of them subtracted, negatives 0.
// Returns the largest absolute value.
double absAndRemove(double* v, INT64 n, bool remove, bool byMean) {
  // Needs at least one value. For -3, 1, 2 the absolute values 3, 1, 2 become 2, 0, 1 less their
  // minimum, or 1, 0, 0 less their mean.
  double lo = std::fabs(v[0]);
  double mag = lo;
  double sum = 0.0;
  for (INT64 i = 0; i < n; ++i) {
    v[i] = std::fabs(v[i]);
    if (v[i] < lo) lo = v[i];
    if (v[i] > mag) mag = v[i];
    sum += v[i];
  }
  if (remove) {
    const double m = byMean ? sum / static_cast<double>(n) : lo;
    for (INT64 i = 0; i < n; ++i) {
      const double r = v[i] - m;
      v[i] = r < 0.0 ? 0.0 : r;
    }
  }
  // Measured before the removal, so it can exceed what v now holds: 3 in that example.
  return mag;
}

}  // namespace

int CMDChannel7ProcessX::absTrigger(int remove, int backupToo, bool byMean) {
  if (channelType != 600 || !samples || sampleCount <= 0) return 0;
  maxAbsValue = absAndRemove(samples, sampleCount, remove != 0, byMean);
  // The samples have changed, so their range is taken anew.
  computeDataRange();
  if (backupToo) {
    double* const backup = hasBkData() ? getBkData() : nullptr;
    if (!backup) return 0;
    absAndRemove(backup, getBkDataSample(), remove != 0, byMean);
  }
  return 1;
}

int CMDChannel7ProcessX::stimTrigChnl_AbsDc(int remove, int backupToo) { return absTrigger(remove, backupToo, false); }

int CMDChannel7ProcessX::stimTrigChnl_AbsDcM(int remove, int backupToo) { return absTrigger(remove, backupToo, true); }

namespace {
// The position in this table is the EEG type index, so inserting or reordering codes would change
// the meaning of indices already in use.
const int kEegCodes[9] = {300, 301, 302, 303, 310, 320, 330, 340, 350};
}

int CMDChannel7ProcessX::chnlType2eegType(int channelType) {
  for (int i = 0; i < 9; ++i)
    if (kEegCodes[i] == channelType) return i;
  // Pairs with the 354 that eegType2ChnlType returns for an index outside the table: 330 goes to 6
  // and back, but 345 goes to 10 and comes back as 354.
  return 10;
}

int CMDChannel7ProcessX::eegType2ChnlType(int eegType) {
  return (eegType >= 0 && eegType < 9) ? kEegCodes[eegType] : 354;
}

int CMDChannel7ProcessX::expandDataPoints(INT64 m, const int* source, INT64 n, int* target) {
  if (!source || !target || m <= 0 || m >= n) return 0;
  const double step = static_cast<double>(m) / static_cast<double>(n);
  for (INT64 i = 0; i < n; ++i) {
    // Two points 10, 20 stretched to four use positions 0, 0.5, 1, 1.5 and give 10, 15, 20, 20.
    const double p = step * static_cast<double>(i);
    INT64 lo = static_cast<INT64>(std::floor(p));
    INT64 hi = static_cast<INT64>(std::ceil(p));
    if (lo < 0) lo = 0;
    if (lo > m - 1) lo = m - 1;
    // The last positions round up to m, one past the end; the clamp repeats the last point there.
    if (hi > m - 1) hi = m - 1;
    const double v = source[lo] + (p - static_cast<double>(lo)) * (source[hi] - source[lo]);
    // The cast cuts toward zero and does not round: 15.9 becomes 15.
    target[i] = static_cast<int>(v);
  }
  return 1;
}
