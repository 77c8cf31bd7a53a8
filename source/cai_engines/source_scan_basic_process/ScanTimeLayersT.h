// The definitions of CScanTimeLayer and CScanFilterLayer (ScanTimeLayers.h). Only the file of
// a pipeline that instantiates them includes this one, after its inverse data's header.
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanTimeLayers.h"

#include "afx/MessageBox.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <new>

// These two layers give a scan pipeline its time windows, first trial, inverse data and filter,
// all kept in members inherited from Base. windowStart and windowEnd hold the active window at
// index 0 and the control window at index 1, both ends inclusive. findFirstTrl4SrcScan selects the
// trial; trialSampleRanges then moves given ranges by that trial's trigger shift and checks them
// before a data matrix is cut. The filter layer works through dataProcFace and fails quietly
// without one.
template <class Base>
typename CScanTimeLayer<Base>::Inverse* CScanTimeLayer<Base>::getInvTime(bool create) {
  if (this->timInvData == nullptr && create) {
    // The nothrow form makes a failed allocation come back as null, so callers must test the
    // result. The ownership flag set next does no harm then, since deleting null does nothing.
    this->timInvData = new (std::nothrow) Inverse;
    this->ownsTimInvData = true;
  }
  return this->timInvData;
}

template <class Base>
int CScanTimeLayer<Base>::setInvTime(Inverse* data) {
  // The former data is deleted only when it is owned and differs from the new pointer. Passing the
  // pointer already held therefore keeps the object alive and merely takes ownership of it.
  if (data != this->timInvData && this->ownsTimInvData) delete this->timInvData;
  this->timInvData = data;
  this->ownsTimInvData = true;
  return 1;
}

template <class Base>
int CScanTimeLayer<Base>::getTrlSelectID2DataBES(CMDTrialqv* trial, int type, int64_t& first0, int64_t& last0,
                                                 int64_t& first1, int64_t& last1, int64_t& length) {
  // Outputs that a case does not fill stay at -1, so the caller can tell them from a real sample
  // index, which starts at 0.
  first0 = last0 = first1 = last1 = length = -1;
  if (trial == nullptr) return 0;
  const int64_t n = trial->getTotalSample(-1);
  if (n <= 0) {
    this->showMessage(CString("Trial data sample <= 0!"));
    return 0;
  }
  // Both ends must be real sample indexes: with n = 600, an end of 599 passes and 600 does not.
  // This test fails without a message, while a reversed window is reported by the next one.
  auto inside = [n](int64_t a, int64_t b) { return a >= 0 && a < n && b >= 0 && b < n; };
  auto ordered = [this](int64_t a, int64_t b) {
    if (b >= a) return true;
    this->showMessage(CString(" data sample has not been initialized correctly!"));
    return false;
  };
  switch (type) {
    case 0:
    case 1: {
      const int64_t a = this->windowStart[type], b = this->windowEnd[type];
      if (!inside(a, b) || !ordered(a, b)) return 0;
      (type == 0 ? first0 : first1) = a;
      (type == 0 ? last0 : last1) = b;
      length = b - a + 1;
      return 1;
    }
    // Only the total length is given here; the four range outputs keep their -1. Windows 100..199
    // and 0..49 give 100 + 50 = 150, and samples shared by overlapping windows count twice.
    case 2:
      if (!inside(this->windowStart[0], this->windowEnd[0]) || !inside(this->windowStart[1], this->windowEnd[1]))
        return 0;
      if (!ordered(this->windowStart[0], this->windowEnd[0]) || !ordered(this->windowStart[1], this->windowEnd[1]))
        return 0;
      length = (this->windowEnd[0] - this->windowStart[0] + 1) + (this->windowEnd[1] - this->windowStart[1] + 1);
      return 1;
    default:
      return 0;
  }
}

// The shift is the trial's own mark less the markers' mean trigger position, so a mark at 620
// against a mean of 600 moves the windows 20 samples later. A negative result moves them earlier.
// The mark is looked up by the trial's index, not by the object.
template <class Base>
int64_t CScanTimeLayer<Base>::getTrialTriggerShift(const CMDTrialqv* trial) const {
  if (!this->fixTriggerShift || this->markerData == nullptr || trial == nullptr) return 0;
  const MarkTrigClass* point = this->markerData->getMarkPt4Trl(static_cast<int>(trial->getTrialIdentity().index));
  if (point == nullptr) return 0;
  return point->ptBegin - this->markerData->getMeanTrgShft2Syn();
}

template <class Base>
int CScanTimeLayer<Base>::findFirstTrl4SrcScan(CArrayMEDataSetqv* sets, CMEGDataqv* data, CMDTrialqv* trial) {
  // The data is brought up to date before the arguments replace any member, and again afterwards,
  // because the replaced members may name another dataset. A failure of the second call leaves the
  // replacements in place.
  if (!this->updateMEGData()) return 0;
  if (sets != nullptr) this->dataSets = sets;
  if (data != nullptr) this->megData = data;
  if (trial != nullptr) this->mdTrial = trial;
  if (!this->updateMEGData()) return 0;
  CMEGDataqv* set = this->megData;
  const int total = set->getTotalTrial();
  // A single trial leaves nothing to search, so the mode is changed to 0 on the pipeline itself
  // and stays so for later calls.
  if (total == 1) this->trialSelectMode = 0;
  // Every trial looked at becomes the pipeline's trial; the first eligible one ends the search.
  auto eligible = [&](int index) {
    CMDTrialqv* t = set->getTrialqv(index);
    this->mdTrial = t;
    return t != nullptr && !(this->recordedTrialsOnly && t->isVirtualTrial());
  };
  switch (this->trialSelectMode) {
    case 0:
      return this->mdTrial != nullptr ? 1 : 0;
    case 1:
      for (int i = 0; i < total; ++i) {
        // The work trial's index is passed over only while workTrial is set; otherwise that index
        // is an ordinary candidate.
        if (this->workTrial != nullptr && i == this->workTrialIndex) continue;
        if (eligible(i)) return 1;
      }
      return 0;
    case 2:
      if (this->markerData == nullptr) return 0;
      this->selectCount = this->markerData->getTotalTrgMrkPts();
      for (int64_t i = 0; i < this->selectCount; ++i) {
        // selectIndex follows the search, so after a success it names the mark whose trial was
        // taken, and selectCount the number of marks it was taken from.
        this->selectIndex = i;
        const MarkTrigClass* point = this->markerData->getMarkPt(static_cast<int>(i));
        // Marks may name a trial that this dataset lacks, so the index is checked against total
        // before it is used.
        if (point == nullptr || point->trial < 0 || point->trial >= total) continue;
        if (this->workTrial != nullptr && point->trial == this->workTrialIndex) continue;
        if (eligible(point->trial)) return 1;
      }
      return 0;
    default:
      this->showMessage(CString("Selected trial-trigger error!"));
      return 0;
  }
}

template <class Base>
int CScanTimeLayer<Base>::setControlWindow(int first, int last) {
  this->windowStart[1] = first;
  this->windowEnd[1] = last;
  // One end is widened before the subtraction so that extreme int values cannot overflow. First 10
  // and last 10 give size 1, which is stored and then reported as too narrow.
  this->windowSize[1] = static_cast<int64_t>(last) - first + 1;
  if (this->windowSize[1] < 2) this->showMessage(CString("The control time window is too narrow!"));
  return 0;
}

// The ranges are copied unshifted and unchecked; trialSampleRanges does both later. For w = 2 the
// caller's arrays need room for two entries.
template <class Base>
int CScanTimeLayer<Base>::windowRanges(int w, int64_t* first, int64_t* last) const {
  if (w == 0 || w == 1) {
    first[0] = this->windowStart[w];
    last[0] = this->windowEnd[w];
    return 1;
  }
  if (w == 2) {
    first[0] = this->windowStart[0];
    last[0] = this->windowEnd[0];
    first[1] = this->windowStart[1];
    last[1] = this->windowEnd[1];
    return 2;
  }
  return 0;
}

// The trial must not be null, and a and b need room for as many entries as there are ranges. They
// and rows are filled range by range, so their contents count only when the result is not null.
template <class Base>
CMDChannelqv** CScanTimeLayer<Base>::trialSampleRanges(CMDTrialqv* trial, bool sensorsOk, const int64_t* first,
                                                       const int64_t* last, int ranges, bool refuseLastZero,
                                                       int64_t* a, int64_t* b, int64_t& rows, bool shifted) const {
  // The const is cast away only to call showMessage; no member is changed here.
  auto* self = const_cast<CScanTimeLayer*>(this);
  if (trial->getTotalChannel() < 1 || trial->getTotalSample(-1) < 1) {
    self->showMessage(CString("The forward and inverse data must have the same number of channels!"));
    return nullptr;
  }
  CMDChannelqv** channels = trial->getAllChannelPt();
  if (channels == nullptr || !sensorsOk) return nullptr;
  const int64_t n = trial->getTotalSample(-1), shift = shifted ? getTrialTriggerShift(trial) : 0;
  rows = 0;
  for (int r = 0; r < ranges; ++r) {
    a[r] = first[r] + shift;
    b[r] = last[r] + shift;
    // The limits are tested after the shift: a window ending at 590 in a trial of 600 samples
    // fails once it is moved by 20.
    if (a[r] < 0 || a[r] >= n || b[r] < 0 || b[r] >= n) return nullptr;
    if (refuseLastZero && b[r] == 0) return nullptr;
    if (b[r] < a[r]) {
      self->showMessage(CString(" data sample has not been initialized correctly!"));
      return nullptr;
    }
    // Ends are inclusive, hence the 1: ranges 0..99 and 200..249 give 150 rows.
    rows += b[r] - a[r] + 1;
  }
  return channels;
}

template <class Base>
CMEGFilterqv* CScanFilterLayer<Base>::getCurrentFilter() {
  if (this->dataProcFace == nullptr) return nullptr;
  // startScanSetUp sets autoConfirm, so a running scan gets null here instead of a question. After
  // a dialog the member is read again, and it may still be null.
  if (this->dataProcFace->megFilter == nullptr && !this->autoConfirm &&
      AfxMessageBox(CString("Would you like to setup filter?!"), MB_YESNO) == IDYES)
    this->dataProcFace->doFilterProf(this->megData, this->dataSets, this->parentWnd);
  return this->dataProcFace->megFilter;
}

// A non-zero argument runs the standard set-up and zero the basic one; the host's result is passed
// on unchanged.
template <class Base>
int CScanFilterLayer<Base>::setupCurrentFilters(int standard) {
  if (this->dataProcFace == nullptr) return 0;
  return standard ? this->dataProcFace->doFilterStd(this->megData, this->dataSets, this->parentWnd)
                  : this->dataProcFace->doFilterBasic(this->megData, this->dataSets, this->parentWnd);
}

template <class Base>
int CScanFilterLayer<Base>::checkCurrentFiltersetting(bool setup) {
  if (this->dataProcFace == nullptr) return 0;
  // Set-up runs only when asked for and when no filter exists, so a present filter is never
  // replaced here. The filter is tested again afterwards, whatever the set-up returned.
  if (setup && this->dataProcFace->megFilter == nullptr && !this->setupCurrentFilters(1)) return 0;
  return this->dataProcFace->megFilter != nullptr ? 1 : 0;
}
