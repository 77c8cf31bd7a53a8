// The two texts of a trial that the cross-channel processing reads, in one place.
#pragma once

#include "dataset/trial/MDTrialqv.h"

#include "afx/String.h"

namespace cohprocess {

// The trial's name, as the result texts show it.
inline CString trialNameOf(const CMDTrialqv& trial) { return trial.getTrialName(); }
// The name of the trigger class the trial was made from.
inline CString trialTriggerNameOf(const CMDTrialqv& trial) { return trial.getTrigMark().sourceName; }

}  // namespace cohprocess
