// The Hilbert analyser: the Hilbert transform of the active window of every selected channel of
// the current trial, of all trials or of the trials of a trigger, into the Hilbert part of each
// channel's wave-analysis results.
#pragma once

#include "analysis/time_frequency/MEGFourierTransform.h"
#include "dsp/transforms/HiblbertTrnsform.h"

class CMEGHilbertTransform : public CMEGFourierTransform02Prcs {
 public:
  // Transforms the active window of every selected channel of the trial (the result trial is
  // not used); 1/0.
  int doHt(CMDTrialqv* trial, CMDTrialqv* workTrial);

  CHiblbertTrnsformqv hilbert;
};

class CMEGHilbertTransform06Trial : public CMEGHilbertTransform {
 public:
  int ht4Trials(CMDTrialqv* trial, CMDTrialqv* workTrial);
};

class CMEGHilbertTransformqv : public CMEGHilbertTransform06Trial {
 public:
  int ht4MEGDataset();
  // The run in three steps for a settings dialog, as the Fourier analyser's.
  int beginRun();
  void runTrials();
  int endRun();

 protected:
  // As the Fourier analyser's preparation, the result trial rented under the same conditions,
  // but its data are not cleared: it receives no results.
  int _01htPrepare() { return prepareRun(false); }
  int _02htComplete();
};
