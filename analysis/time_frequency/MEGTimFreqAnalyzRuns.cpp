// The parts of a wavelet or Gabor run that do not depend on the transform: the trial
// preparation, the cross-channel window walks and trial ends, the two ends of a dataset run and
// the completion on the result trial.
#include "analysis/time_frequency/MEGTimFreqAnalyz.h"

#include "afx/MessageBox.h"
#include "analysis/time_frequency/TimFreqLinks.h"
#include "analysis/time_frequency/TimFreqTrialLoop.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>

namespace {

// The third matrix of the cross-channel routines' coefficients, which fill only the first two.
void deriveValues(const CMEGTimFreqAnalyz00Prcs::WindowOut& w, INT64 timePts, INT64 freqPts, int kind) {
  if (!tfa::derivedFromCoefficient(kind)) kind = 0;
  for (INT64 t = 0; t < timePts; ++t)
    for (INT64 f = 0; f < freqPts; ++f) w.value[t][f] = tfa::derivedValue(kind, w.re[t][f], w.im[t][f]);
}

// A channel's window with its third matrix derived from the coefficients, as the channel's own
// spectrum (ch) or, while staging, as channel i's of the result trial: copied over what is there
// with replace, else added to it. False when that channel has no spectrum or it is not stored.
bool storeChannel(const CMEGTimFreqAnalyz00Prcs::WindowOut& w, INT64 timePts, INT64 freqPts, int kind, bool storeOwn,
                  CMDChannelqv* ch, CMDTrialqv* rslt, int i, bool replace) {
  deriveValues(w, timePts, freqPts, kind);
  CMDChannelqv* holder = storeOwn ? ch : rslt->getChannel(i);
  CSpctmChnlqv* s = holder ? holder->getSpctmChnl(true, 0) : nullptr;
  return s && s->addSpctmDataRIM(w.re, w.im, w.value, timePts, freqPts, 0, replace ? 1 : 0, 0);
}

// Adds (or with replace copies) layer `layer` of every channel of `from` into the same channel of
// `into`.
void addLayer(CMDTrialqv* into, CMDTrialqv* from, int layer, bool replace) {
  const int n = std::min(into->getTotalChannel(), from->getTotalChannel());
  for (int i = 0; i < n; ++i) {
    CMDChannelqv* a = from->getChannel(i);
    CMDChannelqv* b = into->getChannel(i);
    CSpctmChnlqv* s = a ? a->getSpctmChnl(false, layer) : nullptr;
    CSpctmChnlqv* d = b && s ? b->getSpctmChnl(true, layer) : nullptr;
    if (!d || !s->m_pSpctm[0] || !s->m_pSpctm[1] || !s->m_pSpctm[2]) continue;
    d->addSpctmDataRIM1d(s->m_pSpctm[0], s->m_pSpctm[1], s->m_pSpctm[2], s->m_timePt, s->m_freqPt, 0, replace ? 1 : 0,
                         0);
  }
}

// The phase kind of an average is the phase of the averaged coefficients, not the mean phase.
void phaseOfAverage(CMDTrialqv* trial) {
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* ch = trial->getChannel(i);
    for (int layer = 0; ch && layer < 3; ++layer) {
      CSpctmChnlqv* s = ch->getSpctmChnl(false, layer);
      if (!s || !s->m_pSpctm[0] || !s->m_pSpctm[1] || !s->m_pSpctm[2]) continue;
      const INT64 n = s->m_timePt * s->m_freqPt;
      for (INT64 k = 0; k < n; ++k) s->m_pSpctm[2][k] = std::atan2(s->m_pSpctm[1][k], s->m_pSpctm[0][k]);
    }
  }
}

}  // namespace

int CMEGTimFreqAnalyz00Prcs::prepareDatasetRun(INT64 timePts, INT64 freqPts, bool crossChannel) {
  if (!dataset || !currentTrial) return 0;
  startTrialRange();
  const INT64 n = tfa::countChannels(dataset, currentTrial, channelFilter());
  if (n > 0 && !crossChannel && checkChannelRunMemory(n, timePts, freqPts, false) == 1) return 0;
  if (multiTrialResults && trialMode != 0) {
    // The current trial's sample count bounds the trigger windows.
    if (!tfa::rentResultTrial(*this) || !tfa::reopenAfterRent(*this)) return 0;
  }
  return 1;
}

int CMEGTimFreqAnalyz00Prcs::prepareTrialAnalysis(CMDTrialqv* trial) {
  if (!takesTrial(trial)) return 0;
  trial->_cleanSpctmChnlDataAll();
  trial->_cleanSpctmTrlData();
  return holdSamples(trial) ? 1 : 0;
}

INT64 CMEGTimFreqAnalyz00Prcs::cxcWindows(CMDTrialqv* trial, CMDTrialqv* rslt, INT64 timePts, INT64 freqPts,
                                          INT64 window, const WindowTransform& transform, const HeaderWriter& header,
                                          const char* failure) {
  if (!trial || timePts < 1 || freqPts < 1 || window < 1) return -1;
  checkSelection(trial, activeStart, activeEnd, false);
  // Every window is summed into the channel spectra and counted from window 0 of the run: keeping
  // only the last window and dividing it by the count, or starting the pairs at window 1, gives
  // no mean at all.
  const bool storeOwn = !(discardWorkTrial && rslt);
  CMDTrialqv* target = storeOwn ? trial : rslt;
  const int n = trial->getTotalChannel();
  channelsDone = 0;
  INT64 windows = 0;
  for (INT64 start = activeStart; start + window - 1 <= activeEnd; start += timePts) {
    for (int i = 0; i < n; ++i) {
      CMDChannelqv* ch = nullptr;
      if (const CMDChannelqv* src = channelSamples(trial, i, ch, start + window)) {
        WindowOut w;
        if (!transform(0, src->getDataWave(), start, start + window - 1, w)) {
          report(failure);
          return -1;
        }
        // The staging area of an accumulation holds one window at a time; otherwise the windows
        // of a channel are summed.
        const bool replace = windows == 0 || !storeOwn;
        if (!storeChannel(w, timePts, freqPts, tfDataKind, storeOwn, ch, rslt, i, replace)) return -1;
        if (windows == 0) ++channelsDone;
      }
      if (stopRequested.load()) break;
    }
    ++windows;
    if (storeOwn || computedTrials == 0) header(target, 0, 0, channelsDone, 1);
    // Only the first window of a run initialises what the pairs are summed into.
    if (!cmpCrossChnlDataAcum(target, storeOwn ? windows - 1 : acumWindows + windows - 1)) return -1;
    if (stopRequested.load()) break;
  }
  return windows;
}

INT64 CMEGTimFreqAnalyz00Prcs::cxcSequence(CMDTrialqv* trial, CMDTrialqv* rslt, INT64 timePts, INT64 freqPts,
                                           const SequenceTransform& transform, const HeaderWriter& header,
                                           const char* failure) {
  if (!trial || timePts < 1 || freqPts < 1) return -1;
  checkSelection(trial, activeStart, activeEnd, false);
  const bool storeOwn = !(discardWorkTrial && rslt);
  CMDTrialqv* target = storeOwn ? trial : rslt;
  const int n = trial->getTotalChannel();
  channelsDone = 0;
  for (int i = 0; i < n && !stopRequested.load(); ++i) {
    CMDChannelqv* ch = nullptr;
    const CMDChannelqv* src = channelSamples(trial, i, ch, activeEnd + 1);
    if (!src) continue;
    WindowOut w;
    const INT64 windows = transform(src->getDataWave(), activeStart, activeEnd, w);
    if (windows < 0) {
      report(failure);
      return -1;
    }
    if (windows == 0) continue;
    // Each channel is stored once per trial: the staging area and the cleared own layer alike
    // take a copy.
    if (!storeChannel(w, timePts, freqPts, tfDataKind, storeOwn, ch, rslt, i, true)) return -1;
    ++channelsDone;
  }
  if (storeOwn || computedTrials == 0) header(target, 0, 0, channelsDone, 1);
  // The pairs are formed once, after the channels: the processor pairs every channel that holds
  // a spectrum, so a call per channel would size its record anew for every channel added and
  // sum the early pairs again and again. The first trial of a run initialises them.
  if (!cmpCrossChnlDataAcum(target, storeOwn ? 0 : acumWindows)) return -1;
  return channelsDone;
}

int CMEGTimFreqAnalyz00Prcs::cxcAccumulateEnd(CMDTrialqv* trial, CMDTrialqv* rslt, INT64 meanOver, INT64 counted,
                                              const HeaderWriter& header) {
  // The first trial's windows count too: leaving them out divides the sum by too few.
  acumWindows += counted;
  const bool storeOwn = !(discardWorkTrial && rslt);
  if (!storeOwn) {
    if (computedTrials == 0) header(rslt, 0, 1, channelsDone, 1);
    return 1;
  }
  // The trial's windows were summed: its spectra and pairs become their means.
  if (meanOver > 1) {
    trial->scaleSpctmAllDataType4Class(0, 1.0 / static_cast<double>(meanOver));
    if (!ccdPrcs || !ccdPrcs->hasCCData(trial, 0)) return 0;
    ccdPrcs->scaleCCData(trial, 0, 1.0 / static_cast<double>(meanOver));
  }
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* ch = trial->getChannel(i);
    CSpctmChnlqv* s = ch ? ch->getSpctmChnl(false, 0) : nullptr;
    if (s) s->storeData2Backupfile();
  }
  header(trial, 0, 1, channelsDone, 1);
  if (!rslt) return 1;
  addLayer(rslt, trial, 0, computedTrials == 0);
  if (!ccdPrcs || !ccdPrcs->hasCCData(trial, 0)) return 0;
  return ccdPrcs->addCCData(rslt, trial, 0, computedTrials == 0) ? 1 : 0;
}

int CMEGTimFreqAnalyz00Prcs::cxcTrialEnd(CMDTrialqv* trial, CMDTrialqv* rslt, int types, int mode,
                                         const HeaderWriter& header) {
  const bool first = computedTrials == 0;
  int ok = 1;
  if (discardWorkTrial && rslt) {
    // The result trial's channel spectra hold this trial's: its pairs go into the result's sum.
    for (int type = 0; type < types; ++type) {
      if (first) ok = header(rslt, type, mode, channelsDone, 1) && ok;
      ok = cmpCrossChnlData4TrlSum(rslt, type) && ok;
    }
    return ok ? 1 : 0;
  }
  for (int type = 0; type < types; ++type) {
    ok = header(trial, type, mode, channelsDone, 1) && ok;
    if (rslt && first) ok = header(rslt, type, mode, channelsDone, 1) && ok;
    ok = cmpCrossChnlData(trial, rslt, type) && ok;
  }
  return ok ? 1 : 0;
}

int CMEGTimFreqAnalyz00Prcs::completeResult(bool crossChannel, int mode) {
  if (!workTrial) return 1;
  CMDTrialqv* r = workTrial;
  const bool staged = crossChannel && discardWorkTrial;
  if (staged) {
    r->_cleanSpctmChnlDataAll();
    r->_cleanSpctmTrlData();
  }
  // Divided once, by the number of what was summed: an accumulated trial that was not staged
  // went in as its mean over its windows already.
  const INT64 divisor = crossChannel && (mode == 2 || (mode == 1 && staged)) ? acumWindows : computedTrials;
  if (divisor > 1) {
    const double factor = 1.0 / static_cast<double>(divisor);
    if (!staged) r->scaleSpctmAllDataType4Class(-1, factor);
    if (crossChannel && ccdPrcs) ccdPrcs->scaleCCData(r, -1, factor);
  }
  if (!staged && tfDataKind == 1) phaseOfAverage(r);
  const int ok = writeResultHeaders(r);
  if (ok) dataset->computTrialSpctmAllClassDataType(r, false, false, false, false);
  dataset->wkVtTrialReturn(r);
  workTrial = nullptr;
  return ok ? 1 : 0;
}

int CMEGTimFreqAnalyz00Prcs::checkCrossChannelMemory(INT64 n, INT64 timePts, INT64 freqPts) {
  const double need = CTimFreqCrossChnl::estimateDataSizeMB(n, timePts, freqPts, useControl, 0);
  const double avail = availableMemoryMB();
  if (need >= avail) {
    report("There is no memory for computing Channel-cross spectral data!");
    cmpCCData = 0;
    return 1;
  }
  if (avail <= 2 * need &&
      report("The memory size may be not enough for efficiently computing channel-cross spectrum, would you like to "
             "continue?!",
             MB_YESNO) != IDYES) {
    cmpCCData = 0;
    return 2;
  }
  return 3;
}

int CMEGTimFreqAnalyz00Prcs::beginDatasetRun(int prepared, bool crossChannel) {
  if (!beginPreparedRun(prepared, nullptr)) return 0;
  acumWindows = 0;
  if (crossChannel) setSpctmCCData();
  return 1;
}

int CMEGTimFreqAnalyz00Prcs::finishDatasetRun(tfa::TrialLoopResult loop, const std::function<int()>& complete,
                                               const char* wrongModeText, const char* failureText) {
  if (loop == tfa::TrialLoopResult::wrongMode) {
    returnResultTrial();
    releaseDataset();
    setProInfo(wrongModeText);
    return 0;
  }
  const int completed = complete();
  tfa::reopenKeptTrial(*this);
  releaseDataset();
  updateViewer();
  if (!completed || loop != tfa::TrialLoopResult::success) {
    setProInfo(failureText);
    return 0;
  }
  return 1;
}

int CMEGTimFreqAnalyz00Prcs::analyseTrial(CMDTrialqv* trial, const std::function<int()>& modes) {
  if (!prepareTrialAnalysis(trial)) return 0;
  const int result = modes();
  sampleTrial = nullptr;
  filteredTrial.reset();
  return result;
}
