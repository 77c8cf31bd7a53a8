// The dataset base's accessors: timing and sample/time conversions, channels and samples of
// the current trial, channel types and shown flags, and the selection.
#include "dataset/megdata/MEGData.h"

#include "afx/MessageBox.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Truncation toward zero that stays defined for values outside the int64 range (and NaN: 0).
INT64 truncToInt64(double v) {
  // NaN fails both range tests below, and casting it to an integer is undefined, so it is caught
  // first.
  if (std::isnan(v)) return 0;
  constexpr double top = 9223372036854775807.0;  // rounds to 2^63
  // The comparison includes equality because top is 2^63, one more than the largest INT64. On the
  // negative side -top is exactly the smallest INT64, so returning the minimum there loses
  // nothing.
  if (v >= top) return std::numeric_limits<INT64>::max();
  if (v <= -top) return std::numeric_limits<INT64>::min();
  return static_cast<INT64>(v);
}

// A missing trial or a trial without channel 0 counts as 0 samples, so the selection code can work
// with the result without a null test of its own.
INT64 firstChannelSamples(const CMDTrialqv* trial) {
  const CMDChannelqv* first = trial ? trial->getChannel(0) : nullptr;
  return first ? first->getTotalSample() : 0;
}

// The unit a selection's values are given in: "u" for a channel that is neither MEG nor EEG
// (false then), else fT or uV, unless the channel names a unit of its own: labelled fT, a planar
// gradiometer's fT/cm would read as a field.
bool selectUnit(const CMDChannelqv& ch, CString& unit) {
  const bool measured = ch.isMEGChannel() || ch.isEEGChannel();
  unit = measured ? ch.getUnitShortName() : CString("u");
  return measured;
}

}  // namespace

// ---- Timing and conversions -----------------------------------------------------------------

double CMEGData::getSampleRate() {
  // Written as a negated comparison so that a NaN rate is replaced too. The replacement is stored,
  // so the message appears once for a bad rate and not on each later call.
  if (!(m_recordInfo.sampleRate > 0.0)) {
    AfxMessageBox("Sampling rate must be larger than 0!");
    m_recordInfo.sampleRate = minSampleRate;
  }
  return m_recordInfo.sampleRate;
}

// The silent counterpart of getSampleRate: it repairs the stored rate and a negative pre-trigger
// count without a message. The conversions that divide by the rate call it first, which is why
// they cannot be const.
double CMEGData::checkedRate() {
  if (!(m_recordInfo.sampleRate > 0.0)) m_recordInfo.sampleRate = minSampleRate;
  if (m_recordInfo.preTrigPts < 0) m_recordInfo.preTrigPts = 0;
  return m_recordInfo.sampleRate;
}

INT64 CMEGData::getPreTrigPts() const { return m_recordInfo.preTrigPts; }

double CMEGData::getPreTrigMsc() {
  // Tested here so that getSampleRate below never reaches its message box; an unusable rate simply
  // gives 0 ms.
  if (!(m_recordInfo.sampleRate > 0.0)) return 0.0;
  return static_cast<double>(m_recordInfo.preTrigPts) / getSampleRate() * 1000.0;
}

double CMEGData::dataPoints2TimeMs(INT64 points) {
  const double rate = checkedRate();
  return static_cast<double>(points) / rate * 1000.0;
}

// Fractions of a sample are cut toward zero: at 1000 Hz, 12.7 ms gives 12 and -12.7 ms gives -12.
// The stored rate is used as it stands, without the repair by checkedRate.
INT64 CMEGData::timeMs2DataPoints(double ms) { return truncToInt64(ms / 1000.0 * m_recordInfo.sampleRate); }

// Latency counts from the trigger, so points before it are negative. At 1000 Hz with 500
// pre-trigger points, point 750 is 0.75 - 0.5 = 0.25 s and point 0 is -0.5 s.
double CMEGData::getLatency4ptSecond(INT64 point) {
  const double rate = checkedRate();
  return static_cast<double>(point) / rate - static_cast<double>(m_recordInfo.preTrigPts) / rate;
}

// The inverse of getLatency4ptSecond, but taking milliseconds: at 1000 Hz with 500 pre-trigger
// points, 250 ms gives (0.5 + 0.25) * 1000 = point 750. The result is not limited to the trial's
// samples.
INT64 CMEGData::getPts4LatencyMs(double ms) {
  const double rate = checkedRate();
  return truncToInt64((static_cast<double>(m_recordInfo.preTrigPts) / rate + ms / 1000.0) * rate);
}

int CMEGData::getAverageTrigValue() const { return m_recordInfo.averageTrigValue; }

// The record is copied whole and unchecked; a rate that is not positive stays until getSampleRate
// or checkedRate replaces it.
int CMEGData::setMEGRecordInfoqv(const CMEGRecordInfoqvProqv* info) {
  if (!info) return 0;
  m_recordInfo = *info;
  return 1;
}

int CMEGData::setSessionName(CString name) {
  m_files.sessionName = name;
  return 1;
}

// ---- Channels and data of a trial -----------------------------------------------------------

int CMEGData::getTotalChannel(int trial) {
  CMDTrialqv* opened = getTrialqv(trial);
  return opened ? opened->getTotalChannel() : 0;
}

INT64 CMEGData::getTotalSample() const {
  const CMDTrialqv* trial = getCurrentTrialPt();
  return trial ? trial->getTotalSample(-1) : 0;
}

// Channels beyond the flag arrays, or all of them when there is no shown array, count as hidden,
// because isSet answers false for them.
int CMEGData::getTotalChnl_Visible(bool shownOnly) const {
  const CMDTrialqv* trial = getCurrentTrialPt();
  if (!trial) return 0;
  const int channels = trial->getTotalChannel();
  if (!shownOnly) return channels;
  int shown = 0;
  for (int i = 0; i < channels; ++i)
    if (m_channelFlags.isSet(CChannelFlags::shown, i)) ++shown;
  return shown;
}

// Returns the index of the current trial, whereas getCurntTrialChannelSample returns the number of
// trial slots. Each output pointer may be null, and the index is returned even when no trial is
// there.
int CMEGData::getCurntTrialCSD(int* channels, INT64* samples, CMDTrialqv** trial) const {
  CMDTrialqv* current = getCurrentTrialPt();
  if (channels) *channels = current ? current->getTotalChannel() : 0;
  if (samples) *samples = getTotalSample();
  if (trial) *trial = current;
  return m_trials.current;
}

int CMEGData::getCurntTrialChannelSample(int* channels, INT64* samples) const {
  const CMDTrialqv* trial = getCurrentTrialPt();
  if (channels) *channels = trial ? trial->getTotalChannel() : 0;
  if (samples) *samples = trial ? trial->getTotalSample(-1) : 0;
  return trial ? m_trials.slots.count() : 0;
}

double* CMEGData::getCurntTrialCurntChannDataWave() const {
  const CMDTrialqv* trial = getCurrentTrialPt();
  return trial ? trial->getChannMEGData(-1) : nullptr;
}

// The data pointer is that of channel 0. Without a current trial every requested output is zero or
// null, so a caller may read them without testing the result first.
int CMEGData::getDataB(int* trials, int* channels, INT64* samples, double** data) const {
  const CMDTrialqv* trial = getCurrentTrialPt();
  if (trials) *trials = trial ? m_trials.slots.count() : 0;
  if (channels) *channels = trial ? trial->getTotalChannel() : 0;
  if (samples) *samples = trial ? trial->getTotalSample(-1) : 0;
  if (data) *data = trial ? trial->getChannMEGData(0) : nullptr;
  return trial ? 1 : 0;
}

double* CMEGData::getChannMEGData(int channel, int trial) const {
  const CMDTrialqv* loaded = loadedTrial(trial);
  return loaded ? loaded->getChannMEGData(channel) : nullptr;
}

int CMEGData::getChannMEGDataS(INT64* samples, double** data, int trial, int channel) const {
  // Both outputs are cleared before anything can fail, so a result of 0 for a missing trial never
  // leaves old values with the caller.
  if (samples) *samples = 0;
  if (data) *data = nullptr;
  const CMDTrialqv* loaded = loadedTrial(trial);
  if (!loaded || !data) return 0;
  if (samples) *samples = loaded->getTotalSample(-1);
  return loaded->getChannMEGDataS(*data, channel);
}

CString CMEGData::getCurrentTrialChannelName(int channel) const {
  const CMDTrialqv* trial = getCurrentTrialPt();
  if (m_trials.slots.count() <= 0 || !trial) return CString("No Data");
  return trial->getChannelName(channel);
}

// The type is written as soon as the channel is found, before the flag checks, so it can be set
// although the result is 0. The shown output is written only when 1 is returned.
int CMEGData::getChannelTypeX(unsigned& type, bool& shown, int channel) const {
  CMDTrialqv* trial = getCurrentTrialPt();
  const CMDChannelqv* ch = trial ? trial->getChannel(channel) : nullptr;
  if (!ch) return 0;
  type = static_cast<unsigned>(ch->getChannelType());
  // For -1 only the type is delivered, since -1 is no index into the flag arrays.
  if (channel == -1) return 0;
  if (channel >= m_channelFlags.count() || !m_channelFlags.has(CChannelFlags::shown)) return 0;
  shown = m_channelFlags.isSet(CChannelFlags::shown, channel);
  return 1;
}

int CMEGData::setChannelType(unsigned type, bool shown, int channel, int trial) {
  if (trial < -1 || trial >= m_trials.slots.count()) return 0;
  CMDTrialqv* opened = getTrialqv(trial);
  if (!opened) return 0;
  // The flag arrays need a real index, so -1 is resolved to the trial's current channel before the
  // range checks.
  const int index = channel == -1 ? opened->getCurntChnlIndx() : channel;
  CMDChannelqv* ch = opened->getChannel(index);
  // Everything is checked before the first write, so the type and the shown flag change together
  // or not at all.
  if (!ch || index < 0 || index >= m_channelFlags.count() || !m_channelFlags.has(CChannelFlags::shown)) return 0;
  ch->setChannelType(static_cast<int>(type));
  m_channelFlags.set(CChannelFlags::shown, index, shown ? 1 : 0);
  return 1;
}

// Trial -1 applies the name to every trial held in a slot and gives 1 when at least one accepted
// it. Empty slots are passed over, so trials that are not loaded keep their names.
int CMEGData::setChannelName(CString name, int part, int trial, bool flag) {
  if (trial < -1 || trial >= m_trials.slots.count() || !m_trials.slots.exist()) return 0;
  if (trial >= 0) {
    CMDTrialqv* loaded = m_trials.slots.at(trial);
    return loaded ? loaded->setChannelName(name, part, flag) : 0;
  }
  int result = 0;
  for (int i = 0; i < m_trials.slots.count(); ++i)
    if (m_trials.slots.at(i) && m_trials.slots.at(i)->setChannelName(name, part, flag)) result = 1;
  return result;
}

// Follows the same rule as setChannelName: -1 means all loaded trials, and one success is enough
// for 1.
int CMEGData::setChannelPos(int trial, int channel, double x, double y, double z) {
  if (trial < -1 || trial >= m_trials.slots.count() || !m_trials.slots.exist()) return 0;
  if (trial >= 0) {
    CMDTrialqv* loaded = m_trials.slots.at(trial);
    return loaded ? loaded->setChannelPos(channel, x, y, z) : 0;
  }
  int result = 0;
  for (int i = 0; i < m_trials.slots.count(); ++i)
    if (m_trials.slots.at(i) && m_trials.slots.at(i)->setChannelPos(channel, x, y, z)) result = 1;
  return result;
}

int CMEGData::setCurrentChannel(int trial, int channel) {
  CMDTrialqv* loaded = loadedTrial(trial);
  return loaded ? loaded->setCurrentChannel(channel) : 0;
}

int CMEGData::applyMEGSnsrGainDirTrial(int trial, bool flag) {
  CMDTrialqv* opened = getTrialqv(trial);
  return opened ? opened->applyMEGSnsrGainDir2Chnls(flag) : 0;
}

int CMEGData::hasData2Draw() const {
  if (m_trials.slots.count() <= 0 || m_trials.current < 0) return 0;
  const CMDTrialqv* trial = getCurrentTrialPt();
  return trial && trial->getTotalSample(-1) > 0 ? 1 : 0;
}

// ---- Selection ------------------------------------------------------------------------------

INT64 CMEGData::getSelect(INT64& first, INT64& last) {
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial) {
    first = last = 0;
    return 0;
  }
  if (trial->getTotalChannel() <= 0) return -1;
  const INT64 n = firstChannelSamples(trial);
  INT64 f = m_processing.selectFirst;
  INT64 l = m_processing.selectLast;
  // The upper limit comes before the lower one so that an empty trial ends at first 0, last -1 and
  // length 0.
  if (f > n - 1) f = n - 1;
  if (f < 0) f = 0;
  if (l < f) l = f;
  if (l >= n) l = n - 1;
  m_processing.selectFirst = first = f;
  m_processing.selectLast = last = l;
  return l - f + 1;
}

int CMEGData::setSelect(INT64 first, INT64 last) {
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial || !trial->getChannel(0)) return 0;
  const INT64 n = firstChannelSamples(trial);
  INT64 f = std::min(first, last);
  INT64 l = last;
  // The inner max keeps an empty trial at 0, where n - 1 would be -1.
  auto clamp = [n](INT64 v) { return v > n - 1 ? std::max<INT64>(n - 1, 0) : (v < 0 ? 0 : v); };
  m_processing.selectFirst = clamp(f);
  m_processing.selectLast = clamp(l);
  return 1;
}

// Moves the selection by step samples, keeping its width where the trial is long enough, and
// returns the new first sample. Stepping over an end either wraps to the other end or stops at
// this one.
INT64 CMEGData::nextSelect(int step, bool wrap) {
  INT64 f = m_processing.selectFirst;
  INT64 l = m_processing.selectLast;
  if (l < f) l = f;
  const INT64 w = l - f;
  f += step;
  l += step;
  // Stored before the trial is asked for, so without a trial the shift still counts; getSelect
  // limits it once a trial is there.
  m_processing.selectFirst = f;
  m_processing.selectLast = l;
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial || !trial->getChannel(0)) return 0;
  const INT64 n = firstChannelSamples(trial);
  // With 1000 samples, 0 to 99 moved by -100 becomes -100 to -1. Wrapping gives 900 to 999,
  // otherwise it returns to 0 to 99.
  if (f < 0) {
    if (wrap) {
      f = n - w - 1;
      l = n - 1;
    } else {
      f = 0;
      l = w;
      if (w >= n) l = n - 1;
    }
  }
  // With 1000 samples, 900 to 999 moved by 100 becomes 1000 to 1099. Wrapping gives 0 to 99,
  // otherwise it stays at 900 to 999.
  if (l >= n) {
    if (wrap) {
      f = 0;
      l = w;
    } else {
      f = n - w - 1;
      l = n - 1;
      if (w >= n) f = 0;
    }
  }
  // A selection wider than the trial is kept within it, whichever way it wrapped.
  if (n > 0) {
    // std::clamp needs an upper bound not below the lower one, hence the test for samples. With 50
    // samples and a selection of 100, wrapping forward leaves 0 to 99, which is cut here to 0 to
    // 49.
    f = std::clamp<INT64>(f, 0, n - 1);
    l = std::clamp<INT64>(l, 0, n - 1);
  }
  if (l < f) l = f;
  m_processing.selectFirst = f;
  m_processing.selectLast = l;
  return f;
}

double CMEGData::getSelectData(int channel, INT64 first, INT64 last) {
  CMDTrialqv* trial = getTrialqv(-1);
  const CMDChannelqv* ch = trial ? trial->getChannel(channel) : nullptr;
  if (!ch) return 0.0;
  // Either end given as -1 is taken from the selection, independently of the other. getSelect also
  // limits the stored selection as a side effect.
  if (first == -1 || last == -1) {
    INT64 f = 0, l = 0;
    getSelect(f, l);
    if (first == -1) first = f;
    if (last == -1) last = l;
  }
  return ch->getCurrentV(first, last);
}

// "None" (no current trial) and "OutRange" (no such channel) come back in place of a unit, so
// callers must not treat every result as one.
CString CMEGData::getSelectUnit(int channel) const {
  const CMDTrialqv* trial = getCurrentTrialPt();
  if (!trial) return CString("None");
  const CMDChannelqv* ch = trial->getChannel(channel);
  if (!ch) return CString("OutRange");
  CString unit;
  selectUnit(*ch, unit);
  return unit;
}

CString CMEGData::getSelectDataValueUnit(int channel, INT64 first, INT64 last, bool extreme) {
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial) return CString("None");
  const CMDChannelqv* ch = trial->getChannel(channel);
  if (!ch) return CString("OutRange");
  CString unit;
  // A channel that is neither MEG nor EEG gets only the text "u", without a value.
  if (!selectUnit(*ch, unit)) return unit;
  const bool meg = unit == CString("fT");
  const bool eeg = unit == CString("uV");
  if (first == -1 || last == -1) {
    INT64 f = 0, l = 0;
    getSelect(f, l);
    if (first == -1) first = f;
    if (last == -1) last = l;
  }
  // The extreme is whichever of minimum and maximum lies farther from zero, with its sign: -300
  // and 200 give -300. On equal distance the minimum is taken.
  double lo = 0.0, mean = 0.0, hi = 0.0;
  ch->getSelectMinMeaMaxV(first, last, &lo, &mean, &hi, nullptr);
  // Samples kept as recorded counts go through the channel's unit factor: shown as they are,
  // counts would read as femtotesla or microvolts.
  const double value = (extreme ? (std::fabs(hi) > std::fabs(lo) ? hi : lo) : mean) * ch->getUnitFactor();
  CString text;
  // Units of a channel's own are shown unscaled with two decimals. Only fT and uV switch to pT and
  // mV from 1000 on: 850 fT reads "850fT" and 1500 fT reads "1.50pT".
  if (!meg && !eeg)
    text.Format("%0.2f%s", value, unit);
  else if (std::fabs(value) >= 1000.0)
    text.Format(meg ? "%0.2fpT" : "%0.2fmV", value / 1000.0);
  else
    text.Format(meg ? "%0.0ffT" : "%0.0fuV", value);
  return text;
}
