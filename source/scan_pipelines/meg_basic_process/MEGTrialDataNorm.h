// CMEGTrialDataNorm: the global channel normalisation of a trial for a source scan. It finds
// the root mean square r of the scan's forward sensors over the pipeline's active and control
// windows and hands it to the pipeline, whose trial data matrices of that trial are divided by
// r as they are built; the trial's samples themselves are never changed.
#pragma once

class CMDTrialqv;
class CMEGVolumLocalqvTime;

class CMEGTrialDataNorm {
 public:
  // 1 when r was found and set on the pipeline (a non-null pipeline replaces the stored one)
  // for the trial at its place in the pipeline's dataset; 0, the pipeline's factor unchanged,
  // otherwise, also for a trial that dataset does not hold.
  int normSelectData4FwdSns(CMDTrialqv* trial, CMEGVolumLocalqvTime* pipeline);
  int normEachSelectDataPt4FwdSns(CMDTrialqv*, CMEGVolumLocalqvTime*) { return 0; }
  // The root mean square of the last successful call.
  double lastFactor() const { return m_factor; }

 protected:
  CMEGVolumLocalqvTime* m_pPipeline = nullptr;  // not owned
  double m_factor = 1.0;
};

class CMEGTrialDataNormqv : public CMEGTrialDataNorm {};
