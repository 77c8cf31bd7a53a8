// AI_CRITERIA_WORK: the work area of the criteria (HFO) detection, one per analyser. The signal
// arrays are sized once per trial length and reused for every channel and trial of that length.
// Detection signals are shown only in new trials ("Save to New Trials"); a channel's own samples
// are never replaced, so nothing is shown by default.
#pragma once

#include "afx/Types.h"
#include "analysis/ai_analysis/AiaCriteriaChain.h"

#include <vector>

class CAiaMexOneWaveqv;
class CMDTrialqv;

struct AI_CRITERIA_WORK {
  AI_CRITERIA_WORK() = default;
  AI_CRITERIA_WORK(const AI_CRITERIA_WORK&) = delete;
  AI_CRITERIA_WORK& operator=(const AI_CRITERIA_WORK&) = delete;
  ~AI_CRITERIA_WORK() { dropTrialsToAdd(); }
  CAiaMexOneWaveqv* analyser = nullptr;
  AiaCriteriaSignals signals;  // count and the computed signals
  std::vector<double> cycles;  // "Cycles": allocated and cleared, never computed
  std::vector<double> other;   // shown for signal choices above 6
  AiaCriteriaStats ampStats, fdomStats, prodStats;
  CMDTrialqv* newTrial = nullptr;          // the trial being built for "Save to New Trials"
  std::vector<CMDTrialqv*> trialsToAdd;    // built trials of a run not yet added; owned
  INT32 showSignal = 0;  // 0 none, 1 amplitude, 2 frequency domain, 3 product, 4 cycles, 5, 6 differences
  INT32 collectStats = 1;
  INT32 saveToTrials = 0;

  // Frees every signal array (count 0).
  void releaseArrays();
  // Every array for n samples (released first when n differs from count); 0 for n <= 0.
  int allocArrays(INT64 n);
  // Zeroes every array; 0 when count <= 0.
  int clearArrays();
  // Deletes the built trials not yet added.
  void dropTrialsToAdd();
};
