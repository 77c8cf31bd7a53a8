// The Gabor analyser: transform set-up, the three channel modes and their cross-channel twins,
// the trial analyses and the dataset runs.
#include "analysis/time_frequency/MEGTimFreqAnalyzGabor.h"

#include "analysis/time_frequency/TimFreqLinks.h"
#include "analysis/time_frequency/TimFreqTrialLoop.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <new>
#include <vector>

CMEGTimFreqAnalyzGabor00Basic::~CMEGTimFreqAnalyzGabor00Basic() {
  clones.clear();
  // gaborT belongs to this analyser and is still null when getGaborT was never asked to create it;
  // deleting null does nothing.
  delete gaborT;
}

// The result can be null, either because nothing was created yet or because the allocation failed
// and was reported; the other methods therefore test gaborT before using it.
CGaborTransformqv* CMEGTimFreqAnalyzGabor00Basic::getGaborT(int create) {
  if (create && !gaborT) {
    gaborT = new (std::nothrow) CGaborTransformqv();
    if (!gaborT) report("Initializing Gabor Transformer error!");
  }
  return gaborT;
}

// The estimate uses the transform's current time points and bands, so the settings have to be in
// place before this is called.
int CMEGTimFreqAnalyzGabor00Basic::checkMemoryGB() {
  if (!gaborT) return 0;
  const INT64 n = getTotalChnl4Spctm();
  if (n <= 0) return 0;
  return checkChannelRunMemory(n, gaborT->m_spctmTimePts, gaborT->m_freqBands, true);
}

// Passes on the answer of checkCrossChannelMemory: 1 when the need reaches the available memory, 2
// when the user declines, 3 to go on, with cmpCCData cleared for 1 and 2. With a need of 600 MB,
// 1000 MB available brings up the question, since 1000 is not above twice the need, while 1300 MB
// goes on without asking.
int CMEGTimFreqAnalyzGabor00Basic::checkMemoryGBccd() {
  if (!gaborT) return 0;
  const INT64 n = getTotalChnl4Spctm();
  if (n <= 0) return 0;
  return checkCrossChannelMemory(n, gaborT->m_spctmTimePts, gaborT->m_freqBands);
}

int CMEGTimFreqAnalyzGabor00Basic::checkSetAdvSet2Gb() {
  if (!gaborT) return 0;
  // The kind is stored before the routines are bound. It is also part of shapeOf, so changing it
  // makes the thread copies out of date.
  gaborT->m_outputKind = tfDataKind;
  return gaborT->checkInitGbCmpMode() ? 1 : 0;
}

// Every setting is widened to double so that a single vector can describe the transform. A new
// setting that alters the kernels, buffers or routines has to be added here too, or the thread
// copies would go on working with its old value.
std::vector<double> CMEGTimFreqAnalyzGabor00Basic::shapeOf(const CGaborTransformqv& w) {
  return {w.m_sampleRate,
          w.m_freqLow,
          w.m_freqHigh,
          static_cast<double>(w.m_freqBands),
          double(w.m_freqStepPower),
          static_cast<double>(w.m_border),
          static_cast<double>(w.m_tau),
          w.m_sigma,
          w.m_gaussNorm,
          static_cast<double>(w.m_timeDataSize),
          static_cast<double>(w.m_spctmTimePts),
          double(w.m_acumMode),
          double(w.m_windowKind),
          w.m_kaiserAlpha,
          w.m_gaussAlpha,
          double(w.m_outputKind),
          double(w.m_knlShiftDcenter),
          double(w.m_knlNormalize),
          double(w.m_removeOutlier)};
}

// More threads than channels would have nothing to do: 8 workers and 3 channels give 3. The outer
// bound keeps the answer at 1 for a trial with no channels.
int CMEGTimFreqAnalyzGabor00Basic::threadsFor(int channels) const {
  return std::max(1, std::min(tfa::workThreadCount(workThreads), channels));
}

bool CMEGTimFreqAnalyzGabor00Basic::prepareThreads(int threads) {
  if (!gaborT) return false;
  // Each copy gets its own kernels, bound routines and buffers, because transformWindow writes
  // into the buffers of the transform it is given.
  return clones.ensure(*gaborT, threads, shapeOf(*gaborT), [](CGaborTransformqv& w) {
    return w._computeKernel() && w.checkInitGbCmpMode() && w.checkInitGbSpctmBuffer() && w.checkInitGbTimeData();
  });
}

// The output stays in w's own matrices until the next call with the same w, so a caller has to
// store it before then, and two threads must not share one w. Both ends of the window are
// inclusive.
int CMEGTimFreqAnalyzGabor00Basic::transformWindow(CGaborTransformqv* w, const double* samples, INT64 begin,
                                                   INT64 end, int mode) {
  if (!w || !samples || w->m_timeDataSize < 1) return 0;
  // Both keep their arrays while the shape stays.
  if (!w->checkInitGbSpctmBuffer() || !w->checkInitGbTimeData()) return 0;
  if (!padData4wavelet(begin, end, const_cast<double*>(samples), w->m_timeBuf, w->m_timeDataSize, dcOffset != 0))
    return 0;
  // The routines report their output size through these two; the callers here work with the
  // transform's own time points and bands instead.
  INT64 rows = 0, cols = 0;
  switch (mode) {
    case 0:
      return w->gbRealtimeRIP(w->m_timeBuf, w->m_timeDataSize, w->m_spctmReal, w->m_spctmImag, w->m_spctmValue,
                              w->m_spctmTimePts, w->m_freqBands, rows, cols);
    case 1:
      return w->gbAcumRIP(w->m_timeBuf, w->m_timeDataSize, w->m_spctmReal, w->m_spctmImag, w->m_spctmValue,
                          w->m_spctmTimePts, w->m_freqBands, rows, cols);
    case 2:
      return w->gbSequenRIP(w->m_timeBuf, w->m_timeDataSize, w->m_spctmReal, w->m_spctmImag, w->m_spctmValue,
                            w->m_spctmTimePts, w->m_freqBands, rows, cols);
    default: return 0;
  }
}

CMEGTimFreqAnalyz00Prcs::HeaderWriter CMEGTimFreqAnalyzGabor00Basic::headerOf() {
  // Captures the analyser rather than the transform, so gaborT is read when a header is written.
  // The writer must not outlive this object.
  return [this](CMDTrialqv* trial, int type, int mode, int chnls, int trials) {
    return setGbtData2Trial(gaborT, trial, type, mode, chnls, trials, true);
  };
}

// Headers are left to the callers, because a plain run and a cross-channel run write them
// differently.
int CMEGTimFreqAnalyzGabor01cmp::realTimeChannels(CMDTrialqv* trial, CMDTrialqv* rslt) {
  if (!gaborT || !trial) return 0;
  analysisName = gaborT->m_name;
  const int threads = threadsFor(trial->getTotalChannel());
  // If the thread copies cannot be made, the walk goes on with one thread instead of failing the
  // trial.
  const int usable = prepareThreads(threads) ? threads : 1;
  return channelWalk(trial, rslt, gaborT->m_spctmTimePts, gaborT->m_freqBands, usable, true, gaborT->m_outputKind,
                     [this](int slot, const double* samples, INT64 begin, INT64 end, WindowOut& out) {
                       CGaborTransformqv* w = transformOf(slot);
                       if (!transformWindow(w, samples, begin, end, 0)) return false;
                       // Only the matrix pointers are handed over, nothing is copied; they belong
                       // to this slot's transform.
                       out = {w->m_spctmReal, w->m_spctmImag, w->m_spctmValue};
                       return true;
                     },
                     "Gabor transform computing error!", "Gabor tranform computing and storing  data error!!");
}

int CMEGTimFreqAnalyzGabor01cmp::gb01RealTime(CMDTrialqv* trial, CMDTrialqv* rslt) {
  if (!realTimeChannels(trial, rslt)) return 0;
  // With its spectra discarded the trial has nothing to head; writeResultHeaders heads the result
  // trial when the run completes.
  if (rslt && discardWorkTrial) return 1;
  int ok = 1;
  // Types 0 to 2 are written with a control window, otherwise type 0 alone. Each header is
  // attempted even after an earlier one has failed.
  for (int type = 0; type < (useControl ? 3 : 1); ++type)
    ok = setGbtData2Trial(gaborT, trial, type, 0, channelsDone, 1, true) && ok;
  return ok ? 1 : 0;
}

int CMEGTimFreqAnalyzGabor01cmp::gb02Accum(CMDTrialqv* trial, CMDTrialqv* rslt) {
  if (!gaborT || !trial) return 0;
  checkSelection(trial, activeStart, activeEnd, false);
  // This method serves both the accumulate and the sequence mode; any value of m_acumMode other
  // than 2 runs the accumulate routine.
  const int mode = gaborT->m_acumMode == 2 ? 2 : 1;
  analysisName.Format("Accumulation %s", gaborT->m_name.toUtf8().c_str());
  if (!gaborT->checkInitGbCmpMode()) return 0;
  const int threads = threadsFor(trial->getTotalChannel());
  const int usable = prepareThreads(threads) ? threads : 1;
  if (!channelWalk(trial, rslt, gaborT->m_spctmTimePts, gaborT->m_freqBands, usable, false, gaborT->m_outputKind,
                   [this, mode](int slot, const double* samples, INT64 begin, INT64 end, WindowOut& out) {
                     CGaborTransformqv* w = transformOf(slot);
                     if (!transformWindow(w, samples, begin, end, mode)) return false;
                     out = {w->m_spctmReal, w->m_spctmImag, w->m_spctmValue};
                     return true;
                   },
                   "Gabor transform computing  data error!", "Gabor transform computing  data error!"))
    return 0;
  if (rslt && discardWorkTrial) return 1;
  return setGbtData2Trial(gaborT, trial, 0, 1, channelsDone, 1, true);
}

// The mode is not passed on: gb02Accum reads it from m_acumMode, which is 2 when gbt4Trials comes
// here.
int CMEGTimFreqAnalyzGabor01cmp::gb03Sequence(CMDTrialqv* trial, CMDTrialqv* rslt) { return gb02Accum(trial, rslt); }

int CMEGTimFreqAnalyzGabor02cmpCCD::gbRealTimeCCD(CMDTrialqv* trial, CMDTrialqv* rslt) {
  stageResult = discardWorkTrial && rslt;
  const int channels = realTimeChannels(trial, rslt);
  // Cleared before the result is tested, so a failed trial does not leave staging switched on for
  // the next one.
  stageResult = false;
  if (!channels) return 0;
  return cxcTrialEnd(trial, rslt, useControl ? 3 : 1, 0, headerOf());
}

// Callers check gaborT first. The three sizes are filled in even when the answer is false.
bool CMEGTimFreqAnalyzGabor02cmpCCD::cxcSetUp(bool needRows, INT64& T, INT64& F, INT64& W) {
  T = gaborT->m_spctmTimePts;
  F = gaborT->m_freqBands;
  W = gaborT->getTimeDataSize4SpctmTimePts();
  if (needRows && (T < 1 || F < 1)) return false;
  // W is the length later passed with m_timeBuf, so it has to match the transform's time-data
  // length exactly.
  return W == gaborT->m_timeDataSize && gaborT->checkInitGbTimeData() && gaborT->checkInitGbSpctmBuffer();
}

int CMEGTimFreqAnalyzGabor02cmpCCD::gbAccumCCD(CMDTrialqv* trial, CMDTrialqv* rslt) {
  if (!gaborT || !trial) return 0;
  analysisName.Format("Accumulation %s", gaborT->m_name.toUtf8().c_str());
  INT64 T = 0, F = 0, W = 0;
  // No row check is asked for, because cxcWindows itself refuses sizes below 1.
  if (!cxcSetUp(false, T, F, W)) return 0;
  // Windows start T samples apart and overlap when W is larger. For an active range of 0 to 999
  // with W = 400 and T = 200 they start at 0, 200, 400 and 600, which makes 4 windows.
  const INT64 windows = cxcWindows(
      trial, rslt, T, F, W,
      [this, T, F, W](int, const double* samples, INT64 begin, INT64 end, WindowOut& out) {
        if (!padData4wavelet(begin, end, const_cast<double*>(samples), gaborT->m_timeBuf, W, dcOffset != 0))
          return false;
        INT64 unused1 = 0, unused2 = 0, positions = 0;
        if (gaborT->gbRtCxcAcm(gaborT->m_timeBuf, W, gaborT->m_spctmReal, gaborT->m_spctmImag, T, F, unused1, unused2,
                               positions) <= 0)
          return false;
        // The third matrix is only lent as space: storeChannel fills it from the real and
        // imaginary parts before storing.
        out = {gaborT->m_spctmReal, gaborT->m_spctmImag, gaborT->m_spctmValue};
        return true;
      },
      headerOf(), "Gabor transform computing  data error!");
  if (windows < 0) return 0;
  // The count serves twice. Unless staged, 4 windows scale the trial's spectra and pairs by 1/4;
  // in either case 4 is added to acumWindows, by which completeResult divides a staged result.
  return cxcAccumulateEnd(trial, rslt, windows, windows, headerOf());
}

int CMEGTimFreqAnalyzGabor02cmpCCD::gbSequenceCCD(CMDTrialqv* trial, CMDTrialqv* rslt) {
  if (!gaborT || !trial) return 0;
  analysisName.Format("Accumulation CxC %s", gaborT->m_name.toUtf8().c_str());
  INT64 T = 0, F = 0, W = 0;
  // Rows are checked here because the arrays below are sized from T and F before cxcSequence can
  // refuse them.
  if (!cxcSetUp(true, T, F, W)) return 0;
  // The two work matrices the sequence routine writes a window's rows into.
  std::vector<double> block;
  std::vector<double*> re, im;
  try {
    block.assign(static_cast<size_t>(2 * T * F), 0.0);
    re.resize(static_cast<size_t>(T));
    im.resize(static_cast<size_t>(T));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // One block holds T real rows followed by T imaginary rows. With T = 3 and F = 4 it has 24
  // values, and im[1] starts at (3 + 1) * 4 = 16. The block must not be resized while these
  // pointers are in use.
  for (INT64 t = 0; t < T; ++t) {
    re[t] = block.data() + t * F;
    im[t] = block.data() + (T + t) * F;
  }
  const INT64 done = cxcSequence(
      trial, rslt, T, F,
      [&, T, F, W](const double* samples, INT64 begin, INT64 end, WindowOut& out) -> INT64 {
        // The transform's own matrices collect the channel's sum, while re and im receive one
        // window at a time.
        double** R = gaborT->m_spctmReal;
        double** I = gaborT->m_spctmImag;
        // A channel's sums start from zero: left over, they would carry the channels before it.
        for (INT64 t = 0; t < T; ++t)
          for (INT64 f = 0; f < F; ++f) R[t][f] = I[t][f] = 0;
        // A count of 0, as when the range is shorter than W, makes cxcSequence skip the channel,
        // whereas -1 ends the trial with an error. A stop request keeps the sum of the windows
        // done so far.
        INT64 windows = 0;
        // Consecutive windows of W samples that do not overlap; all their rows go into row 0.
        for (INT64 start = begin; start + W - 1 <= end && !stopRequested.load(); start += W, ++windows) {
          if (!padData4wavelet(start, start + W - 1, const_cast<double*>(samples), gaborT->m_timeBuf, W,
                               dcOffset != 0))
            return -1;
          INT64 unused1 = 0, unused2 = 0, positions = 0;
          const INT64 rows = gaborT->gbRtCxcSqn(gaborT->m_timeBuf, W, re.data(), im.data(), T, F, unused1, unused2,
                                                positions);
          if (rows <= 0) return -1;
          // Rows beyond the reported count may still hold an earlier window and must not be added;
          // the bound T protects the work matrices. Two windows of 3 rows each leave the sum of 6
          // rows in row 0, and the other rows stay zero.
          for (INT64 t = 0; t < std::min(rows, T); ++t)
            for (INT64 f = 0; f < F; ++f) {
              R[0][f] += re[t][f];
              I[0][f] += im[t][f];
            }
        }
        out = {R, I, gaborT->m_spctmValue};
        return windows;
      },
      headerOf(), "Gabor transform computing  data error!");
  if (done < 0) return 0;
  const INT64 span = activeEnd - activeStart + 1;
  // A mean over 1 leaves the trial's sums undivided; completeResult divides the result by
  // acumWindows in mode 2.
  return cxcAccumulateEnd(trial, rslt, 1, std::max<INT64>(1, (span + T - 1) / T), headerOf());
}

int CMEGTimFreqAnalyzGabor03Trials::gbt4Trials(CMDTrialqv* trial, CMDTrialqv* rslt) {
  if (!gaborT) return 0;
  // analyseTrial clears the trial's old spectra and gets hold of its samples before the mode runs,
  // and lets go of them afterwards. A trial it does not take gives 0 without reaching the switch.
  return analyseTrial(trial, [&] {
    switch (gaborT->m_acumMode) {
      case 0: return gb01RealTime(trial, rslt);
      case 1: return gb02Accum(trial, rslt);
      case 2: return gb03Sequence(trial, rslt);
      default: report("STW time-frequqncy analysis type error!"); return 0;
    }
  });
}

int CMEGTimFreqAnalyzGabor03Trials::gbt4TrialsCCD(CMDTrialqv* trial, CMDTrialqv* rslt) {
  if (!gaborT) return 0;
  return analyseTrial(trial, [&] {
    switch (gaborT->m_acumMode) {
      case 0: return gbRealTimeCCD(trial, rslt);
      case 1: return gbAccumCCD(trial, rslt);
      case 2: return gbSequenceCCD(trial, rslt);
      default: report("STW time-frequqncy analysis type error!"); return 0;
    }
  });
}

int CMEGTimFreqAnalyzGaborqv::_01gbPrepare() {
  updateMEGData();
  if (!gaborT) return 0;
  // runCrossChannel has to be set by now: for a cross-channel run prepareDatasetRun skips the
  // channel memory check.
  return prepareDatasetRun(gaborT->m_spctmTimePts, gaborT->m_freqBands, runCrossChannel);
}

int CMEGTimFreqAnalyzGaborqv::_02gbCompleteCCD() {
  // The mode decides the divisor. For 10 trials of 4 windows each, a staged accumulation is
  // divided by 40, but an unstaged one by 10, since its trials were already averaged over their
  // windows.
  const int mode = gaborT ? gaborT->m_acumMode : 0;
  return completeResult(true, mode);
}

// Called by completeResult once the sums have been divided, so the headers carry computedTrials
// where those of a single trial carry 1. Without a transform it answers 1, and completion goes on.
int CMEGTimFreqAnalyzGaborqv::writeResultHeaders(CMDTrialqv* r) {
  if (!gaborT) return 1;
  switch (gaborT->m_acumMode) {
    case 0: {
      int ok = 1;
      for (int type = 0; type < (useControl ? 3 : 1); ++type)
        ok = setGbtData2Trial(gaborT, r, type, 0, channelsDone, computedTrials, true) && ok;
      return ok;
    }
    case 1:
    case 2:
      // A cross-channel sequence is headed with mode 1, the same value cxcAccumulateEnd gives its
      // trials.
      return setGbtData2Trial(gaborT, r, 0, runCrossChannel ? 1 : gaborT->m_acumMode, channelsDone, computedTrials,
                              true);
    default: report("Gabor Time-frequency analysis type error!"); return 0;
  }
}

int CMEGTimFreqAnalyzGaborqv::beginRun(bool crossChannel) {
  // Stored first, because _01gbPrepare on the next line reads it, as do runTrials and endRun
  // later.
  runCrossChannel = crossChannel;
  return beginDatasetRun(_01gbPrepare(), crossChannel);
}

// Nothing is returned from the worker; the outcome waits in runResult until endRun reads it.
void CMEGTimFreqAnalyzGaborqv::runTrials() {
  if (runCrossChannel) {
    const tfa::TrialLoopTexts texts{"All Trial:%d successfully computed:%d with %s",
                                    "%s trigger CCD:%d (shift range:%I64d):computed:%d with %s ", false, false, false,
                                    true};
    runResult = tfa::runTrialModes(*this, texts, [this](CMDTrialqv* t, CMDTrialqv* r) { return gbt4TrialsCCD(t, r); });
  } else {
    const tfa::TrialLoopTexts texts{"All Trials:%d successfully computed:%d with %s",
                                    "%s trigger:%d (shift range:%I64d):computed:%d with %s ", false, false, false, false};
    runResult = tfa::runTrialModes(*this, texts, [this](CMDTrialqv* t, CMDTrialqv* r) { return gbt4Trials(t, r); });
  }
}

int CMEGTimFreqAnalyzGaborqv::endRun() {
  // After a wrong trial mode the result trial is handed back without completion. After any other
  // outcome, a failed loop included, completion still runs, and only then is the failure text
  // shown.
  return finishDatasetRun(
      runResult, [this] { return runCrossChannel ? _02gbCompleteCCD() : _02gbComplete(); },
      runCrossChannel ? "Computing GBT CCD error!" : "Computing GBT error!",
      runCrossChannel ? "Computing  GBT CCD error!" : "Computing GBT error!");
}

int CMEGTimFreqAnalyzGaborqv::gbt4MEGDataset() { return tfa::runWhole(*this, false); }

int CMEGTimFreqAnalyzGaborqv::gbt4MEGDatasetCCD() { return tfa::runWhole(*this, true); }
