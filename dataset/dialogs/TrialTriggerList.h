// The trial-trigger list of the processing settings dialogs ("Current Trial", "All Trials", then
// one entry for each trigger class of the dataset) and what a choice in it selects.
#pragma once

#include "afx/Types.h"

class CComboBox;
class CMarkerDataqv;
class CMDTrialqv;
class CMEGDataqv;

namespace trialtrigger {

// Fills `list` with the two fixed entries and then the names of the dataset's trigger classes,
// and selects `choice`, kept within the list. Without a dataset only the fixed entries stand
// and the user is told so; false then.
bool fillList(CComboBox& list, int& choice, CMEGDataqv* data);

// What an entry of the list selects.
struct Selection {
  int mode = 0;  // 0 the current trial, 1 all trials, 2 the trials of a trigger class
  CMarkerDataqv* triggerClass = nullptr;
  INT64 trialsSelected = 1;
  int multiTrial = 0;
  INT64 resultTrial = 0;
};

// How the dialogs tell a trial made from a trigger class: by the class's name or by the source
// name the class keeps; and whether choosing a class makes it the manager's current one.
struct Rules {
  enum class Match { ClassName, ClassSource };
  Match match = Match::ClassName;
  bool makeClassCurrent = true;
};

// The trial to store a trigger class's result in: the last of the last `virtualTrials` of the
// dataset's first `trials` trials that was made from `cls`, else, if the user agrees to search them
// all, the last such trial of any kind; -1 when none is. The search opens trials: the caller opens
// its current trial again.
int findResultTrial(CMEGDataqv& data, CMarkerDataqv& cls, const Rules& rules, int trials, int virtualTrials);

// Applies entry `choice` of the list to `s` (a dataset of one trial knows only its current trial:
// `choice` becomes 0). For a trigger class the result trial is the last virtual trial made from
// it, else, if the user agrees to search them all, the last such trial of any kind, else the last
// trial; the search opens other trials, so the current one is opened again into `trial`. A class
// that is no longer there leaves no class selected. Selects the result trial in `resultList`
// when it is one of its entries. 0 when the class is not there, else 1.
int select(CMEGDataqv& data, int& choice, Selection& s, const Rules& rules, CComboBox& resultList, CMDTrialqv*& trial);

}  // namespace trialtrigger
