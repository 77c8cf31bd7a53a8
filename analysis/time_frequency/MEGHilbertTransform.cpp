// The Hilbert analyser.
#include "analysis/time_frequency/MEGHilbertTransform.h"

#include "analysis/time_frequency/TimFreqTrialLoop.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "analysis/wave_result/WaveAnalyzDataxHilbert.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>

int CMEGHilbertTransform::doHt(CMDTrialqv* trial, CMDTrialqv*) {
  if (!trial) return 0;
  analysisName = hilbert.m_htName;
  channelsDone = 0;
  // The work length: the power of two that holds the window (the transformer needs one).
  const INT64 size = activeEnd - activeStart + 1;
  const INT64 N = size > 0 ? getSizeFftCeiling(size) : 0;
  if (N < 2 || !hilbert.checkInitWorkBuf(N)) return 0;
  const int n = trial->getTotalChannel();
  for (int i = 0; i < n; ++i) {
    CMDChannelqv* ch = nullptr;
    const CMDChannelqv* src = channelSamples(trial, i, ch);
    if (!src) continue;
    CChnlWaveAnalyzedResultqv* results = ch->getWaveAnalyzeResultA(true);
    CWaveAnalyzDataxHilbertqv* data = results ? results->getHilbertAnalyData(true) : nullptr;
    if (!data) return 0;
    // A channel shorter than the window is read to its end, never past it.
    if (!padData4wavelet(activeStart, std::min(activeEnd, src->getTotalSample() - 1),
                         const_cast<double*>(src->getDataWave()), hilbert.m_winBuf, hilbert.m_nWin, dcOffset != 0))
      return 0;
    // Leaving the loop with 1 would report a trial whose channels were not transformed as done.
    if (!data->checkInitBuf(hilbert.m_nWin)) return 0;
    if (!hilbert.transform(hilbert.m_winBuf, hilbert.m_nWin, data->series0, data->series1)) {
      report("Hilbert transform computing error!");
      return 0;
    }
    ++channelsDone;
    if (stopRequested.load()) break;
  }
  return 1;
}

int CMEGHilbertTransform06Trial::ht4Trials(CMDTrialqv* trial, CMDTrialqv* work) {
  if (!takesTrial(trial)) return 0;
  // Only the Hilbert data of the channels go: the Morlet and Gabor spectra and the frequency data
  // of the trial are other analyses' results and stay.
  for (int i = 0; i < trial->getTotalChannel(); ++i)
    if (CMDChannelqv* ch = trial->getChannel(i))
      if (CChnlWaveAnalyzedResultqv* results = ch->getWaveAnalyzeResultA(false)) results->cleanHilbertAnalyData();
  if (!holdSamples(trial)) return 0;
  const int result = doHt(trial, work);
  sampleTrial = nullptr;
  filteredTrial.reset();
  return result;
}

int CMEGHilbertTransformqv::_02htComplete() {
  returnResultTrial();
  return 1;
}

int CMEGHilbertTransformqv::beginRun() {
  return beginPreparedRun(_01htPrepare(), "No channel for Hilbert transform computing!");
}

void CMEGHilbertTransformqv::runTrials() {
  // Only the trials transformed count: counting refused ones would put them in the
  // "successfully computed" line as done.
  runTransformTrials([this](CMDTrialqv* t, CMDTrialqv* w) { return ht4Trials(t, w); });
}

int CMEGHilbertTransformqv::endRun() { return endTransformRun(_02htComplete(), "Computing Hilbert transform error!"); }

int CMEGHilbertTransformqv::ht4MEGDataset() { return tfa::runWhole(*this); }
