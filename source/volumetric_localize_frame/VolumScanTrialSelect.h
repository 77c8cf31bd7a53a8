// The trial and trigger selection the volumetric front ends share, free of any dialog layer:
// the trigger list ("Current", "All Trials", the trigger markers), the storing-trial list, the
// storing-trial search of a trigger marker and the trial checks before a scan.
#pragma once

#include <functional>

class CComboBox;
class CMarkerDataqv;
class CMEGDataqv;

namespace vlscan {

// Where the storing trial of a trigger marker is looked for, always from the last trial down.
enum class StoringTrialSearch {
  VirtualFirst,  // the virtual trials at the end; then, when the user agrees, all trials
  AllTrials,     // all trials, without asking
};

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

// The trial checks of a scan over data. A single trial (or no data) scans the current one:
// triggerType := 0, and "Fix Trigger  Shift" is refused when shiftRules. With several trials,
// shiftRules refuses the shift for types 0 and 1 and any type but 0..2; types 1 and 2 need a
// virtual trial. A refused shift clears fixTriggerShift and calls shiftRefused. 1 when the
// scan may go on.
int checkTrialSelection(CMEGDataqv* data, int& triggerType, int& fixTriggerShift, bool shiftRules,
                        const std::function<void()>& shiftRefused);

}  // namespace vlscan
