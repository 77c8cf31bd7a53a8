// The Fourier analyser.
#include "analysis/time_frequency/MEGFourierTransform.h"

#include "afxui/Ui.h"
#include "afxui/Wnd.h"
#include "analysis/time_frequency/TimFreqLinks.h"
#include "analysis/time_frequency/TimFreqTrialLoop.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "analysis/wave_result/WaveAnalyzDataxFrq.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"
#include "dsp/transforms/MeFourierTrnsfm.h"

#include <algorithm>
#include <new>
#include <vector>

// Computes the Fourier spectrum of a time window per channel, plus a control window and their
// difference when asked, and averages spectra over trials. beginRun picks the dataset and may rent
// a result trial; runTrials sends trials through ft4Trials to doFtKestrune, which pads samples
// into timeBuffer, transforms them into realBuffer and imagBuffer, and stores them in the trial's
// own records or adds them to the result trial's sums. endRun turns those sums into averages and
// must come last, as it gives back the result trial and the dataset. The buffers are shared by
// successive channels and windows, so each spectrum is stored before the next is computed.
CMEGFourierTransform::CMEGFourierTransform() = default;

CMEGFourierTransform::~CMEGFourierTransform() {
  cleanFrqBuf();
  cleanMixAcBuf();
}

// Buffers are kept while both sizes stay the same: a second call with (1024, 1024) allocates
// nothing, while (1024, 2048) drops all three first. The allocations test for null pointers, so
// they count on cleanFrqBuf leaving them null. A size of zero or less needs no buffer and counts
// as success.
int CMEGFourierTransform::checkInitTimeRIBuff4Acum(INT64 nTime, INT64 nSpectrum) {
  if (nTime != timeLength || nSpectrum != spectrumLength) cleanFrqBuf();
  // Set after the cleaning, because cleanFrqBuf resets both lengths to 0.
  timeLength = nTime;
  spectrumLength = nSpectrum;
  if (nTime > 0 && !timeBuffer) timeBuffer = newBuffer1D(nTime, true);
  if (nSpectrum > 0 && !realBuffer) realBuffer = newBuffer1D(nSpectrum, true);
  if (nSpectrum > 0 && !imagBuffer) imagBuffer = newBuffer1D(nSpectrum, true);
  return (nTime <= 0 || timeBuffer) && (nSpectrum <= 0 || (realBuffer && imagBuffer)) ? 1 : 0;
}

// Follows the pattern of checkInitTimeRIBuff4Acum for the pair of mean buffers: a new n drops
// both, and an n of zero or less succeeds without allocating.
int CMEGFourierTransform::checkInitMixActCtlBuff(INT64 n) {
  if (n != mixLength) cleanMixAcBuf();
  mixLength = n;
  if (n > 0 && !mixMeanR) mixMeanR = newBuffer1D(n, true);
  if (n > 0 && !mixMeanI) mixMeanI = newBuffer1D(n, true);
  return n <= 0 || (mixMeanR && mixMeanI) ? 1 : 0;
}

int CMEGFourierTransform::cleanFrqBuf() {
  if (timeBuffer) freeBuffer1D(timeBuffer);
  if (realBuffer) freeBuffer1D(realBuffer);
  if (imagBuffer) freeBuffer1D(imagBuffer);
  timeLength = spectrumLength = 0;
  return 1;
}

int CMEGFourierTransform::cleanMixAcBuf() {
  if (mixMeanR) freeBuffer1D(mixMeanR);
  if (mixMeanI) freeBuffer1D(mixMeanI);
  mixLength = 0;
  return 1;
}

CMEGFourierTransform02Prcs::CMEGFourierTransform02Prcs() = default;
CMEGFourierTransform02Prcs::~CMEGFourierTransform02Prcs() = default;

// Fails only when the trial is null or gives no header. The summaries are computed last, once the
// header fields are filled in, and their outcome does not change the return value.
int CMEGFourierTransform02Prcs::setFrqData2Trial(CMeFourierTrnsfmqv*, CMDTrialqv* trial, int kind, INT64 n,
                                                 int trialCount, bool) {
  auto* head = trial ? static_cast<CFreqDataTrialqv*>(trial->getFreqDataTrial(kind, true)) : nullptr;
  if (!head) {
    report("Getting waveform analysis result of frequency  failed !?");
    return 0;
  }
  head->m_kind = kind;
  head->m_size = n;
  head->m_halfSize = n / 2;
  // Only kind 1 describes the control window; the difference, kind 2, is filed under the active
  // window. Both ends are inclusive, so samples 100 to 355 give a window length of 256.
  const INT64 start = kind == 1 ? controlStart : activeStart, end = kind == 1 ? controlEnd : activeEnd;
  head->m_winLength = end - start + 1;
  head->m_winStart = start;
  head->m_winEnd = end;
  if (dataset) {
    head->m_recSampleRate = dataset->getMEGRecordInfoqv()->orgSampleRate;
    head->m_sampleRate = dataset->getSampleRate();
  }
  head->m_trigShift = triggerShift;
  head->m_chnlInTrial = trial->getTotalChannel();
  head->m_goodChnl = goodChannelsOnly;
  head->m_visibleChnl = visibleChannelsOnly;
  head->m_chnlType = channelType;
  head->m_trialCount = trialCount;
  head->m_goodTrial = goodTrialsOnly;
  head->m_recordedTrial = recordedTrialsOnly;
  if (dataset) dataset->computTrialFreqDataAllClassDataType(trial, false, false, false, false);
  return 1;
}

// Bin k lies at k * rate / n. At 1000 Hz with n = 1024 the step is about 0.977 Hz, and bin 512
// falls on m_freqMax, 500 Hz. Without a dataset the rate is 1, so frequencies are in cycles per
// sample. The name and label stay as they were when channel is null.
void CMEGFourierTransform02Prcs::setRecordFields(CMDChannelqv* channel, CFreqDataChnlqv* data, INT64 n, INT64 start,
                                                 INT64 end, int kind) {
  const double rate = dataset ? dataset->getSampleRate() : 1.0;
  if (channel) {
    data->m_name = channel->getSensorTypeName();
    data->m_label = channel->recordedName;
  }
  data->m_freqMax = rate * 0.5;
  data->m_freqStep = n > 0 ? rate / static_cast<double>(n) : 0;
  data->m_freqMin = 0;
  data->m_kind = kind;
  data->m_sampleRate = rate;
  data->m_preTrigPts = dataset ? dataset->getPreTrigPts() : 0;
  data->m_halfPts = n / 2;
  data->m_fftPts = n;
  data->m_firstSample = start;
  data->m_lastSample = end;
}

// The steps depend on each other: the bins must be in data before the backup is taken, and
// setWaveResult reads its arrays from data, not from the shared buffers. A null data or a failed
// step gives 0.
int CMEGFourierTransform02Prcs::setAnalyzFrqData2Chnl(CMDChannelqv* channel, CFreqDataChnlqv* data, INT64 n,
                                                      INT64 start, INT64 end, int kind) {
  if (!data || !data->setRealImag(realBuffer, imagBuffer, n, 0, 0) || !data->backupData()) return 0;
  setRecordFields(channel, data, n, start, end, kind);
  return setWaveResult(channel, data, kind);
}

int CMEGFourierTransform02Prcs::setWaveResult(CMDChannelqv* channel, const CFreqDataChnlqv* data, int kind) {
  if (!channel || !data) return 0;
  // The spectrum of a real signal mirrors itself above half the sampling rate, so bins 0 to n / 2
  // inclusive carry all of it: 1024 points give 513 bins.
  const INT64 bins = data->m_nFreq / 2 + 1;
  if (data->m_nFreq < 2 || !data->m_real || !data->m_imag || !data->m_magnitude || !data->m_angle) return 0;
  CChnlWaveAnalyzedResultqv* results = channel->getWaveAnalyzeResult(1, kind);
  CWaveAnalyzDataxFrqqv* record = results ? results->getFrqAnalyData(1) : nullptr;
  // The record must hold bins values per array before the four copies below write into it.
  if (!record || !record->checkInit(bins)) {
    report("Getting waveform analysis result of frequency  failed !?");
    return 0;
  }
  std::copy(data->m_real, data->m_real + bins, record->real);
  std::copy(data->m_imag, data->m_imag + bins, record->imag);
  std::copy(data->m_magnitude, data->m_magnitude + bins, record->amplitude);
  std::copy(data->m_angle, data->m_angle + bins, record->phase);
  return 1;
}

// A null trial is accepted and does nothing. The first argument 0, where setWaveResult passes 1,
// goes with the null test: a channel without results of a kind is skipped.
void CMEGFourierTransform02Prcs::cleanWaveResults(CMDTrialqv* trial) {
  for (int i = 0; trial && i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* ch = trial->getChannel(i);
    for (int kind = 0; ch && kind < 3; ++kind)
      if (CChnlWaveAnalyzedResultqv* results = ch->getWaveAnalyzeResult(0, kind)) results->cleanFreqAnalyData();
  }
}

namespace {

// diff := active - control for the four arrays; with add, diff += active - control.
int formDifference(const CFreqDataChnlqv* a, const CFreqDataChnlqv* c, CFreqDataChnlqv* d, bool add) {
  const INT64 n = a->m_nFreq;
  // Both spectra must have the same number of bins, since they are subtracted index by index; the
  // difference record is sized to match before its pointers are taken below.
  if (n <= 0 || c->m_nFreq != n || !d->checkInit(n)) return 0;
  const double* pa[4] = {a->m_real, a->m_imag, a->m_magnitude, a->m_angle};
  const double* pc[4] = {c->m_real, c->m_imag, c->m_magnitude, c->m_angle};
  double* pd[4] = {d->m_real, d->m_imag, d->m_magnitude, d->m_angle};
  for (int k = 0; k < 4; ++k) {
    if (!pa[k] || !pc[k] || !pd[k]) return 0;
    for (INT64 i = 0; i < n; ++i) pd[k][i] = (add ? pd[k][i] : 0.0) + pa[k][i] - pc[k][i];
  }
  return d->backupData();
}

}  // namespace

int CMEGFourierTransform02Prcs::setAnalyzFrqData2ChnlX(CMDChannelqv* channel, CFreqDataChnlqv* active,
                                                       CFreqDataChnlqv* control, CFreqDataChnlqv* diff) {
  if (!channel || !active || !control || !diff) return 0;
  if (!formDifference(active, control, diff, false)) return 0;
  const INT64 n = active->m_nFreq;
  setRecordFields(channel, diff, n, activeStart, activeEnd, 2);
  // Replaces the name and label that setRecordFields has just taken from the channel, so the
  // difference record carries those of both its sources; this has to follow that call.
  diff->m_name = active->m_name + control->m_name;
  diff->m_label = active->m_label + control->m_label;
  return setWaveResult(channel, diff, 2);
}

int CMEGFourierTransform02Prcs::setAnalyzFrqData2ChnlXTrl(CMDChannelqv* channel, CFreqDataChnlqv* active,
                                                          CFreqDataChnlqv* control, CFreqDataChnlqv* diff) {
  // The difference of the sums, never a sum of differences added onto it.
  return setAnalyzFrqData2ChnlX(channel, active, control, diff);
}

// A dataset list, when present, decides the dataset; otherwise the one already set is used. A null
// dataset or current trial ends the preparation before anything is rented.
int CMEGFourierTransform02Prcs::prepareRun(bool clearResult) {
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!dataset) return 0;
  currentTrial = dataset->getTrialqv(-1);
  if (!currentTrial) return 0;
  startTrialRange();
  if (multiTrialResults && trialMode != 0) {
    if (!tfa::rentResultTrial(*this, clearResult)) return 0;
    // Spectra left in the rented trial would otherwise show up for channels that this run does not
    // reach. The Hilbert analyser passes false, as it writes nothing to this trial.
    if (clearResult) {
      workTrial->_cleanFreqDataAllChnl();
      workTrial->_cleanFreqDataTrl();
      cleanWaveResults(workTrial);
    }
    // The current trial's channels and sample count count.
    if (!tfa::reopenAfterRent(*this)) return 0;
  }
  return 1;
}

// The transformer belongs to this object. It may still be null if no trial reached getFt(true),
// which delete accepts.
CMEGFourierTransform03Comp::~CMEGFourierTransform03Comp() { delete transformer; }

// Creates the transformer at most once and reuses it for later trials. With create false, or when
// memory runs out, the result can be null, so callers must test it.
CMeFourierTrnsfmqv* CMEGFourierTransform03Comp::getFt(bool create) {
  if (!transformer && create) transformer = new (std::nothrow) CMeFourierTrnsfmqv();
  return transformer;
}

// Needs a transformer, so getFt(true) has to come first. One length N, taken from the active
// window, serves both windows, which keeps their bins aligned for the difference. Unselected
// channels are skipped, but a failed transform or store ends the trial with 0.
int CMEGFourierTransform03Comp::doFtKestrune(CMDTrialqv* trial, CMDTrialqv* work) {
  if (!trial || !transformer) return 0;
  const INT64 size = activeEnd - activeStart + 1;
  if (size <= 0) return 0;
  // The window is padded up to a transform length: 600 samples are analysed with N = 1024, so the
  // bin spacing follows N, not the window length.
  const INT64 N = getSizeFftCeiling(size);
  if (N < 2 || !checkInitTimeRIBuff4Acum(N, N)) return 0;
  const bool mixing = mixActiveControl && useControl;
  if (mixing && !checkInitMixActCtlBuff(N)) return 0;
  analysisName = transformer->m_ftName;
  // The trial's own spectra are dropped only if a result trial receives them; without one they are
  // stored whatever discardWorkTrial says, or the run would leave nothing behind.
  const bool storeOwn = !(work && discardWorkTrial);
  channelsDone = 0;
  const int n = trial->getTotalChannel();
  for (int i = 0; i < n; ++i) {
    CMDChannelqv* ch = nullptr;
    const CMDChannelqv* src = channelSamples(trial, i, ch);
    if (!src) continue;
    const INT64 last = src->getTotalSample() - 1;
    CMDChannelqv* workCh = work ? work->getChannel(i) : nullptr;
    // Runs the control window first when there is one, then the active window. Both passes
    // overwrite the same three buffers, so the trial's record and the sum must be written within
    // the pass.
    for (int kind = useControl ? 1 : 0; kind >= 0; --kind) {
      const INT64 start = kind == 1 ? controlStart : activeStart;
      const INT64 end = kind == 1 ? controlEnd : activeEnd;
      auto* record = static_cast<CFreqDataChnlqv*>(ch->getFreqChnl(true, kind));
      if (!record) return 0;
      // The end is clamped to the channel's last sample: a window ending at 1199 on a channel of
      // 1000 samples is read up to 999.
      if (!padData4wavelet(start, std::min(end, last), const_cast<double*>(src->getDataWave()), timeBuffer, N,
                           dcOffset != 0))
        return 0;
      if (!transformer->meFt(timeBuffer, realBuffer, imagBuffer, N)) {
        report("Fourier transform computing error!");
        return 0;
      }
      if (storeOwn && !setAnalyzFrqData2Chnl(ch, record, N, start, end, kind)) return 0;
      if (workCh) {
        auto* sum = static_cast<CFreqDataChnlqv*>(workCh->getFreqChnl(true, kind));
        if (sum) {
          // The first computed trial replaces whatever the result record holds and later ones are
          // added. The record stays a plain sum until _02ftComplete divides it.
          if (computedTrials == 0)
            sum->setRealImag(realBuffer, imagBuffer, N, 0, 0);
          else
            sum->addRealImag(realBuffer, imagBuffer, N, 0, 0);
          setRecordFields(workCh, sum, N, start, end, kind);
        }
      }
    }
    if (mixing) {
      // Fetched without creating, so a missing active or control record simply leaves out the
      // difference. This must wait until both passes above are over.
      auto* a = static_cast<CFreqDataChnlqv*>(ch->getFreqChnl(false, 0));
      auto* c = static_cast<CFreqDataChnlqv*>(ch->getFreqChnl(false, 1));
      if (storeOwn && a && c) setAnalyzFrqData2ChnlX(ch, a, c, static_cast<CFreqDataChnlqv*>(ch->getFreqChnl(true, 2)));
      if (workCh) {
        auto* wa = static_cast<CFreqDataChnlqv*>(workCh->getFreqChnl(false, 0));
        auto* wc = static_cast<CFreqDataChnlqv*>(workCh->getFreqChnl(false, 1));
        if (wa && wc)
          setAnalyzFrqData2ChnlXTrl(workCh, wa, wc, static_cast<CFreqDataChnlqv*>(workCh->getFreqChnl(true, 2)));
      }
    }
    ++channelsDone;
    // Tested after a channel is finished, so a stop never leaves a channel half stored, and the
    // headers below are still written for the channels done.
    if (stopRequested.load()) break;
  }
  if (!storeOwn) return 1;
  int ok = setFrqData2Trial(transformer, trial, 0, N, 1, true);
  if (useControl) {
    // The call stands before && ok so that this header is written even when an earlier one failed.
    ok = setFrqData2Trial(transformer, trial, 1, N, 1, true) && ok;
    ok = setFrqData2Trial(transformer, trial, 2, N, 1, true) && ok;
  }
  return ok ? 1 : 0;
}

// Old frequency results are cleared before the new analysis, so a failure further on cannot leave
// them looking like this run's. A trial that takesTrial refuses keeps its results. The method
// settings are handed to the transformer for each trial.
int CMEGFourierTransform06Trial::ft4Trials(CMDTrialqv* trial, CMDTrialqv* work) {
  if (!takesTrial(trial)) return 0;
  trial->_cleanFreqDataAllChnl();
  trial->_cleanFreqDataTrl();
  cleanWaveResults(trial);
  if (!holdSamples(trial)) return 0;
  if (!getFt(true)) return 0;
  transformer->m_ftMethod = ftMethod;
  transformer->m_ftEngine = ftVariant;
  // The method's name is what the progress and the success texts say the trial was analysed with.
  transformer->m_ftName = ftMethod == 1 ? "DFT" : "FFT";
  const int result = doFtKestrune(trial, work);
  sampleTrial = nullptr;
  filteredTrial.reset();
  return result;
}

// Without a result trial there is nothing to average and the completion succeeds. With one, it is
// given back even if no trial was computed. The dataset is still needed here, so this must run
// before endTransformRun releases it.
int CMEGFourierTransformqv::_02ftComplete() {
  if (!workTrial) return 1;
  CMDTrialqv* r = workTrial;
  int ok = 1;
  if (computedTrials > 0) {
    // Complex values are averaged, so phase matters: 3+4i and -3-4i sum to 0 and average to 0,
    // although each has magnitude 5.
    const double factor = 1.0 / static_cast<double>(computedTrials);
    INT64 n = 0;
    for (int i = 0; i < r->getTotalChannel(); ++i) {
      CMDChannelqv* ch = r->getChannel(i);
      if (!ch) continue;
      for (int kind = 0; kind < 2; ++kind) {
        auto* rec = static_cast<CFreqDataChnlqv*>(ch->getFreqChnl(false, kind));
        if (!rec || rec->m_nFreq <= 0 || !rec->m_real || !rec->m_imag) continue;
        n = rec->m_nFreq;
        // Scaled in copies, so that setRealImag is not handed the record's own arrays as its
        // source while it fills them.
        std::vector<double> re(rec->m_real, rec->m_real + n), im(rec->m_imag, rec->m_imag + n);
        for (INT64 k = 0; k < n; ++k) {
          re[k] *= factor;
          im[k] *= factor;
        }
        rec->setRealImag(re.data(), im.data(), n, 0, 0);
        rec->backupData();
        setWaveResult(ch, rec, kind);
      }
      auto* a = static_cast<CFreqDataChnlqv*>(ch->getFreqChnl(false, 0));
      auto* c = static_cast<CFreqDataChnlqv*>(ch->getFreqChnl(false, 1));
      // Formed again from the averages, replacing any difference made from the running sums; it
      // must follow the scaling of both records.
      if (useControl && a && c) setAnalyzFrqData2ChnlX(ch, a, c, static_cast<CFreqDataChnlqv*>(ch->getFreqChnl(true, 2)));
    }
    // n stays 0 when no channel held a usable sum; no headers are written then.
    if (n > 0) {
      ok = setFrqData2Trial(transformer, r, 0, n, computedTrials, true);
      if (useControl) {
        ok = setFrqData2Trial(transformer, r, 1, n, computedTrials, true) && ok;
        ok = setFrqData2Trial(transformer, r, 2, n, computedTrials, true) && ok;
      }
    }
  }
  dataset->wkVtTrialReturn(r);
  workTrial = nullptr;
  return ok;
}

// Keeps the loop's outcome in runResult as an int, which endTransformRun casts back. The two may
// be called from different steps of a run, so the outcome cannot simply be returned.
void CMEGFourierTransform02Prcs::runTransformTrials(const std::function<int(CMDTrialqv*, CMDTrialqv*)>& analyse) {
  runResult = static_cast<int>(tfa::runTrialModes(*this, tfa::kTransformLoopTexts, analyse));
}

// The dataset is released and the viewer redrawn before the outcome is looked at, so both happen
// after a failed run too.
int CMEGFourierTransform02Prcs::endTransformRun(int completed, const char* failureText) {
  releaseDataset();
  updateViewer();
  if (static_cast<tfa::TrialLoopResult>(runResult) != tfa::TrialLoopResult::success || !completed) {
    setProInfo(failureText);
    return 0;
  }
  return 1;
}

int CMEGFourierTransformqv::beginRun() {
  return beginPreparedRun(_01ftPrepare(), "No channel for Fourier transform computing!");
}

void CMEGFourierTransformqv::runTrials() {
  runTransformTrials([this](CMDTrialqv* t, CMDTrialqv* w) { return ft4Trials(t, w); });
}

// The average is completed first, while the dataset is still held, and its outcome is passed on so
// that a failed completion fails the run even if the trials succeeded.
int CMEGFourierTransformqv::endRun() {
  const int completed = _02ftComplete();
  tfa::holdResultTrial(*this);
  return endTransformRun(completed, "Computing Fourier transform error!");
}

int CMEGFourierTransformqv::ft4MEGDataset() { return tfa::runWhole(*this); }
