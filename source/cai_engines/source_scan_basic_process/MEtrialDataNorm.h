// The trial normaliser of the scans: all measurement channels of one kind (EEG or MEG) of a
// trial divided by one factor, the root mean square of their samples in one or two windows.
#pragma once

#include <cstdint>
#include <vector>

class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;

class CMEtrialDataNormqv {
 public:
  // Window bounds are inclusive sample indices, clamped into the trial; the control window
  // takes part when useCtl is set and its end is not before its begin. A sample in both windows
  // counts twice. goodOnly and shownOnly keep the channels the dataset marks good or shown in
  // all trials; they need m_pDataset (0 without it). 1 when the trial was scaled; 0 with the
  // trial unchanged when there is nothing to scale or the mean square is not above 0.
  int normSelectData4Eeg(CMDTrialqv* trial, int64_t actBegin, int64_t actEnd, int64_t ctlBegin, int64_t ctlEnd,
                         int32_t useCtl, int32_t goodOnly, int32_t shownOnly);
  int normSelectData4Meg(CMDTrialqv* trial, int64_t actBegin, int64_t actEnd, int64_t ctlBegin, int64_t ctlEnd,
                         int32_t useCtl, int32_t goodOnly, int32_t shownOnly);
  // The factor normSelectData4Eeg divides the trial by, into factor, with the trial left as it
  // is; the same answer.
  int selectDataFactor4Eeg(const CMDTrialqv* trial, int64_t actBegin, int64_t actEnd, int64_t ctlBegin,
                           int64_t ctlEnd, int32_t useCtl, int32_t goodOnly, int32_t shownOnly, double& factor) const;

  CMEGDataqv* m_pDataset = nullptr;  // not owned

 private:
  int normSelect(bool eeg, CMDTrialqv* trial, int64_t actBegin, int64_t actEnd, int64_t ctlBegin, int64_t ctlEnd,
                 int32_t useCtl, int32_t goodOnly, int32_t shownOnly);
  // The factor and the channels it divides; 0 as normSelect answers 0.
  int selectFactor(bool eeg, const CMDTrialqv* trial, int64_t actBegin, int64_t actEnd, int64_t ctlBegin,
                   int64_t ctlEnd, int32_t useCtl, int32_t goodOnly, int32_t shownOnly, double& factor,
                   std::vector<CMDChannelqv*>* chosen) const;
};
