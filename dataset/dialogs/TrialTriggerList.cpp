// The trial-trigger list of the processing settings dialogs and the trials a choice in it selects.
#include "dataset/dialogs/TrialTriggerList.h"

#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/MessageBox.h"
#include "afxui/afxui.h"

#include <algorithm>

namespace trialtrigger {

// Turns a combo box of trial choices into a selection of trials and a place for the result.
// fillList puts two fixed entries before the trigger classes, so class i is entry i + 2, and
// select takes the 2 off again when it asks the marker manager for the class. For a class with
// trigger points, select has findResultTrial look for a trial made from it, first among the last
// trials and then, if the user agrees, among all.
bool fillList(CComboBox& list, int& choice, CMEGDataqv* data) {
  list.ResetContent();
  list.AddString("Current Trial");
  list.AddString("All Trials");
  choice = std::clamp(choice, 0, 1);
  list.SetCurSel(choice);
  if (!data) {
    AfxMessageBox("No data for time-frequency analysis!?");
    return false;
  }
  CMarkerManagerqv* manager = data->getTrigManager();
  const int classes = manager ? manager->getTotalMarkqv() : 0;
  for (int i = 0; i < classes; ++i) {
    CMarkerDataqv* cls = manager->getMarker(i, false);
    // A class that cannot be fetched still gets an empty entry, so the entries after it keep their
    // offset of 2.
    list.AddString(cls ? cls->getName() : CString());
  }
  choice = std::clamp(choice, 0, classes + 1);
  list.SetCurSel(choice);
  return true;
}

namespace {

// The last trial, of the last `count` of the first `n`, made from `cls`; -1 when none is.
int lastTrialOf(CMEGDataqv& data, CMarkerDataqv& cls, const Rules& rules, int n, int count) {
  const CString name = cls.getName();
  // Walks back from the last trial: with n = 10 and count = 3 it looks at 9, 8 and 7. A count of 0
  // looks at none, and a count above n stops at trial 0.
  for (int i = n - 1; i > n - 1 - count && i >= 0; --i) {
    CMDTrialqv* t = data.getTrialqv(i);
    if (!t) continue;
    const bool made = rules.match == Rules::Match::ClassName ? t->getTrigMark().sourceName.CompareNoCase(name) == 0
                                                             : data.isMarkTrig2TrlMatch(&cls, t) != 0;
    if (made) return i;
  }
  return -1;
}

}  // namespace

int findResultTrial(CMEGDataqv& data, CMarkerDataqv& cls, const Rules& rules, int trials, int virtualTrials) {
  int found = lastTrialOf(data, cls, rules, trials, virtualTrials);
  if (found < 0 &&
      AfxMessageBox("Would you like to search all trials for a trial with same trigger for storing result?",
                    MB_YESNO) == IDYES)
    found = lastTrialOf(data, cls, rules, trials, trials);
  return found;
}

int select(CMEGDataqv& data, int& choice, Selection& s, const Rules& rules, CComboBox& resultList, CMDTrialqv*& trial) {
  const int n = data.getTotalTrial();
  if (n <= 1) choice = 0;
  int result = 1;
  if (choice == 0) {
    s.mode = 0;
    s.triggerClass = nullptr;
    s.trialsSelected = 1;
    s.multiTrial = 0;
    s.resultTrial = data.getCurrentTrialIndx();
  } else if (choice == 1) {
    s.mode = 1;
    s.triggerClass = nullptr;
    s.trialsSelected = n;
    s.multiTrial = 1;
    s.resultTrial = n - 1;
  } else {
    s.mode = 2;
    CMarkerManagerqv* manager = data.getTrigManager();
    // A class removed since the list was filled must not stay selected: the run reads it.
    s.triggerClass = manager ? manager->getMarker(choice - 2, rules.makeClassCurrent) : nullptr;
    if (!s.triggerClass) {
      result = 0;
    } else {
      CMarkerDataqv& cls = *s.triggerClass;
      s.trialsSelected = cls.getTotalTrgMrkPts();
      if (s.trialsSelected >= 1) {
        s.multiTrial = 1;
        // The index is noted before the search, because the search opens other trials; the trial
        // is opened again by this index afterwards.
        const int current = data.getCurrentTrialIndx();
        int recorded = 0, virtualTrials = 0;
        data.getTrialRecordVirtual(recorded, virtualTrials, 0);
        const int found = findResultTrial(data, cls, rules, n, virtualTrials);
        s.resultTrial = found >= 0 ? found : n - 1;
        trial = data.getTrialqv(current);
      } else {
        // A class without trigger points has no trials to run over, so no search is made and the
        // result stays with the current trial.
        s.multiTrial = 0;
        s.resultTrial = data.getCurrentTrialIndx();
      }
    }
  }
  // The trial index serves as the entry number in resultList; an index beyond its entries leaves
  // the selection there as it was.
  if (s.resultTrial >= 0 && s.resultTrial < resultList.GetCount())
    resultList.SetCurSel(static_cast<int>(s.resultTrial));
  return result;
}

}  // namespace trialtrigger
