// CEEGTrialDataNorm: the global channel normalisation of a trial for an EEG source scan. It
// finds the root mean square r of the scan's forward electrodes over the pipeline's active and
// control windows and hands it to the pipeline, whose trial data matrices of that trial are
// divided by r as they are built; the trial's samples themselves are never changed.
#pragma once

class CMDTrialqv;
class CEEGVolumLocal;

class CEEGTrialDataNorm {
 public:
  CEEGTrialDataNorm() = default;
  CEEGTrialDataNorm& operator=(const CEEGTrialDataNorm&) = default;
  ~CEEGTrialDataNorm() = default;
  // 1 when r was found and set on the pipeline (a non-null pipeline replaces the stored one)
  // for the trial at its place in the pipeline's dataset; 0, the pipeline's factor unchanged,
  // otherwise, also for a trial that dataset does not hold. A channel listed twice counts once.
  int normSelectData4FwdSns(CMDTrialqv* trial, CEEGVolumLocal* pipeline);
  int normEachSelectDataPt4FwdSns(CMDTrialqv*, CEEGVolumLocal*) { return 0; }
  double lastFactor() const { return m_factor; }

 protected:
  CEEGVolumLocal* m_pPipeline = nullptr;  // not owned
  double m_factor = 1.0;
};

class CEEGTrialDataNormqv : public CEEGTrialDataNorm {};
