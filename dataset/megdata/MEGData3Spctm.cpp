// The spectrum layers of the dataset chain: freeing and checking spectra, latencies of spectrum
// time points, ranges and the frequency-data facade; the channel-summed spectra and frequency
// data of a trial and the spectrum processing of whole trials.
#include "dataset/megdata/MEGData3Spctm.h"

#include "afx/MessageBox.h"
#include "afx/String.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/channel/WidenRange.h"
#include "dataset/dialogs/DlgChnlSelect.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/spectrum/SumChnlSpctmData.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"
#include "dsp/math/frequency_data/FreqDatasetFace.h"
#include "dsp/math/frequency_data/SumChnlFreqData2Trial.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Floor for the sample rate that latencyMs4Sample divides by. A rate of 0 becomes 1e-15, so the
// division gives a finite, if huge, latency instead of infinity or NaN.
constexpr double kMinRate = 1e-15;

// The six output arrays of a channel sum on a grid of rows x cols (a one-dimensional sum has one
// row) and the statistics over the whole grid.
struct SumTarget {
  // The pointers are borrowed. Each array must hold rows * cols doubles and stay in place from the
  // ChannelSum constructor until finish() has returned.
  double* min;
  double* mean;
  double* max;
  double* positive;
  double* negative;
  double* rms;
  INT64 rows;
  INT64 cols;
};

// The extremes come from single values, while the other four are built from one average per
// channel, so they are not averages over all values pooled together.
struct SumScalars {
  double min = 0, mean = 0, max = 0, positiveMean = 0, negativeMean = 0, rms = 0;
};

// Sums the channels' values cell by cell into the target. A channel is read with its own row
// length and written at the same time and frequency of the target's grid, so that channels of
// different sizes stay aligned.
class ChannelSum {
 public:
  // Copies the pointers and the grid size, not the arrays, and clears all six arrays at once.
  // Building a ChannelSum therefore destroys the earlier result even if no channel is added
  // afterwards.
  explicit ChannelSum(const SumTarget& target) : m_t(target) {
    // The planes of an earlier sum on the same grid are kept by their holder: start afresh, or
    // the squares of this sum would be added to the previous ones.
    const INT64 n = m_t.rows * m_t.cols;
    for (double* p : {m_t.min, m_t.mean, m_t.max, m_t.positive, m_t.negative, m_t.rms})
      std::fill(p, p + n, 0.0);
  }

  // Needs rows * cols above 0, because the scalars are divided by that product. spectrumPlane and
  // freqValues ensure it by returning null for empty data, and the callers skip those channels.
  void add(const double* values, INT64 rows, INT64 cols) {
    // Taken once, before m_channels grows at the end, so the cell loop and the scalar loop agree
    // on which channel is the first.
    const bool first = m_channels == 0;
    // A channel larger than the grid is cut to it, and a smaller one leaves the cells beyond its
    // own size untouched. Without both limits the loops would read or write outside the arrays.
    const INT64 usedRows = std::min(rows, m_t.rows);
    const INT64 usedCols = std::min(cols, m_t.cols);
    for (INT64 r = 0; r < usedRows; ++r) {
      for (INT64 c = 0; c < usedCols; ++c) {
        // The two row lengths must not be mixed. With 3 columns in the channel and 5 in the
        // target, row 1, column 2 is read at index 5 (1 * 3 + 2) and written at index 7 (1 * 5 +
        // 2).
        const double v = values[r * cols + c];
        const INT64 at = r * m_t.cols + c;
        if (first) {
          m_t.min[at] = m_t.mean[at] = m_t.max[at] = v;
          // Zero falls on the negative side, where it adds nothing. NaN also fails v > 0, so it
          // ends up in the negative plane.
          m_t.positive[at] = v > 0 ? v : 0.0;
          m_t.negative[at] = v > 0 ? 0.0 : v;
        } else {
          // A NaN from a later channel loses both comparisons and leaves the extremes as they are,
          // but it still turns the mean and RMS cells into NaN.
          m_t.min[at] = std::min(m_t.min[at], v);
          m_t.max[at] = std::max(m_t.max[at], v);
          m_t.mean[at] += v;
          (v > 0 ? m_t.positive[at] : m_t.negative[at]) += v;
        }
        m_t.rms[at] += v * v;
      }
    }
    // The scalars take every value of the channel, each channel weighing the same.
    const INT64 n = rows * cols;
    double sum = 0, positive = 0, negative = 0, squares = 0;
    for (INT64 i = 0; i < n; ++i) {
      const double v = values[i];
      sum += v;
      (v > 0 ? positive : negative) += v;
      squares += v * v;
      // The flag is true for a single value of the whole sum, the first one of the first channel,
      // so the range starts from real data and not from the zeros that m_s begins with.
      widenRange(first && i == 0, m_s.min, m_s.max, v, v);
    }
    const double count = static_cast<double>(n);
    // Dividing by the channel's own size gives channels equal weight. Two values averaging 4 and
    // eight values averaging 1 give a mean of 2.5 over the two channels, where pooling all ten
    // values would give 1.6.
    m_sum += sum / count;
    // The divisor is the count of all values, not just of the positive ones. For 3, -1, 0 and 2
    // the positive part is 5 / 4 = 1.25 and the negative part -0.25, which together make the mean
    // of 1.
    m_positive += positive / count;
    m_negative += negative / count;
    m_squares += squares / count;
    ++m_channels;
  }

  INT64 channels() const { return m_channels; }

  // Means over the channels; the positive and negative sums count half of the channels each.
  // The RMS takes every channel, as the RMS plane does: over half of them it would come out
  // sqrt(2) times the root mean square, above every value when all channels agree.
  SumScalars finish() {
    // Call this once, after at least one add(). It divides the planes in place, so a second call
    // would scale them again, and with no channels the RMS would be 0 / 0. Both users test
    // channels() first.
    const INT64 n = m_t.rows * m_t.cols;
    const double c = static_cast<double>(m_channels);
    // Three channels that each hold 3 in a cell have a positive sum of 9, which 1.5 turns into 6.
    // A lone channel uses 1, since half of 1 would double its values.
    const double half = m_channels > 1 ? c * 0.5 : 1.0;
    for (INT64 i = 0; i < n; ++i) {
      if (m_channels > 1) {
        m_t.mean[i] /= c;
        m_t.positive[i] /= half;
        m_t.negative[i] /= half;
      }
      // Done for a lone channel too, because the plane still holds squares at this point: a single
      // -3 was stored as 9 and comes out as 3.
      m_t.rms[i] = std::sqrt(m_t.rms[i] / c);
    }
    m_s.mean = m_sum / c;
    m_s.positiveMean = m_positive / half;
    m_s.negativeMean = m_negative / half;
    // The root is taken last, over the average of the channels' mean squares. Averaging the
    // channels' own RMS values would give a different, usually smaller, number.
    m_s.rms = std::sqrt(m_squares / c);
    return m_s;
  }

 private:
  SumTarget m_t;
  SumScalars m_s;
  // Serves as the divisor in finish() and also tells add() whether the cells must be set or
  // combined.
  INT64 m_channels = 0;
  // Running sums of per-channel averages, not of raw values; finish() turns them into the scalars.
  double m_sum = 0, m_positive = 0, m_negative = 0, m_squares = 0;
};

// The plane of a kind of a channel's class spectrum when it holds data.
const double* spectrumPlane(CMDChannelqv* channel, int cls, int kind, INT64& rows, INT64& cols) {
  // Cleared first so that a missing channel or spectrum reports an empty size. Callers must still
  // test the pointer before using the counts, since null can also come with one count above zero.
  rows = cols = 0;
  const CSpctmChnlqv* spectrum = channel ? channel->getSpctmChnl(false, cls) : nullptr;
  if (!spectrum) return nullptr;
  const double* p = spectrum->getSpctmDataPtr(kind, &rows, &cols);
  return p && rows > 0 && cols > 0 ? p : nullptr;
}

// The values of a kind of a channel's class frequency data when it holds some.
const double* freqValues(CMDChannelqv* channel, int cls, int kind, INT64& count) {
  count = 0;
  // static_cast makes no check at run time, so the channel must really hold a CFreqDataChnlqv
  // here.
  auto* data = channel ? static_cast<CFreqDataChnlqv*>(channel->getFreqChnl(false, cls)) : nullptr;
  if (!data) return nullptr;
  double* p = nullptr;
  data->getFreqData(kind, p, count);
  return p && count > 0 ? p : nullptr;
}

}  // namespace

// ---- CMEGData3Spctm -------------------------------------------------------------------------

CMEGData3Spctm::~CMEGData3Spctm() = default;

double CMEGData3Spctm::checkedSpctmRate() {
  // Written as a negated >= so that a NaN rate, for which every comparison is false, is replaced
  // as well. The plain test rate < kMinRate would let it through.
  if (!(m_recordInfo.sampleRate >= kMinRate)) m_recordInfo.sampleRate = kMinRate;
  if (m_recordInfo.preTrigPts < 0) m_recordInfo.preTrigPts = 0;
  return m_recordInfo.sampleRate;
}

double CMEGData3Spctm::latencyMs4Sample(INT64 position) {
  // Must come before the pre-trigger count is read, because the call also corrects a negative
  // count in m_recordInfo. At 1000 samples per second with 100 pre-trigger samples, position 250
  // gives 150 ms and position 50 gives -50 ms.
  const double rate = checkedSpctmRate();
  return (static_cast<double>(position) / rate - static_cast<double>(m_recordInfo.preTrigPts) / rate) *
         1000.0;
}

// Visits the slots directly, so trials that are not loaded are passed over; onEveryTrial instead
// gets each trial through trialForPass. With all set the results of work are dropped and 1 is
// returned, even if every slot was empty.
template <class Work>
int CMEGData3Spctm::onLoadedTrials(bool all, int trial, Work work) {
  if (!m_trials.slots.exist() || m_trials.slots.count() <= 0) return 0;
  if (all) {
    for (int i = 0; i < m_trials.slots.count(); ++i) {
      if (m_trials.slots.at(i)) work(m_trials.slots.at(i));
    }
    return 1;
  }
  if (trial == -1) trial = m_trials.current;
  CMDTrialqv* loaded = getMDTrial(trial);
  return loaded ? work(loaded) : 0;
}

int CMEGData3Spctm::_cleanSpctmDataChann(bool all, int trial, int channel, int cls) {
  return onLoadedTrials(all, trial, [&](CMDTrialqv* t) { return t->_cleanSpctmChnlData(channel, cls); });
}

int CMEGData3Spctm::_cleanSpctmDatasetData(bool all, int trial) {
  return onLoadedTrials(all, trial, [](CMDTrialqv* t) { return t->_cleanSpctmChnlDataAll(); });
}

int CMEGData3Spctm::checkSpctmTF(INT64, INT64& maxTime, INT64& maxFreq, bool all) {
  maxTime = maxFreq = 0;
  if (!m_trials.slots.exist() || m_trials.slots.count() <= 0) return 0;
  INT64 minTime = 0, minFreq = 0;
  bool first = true;
  // For the current trial the loop makes a single pass with i = -1, the index that stands for the
  // current trial, so both cases share one body.
  const int begin = all ? 0 : -1;
  const int end = all ? m_trials.slots.count() : 0;
  for (int i = begin; i < end; ++i) {
    CMDTrialqv* trial = trialForPass(i);
    if (!trial) continue;
    INT64 channels = 0, tMin = 0, tMax = 0, fMin = 0, fMax = 0;
    trial->getSpctmChnTimFrq(channels, tMin, tMax, fMin, fMax);
    widenRange(first, minTime, maxTime, tMin, tMax);
    widenRange(first, minFreq, maxFreq, fMin, fMax);
    // Cleared only after a trial has delivered its sizes. Trials skipped above must not use up the
    // first turn, or the minimums would be compared with the initial 0.
    first = false;
  }
  // Has to precede the equality test: with no spectra all four numbers are 0, and 0 == 0 would be
  // reported as one common size. This case returns 0 without a message.
  if (maxTime <= 0 || maxFreq <= 0) return 0;
  if (minTime == maxTime && minFreq == maxFreq) return 1;
  AfxMessageBox("Spectrograms have different dimensions!");
  return 0;
}

CFreqDatasetFaceqv* CMEGData3Spctm::getFreqDatasetFace(bool create) {
  // The nothrow form gives null when memory runs out, so the caller gets null and a later call
  // with create can try again. The member keeps ownership; callers must not delete the returned
  // pointer.
  if (create && !m_frequencyFace) m_frequencyFace.reset(new (std::nothrow) CFreqDatasetFaceqv);
  return m_frequencyFace.get();
}

CMDTrialqv* CMEGData3Spctm::currentTrialWithChannels() {
  CMDTrialqv* trial = getTrialqv(-1);
  return trial && trial->getTotalChannel() > 0 ? trial : nullptr;
}

double CMEGData3Spctm::getLatencyMs4SpctmTimePt(INT64 timePoint, int cls, int) {
  CMDTrialqv* trial = currentTrialWithChannels();
  if (!trial) return -1;
  // A spectrum that does not exist, or has no time points, has no sample to convert.
  const CSpctmTrialqv* spectrum = trial->getSpctmTrial(false, cls);
  if (!spectrum || spectrum->m_timePt <= 0) return -1;
  // Two conversions in a row: the trial maps the time point to a sample position, and the position
  // is then turned into milliseconds relative to the trigger.
  return latencyMs4Sample(trial->getSpctmTimePt(timePoint, cls));
}

double CMEGData3Spctm::getLatencyMs4SpctmCCDTimePt(INT64 timePoint, int cls, int, CMEGSpctmCCDataFaceqv* face) {
  // The position comes from the facade alone, yet a current trial with channels is required as
  // well.
  if (!face || !currentTrialWithChannels()) return -1;
  // Without cross-channel data of the class there is no sample to convert.
  const INT64 position = face->getSpctmTimePt(timePoint, cls);
  if (position < 0) return -1;
  return latencyMs4Sample(position);
}

template <class Latency>
int CMEGData3Spctm::latencyPair(INT64 begin, INT64 end, double& beginMs, double& endMs,
                                Latency latency) {
  // Points 7 and 7 give the latencies of 7 and 8 and return 1; points 7 and 10 return 2. The
  // result describes the points only: a latency of -1 for missing data is passed on in beginMs or
  // endMs without changing it. The points are not put in order.
  beginMs = latency(begin);
  if (begin == end) {
    endMs = latency(begin + 1);
    return 1;
  }
  endMs = latency(end);
  return 2;
}

int CMEGData3Spctm::getTrialSpctmGivenTime2LatencyMsec(INT64 begin, INT64 end, double& beginMs,
                                                       double& endMs, int cls, int value) {
  // On this path beginMs and endMs are left as the caller set them.
  if (!currentTrialWithChannels()) return 0;
  return latencyPair(begin, end, beginMs, endMs,
                     [&](INT64 t) { return getLatencyMs4SpctmTimePt(t, cls, value); });
}

int CMEGData3Spctm::getTrialSpctmSelectTime2LatencyMsec(double& beginMs, double& endMs, int cls,
                                                        int value) {
  CMDTrialqv* trial = getTrialqv(-1);
  const CSpctmTrialqv* spectrum = trial ? trial->getSpctmTrial(false, cls) : nullptr;
  if (!spectrum) return 0;
  return getTrialSpctmGivenTime2LatencyMsec(spectrum->m_selTimeBegin, spectrum->m_selTimeEnd,
                                            beginMs, endMs, cls, value);
}

int CMEGData3Spctm::getTrialSpctmCCDSelectTime2LatencyMsec(double& beginMs, double& endMs,
                                                           CMEGSpctmCCDataFaceqv* face, int cls, int value) {
  if (!face) return 0;
  const CSpctmTrlCCDataqv* data = face->getCCSpctmTrlData4Class(false, cls);
  if (!data) return 0;
  // Goes straight to latencyPair without testing the current trial. If that trial has no channels,
  // both latencies are -1 and the result is still 1 or 2, unlike the 0 of the trial form.
  return latencyPair(data->selTimeBegin, data->selTimeEnd, beginMs, endMs,
                     [&](INT64 t) { return getLatencyMs4SpctmCCDTimePt(t, cls, value, face); });
}

int CMEGData3Spctm::getSpctmChnlMegEeg(int& megCount, int& eegCount) {
  megCount = eegCount = 0;
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial) return 0;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    const CMDChannelqv* channel = trial->getChannel(i);
    if (!channel || !channel->hasSpctmData()) continue;
    const int type = channel->getChannelType();
    // The MEG and EEG type sets do not overlap, so a channel is counted at most once, and a
    // channel of another type with spectrum data is counted in neither.
    if ((type >= 100 && type <= 103) || (type >= 10 && type <= 13)) ++megCount;
    if (type == 300 || type == 302 || type == 303) ++eegCount;
  }
  return megCount + eegCount;
}

int CMEGData3Spctm::getSpctmRangeDataset(double& minimum, double& maximum, double& mean,
                                         int compute, int cls, int kind) {
  minimum = maximum = mean = 0;
  int contributed = 0;
  double total = 0;
  for (int i = 0; i < m_trials.slots.count(); ++i) {
    CMDTrialqv* trial = m_trials.slots.at(i);
    if (!trial) continue;
    double mn = 0, mx = 0, avg = 0;
    // A trial without spectra of the class gives only its preset range, which is no range.
    if (trial->getSpctmRangeAllChann(&mn, &mx, &avg, compute, cls, kind) <= 0) continue;
    widenRange(contributed == 0, minimum, maximum, mn, mx);
    total += avg;
    ++contributed;
  }
  // Trials weigh the same whatever their size: means of 2 and 5 give 3.5. With no contributing
  // trial the total of 0 is used as it is, which avoids 0 / 0.
  mean = contributed > 1 ? total / contributed : total;
  // Also returned when no trial contributed; the three outputs are then all 0.
  return 1;
}

int CMEGData3Spctm::hasSpectmData2Draw(int cls, int kind) {
  CMDTrialqv* trial = getTrialqv(-1);
  return trial && trial->hasSpctmData4draw(cls, kind) ? 1 : 0;
}

int CMEGData3Spctm::hasWaveAnalyzDataX4draw(int resultKind, int index) {
  CMDTrialqv* trial = getTrialqv(-1);
  return trial && trial->hasWaveAnalyzDataX4draw(resultKind, index) ? 1 : 0;
}

// ---- CMEGData4SpctmProcess ------------------------------------------------------------------

CMEGData4SpctmProcess::~CMEGData4SpctmProcess() = default;

bool CMEGData4SpctmProcess::channelQualifies(CMDTrialqv* trial, int index, bool megMeasure,
                                             bool meg, bool eeg, bool good, bool shown) {
  // The filters are combined with a logical and, and a filter that is off lets every channel pass,
  // so with all four off any existing channel qualifies. megMeasure matters only while meg is set.
  const CMDChannelqv* channel = trial->getChannel(index);
  if (!channel) return false;
  if (meg && !(megMeasure ? channel->isMEGMeasureChannel() != 0 : channel->isMEGChannel())) return false;
  if (eeg && !channel->isEEGChannel()) return false;
  // Judged over all trials by channel index, so a channel can be refused here because of its state
  // in a trial other than the one given.
  if (good && !isGoodChnl4Alltrials(index)) return false;
  if (shown && !isShowChnl4Alltrials(index)) return false;
  return true;
}

CMDTrialqv* CMEGData4SpctmProcess::singleTrial(int trial) {
  if (!m_trials.slots.exist() || m_trials.slots.count() <= 0) return nullptr;
  // Replaced before the range check, so that a current index outside the slots is caught as well.
  if (trial == -1) trial = m_trials.current;
  if (trial < 0 || trial >= m_trials.slots.count()) return nullptr;
  return trialForPass(trial);
}

template <class Work>
int CMEGData4SpctmProcess::onEveryTrial(Work work) {
  if (!m_trials.slots.exist() || m_trials.slots.count() <= 0) return 0;
  for (int i = 0; i < m_trials.slots.count(); ++i) {
    // A trial that cannot be had is skipped without notice, and what work returns is dropped, so
    // the final 1 means only that there were trial slots to go through.
    if (CMDTrialqv* trial = trialForPass(i)) work(trial);
  }
  return 1;
}

int CMEGData4SpctmProcess::checkChnlSpctmInfo(CMDTrialqv* trial, bool meg, bool eeg, bool good,
                                              bool shown, int cls, int kind, INT64& maxTime,
                                              INT64& maxFreq) {
  maxTime = maxFreq = 0;
  if (!trial) trial = getTrialqv(-1);
  if (!trial) return 0;
  int count = 0;
  INT64 minTime = 0, minFreq = 0;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    INT64 rows = 0, cols = 0;
    if (!channelQualifies(trial, i, false, meg, eeg, good, shown) ||
        !spectrumPlane(trial->getChannel(i), cls, kind, rows, cols))
      continue;
    // Must run before count is raised, since count == 0 marks the first qualifying channel. Sizes
    // 100 x 40 and 90 x 40 end with times 90 to 100 and frequencies 40 to 40.
    widenRange(count == 0, minTime, maxTime, rows, rows);
    widenRange(count == 0, minFreq, maxFreq, cols, cols);
    ++count;
  }
  // Different sizes are only reported. The count is still returned, and computTrialSpctm goes on
  // with a grid of the largest sizes. With no qualifying channel all four values are 0 and no
  // message appears.
  if (minTime != maxTime || minFreq != maxFreq) {
    CString text;
    text.Format("Spectral time range (%I64d %I64d) frequency range (%I64d %I64d)", minTime, maxTime,
                minFreq, maxFreq);
    AfxMessageBox(text);
  }
  return count;
}

int CMEGData4SpctmProcess::checkChnlFreqDataInfo(CMDTrialqv* trial, bool meg, bool eeg, bool good,
                                                 bool shown, int cls, int kind, INT64& maxPoints) {
  maxPoints = 0;
  if (!trial) trial = getTrialqv(-1);
  if (!trial) return 0;
  int count = 0;
  INT64 minPoints = 0;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    INT64 n = 0;
    if (!channelQualifies(trial, i, false, meg, eeg, good, shown) ||
        !freqValues(trial->getChannel(i), cls, kind, n))
      continue;
    // The test sees the count from before the increment, so the first channel with data sets both
    // limits and later ones widen them.
    if (count++ == 0) {
      minPoints = maxPoints = n;
    } else {
      minPoints = std::min(minPoints, n);
      maxPoints = std::max(maxPoints, n);
    }
  }
  if (minPoints != maxPoints) {
    CString text;
    text.Format("  frequency range (%I64d %I64d)", minPoints, maxPoints);
    AfxMessageBox(text);
  }
  return count;
}

CSumChnlSpctmDataqv* CMEGData4SpctmProcess::computTrialSpctm(CMDTrialqv* trial, bool meg, bool eeg,
                                                             bool good, bool shown, int cls,
                                                             int kind) {
  if (!trial) trial = getTrialqv(-1);
  if (!trial) return nullptr;
  CSpctmTrialqv* trialSpectrum = trial->getSpctmTrial(true, cls);
  if (!trialSpectrum) return nullptr;
  INT64 maxTime = 0, maxFreq = 0;
  // Comes before the sum is prepared because checkInit needs the largest sizes found here. It may
  // show a message box, and the computation then waits for the user.
  if (checkChnlSpctmInfo(trial, meg, eeg, good, shown, cls, kind, maxTime, maxFreq) <= 0) return nullptr;
  CSumChnlSpctmDataqv* sum = trialSpectrum->getSumChnlSpctmData(kind);
  if (!sum || !sum->checkInit(maxTime, maxFreq)) return nullptr;

  // Fetched after checkInit, as a new grid size may bring new planes and leave earlier pointers
  // stale.
  double** p = sum->m_pPlane;
  // The order must follow the members of SumTarget. All six pointers have the same type, so a
  // swapped pair would compile and silently mix up the planes.
  ChannelSum total({p[CSumChnlSpctmData::kMin], p[CSumChnlSpctmData::kMean], p[CSumChnlSpctmData::kMax],
                    p[CSumChnlSpctmData::kPositive], p[CSumChnlSpctmData::kNegative],
                    p[CSumChnlSpctmData::kRms], maxTime, maxFreq});
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    if (!channelQualifies(trial, i, true, meg, eeg, good, shown)) continue;
    INT64 rows = 0, cols = 0;
    if (const double* plane = spectrumPlane(trial->getChannel(i), cls, kind, rows, cols))
      total.add(plane, rows, cols);
  }
  // The counting above takes MEG references too; when only they hold the plane, nothing is summed.
  if (total.channels() == 0) return nullptr;
  const SumScalars s = total.finish();
  sum->m_computed = 1;
  sum->m_absRangeValid = 0;
  // The channels really added; with the MEG filter this can be fewer than checkChnlSpctmInfo
  // counted.
  sum->m_chnlCount = total.channels();
  sum->m_max = s.max;
  sum->m_mean = s.mean;
  sum->m_min = s.min;
  sum->m_positiveMean = s.positiveMean;
  sum->m_negativeMean = s.negativeMean;
  sum->m_rms = s.rms;
  return sum;
}

CSumChnlSpctmDataqv* CMEGData4SpctmProcess::computTrialSpctmAllDataType(CMDTrialqv* trial, bool meg,
                                                                        bool eeg, bool good,
                                                                        bool shown, int cls) {
  CSumChnlSpctmDataqv* last = nullptr;
  // A kind that yields nothing does not stop the others. Each pass checks the sizes anew, so
  // channels of different sizes can bring up to four messages here, and up to twelve when all
  // classes are computed.
  for (int kind = 0; kind < 4; ++kind) {
    if (CSumChnlSpctmDataqv* sum = computTrialSpctm(trial, meg, eeg, good, shown, cls, kind)) last = sum;
  }
  return last;
}

CSumChnlSpctmDataqv* CMEGData4SpctmProcess::computTrialSpctmAllClassDataType(CMDTrialqv* trial,
                                                                             bool meg, bool eeg,
                                                                             bool good, bool shown) {
  CSumChnlSpctmDataqv* last = nullptr;
  for (int cls = 0; cls < 3; ++cls) {
    if (CSumChnlSpctmDataqv* sum = computTrialSpctmAllDataType(trial, meg, eeg, good, shown, cls))
      last = sum;
  }
  return last;
}

int CMEGData4SpctmProcess::computTrialSpctmAllPro(CMDTrialqv* trial, bool report) {
  CDlgChnlSelect dialog;
  // Set before DoModal so that the dialog opens with them; the choices are read back only after
  // OK.
  dialog.m_nMEGChannel = 1;
  dialog.m_nEEGChannel = 1;
  dialog.m_nGoodChannel = 1;
  dialog.m_nVisible = 1;
  if (dialog.DoModal() != IDOK) return 0;
  const bool meg = dialog.m_nMEGChannel != 0;
  const bool eeg = dialog.m_nEEGChannel != 0;
  const bool good = dialog.m_nGoodChannel != 0;
  const bool shown = dialog.m_nVisible != 0;
  for (int cls = 0; cls < 3; ++cls) {
    for (int kind = 0; kind < 4; ++kind) {
      CSumChnlSpctmDataqv* sum = computTrialSpctm(trial, meg, eeg, good, shown, cls, kind);
      // Skips the message only. The sum itself has already been stored in the trial's spectrum,
      // with or without report.
      if (!sum || !report) continue;
      CString text;
      // Format trusts the text for the width of each argument. The channel count is therefore cast
      // to int for %d, while the time and frequency counts use %I64d; a mismatch would garble the
      // values after it.
      text.Format("MEG:%d, EEG:%d, Class:%d data:%d channels:%d,time:%I64d, Freq:%I64d, Rang(%0.4f~%0.4f,mean:%0.4f)",
                  meg ? 1 : 0, eeg ? 1 : 0, cls, kind, static_cast<int>(sum->m_chnlCount), sum->m_timePt,
                  sum->m_freqPt, sum->m_min, sum->m_max, sum->m_mean);
      AfxMessageBox(text);
    }
  }
  return 0;
}

CSumChnlFreqData2Trialqv* CMEGData4SpctmProcess::computTrialFreqData(CMDTrialqv* trial, bool meg,
                                                                     bool eeg, bool good,
                                                                     bool shown, int cls, int kind) {
  if (!trial) trial = getTrialqv(-1);
  if (!trial) return nullptr;
  auto* trialData = static_cast<CFreqDataTrialqv*>(trial->getFreqDataTrial(cls, true));
  if (!trialData) return nullptr;
  INT64 maxPoints = 0;
  if (checkChnlFreqDataInfo(trial, meg, eeg, good, shown, cls, kind, maxPoints) <= 0) return nullptr;
  CSumChnlFreqData2Trialqv* sum = trialData->getSumChnlFreqData(kind);
  if (!sum || !sum->checkInit(maxPoints)) return nullptr;

  // With one row the cell index is simply the frequency index, so ChannelSum serves this case
  // unchanged. The pointer order again has to match SumTarget.
  ChannelSum total({sum->m_minF, sum->m_meanF, sum->m_maxF, sum->m_posF, sum->m_negF, sum->m_rmsF, 1,
                    maxPoints});
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    if (!channelQualifies(trial, i, true, meg, eeg, good, shown)) continue;
    INT64 n = 0;
    if (const double* values = freqValues(trial->getChannel(i), cls, kind, n)) total.add(values, 1, n);
  }
  if (total.channels() == 0) return nullptr;
  const SumScalars s = total.finish();
  sum->m_valid = 1;
  sum->m_nChnl = total.channels();
  sum->m_maxAll = s.max;
  sum->m_meanAll = s.mean;
  sum->m_minAll = s.min;
  sum->m_posAll = s.positiveMean;
  sum->m_negAll = s.negativeMean;
  sum->m_rmsAll = s.rms;
  return sum;
}

CSumChnlFreqData2Trialqv* CMEGData4SpctmProcess::computTrialFreqDataAllClassDataType(
    CMDTrialqv* trial, bool meg, bool eeg, bool good, bool shown) {
  CSumChnlFreqData2Trialqv* last = nullptr;
  for (int cls = 0; cls < 3; ++cls) {
    for (int kind = 0; kind < 4; ++kind) {
      if (CSumChnlFreqData2Trialqv* sum = computTrialFreqData(trial, meg, eeg, good, shown, cls, kind))
        last = sum;
    }
  }
  return last;
}

namespace {

// Calls fn(spectrum) for the class spectrum of every channel of the trial that has one.
template <class Fn>
void forEachChannelSpectrum(CMDTrialqv* trial, int cls, Fn fn) {
  // Channels that are null or have no spectrum of the class are passed over silently, so callers
  // get no sign of how many spectra were handled.
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* channel = trial->getChannel(i);
    if (CSpctmChnlqv* spectrum = channel ? channel->getSpctmChnl(false, cls) : nullptr) fn(spectrum);
  }
}

}  // namespace

// The lambdas capture by reference, which is sound because onEveryTrial runs them before this
// method returns. They must not be kept for later use.
int CMEGData4SpctmProcess::doSpctmMagnitude(int cls) {
  return onEveryTrial([&](CMDTrialqv* trial) {
    forEachChannelSpectrum(trial, cls, [](CSpctmChnlqv* s) { s->computeMagnitude(); });
  });
}

int CMEGData4SpctmProcess::doSpctmPhase(int cls) {
  return onEveryTrial([&](CMDTrialqv* trial) {
    forEachChannelSpectrum(trial, cls, [](CSpctmChnlqv* s) { s->computePhase(); });
  });
}

int CMEGData4SpctmProcess::setSpctmPolarity(int mode, int cls) {
  return onEveryTrial([&](CMDTrialqv* trial) {
    forEachChannelSpectrum(trial, cls, [&](CSpctmChnlqv* s) { s->setPolarity2Magnitude(mode); });
  });
}

int CMEGData4SpctmProcess::setAllTrialSpctmNAN2zero(int cls, int kind) {
  return onEveryTrial([&](CMDTrialqv* trial) { trial->setAllChnlSpctmNAN2zero(cls, kind); });
}

int CMEGData4SpctmProcess::normSpctmValue2ShrtAllTrial(int cls, int kind) {
  return onEveryTrial([&](CMDTrialqv* trial) { trial->setAllChnlSpctmNAN2zero(cls, kind); });
}

int CMEGData4SpctmProcess::rootStrip(int trial, bool all, unsigned int timeBegin,
                                     unsigned int timeEnd, double factor, int cls, int kind) {
  // With all set the trial argument is ignored and the result is 1 whenever trial slots exist; the
  // single form hands back the trial's own result instead.
  if (all) {
    return onEveryTrial(
        [&](CMDTrialqv* t) { t->rootStrip(timeBegin, timeEnd, factor, -1, true, cls, kind); });
  }
  CMDTrialqv* one = singleTrial(trial);
  return one ? one->rootStrip(timeBegin, timeEnd, factor, -1, true, cls, kind) : 0;
}

int CMEGData4SpctmProcess::transformSpctm2log(int trial, int cls, bool kind, int channel,
                                              bool allChannels) {
  CMDTrialqv* one = singleTrial(trial);
  // The trial's method takes the channel arguments before class and kind, the reverse of this
  // method's own order. They convert into one another without an error, so a mix-up would not be
  // caught when compiling.
  return one ? one->transformSpctm2log(channel, allChannels, cls, kind ? 1 : 0) : 0;
}

int CMEGData4SpctmProcess::findSpctmPeaks(int, double, int, int cls) {
  if (!m_trials.slots.exist() || m_trials.slots.count() <= 0) return 0;
  CMDTrialqv* trial = getTrialqv(-1);
  return trial && trial->getSpctmTrial(false, cls) ? 1 : 0;
}

int CMEGData4SpctmProcess::findSpctmPeaksPro(int flag, double value, int further, int cls) {
  CDlgChnlSelect dialog;
  if (dialog.DoModal() != IDOK) return 0;
  return findSpctmPeaks(flag, value, further, cls);
}
