// The trials of a scan told by their dataset and index, not by the trial objects: opening
// another trial unloads the object a caller holds, and the same trial read again is another
// object, which may even take the address of one unloaded before.
#pragma once

#include "afx/String.h"

#include <cstdint>

class CMDTrialqv;
class CMEGData;

// One trial of a dataset, such as the trial a normalisation factor belongs to.
class CScanTrialRef {
 public:
  // Refers to `trial` when `data` holds it loaded in one of its slots; otherwise to none, and
  // false.
  bool refer(const CMEGData* data, const CMDTrialqv* trial);
  void clear() { *this = CScanTrialRef(); }
  // A trial object that stands for the trial referred to while a scan reads it (a filtered copy
  // of it); null for none.
  void setStandIn(const CMDTrialqv* copy) { m_standIn = copy; }
  // Whether `trial` is the trial referred to: the object its dataset now holds at its index, or
  // the stand-in.
  bool is(const CMDTrialqv* trial) const;
  const CMEGData* dataset() const { return m_data; }
  int index() const { return m_index; }

 private:
  const CMEGData* m_data = nullptr;  // not owned
  int m_index = -1;
  const CMDTrialqv* m_standIn = nullptr;  // not owned
};

namespace srcscan {

// After a pass over the trials: the trial scanned last (`last`, -1 when the pass opened none)
// stays the dataset's current trial, or else the trial current before the pass (`before`).
// The pass and a work trial's return may have unloaded it, so it is opened again; a dataset
// whose trials have no files to open them from keeps its current trial. The current trial, or
// null when none can be opened.
CMDTrialqv* holdCurrentAfterPass(CMEGData& data, int last, int before);

// The pipeline's first trial at a scan's set-up, its data brought up to date first and a
// dataset of one trial scanned as its current trial; 0 without pipeline or data.
template <class Pipeline>
int firstScanTrial(Pipeline* p) {
  if (p == nullptr || !p->updateMEGData()) return 0;
  if (p->megData->getTotalTrial() == 1) p->trialSelectMode = 0;
  return p->findFirstTrl4SrcScan(nullptr, nullptr, nullptr);
}

// The first trial a pair scan starts from in trial mode 1 (every trial in order) or 2 (the
// trials of the trigger marks in order): the first index take(index) accepts, the selected
// trial skipped while it takes the sums (skipSelected). 1 when one was taken, else 0; in any
// other mode tell("Selected trial-trigger error!") and 0.
template <class Markers, class Take, class Tell>
int firstTrialByMode(int mode, int total, bool skipSelected, int selected, Markers* markers, Take take, Tell tell) {
  switch (mode) {
    case 1:
      for (int i = 0; i < total; ++i)
        if ((!skipSelected || i != selected) && take(i)) return 1;
      return 0;
    case 2: {
      if (markers == nullptr) return 0;
      const int64_t marks = markers->getTotalTrgMrkPts();
      for (int64_t j = 0; j < marks; ++j) {
        const int d = markers->getTrgMrkTrial(static_cast<int>(j));
        if (d >= 0 && d < total && (!skipSelected || d != selected) && take(d)) return 1;
      }
      return 0;
    }
    default:
      tell(CString("Selected trial-trigger error!"));
      return 0;
  }
}

// The start of an engine's set-up: false without a pipeline; otherwise the engine's report is
// emptied and the pipeline answers its own questions from now on.
template <class Pipeline>
bool startScanSetUp(Pipeline* p, CString& report) {
  if (p == nullptr) return false;
  report.Empty();
  p->autoConfirm = 1;
  return true;
}

// An engine's scan: its set-up, then its pass over the trials, the thread copies cleared after
// either. A set-up that fails without a report of its own shows "Initializing scan error!".
template <class Pipeline, class SetUp, class Pass, class Clear>
int runScan(Pipeline* p, const CString& report, SetUp setUp, Pass pass, Clear clear) {
  if (!setUp()) {
    if (p != nullptr && report.IsEmpty()) p->showMessage(CString("Initializing scan error!"));
    clear();
    return 0;
  }
  const int ok = pass();
  clear();
  return ok;
}

}  // namespace srcscan
