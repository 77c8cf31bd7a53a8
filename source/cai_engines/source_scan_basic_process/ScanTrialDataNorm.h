// The global channel normalisation of a trial for a source scan, shared by the EEG and MEG
// pipelines. It finds the root mean square r of the scan's forward sensors (or electrodes) over
// the pipeline's active and control windows, shifted by the pipeline's trigger shift of the
// trial where it has one, and hands r to the pipeline, whose trial data matrices of that trial
// are divided by r as they are built; the trial's samples themselves are never changed.
#pragma once

class CMDTrialqv;

template <class Pipeline>
class CScanTrialDataNorm {
 public:
  // 1 when r was found and set on the pipeline (a non-null pipeline replaces the stored one)
  // for the trial at its place in the pipeline's dataset; 0, the pipeline's factor unchanged,
  // otherwise, also for a trial that dataset does not hold. A channel listed twice counts once.
  int normSelectData4FwdSns(CMDTrialqv* trial, Pipeline* pipeline);
  int normEachSelectDataPt4FwdSns(CMDTrialqv*, Pipeline*) { return 0; }
  // The root mean square of the last successful call.
  double lastFactor() const { return m_factor; }

 protected:
  Pipeline* m_pPipeline = nullptr;  // not owned
  double m_factor = 1.0;
};
