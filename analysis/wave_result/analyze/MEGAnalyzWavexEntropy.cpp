// The entropy analysis: entropy records on the analysed channels, no values.
#include "analysis/wave_result/analyze/MEGAnalyzWavexEntropy.h"

#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

// Sets up an entropy record on each listed channel of a trial and leaves the samples out of it. A
// run, or a call for a single trial, hands each trial and window through entropyStep to
// entropy4Trials, which applies the shared trial and window checks with the filter off and then
// walks the channels here.
int CMEGAnalyzWavexEntropy03Chnl::analyzEntropy(CMDTrialqv* t, CMDTrialqv*) {
  if (!t) return 0;
  name = entropyTransform.name;
  return forListedChannels(t, t, [](CMDChannelqv* channel, int, const double*) {
    CChnlWaveAnalyzedResultqv* slot = channel->getWaveAnalyzeResultA(1);
    return slot && slot->getEntropyAnalyData(1) ? 1 : 0;
  });
}

int CMEGAnalyzWavexEntropy06Trl::entropy4Trials(CMDTrialqv* t, CMDTrialqv* workTrial, int window) {
  // The records do not depend on the samples, so no filtered copy is made.
  const int keepFilter = filterOn;
  filterOn = 0;
  INT64 first = 0, last = 0;
  CMDTrialqv* data = nullptr;
  const int ok = trialStepCommon(t, window, first, last, data);
  // Put back before the result is tested, so that a rejected trial also leaves the filter setting
  // as it was.
  filterOn = keepFilter;
  if (!ok) return 0;
  return analyzEntropy(t, workTrial);
}

namespace {
int entropyStep(CMEGAnalyzWavex& self, CMDTrialqv* t, int window) {
  // The cast holds because only methods of CMEGAnalyzWavexEntropyqv pass this step on.
  return static_cast<CMEGAnalyzWavexEntropyqv&>(self).entropy4Trials(t, nullptr, window);
}
}  // namespace

int CMEGAnalyzWavexEntropyqv::cmpWaveCC4MEG() {
  const int ok = run(&entropyStep, "set up", "set up");
  if (ok) {
    status += CString(" (entropy records only: no entropy values were computed)");
    setProInfo(status);
  }
  return ok;
}

int CMEGAnalyzWavexEntropyqv::cmpWaveCxCSelectClass(CMDTrialqv* t, CMDTrialqv*) {
  return t ? selectWindows(&entropyStep, t) : 0;
}

int CMEGAnalyzWavexEntropyqv::cmpDsCoh4SlctWnd(INT64 first, INT64 last, INT64 window) {
  setActiveWindow(first, last, window);
  return cmpWaveCC4MEG();
}
