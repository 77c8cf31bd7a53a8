// The two fields of a trial that the cross-channel processing reads directly, in one place.
#pragma once

#include "dataset/trial/MDTrialqv.h"

#include "afx/String.h"

namespace cohprocess {

// The trial's name, as the result texts show it.
inline CString trialNameOf(const CMDTrialqv& trial) { return trial.trialName; }
// The name of the trigger class the trial was made from.
inline CString trialTriggerNameOf(const CMDTrialqv& trial) { return trial.trigMarkName; }

}  // namespace cohprocess
