// The trial a scan reads under its filter mode, for the engines that filter the trials they scan
// without changing them.
#pragma once

#include "analysis/data_process/FilteredTrialCopy.h"
#include "analysis/data_process/MEGFilterqv.h"

#include <memory>

class CMDTrialqv;

namespace srcscan {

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

}  // namespace srcscan
