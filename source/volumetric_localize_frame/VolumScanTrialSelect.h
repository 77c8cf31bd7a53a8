// The trial and trigger selection the volumetric front ends share, free of any dialog layer:
// the trigger list ("Current", "All Trials", the trigger markers), the storing-trial list, the
// storing-trial search of a trigger marker and the trial checks before a scan.
#pragma once

#include <functional>

class CArrayMEDataSetqv;
class CComboBox;
class CMarkerDataqv;
class CMDTrialqv;
class CMEGDataqv;

namespace vlscan {

// Where the storing trial of a trigger marker is looked for, always from the last trial down.
enum class StoringTrialSearch {
  VirtualFirst,  // the virtual trials at the end; then, when the user agrees, all trials
  AllTrials,     // all trials, without asking
};

// data := the current dataset of sets, trial := its current trial (null where there is none);
// true when there is a current trial.
bool takeCurrentTrial(CArrayMEDataSetqv* sets, CMEGDataqv*& data, CMDTrialqv*& trial);

// Whether trial i matches the trigger (the caller's match rule).
using TrialMatch = std::function<bool(int)>;

// The dataset's rule: trial i exists and the marker's trigger matches it.
TrialMatch markerTrialMatch(CMEGDataqv* data, CMarkerDataqv* marker);

// The last of trials that matches, searched as search says; -1 when none does (or the user
// declined the wider search).
int findStoringTrial(int trials, int virtualTrials, const TrialMatch& matches, StoringTrialSearch search);

// The dataset's trials (their file names) into combo, the current one selected; returns the
// current trial's index, or -1 without data (combo untouched).
int fillStoringTrialCombo(CComboBox& combo, CMEGDataqv* data);

// "Current", "All Trials" and the trigger markers of data into combo; index is clamped to the
// entries and selected.
void fillTriggerCombo(CComboBox& combo, CMEGDataqv* data, int& index);

// What an entry of the trigger list selects, as a front end keeps it.
struct TriggerChoice {
  int type = 0;  // 0 the current trial, 1 all trials, 2 the trials of one trigger marker
  CMarkerDataqv* marker = nullptr;
  int trials = 0;  // the trials it takes: 1, all of them, or the marker's trigger points
  int multiTrialSum = 0;
  int storingTrial = 0;
};

// The trial count the choice works with.
enum class TrialCount {
  Total,           // the dataset's trials; the virtual trials counted only for a marker's search
  TotalReadFirst,  // the dataset's trials, with the recorded and virtual trials counted first
  RecordVirtual,   // the count of the recorded and virtual trials, counted first
};

// An entry whose trigger marker the dataset no longer holds.
enum class LostMarker {
  Refuse,          // nothing changes; 0 (without a marker manager too)
  RefuseWithType,  // type := 2, nothing else changes; 0 (without a manager: nothing, 0)
  KeepChoice,      // type := 2, the former choice stays; 1 (without a manager: nothing, 0)
  ClearToCurrent,  // type := 2 without a marker, no trials, the current trial stores; 1
};

// How a front end chooses.
struct TriggerRules {
  StoringTrialSearch search = StoringTrialSearch::VirtualFirst;
  // Without a matching trial the result goes to the current trial (else to the last one).
  bool noMatchStoresCurrent = false;
  LostMarker lost = LostMarker::KeepChoice;
  TrialCount count = TrialCount::RecordVirtual;
};

// The choice of trigger list entry `entry` over data: a single trial (or entry 0) is the current
// trial, entry 1 all trials (stored in the last), a marker's entry its trials (stored in the trial
// findStoringTrial finds; without trigger points, in the current trial). 1 with the choice
// written and its storing trial selected in storingList when listed; 0 as rules.lost says.
int chooseTrialTrigger(CMEGDataqv& data, int entry, const TriggerRules& rules, TriggerChoice& choice,
                       CComboBox& storingList);

// The trial checks of a scan over data. A single trial (or no data) scans the current one:
// triggerType := 0, and "Fix Trigger  Shift" is refused when shiftRules. With several trials,
// shiftRules refuses the shift for types 0 and 1 and any type but 0..2; types 1 and 2 need a
// virtual trial. A refused shift clears fixTriggerShift and calls shiftRefused. 1 when the
// scan may go on.
int checkTrialSelection(CMEGDataqv* data, int& triggerType, int& fixTriggerShift, bool shiftRules,
                        const std::function<void()>& shiftRefused);

}  // namespace vlscan
