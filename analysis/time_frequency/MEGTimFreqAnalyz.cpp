// The base of the wavelet and Gabor analysers.
#include "analysis/time_frequency/MEGTimFreqAnalyz.h"

#include "afx/MessageBox.h"
#include "afxui/Ui.h"
#include "afxui/Wnd.h"
#include "analysis/time_frequency/TimFreqLinks.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/transforms/CwtData01CMorlet06Cmp.h"
#include "dsp/transforms/GaborTransform.h"
#include "core/markers/MarkerData.h"
#include "dataset/spectrum/SpctmChnl.h"

#include <algorithm>
#include <atomic>
#include <vector>

// Provides what time-frequency analysers share: accumulation buffers, a memory check, the walk
// over a trial's channels, and the headers of the resulting spectra. channelWalk runs a caller's
// transform on the control and active windows of each channel, possibly on several threads, and
// passes the matrices to storeLayer, which writes them to the analysed trial, the result trial or
// both. Layer 0 is the active window, 1 the control and 2 the active window corrected by the
// control's means. Headers are filled from a Morlet or Gabor transformer through one common
// routine, and cross-channel work is handed to ccdPrcs.
CMEGTimFreqAnalyz::CMEGTimFreqAnalyz() = default;

CMEGTimFreqAnalyz::~CMEGTimFreqAnalyz() {
  // The 2D buffers are freed with the sizes they were allocated with, so the two counts may be
  // reset only afterwards.
  if (acumBuf) freeBuffer1D(acumBuf);
  if (acumBufR) freeBuffer2D(acumTimePts, acumFreqPts, acumBufR);
  if (acumBufI) freeBuffer2D(acumTimePts, acumFreqPts, acumBufI);
  acumTimePts = acumFreqPts = 0;
  if (mixMeanR) freeBuffer1D(mixMeanR);
  if (mixMeanI) freeBuffer1D(mixMeanI);
}

// With unchanged sizes the buffers are kept and their contents are not cleared. Otherwise the old
// matrices are freed under the old sizes before the new ones are recorded. If an allocation failed
// earlier, the same sizes do not pass the first test, so the allocation is tried again. A size of
// zero or less frees everything and succeeds.
int CMEGTimFreqAnalyz::checkInitTimeRIBuff4Acum(INT64 n, INT64 m) {
  if (n == acumTimePts && m == acumFreqPts && (n <= 0 || m <= 0 || (acumBuf && acumBufR && acumBufI))) return 1;
  if (acumBuf) freeBuffer1D(acumBuf);
  if (acumBufR) freeBuffer2D(acumTimePts, acumFreqPts, acumBufR);
  if (acumBufI) freeBuffer2D(acumTimePts, acumFreqPts, acumBufI);
  acumTimePts = n;
  acumFreqPts = m;
  if (n <= 0 || m <= 0) return 1;
  acumBuf = newBuffer1D(n, true);
  acumBufR = newBuffer2D(n, m, true);
  acumBufI = newBuffer2D(n, m, true);
  return acumBuf && acumBufR && acumBufI ? 1 : 0;
}

int CMEGTimFreqAnalyz::checkInitMixActCtlBuff(INT64 n) {
  // Both pointers are tested as well as the length, so a pair left incomplete by a failed
  // allocation is not taken for a usable one.
  if (n == mixLength && mixMeanR && mixMeanI) return 1;
  if (mixMeanR) freeBuffer1D(mixMeanR);
  if (mixMeanI) freeBuffer1D(mixMeanI);
  mixLength = n;
  if (n <= 0) return 1;
  mixMeanR = newBuffer1D(n, true);
  mixMeanI = newBuffer1D(n, true);
  return mixMeanR && mixMeanI ? 1 : 0;
}

double CMEGTimFreqAnalyz::availableMemoryMB() { return memory.getAvailableMemoryMB(); }

CMEGTimFreqAnalyz00Prcs::CMEGTimFreqAnalyz00Prcs() = default;
CMEGTimFreqAnalyz00Prcs::~CMEGTimFreqAnalyz00Prcs() = default;

// The common end of setCwtData2Trial and setGbtData2Trial, which check type before coming here.
// The order matters: sizes and frequency limits are set first, then the old selection is fitted to
// them, and the summaries are computed last from the finished header.
int CMEGTimFreqAnalyz00Prcs::writeHeader(const HeaderSource& from, CMDTrialqv* trial, int type, int mode, int chnls,
                                         int trials, bool stored) {
  if (!trial) return 0;
  CSpctmTrialqv* head = trial->getSpctmTrial(true, type);
  if (!head) {
    report("Getting spectral trial failed !?");
    return 0;
  }
  head->m_flagR = 1;
  head->m_flagI = 1;
  head->m_flagX = stored ? 1 : 0;
  // The corrected layer, type 2, is still a spectrum of the active window, so it shares the bounds
  // of type 0.
  if (type == 0 || type == 2) {
    head->m_winBegin = activeStart;
    head->m_winEnd = activeEnd;
  } else {
    head->m_winBegin = controlStart;
    head->m_winEnd = controlEnd;
  }
  head->m_spctmClass = type;
  head->m_winLength = from.timeDataLength;
  head->m_timeStep = from.timeStep;
  head->m_beginOffset = head->m_beginOffset2 = from.border;
  head->m_cmptMode = mode;
  head->m_cmptType = 1;
  head->m_timePt = from.timePts;
  head->m_freqPt = from.freqPts;
  head->m_freqLow = from.freqLow;
  head->m_freqHigh = from.freqHigh;
  head->m_logFreq = from.stepPower;
  head->m_freqStep = from.freqStepLinear;
  head->m_freqRatio = from.freqStepRatio;
  head->m_sampleRate = head->m_sampleRate2 = from.sampleRate;
  head->m_analysisValue = chnls;
  head->m_analysisSetting = triggerShift;
  head->m_chnlCount = trial->getTotalChannel();
  head->m_analysisFlag[0] = goodChannelsOnly;
  head->m_analysisFlag[1] = visibleChannelsOnly;
  head->m_analysisFlag[2] = channelType;
  head->m_trialCount = trials;
  head->m_goodTrialsOnly = goodTrialsOnly;
  head->m_trialFilter = recordedTrialsOnly;
  // A selection left from an earlier spectrum of another size is brought into this one.
  head->setTrialSpctmSelectTime(head->m_selTimeBegin, head->m_selTimeEnd);
  head->setTrialSpctmSelectFreq(head->m_selFreqBegin, head->m_selFreqEnd);
  if (dataset) dataset->computTrialSpctmAllDataType(trial, false, false, false, false, type);
  return 1;
}

int CMEGTimFreqAnalyz00Prcs::setCwtData2Trial(CCwtData01CMorletqv* cwt, CMDTrialqv* trial, int type, int mode,
                                              int chnls, int trials, bool stored) {
  if (!cwt || !trial) return 0;
  // Tested before writeHeader, which would otherwise ask the trial to create a spectral header for
  // a layer that does not exist.
  if (type < 0 || type > 2) {
    report("Getting spectral trial failed !?");
    return 0;
  }
  // The values are matched to the fields of HeaderSource by position, so a change in the order of
  // its fields must be repeated here and in setGbtData2Trial.
  const HeaderSource from{cwt->m_timeDataSize, static_cast<INT64>(cwt->m_timeStep), cwt->m_border,
                          cwt->m_spctmTimePts, cwt->m_spctmFreqPts, cwt->m_freqLow, cwt->m_freqHigh,
                          cwt->m_freqStepLinear, cwt->m_freqStepRatio, cwt->m_sampleRate, cwt->m_freqStepPower};
  return writeHeader(from, trial, type, mode, chnls, trials, stored);
}

int CMEGTimFreqAnalyz00Prcs::setGbtData2Trial(CGaborTransform* gbt, CMDTrialqv* trial, int type, int mode, int chnls,
                                              int trials, bool stored) {
  if (!gbt || !trial) return 0;
  if (type < 0 || type > 2) {
    report("Getting spectral trial failed !?");
    return 0;
  }
  // Same field order as for the wavelet; here m_tau fills the place of the time step and
  // m_freqBands that of the number of frequency points.
  const HeaderSource from{gbt->m_timeDataSize, gbt->m_tau, gbt->m_border, gbt->m_spctmTimePts, gbt->m_freqBands,
                          gbt->m_freqLow, gbt->m_freqHigh, gbt->m_freqStepLinear, gbt->m_freqStepRatio,
                          gbt->m_sampleRate, gbt->m_freqStepPower};
  return writeHeader(from, trial, type, mode, chnls, trials, stored);
}

int CMEGTimFreqAnalyz00Prcs::setSpctmCCData() {
  if (!ccdPrcs) return 0;
  ccdPrcs->progressWnd = progressWnd;
  ccdPrcs->name = analysisName + ":Cross-channel::";
  return 1;
}

// The processor is shared with the accumulating variant, so each of these calls sets the counters
// and the accumulate flag anew; a flag left at 1 from an earlier call would carry over into this
// one.
int CMEGTimFreqAnalyz00Prcs::cmpCrossChnlData(CMDTrialqv* trial, CMDTrialqv* rslt, int type) {
  if (!ccdPrcs) return 0;
  setProInfo("Preparing to compute cross-channel spectral data...");
  ccdPrcs->name = analysisName + ":Cross-channel::";
  ccdPrcs->trialCount = totalTrials;
  ccdPrcs->currentTrial = currentTrialIndex;
  ccdPrcs->trialsDone = computedTrials;
  ccdPrcs->accumulate = 0;
  return ccdPrcs->cmpTrlSpctmCCDataX(trial, rslt, type);
}

// The trial is both source and destination, for the active layer 0 only. The count of work done is
// the window number here, not the number of computed trials.
int CMEGTimFreqAnalyz00Prcs::cmpCrossChnlDataAcum(CMDTrialqv* trial, INT64 window) {
  if (!ccdPrcs) return 0;
  ccdPrcs->name = analysisName + ":Cross-channel accumulating::";
  ccdPrcs->trialCount = totalTrials;
  ccdPrcs->currentTrial = currentTrialIndex;
  ccdPrcs->trialsDone = window;
  ccdPrcs->accumulate = 1;
  return ccdPrcs->cmpTrlSpctmCCDataX(trial, trial, 0);
}

// Works on the result trial alone, with accumulate switched off again in case the last call was an
// accumulating one.
int CMEGTimFreqAnalyz00Prcs::cmpCrossChnlData4TrlSum(CMDTrialqv* rslt, int type) {
  if (!ccdPrcs) return 0;
  ccdPrcs->name = ":Cross-channel::";
  ccdPrcs->trialCount = totalTrials;
  ccdPrcs->currentTrial = currentTrialIndex;
  ccdPrcs->trialsDone = computedTrials;
  ccdPrcs->accumulate = 0;
  return ccdPrcs->cmpTrlSpctmCCData2TrlSum(rslt, type);
}

// Every layer with its backup and the summed records are counted: an estimate of one part a
// layer lets a run start that runs out of memory half-way.
double CMEGTimFreqAnalyz00Prcs::channelRunNeedMB(INT64 n, INT64 timePts, INT64 freqPts) const {
  // Size in MB of one matrix of 8-byte doubles: 1000 time points by 100 frequencies take about
  // 0.76 MB.
  const double plane = static_cast<double>(timePts) * static_cast<double>(freqPts) * 8.0 / 1048576.0;
  const double layers = useControl ? 3.0 : 1.0;
  const bool resultTrial = multiTrialResults && trialMode != 0 && dataset && dataset->getTotalTrial() > 1;
  // Three parts a layer; the analysed trial keeps a backup copy of each.
  double mb = 0;
  // Example for one trial with control, 150 channels and 4 threads: 150 * 3 * 3 * 2 = 2700 planes
  // here, 72 for the summed records and 16 for the threads. These 2788 planes of 0.763 MB come to
  // about 2127 MB. With a result trial and discardWorkTrial this term drops out.
  if (!(resultTrial && discardWorkTrial)) mb += static_cast<double>(n) * layers * 3 * 2 * plane;
  if (resultTrial) mb += static_cast<double>(n) * layers * 3 * plane;
  // The six summed records of four parts a layer, in each trial that holds spectra.
  mb += (resultTrial ? 2 : 1) * layers * 24 * plane;
  // The transform's four matrices, once a thread.
  mb += tfa::workThreadCount(workThreads) * 4 * plane;
  return mb;
}

// Returns 1 when memory is short, 2 when the user declines and 3 to go on. For a need of 2000 MB,
// 1900 available gives 1, 3500 asks the user if ask is set, and 4500 gives 3 without asking.
int CMEGTimFreqAnalyz00Prcs::checkChannelRunMemory(INT64 n, INT64 timePts, INT64 freqPts, bool ask) {
  const double need = channelRunNeedMB(n, timePts, freqPts);
  const double avail = availableMemoryMB();
  if (avail < need) {
    report("There is no memory for computing Channel-cross spectral data!");
    return 1;
  }
  if (ask && avail <= 2 * need &&
      report("The memory size may be not enough for efficiently computing spectrum, would you like to continue?!",
             MB_YESNO) != IDYES)
    return 2;
  return 3;
}

// The two destinations are treated differently: failing to store in the analysed trial fails the
// call, while a result channel without a spectrum record is passed over.
int CMEGTimFreqAnalyz00Prcs::storeLayer(CMDChannelqv* own, bool storeOwn, CMDChannelqv* result, int layer,
                                        double** re, double** im, double** value, INT64 timePts, INT64 freqPts) {
  if (storeOwn) {
    CSpctmChnlqv* s = own ? own->getSpctmChnl(true, layer) : nullptr;
    if (!s || !s->addSpctmDataRIM(re, im, value, timePts, freqPts, 0, 1, 1)) return 0;
  }
  if (result) {
    CSpctmChnlqv* s = result->getSpctmChnl(true, layer);
    // The condition groups as (stageResult || computedTrials == 0) ? 1 : 0. It tells the first
    // contribution, which starts the record, from those of later trials, which are summed onto it.
    if (s) s->addSpctmDataRIM(re, im, value, timePts, freqPts, 0, stageResult || computedTrials == 0 ? 1 : 0, 0);
  }
  return 1;
}

namespace {

// Gives one mean per frequency, taken over time: for two time points with values 2 and 6 at a bin,
// the result there is 4. timePts must be at least 1, which channelWalk checks.
void rowMeans(double** m, INT64 timePts, INT64 freqPts, std::vector<double>& out) {
  out.assign(static_cast<size_t>(freqPts), 0.0);
  for (INT64 t = 0; t < timePts; ++t)
    for (INT64 f = 0; f < freqPts; ++f) out[f] += m[t][f];
  for (double& v : out) v /= static_cast<double>(timePts);
}

// Subtracts the control's per-bin means from the active coefficients and derives the third
// matrix again: from the corrected coefficient for the kinds that are one of its functions,
// else as the difference from the control's mean. Keeping the active window's own value would
// give a result whose power is the active power, not that of its corrected coefficients.
void mixActiveWithControl(const CMEGTimFreqAnalyz00Prcs::WindowOut& out, INT64 timePts, INT64 freqPts,
                          const std::vector<double>& meanR, const std::vector<double>& meanI,
                          const std::vector<double>& meanP, int kind) {
  const bool derived = tfa::derivedFromCoefficient(kind);
  for (INT64 t = 0; t < timePts; ++t)
    for (INT64 f = 0; f < freqPts; ++f) {
      // Both parts are corrected before the third matrix is derived: 4+4i with a control mean of
      // 1+0i becomes 3+4i, and derivedValue sees that. For other kinds a value of 10 with a
      // control mean of 7 becomes 3.
      out.re[t][f] -= meanR[f];
      out.im[t][f] -= meanI[f];
      out.value[t][f] = derived ? tfa::derivedValue(kind, out.re[t][f], out.im[t][f]) : out.value[t][f] - meanP[f];
    }
}

}  // namespace

// Returns 1 when the walk succeeds and 0 on bad sizes or when a channel fails. The control window
// is used only when realTime and useControl are both set, and layer 2 also needs mixActiveControl.
int CMEGTimFreqAnalyz00Prcs::channelWalk(CMDTrialqv* trial, CMDTrialqv* rslt, INT64 timePts, INT64 freqPts,
                                         int threads, bool realTime, int kind, const WindowTransform& transform,
                                         const char* controlFailure, const char* failure) {
  channelsDone = 0;
  if (!trial || timePts < 1 || freqPts < 1) return 0;
  const bool withControl = realTime && useControl;
  const bool mixing = withControl && mixActiveControl;
  // The analysed trial goes without its spectra only if a result trial is there to receive them.
  const bool storeOwn = !(discardWorkTrial && rslt);
  const int n = trial->getTotalChannel();
  // Atomic because channels may finish on different threads at once.
  std::atomic<int> done{0};
  CTimFreqRunLogHold hold(log);
  const bool ok = tfa::forEachIndex(
      n, threads, [this] { return stopRequested.load(); },
      [&](int slot, int i) {
        CMDChannelqv* ch = nullptr;
        const CMDChannelqv* src = channelSamples(trial, i, ch);
        // An unselected channel is no failure: the walk goes on, and the channel is not counted in
        // done.
        if (!src) return true;
        const double* samples = src->getDataWave();
        const INT64 last = src->getTotalSample() - 1;
        CMDChannelqv* out = rslt ? rslt->getChannel(i) : nullptr;
        WindowOut w;
        std::vector<double> meanR, meanI, meanP;
        // The control window comes first because the correction of the active window needs its
        // means. It must also be stored and averaged before the active transform fills w again.
        if (withControl) {
          if (!transform(slot, samples, controlStart, std::min(controlEnd, last), w)) {
            report(controlFailure);
            return false;
          }
          if (!storeLayer(ch, storeOwn, out, 1, w.re, w.im, w.value, timePts, freqPts)) return false;
          if (mixing) {
            rowMeans(w.re, timePts, freqPts, meanR);
            rowMeans(w.im, timePts, freqPts, meanI);
            rowMeans(w.value, timePts, freqPts, meanP);
          }
        }
        if (!transform(slot, samples, activeStart, std::min(activeEnd, last), w)) {
          report(failure);
          return false;
        }
        if (!storeLayer(ch, storeOwn, out, 0, w.re, w.im, w.value, timePts, freqPts)) return false;
        if (mixing) {
          // Changes the active matrices in place, so it may run only after layer 0 has been stored
          // with the uncorrected values.
          mixActiveWithControl(w, timePts, freqPts, meanR, meanI, meanP, kind);
          if (!storeLayer(ch, storeOwn, out, 2, w.re, w.im, w.value, timePts, freqPts)) return false;
        }
        ++done;
        return true;
      });
  // Set after a failed walk too, so the caller can see how many channels were finished before it
  // ended.
  channelsDone = done.load();
  return ok ? 1 : 0;
}
