// The time and filter layers that the EEG and MEG scan pipelines share: the time-domain inverse
// data (made here or given), the window ranges of a trial, the trigger shift of a trial's
// windows, and the host's current data filter. Base is the layer below; each pipeline keeps its
// own window check, trial search and control window, and instantiates these in its own library.
#pragma once

#include <cstdint>
#include <type_traits>

class CArrayMEDataSetqv;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGFilterqv;

template <class Base>
class CScanTimeLayer : public Base {
 public:
  using Inverse = std::remove_pointer_t<decltype(Base::timInvData)>;

  Inverse* getInvTime(bool create);
  // The root owns the inverse data from now on (a former one it owned is deleted).
  int setInvTime(Inverse* data);
  // type 0 or 1: that window's range; 2: both windows' total length. 0 outside the trial.
  int getTrlSelectID2DataBES(CMDTrialqv* trial, int type, int64_t& first0, int64_t& last0, int64_t& first1,
                             int64_t& last1, int64_t& length);
  // The sample shift of a trial's windows (0 unless fixTriggerShift and a marked point of the trial).
  int64_t getTrialTriggerShift(const CMDTrialqv* trial) const;
  // The first trial to scan into mdTrial by trialSelectMode (0 the current trial, 1 the first
  // recorded trial, 2 the trial of the first usable marked point of markerData; the work
  // trial's index is skipped while a work trial is rented); a non-null argument replaces the
  // dataset list, dataset or trial. When none is found the trial current before is held again.
  // "Selected trial-trigger error!" and 0 for another mode.
  int findFirstTrl4SrcScan(CArrayMEDataSetqv* sets, CMEGDataqv* data, CMDTrialqv* trial);
  // Window 1 := [first, last], its size stored; "The control time window is too narrow!" below
  // two samples. 0 in every case.
  int setControlWindow(int first, int last);

 protected:
  // The sample ranges of window w (2: windows 0 then 1) into first and last; their number,
  // 0 for another w.
  int windowRanges(int w, int64_t* first, int64_t* last) const;
  // The checks every trial data matrix starts with: a trial with channels and samples ("The
  // forward and inverse data must have the same number of channels!" otherwise), its channel
  // array, sensorsOk, then the ranges moved by the trial's trigger shift into a and b, inside
  // the trial, ordered (" data sample has not been initialized correctly!" otherwise) and, with
  // refuseLastZero, not ending at sample 0. The channel array, rows the samples of all ranges;
  // null on failure. Without shift the ranges stand as given.
  CMDChannelqv** trialSampleRanges(CMDTrialqv* trial, bool sensorsOk, const int64_t* first, const int64_t* last,
                                   int ranges, bool refuseLastZero, int64_t* a, int64_t* b, int64_t& rows,
                                   bool shift = true) const;
};

template <class Base>
class CScanFilterLayer : public Base {
 public:
  // The host's current filter; without one, and unless autoConfirm, the user is asked to set
  // one up.
  CMEGFilterqv* getCurrentFilter();
  int setupCurrentFilters(int standard);
  int checkCurrentFiltersetting(bool setup);
};
