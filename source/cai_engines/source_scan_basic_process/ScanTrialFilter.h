// The trial a scan reads under its filter mode, for the engines that filter the trials they scan
// without changing them.
#pragma once

#include "analysis/data_process/FilteredTrialCopy.h"
#include "analysis/data_process/MEGFilterqv.h"

#include <cstdint>
#include <memory>

class CMDTrialqv;

namespace srcscan {

// Makes the samples of a trial's copy the values a forward models: each channel's stored samples
// times the size of its unit (a CTF channel keeps recorded counts, whose size differs by some
// per cent from channel to channel), keeping the sign the stored samples carry, so that the
// channel's factor becomes that sign; and, with `baseline` samples before the trigger (fewer
// than the channel holds), each channel's mean over them taken off: the recorded offsets are
// no field of the sources, and on an unfiltered average they are thousands of times larger.
// The copy's raw backup is left as it was.
void toScanSamples(CMDTrialqv& copy, int64_t baseline);

// Filter mode 0 reads the trial itself; mode 1 a copy of it filtered with the current filter
// (currentFilter() is asked only then), so the user's trial keeps its samples and a second
// scan filters them once, as the first did. With low and high given, mode 1 also gives the
// filter's band there. Null for any other mode, a missing filter or a copy that cannot be
// made; filtered holds the copy.
template <class CurrentFilter>
CMDTrialqv* trialToScan(int mode, CMDTrialqv* trial, CurrentFilter&& currentFilter,
                        std::unique_ptr<CMDTrialqv>& filtered, double* low = nullptr, double* high = nullptr) {
  filtered.reset();
  if (mode == 0) return trial;
  if (mode != 1) return nullptr;
  CMEGFilterqv* filter = currentFilter();
  if (filter == nullptr) return nullptr;
  if (low != nullptr && high != nullptr) filter->getFilterRange(*low, *high);
  filtered = dataprocess::filteredTrialCopy(*filter, *trial);
  return filtered.get();
}

// The trial a scan of channel samples reads: as trialToScan, but always a copy (held in
// filtered) whose samples toScanSamples made values in the channels' units; filter mode 0 also
// takes off the mean of the `baseline` samples before the trigger (mode 1 offsets as the
// filter's settings say).
template <class CurrentFilter>
CMDTrialqv* samplesToScan(int mode, CMDTrialqv* trial, int64_t baseline, CurrentFilter&& currentFilter,
                          std::unique_ptr<CMDTrialqv>& filtered, double* low = nullptr, double* high = nullptr) {
  filtered.reset();
  if (trial == nullptr) return nullptr;
  if (mode == 0) {
    filtered = dataprocess::copyTrialData(*trial);
    if (!filtered) return nullptr;
    toScanSamples(*filtered, baseline);
    return filtered.get();
  }
  CMDTrialqv* data = trialToScan(mode, trial, currentFilter, filtered, low, high);
  if (data == nullptr) return nullptr;
  toScanSamples(*filtered, 0);
  return data;
}

// samplesToScan under pipeline p's filter mode and current filter, with the samples before its
// dataset's trigger as the baseline (none without a dataset); with low and high given they
// become the band of the data (the dataset's filter in mode 0, the current filter's in mode 1;
// 0 when there is none).
template <class Pipeline>
CMDTrialqv* pipelineSamplesToScan(Pipeline* p, CMDTrialqv* trial, std::unique_ptr<CMDTrialqv>& filtered,
                                  double* low = nullptr, double* high = nullptr) {
  if (low != nullptr && high != nullptr) {
    *low = *high = 0.0;
    if (p->filterMode == 0 && p->megData != nullptr) p->megData->getFilterRange(*low, *high);
  }
  return samplesToScan(p->filterMode, trial, p->megData != nullptr ? p->megData->getPreTrigPts() : 0,
                       [p] { return p->getCurrentFilter(); }, filtered, low, high);
}

}  // namespace srcscan
