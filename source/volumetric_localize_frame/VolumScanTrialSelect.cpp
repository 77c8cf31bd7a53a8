// The trial and trigger selection the volumetric front ends share.
#include "source/volumetric_localize_frame/VolumScanTrialSelect.h"

#include "afx/MessageBox.h"
#include "afxui/Controls.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

namespace vlscan {

// Both outputs are overwritten on each call, with null where nothing is found. False means only
// that there is no trial: data may still be set.
bool takeCurrentTrial(CArrayMEDataSetqv* sets, CMEGDataqv*& data, CMDTrialqv*& trial) {
  data = sets != nullptr ? sets->getSessionData(-1) : nullptr;
  trial = data != nullptr ? data->getTrialqv(-1) : nullptr;
  return trial != nullptr;
}

// The returned predicate keeps the raw pointers, so it must not outlive the dataset or the marker.
// With either one null it matches no trial, and a search then ends with -1.
TrialMatch markerTrialMatch(CMEGDataqv* data, CMarkerDataqv* marker) {
  return [data, marker](int i) {
    if (data == nullptr || marker == nullptr) return false;
    CMDTrialqv* trial = data->getMDTrial(i);
    return trial != nullptr && data->isMarkTrig2TrlMatch(marker, trial) != 0;
  };
}

// Searches from the last trial backwards, taking the virtual trials to be the last ones of the
// list. With 10 trials of which 3 are virtual, it tests 9, 8 and 7, and goes on to the others only
// if the user agrees. Returns -1 when nothing matches or the user declines.
int findStoringTrial(int trials, int virtualTrials, const TrialMatch& matches, StoringTrialSearch search) {
  auto lastMatch = [&](int lowest) {
    // The test against 0 matters when virtualTrials exceeds trials and lowest is negative.
    for (int i = trials - 1; i >= lowest && i >= 0; --i)
      if (matches(i)) return i;
    return -1;
  };
  if (search == StoringTrialSearch::AllTrials) return lastMatch(0);
  // Without virtual trials lowest equals trials, the loop does not run and the question comes at
  // once.
  const int found = lastMatch(trials - virtualTrials);
  if (found >= 0) return found;
  if (AfxMessageBox(CString("Would you like to search all trials for a trial with same trigger for storing result?"),
                    MB_YESNO) != IDYES)
    return -1;
  return lastMatch(0);
}

// The list position serves as the trial index, here and in chooseTrialTrigger, so the combo must
// not sort its entries. Without a dataset the old entries stay.
int fillStoringTrialCombo(CComboBox& combo, CMEGDataqv* data) {
  if (data == nullptr) return -1;
  combo.ResetContent();
  for (int i = 0; i < data->getTotalTrial(); ++i) combo.AddString(data->getTrialFileName(i));
  const int current = data->getCurrentTrialIndx();
  combo.SetCurSel(current);
  return current;
}

// Puts two fixed entries ahead of the markers, which is why chooseTrialTrigger subtracts 2 from an
// entry. Inserting at -1 appends without sorting and so keeps the manager's order.
void fillTriggerCombo(CComboBox& combo, CMEGDataqv* data, int& index) {
  combo.ResetContent();
  combo.InsertString(0, CString("Current"));
  combo.InsertString(1, CString("All Trials"));
  CMarkerManagerqv* triggers = data != nullptr ? data->getTrigManager() : nullptr;
  const int markers = triggers != nullptr ? triggers->getTotalMarkqv() : 0;
  for (int i = 0; i < markers; ++i)
    if (CMarkerDataqv* m = triggers->markerAt(i)) combo.InsertString(-1, m->getName());
  // The caller's index is corrected too: with 3 markers, -1 becomes 0 ("Current") and 7 becomes 4.
  if (index < 0) index = 0;
  if (index > markers + 1) index = markers + 1;
  combo.SetCurSel(index);
}

// Turns a trigger list entry into a choice: 0 the current trial, 1 all trials, from 2 on a marker.
// Returns 1 when the choice can be used and 0 when it is refused; the rules decide how trials are
// counted and what a missing marker does.
int chooseTrialTrigger(CMEGDataqv& data, int entry, const TriggerRules& rules, TriggerChoice& c,
                       CComboBox& storingList) {
  int recorded = 0, virtualTrials = 0;
  int n = 0;
  if (rules.count == TrialCount::RecordVirtual) {
    n = data.getTrialRecordVirtual(recorded, virtualTrials, 0);
  } else {
    // Here the counts are read before the total; TrialCount::Total reads them only just before the
    // search, which needs virtualTrials.
    if (rules.count == TrialCount::TotalReadFirst) data.getTrialRecordVirtual(recorded, virtualTrials, 0);
    n = data.getTotalTrial();
  }
  const int current = data.getCurrentTrialIndx();
  // A storing trial outside the list leaves the selection as it is; the choice still succeeds.
  auto chosen = [&] {
    if (c.storingTrial >= 0 && c.storingTrial < storingList.GetCount()) storingList.SetCurSel(c.storingTrial);
    return 1;
  };
  // With a single trial even a marker entry falls back to the current trial.
  if (n <= 1 || entry == 0) {
    c = {0, nullptr, 1, 0, current};
    return chosen();
  }
  // The result goes to the last trial: index 7 of 8.
  if (entry == 1) {
    c = {1, nullptr, n, 1, n - 1};
    return chosen();
  }
  CMarkerManagerqv* triggers = data.getTrigManager();
  // Comes ahead of the rules below, so without a manager even KeepChoice is refused and c stays
  // untouched.
  if (triggers == nullptr && rules.lost != LostMarker::ClearToCurrent) return 0;
  // An entry before the markers (a list without a selection) names none.
  CMarkerDataqv* marker = triggers != nullptr && entry >= 2 && entry - 2 < triggers->getTotalMarkqv()
                              ? triggers->markerAt(entry - 2)
                              : nullptr;
  // Each case returns, and a new LostMarker value must do so too, because the code after the
  // switch dereferences marker.
  if (marker == nullptr) {
    switch (rules.lost) {
      case LostMarker::Refuse:
        return 0;
      case LostMarker::RefuseWithType:
        c.type = 2;
        return 0;
      // Only the type changes; marker, counts and storing trial keep their earlier values.
      case LostMarker::KeepChoice:
        c.type = 2;
        return chosen();
      // Succeeds with type 2 but a null marker and no trials, so callers must test the marker
      // before using it.
      case LostMarker::ClearToCurrent:
        c = {2, nullptr, 0, 0, current};
        return chosen();
    }
  }
  c.type = 2;
  c.marker = marker;
  c.trials = static_cast<int>(marker->getTotalTrgMrkPts());
  // A marker without points is accepted, but nothing is summed and the current trial stores the
  // result.
  if (c.trials == 0) {
    c.multiTrialSum = 0;
    c.storingTrial = current;
    return chosen();
  }
  c.multiTrialSum = 1;
  if (rules.count == TrialCount::Total) data.getTrialRecordVirtual(recorded, virtualTrials, 0);
  const int found = findStoringTrial(n, virtualTrials, markerTrialMatch(&data, marker), rules.search);
  // Also reached when the user declines the wider search.
  c.storingTrial = found >= 0 ? found : (rules.noMatchStoresCurrent ? current : n - 1);
  return chosen();
}

// Returns 1 when the selection can be scanned. It may change the caller's settings: triggerType
// drops to 0 when there is at most one trial, and a refused trigger shift is switched off.
int checkTrialSelection(CMEGDataqv* data, int& triggerType, int& fixTriggerShift, bool shiftRules,
                        const std::function<void()>& shiftRefused) {
  // The switch is cleared before shiftRefused runs, so the callback already sees the new value.
  auto refuseShift = [&](const char* text) {
    fixTriggerShift = 0;
    AfxMessageBox(CString(text), MB_OK);
    if (shiftRefused) shiftRefused();
    return 0;
  };
  if (data == nullptr || data->getTotalTrial() <= 1) {
    triggerType = 0;
    if (shiftRules && fixTriggerShift)
      return refuseShift("Source localization for current trial should not have trigger issue!");
    return 1;
  }
  if (shiftRules) {
    if (triggerType == 0 && fixTriggerShift)
      return refuseShift("Source localization for current trial should not have trigger issue!");
    if (triggerType == 1 && fixTriggerShift)
      return refuseShift("Source localization for all trials should not have trigger issue!");
    // Only type 2 may keep a fixed trigger shift. Without shiftRules this range check is skipped
    // as well.
    if (triggerType < 0 || triggerType > 2) {
      AfxMessageBox(CString("Trial-trigger type error!"), MB_OK);
      return 0;
    }
  }
  // Type 0 needs no virtual trial; the other types need at least one.
  if (triggerType != 0) {
    int recorded = 0, virtualTrials = 0;
    if (!data->getTrialRecordVirtual(recorded, virtualTrials, 0)) {
      AfxMessageBox(CString("error in checking data trials for source analyses !"), MB_OK);
      return 0;
    }
    if (virtualTrials < 1) {
      AfxMessageBox(
          CString("Please making at least one virtual trial by averaging data for multiple-trial source analyses!"), MB_OK);
      return 0;
    }
  }
  return 1;
}

}  // namespace vlscan
