// The Morlet wavelet analyser: transform set-up, the four channel modes, the trial analysis and
// the dataset run.
#include "analysis/time_frequency/MEGTimFreqAnalyzCWT.h"

#include "analysis/time_frequency/TimFreqLinks.h"
#include "analysis/time_frequency/TimFreqTrialLoop.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>


// Turns the channels of a trial into time-frequency matrices (real, imaginary, value) with a
// Morlet transform and stores them as layers of the trial, of the result trial, or of both. The
// store type held in cwtData picks the mode for a trial, and the result headers follow the same
// value. cwtInit has to make cwtData first, since the analysis steps return 0 without it. Parallel
// channel walks use one transform per slot, while wave-cross runs two transforms in turn on a
// single thread. A dataset run is split into beginRun, runTrials and endRun, which hand over
// through runCrossChannel and runResult.
CMEGTimFreqAnalyzcwt00Basic::CMEGTimFreqAnalyzcwt00Basic() = default;

CMEGTimFreqAnalyzcwt00Basic::~CMEGTimFreqAnalyzcwt00Basic() {
  clones.clear();
  delete cwtData;
  delete cwtDataX;
  if (waveXBufA) freeBuffer1D(waveXBufA);
  if (waveXBufC) freeBuffer1D(waveXBufC);
}

// Makes the transform on the first call and reuses it later, but initialises the kernel on every
// call; the kernel itself is computed only when compute is nonzero. The returned pointer stays
// owned by this object. A failed kernel step returns null yet leaves cwtData set, so a non-null
// cwtData alone does not prove that the kernel is ready.
CCwtData01CMorletqv* CMEGTimFreqAnalyzcwt00Basic::cwtInit(int compute) {
  if (!cwtData) {
    cwtData = new (std::nothrow) CCwtData01CMorletqv();
    if (!cwtData) {
      report("Initialize Morlet kernel  error!");
      return nullptr;
    }
  }
  if (!cwtData->_initKernel()) return nullptr;
  if (compute && !cwtData->_computeKernel()) return nullptr;
  return cwtData;
}

int CMEGTimFreqAnalyzcwt00Basic::checkInitTimeSgBuff4WaveCross(INT64 n) {
  // An unchanged length keeps both buffers together with whatever they hold.
  if (n == waveXLen && waveXBufA && waveXBufC) return 1;
  if (waveXBufA) freeBuffer1D(waveXBufA);
  if (waveXBufC) freeBuffer1D(waveXBufC);
  waveXLen = n;
  if (n <= 0) return 0;
  waveXBufA = newBuffer1D(n, true);
  waveXBufC = newBuffer1D(n, true);
  return waveXBufA && waveXBufC ? 1 : 0;
}

// Returns 0 without channels or transform, otherwise the answer of checkChannelRunMemory. Only 3
// means go on: 1 (does not fit) and 2 (declined) are nonzero too, so a plain truth test would take
// a refusal for success.
int CMEGTimFreqAnalyzcwt00Basic::checkMemoryCwt() {
  const INT64 n = getTotalChnl4Spctm();
  if (n <= 0) {
    report("No channel fro computing spectrogram");
    return 0;
  }
  if (!cwtData) return 0;
  return checkChannelRunMemory(n, cwtData->m_spctmTimePts, cwtData->m_spctmFreqPts, true);
}

// Unlike checkMemoryCwt, this stays silent when there is no channel. A refusal also turns
// cmpCCData off inside the shared check.
int CMEGTimFreqAnalyzcwt00Basic::checkMemoryCwtCCD() {
  const INT64 n = getTotalChnl4Spctm();
  if (n <= 0 || !cwtData) return 0;
  return checkCrossChannelMemory(n, cwtData->m_spctmTimePts, cwtData->m_spctmFreqPts);
}

// Both settings must be in the transform before checkInitCwtCmpMode runs. They are also part of
// shapeOf, so changing either one makes prepareWaveCross build a new cwtDataX.
int CMEGTimFreqAnalyzcwt00Basic::checkSetAdvSet2Cwt() {
  if (!cwtData) return 0;
  cwtData->m_outputKind = tfDataKind;
  cwtData->m_useBorderWeight = rmvEdgeArtifact;
  return cwtData->checkInitCwtCmpMode() ? 1 : 0;
}

// The fingerprint that decides whether copies of a transform are still current. A parameter that
// affects kernels, buffers or output but is missing here would let a copy with the old set-up be
// used again. The order of the entries is free, because both sides of a comparison come from this
// function.
std::vector<double> CMEGTimFreqAnalyzcwt00Basic::shapeOf(const CCwtData01CMorletqv& w) {
  return {w.m_sampleRate,        w.m_freqLow,
          w.m_freqHigh,          static_cast<double>(w.m_freqBands),
          double(w.m_freqStepPower), w.m_freqStepLinear,
          w.m_freqStepRatio,     w.m_sigma,
          w.m_sigmaX,            static_cast<double>(w.m_knlSzLow),
          static_cast<double>(w.m_knlSzLowX), static_cast<double>(w.m_border),
          static_cast<double>(w.m_timeDataSize), static_cast<double>(w.m_spctmTimePts),
          static_cast<double>(w.m_spctmFreqPts), double(w.m_outputKind),
          double(w.m_spctmStoreType), w.m_timeStep,
          double(w.m_knlShiftDcenter), double(w.m_knlNormalize),
          double(w.m_morletSubType), double(w.m_useBorderWeight)};
}

// No more threads than channels, and at least one: 8 available threads and 3 channels give 3,
// while 0 channels still give 1.
int CMEGTimFreqAnalyzcwt00Basic::threadsFor(int channels) const {
  return std::max(1, std::min(tfa::workThreadCount(workThreads), channels));
}

// Readies the per-thread transforms with the same five set-up steps, in the same order, that
// prepareWaveCross applies to its copy; the first failing step ends the chain. On false the
// callers carry on with a single thread instead of giving up.
bool CMEGTimFreqAnalyzcwt00Basic::prepareThreads(int threads) {
  if (!cwtData) return false;
  return clones.ensure(*cwtData, threads, shapeOf(*cwtData), [](CCwtData01CMorletqv& w) {
    return w._initKernel() && w._computeKernel() && w.checkInitCwtCmpMode() && w.checkInitSpctmBuffer() &&
           w.initTimeDataBuffer();
  });
}

// Pads samples[begin .. end] into the transform's time buffer and runs the routine for mode. The
// output stays in w's own matrices, so a caller has to store it before using w again, and two
// threads must not share one w. Returns 0 on a missing input, a failed buffer or padding, or an
// unknown mode.
int CMEGTimFreqAnalyzcwt00Basic::transformWindow(CCwtData01CMorletqv* w, const double* samples, INT64 begin,
                                                  INT64 end, int mode) {
  if (!w || !samples || w->m_timeDataSize < 1) return 0;
  // Both keep their arrays while the shape stays.
  if (!w->checkInitSpctmBuffer()) return 0;
  double* buf = w->initTimeDataBuffer();
  if (!buf || !padData4wavelet(begin, end, const_cast<double*>(samples), buf, w->m_timeDataSize, dcOffset != 0))
    return 0;
  INT64 rows = 0, cols = 0;
  switch (mode) {
    case 0:
    // Wave-cross consists of two plain real-time passes with different transforms, so it needs no
    // routine of its own.
    case 3:
      return w->cwtRealtimeRIP(buf, w->m_timeDataSize, w->m_spctmReal, w->m_spctmImag, w->m_spctmValue,
                               w->m_spctmTimePts, w->m_spctmFreqPts, rows, cols);
    case 1:
      return w->cwtAccumRIP(buf, w->m_timeDataSize, w->m_spctmReal, w->m_spctmImag, w->m_spctmValue, w->m_spctmCount,
                            w->m_spctmTimePts, w->m_spctmFreqPts, rows, cols);
    case 2:
      return w->cwtSequenRIP(buf, w->m_timeDataSize, w->m_spctmReal, w->m_spctmImag, w->m_spctmValue,
                             w->m_spctmCount, w->m_spctmTimePts, w->m_spctmFreqPts, rows, cols);
    default: return 0;
  }
}

int CMEGTimFreqAnalyzcwt00Basic::prepareWaveCross() {
  if (!cwtData) return 0;
  const std::vector<double> shape = shapeOf(*cwtData);
  // Reuse needs both a finished copy and the same shape: a change to m_sigma in cwtData, for
  // example, forces a rebuild.
  if (cwtDataX && shape == waveCrossShape) return 1;
  delete cwtDataX;
  cwtDataX = new (std::nothrow) CCwtData01CMorletqv(*cwtData);
  waveCrossShape.clear();
  if (!cwtDataX) return 0;
  // The same border, time data and time points as cwtData, so that the two spectra can be
  // averaged (time points of the window's length would read past the time buffer); the kernels
  // are as long as the other sigma needs. Made again when cwtData's shape changes, so that its
  // kernels never belong to an earlier set-up.
  cwtDataX->exchangeSigma();
  std::swap(cwtDataX->m_knlSzLow, cwtDataX->m_knlSzLowX);
  std::swap(cwtDataX->m_knlSzHigh, cwtDataX->m_knlSzHighX);
  if (!cwtDataX->_initKernel() || !cwtDataX->_computeKernel() || !cwtDataX->checkInitCwtCmpMode() ||
      !cwtDataX->checkInitSpctmBuffer() || !cwtDataX->initTimeDataBuffer()) {
    // Dropping the half-prepared copy makes the next call try again rather than transform with it.
    delete cwtDataX;
    cwtDataX = nullptr;
    return 0;
  }
  cwtDataX->m_name = cwtData->m_name;
  // Recorded only after the whole set-up succeeded. It is cwtData's shape, not the copy's: the
  // copy has its kernel sizes exchanged, and later calls compare against cwtData.
  waveCrossShape = shape;
  return 1;
}

int CMEGTimFreqAnalyzCWT01cmp::writeTrialHeaders(CMDTrialqv* trial, CMDTrialqv* rslt, int mode) {
  // With discarded work spectra the trial holds no layers to describe; the result trial gets its
  // headers from writeResultHeaders.
  if (rslt && discardWorkTrial) return 1;
  int ok = setCwtData2Trial(cwtData, trial, 0, mode, channelsDone, 1, true);
  if (useControl && mode == 0) {
    // The call stands before "&& ok" so that the remaining headers are still written after one has
    // failed.
    ok = setCwtData2Trial(cwtData, trial, 1, mode, channelsDone, 1, true) && ok;
    ok = setCwtData2Trial(cwtData, trial, 2, mode, channelsDone, 1, true) && ok;
  }
  return ok ? 1 : 0;
}

// The walk comes first because the headers record channelsDone, which it sets.
int CMEGTimFreqAnalyzCWT01cmp::cwt01RealTime(CMDTrialqv* trial, CMDTrialqv* rslt) {
  if (!realTimeChannels(trial, rslt)) return 0;
  return writeTrialHeaders(trial, rslt, 0);
}

int CMEGTimFreqAnalyzCWT01cmp::realTimeChannels(CMDTrialqv* trial, CMDTrialqv* rslt) {
  if (!cwtData || !trial) return 0;
  analysisName = cwtData->m_name;
  const int threads = threadsFor(trial->getTotalChannel());
  // Without the per-thread copies the walk still works on one thread, only slower.
  const int usable = prepareThreads(threads) ? threads : 1;
  return channelWalk(trial, rslt, cwtData->m_spctmTimePts, cwtData->m_spctmFreqPts, usable, true, cwtData->m_outputKind,
                     [this](int slot, const double* samples, INT64 begin, INT64 end, WindowOut& out) {
                       CCwtData01CMorletqv* w = transformOf(slot);
                       if (!transformWindow(w, samples, begin, end, 0)) return false;
                       // Only pointers are handed out; they hold this window's result until the
                       // same slot transforms again.
                       out = {w->m_spctmReal, w->m_spctmImag, w->m_spctmValue};
                       return true;
                     },
                     "Morlet Wavelet computing and storing  data error!",
                     "Morlet Wavelet computing and storing  data error!");
}

int CMEGTimFreqAnalyzCWT01cmp::cwt02Accum(CMDTrialqv* trial, CMDTrialqv* rslt) {
  if (!cwtData || !trial) return 0;
  checkSelection(trial, activeStart, activeEnd, false);
  // Store type 2 selects the sequence routine; every other value accumulates.
  const int mode = cwtData->m_spctmStoreType == 2 ? 2 : 1;
  analysisName.Format(mode == 1 ? "CWT Accumulation %s" : "CWT Sequence %s", cwtData->m_name.toUtf8().c_str());
  const int threads = threadsFor(trial->getTotalChannel());
  const int usable = prepareThreads(threads) ? threads : 1;
  if (!channelWalk(trial, rslt, cwtData->m_spctmTimePts, cwtData->m_spctmFreqPts, usable, false, cwtData->m_outputKind,
                   [this, mode](int slot, const double* samples, INT64 begin, INT64 end, WindowOut& out) {
                     CCwtData01CMorletqv* w = transformOf(slot);
                     if (!transformWindow(w, samples, begin, end, mode)) return false;
                     out = {w->m_spctmReal, w->m_spctmImag, w->m_spctmValue};
                     return true;
                   },
                   "CWT  computing error!", "CWT  computing error!"))
    return 0;
  if (rslt && discardWorkTrial) return 1;
  return setCwtData2Trial(cwtData, trial, 0, 1, channelsDone, 1, true);
}

int CMEGTimFreqAnalyzCWT01cmp::cwt03Sequence(CMDTrialqv* trial, CMDTrialqv* rslt) {
  // The sequence routine is chosen by the transform's mode inside the shared walk.
  return cwt02Accum(trial, rslt);
}

int CMEGTimFreqAnalyzCWT01cmp::cwt04WaveCros(CMDTrialqv* trial, CMDTrialqv* rslt) {
  if (!waveCrossChannels(trial, rslt)) return 0;
  if (rslt && discardWorkTrial) return 1;
  int ok = setCwtData2Trial(cwtData, trial, 0, 3, channelsDone, 1, true);
  // The C layer was made by cwtDataX, so its header must come from there. The pointer is set here,
  // because waveCrossChannels fails when it cannot be prepared.
  ok = setCwtData2Trial(cwtDataX, trial, 1, 3, channelsDone, 1, true) && ok;
  ok = setCwtData2Trial(cwtData, trial, 2, 3, channelsDone, 1, true) && ok;
  return ok ? 1 : 0;
}

// Fills A from cwtData and C from cwtDataX for each channel, then forms their average. The
// channels run one after the other because both passes use these two shared transforms.
int CMEGTimFreqAnalyzCWT01cmp::waveCrossChannels(CMDTrialqv* trial, CMDTrialqv* rslt) {
  if (!cwtData || !trial) return 0;
  if (checkSelection(trial, activeStart, activeEnd, false) <= 0) return 0;
  if (!prepareWaveCross()) {
    report("Morlet Wavelet computing and storing  data error!");
    return 0;
  }
  const INT64 T = cwtData->m_spctmTimePts, F = cwtData->m_spctmFreqPts;
  analysisName.Format("Wave-cross %s", cwtData->m_name.toUtf8().c_str());
  channelsDone = 0;
  const bool storeOwn = !(discardWorkTrial && rslt);
  const int n = trial->getTotalChannel();
  for (int i = 0; i < n; ++i) {
    CMDChannelqv* ch = nullptr;
    // A channel without usable samples is skipped and not counted in channelsDone.
    if (const CMDChannelqv* src = channelSamples(trial, i, ch)) {
      const INT64 last = src->getTotalSample() - 1;
      CMDChannelqv* out = rslt ? rslt->getChannel(i) : nullptr;
      for (int pass = 0; pass < 2; ++pass) {
        CCwtData01CMorletqv* w = pass == 0 ? cwtData : cwtDataX;
        // The window is cut at the channel's last sample: with activeEnd 1199 and 1000 samples,
        // the transform reads up to 999.
        if (!transformWindow(w, src->getDataWave(), activeStart, std::min(activeEnd, last), 0)) {
          report("Morlet Wavelet computing and storing  data error!");
          return 0;
        }
        // The pass number is also the layer: 0 writes A, 1 writes C.
        if (!storeLayer(ch, storeOwn, out, pass, w->m_spctmReal, w->m_spctmImag, w->m_spctmValue, T, F)) return 0;
      }
      if (storeOwn && !ch->spctmAC2X_average(1, 1, 1)) return 0;
      // The result trial's A and C hold the sums so far: its X is their mean, formed anew (adding
      // it onto the X of earlier trials would count the first trials many times).
      if (out) out->spctmAC2X_average(1, 1, 0);
      ++channelsDone;
    }
    // Checked after a channel is complete, so a stop never leaves one with A but no C. The method
    // still returns 1, and channelsDone tells how far it came.
    if (stopRequested.load()) break;
  }
  return 1;
}

// analyseTrial runs its trial checks before this switch and drops the copies the analysis read
// from afterwards, so the mode methods rely on being called from inside it.
int CMEGTimFreqAnalyzCWT03Trials::cmpTimeFreqCwt(CMDTrialqv* trial, CMDTrialqv* rslt) {
  if (!cwtData) return 0;
  return analyseTrial(trial, [&] {
    switch (cwtData->m_spctmStoreType) {
      case 0: return cwt01RealTime(trial, rslt);
      case 1: return cwt02Accum(trial, rslt);
      case 2: return cwt03Sequence(trial, rslt);
      case 3: return cwt04WaveCros(trial, rslt);
      default: report("CWT Time-frequency analysis type error!"); return 0;
    }
  });
}

int CMEGTimFreqAnalyzCWTqv::_01cwtPrepare() {
  updateMEGData();
  if (!cwtData) return 0;
  return prepareDatasetRun(cwtData->m_spctmTimePts, cwtData->m_spctmFreqPts, runCrossChannel);
}

int CMEGTimFreqAnalyzCWTqv::writeResultHeaders(CMDTrialqv* r) {
  // No transform means no header to write, which does not count as a failure.
  if (!cwtData) return 1;
  int ok = 1;
  switch (cwtData->m_spctmStoreType) {
    case 0:
      // With a control window the types 0, 1 and 2 (A, C, R) each get a header, otherwise only
      // type 0. Unlike a single trial's header, which passes 1, these carry computedTrials.
      for (int type = 0; type < (useControl ? 3 : 1); ++type)
        ok = setCwtData2Trial(cwtData, r, type, 0, channelsDone, computedTrials, true) && ok;
      return ok;
    case 1:
    case 2:
      // A cross-channel result of either accumulating mode is an accumulated spectrum.
      return setCwtData2Trial(cwtData, r, 0, runCrossChannel ? 1 : cwtData->m_spctmStoreType, channelsDone,
                              computedTrials, true);
    case 3:
      ok = setCwtData2Trial(cwtData, r, 0, 3, channelsDone, computedTrials, true);
      // A missing cwtDataX makes the result 0, but the third header is still written.
      ok = cwtDataX && setCwtData2Trial(cwtDataX, r, 1, 3, channelsDone, computedTrials, true) && ok;
      return setCwtData2Trial(cwtData, r, 2, 3, channelsDone, computedTrials, true) && ok;
    default: report("CWT Time-frequency analysis type error!"); return 0;
  }
}

int CMEGTimFreqAnalyzCWTqv::beginRun(bool crossChannel) {
  // Must be set before _01cwtPrepare, which reads it to choose the preparation.
  runCrossChannel = crossChannel;
  return beginDatasetRun(_01cwtPrepare(), crossChannel);
}

// Both branches leave the loop's outcome in runResult, which endRun needs to tell an unknown mode
// from a loop that can be completed.
void CMEGTimFreqAnalyzCWTqv::runTrials() {
  if (runCrossChannel) {
    const tfa::TrialLoopTexts texts{"All Trials:%d successfully computed:%d with %s",
                                    "%s trigger:%d (shift range:%I64d):computed:%d with %s ", false, false, false, true};
    runResult = tfa::runTrialModes(*this, texts, [this](CMDTrialqv* t, CMDTrialqv* r) { return cmpTimeFreqCwtCCD(t, r); });
  } else {
    const tfa::TrialLoopTexts texts{"All Trials:%d successfully computed:%d with %s",
                                    "%s trig:%d (shift range:%I64d, out:%d):computed:%d with %s ", true, true, false, false};
    runResult = tfa::runTrialModes(*this, texts, [this](CMDTrialqv* t, CMDTrialqv* r) { return cmpTimeFreqCwt(t, r); });
  }
}

int CMEGTimFreqAnalyzCWTqv::endRun() {
  return finishDatasetRun(
      runResult, [this] { return runCrossChannel ? _02cwtCompleteCCD() : _02cwtComplete(); },
      runCrossChannel ? "Computing  CWT CCD error!" : "Computing CWT error!",
      runCrossChannel ? "Computing CWT CCD error!" : "Computing CWT error!");
}

int CMEGTimFreqAnalyzCWTqv::cwt4MEGDataset() { return tfa::runWhole(*this, false); }

int CMEGTimFreqAnalyzCWTqv::cwt4MEGDatasetCCD() { return tfa::runWhole(*this, true); }
