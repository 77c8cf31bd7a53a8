// The text of a trial that the cross-channel processing shows, in one place.
#pragma once

#include "dataset/trial/MDTrialqv.h"

#include "afx/String.h"

namespace cohprocess {

// The trial's name, as the result texts show it.
inline CString trialNameOf(const CMDTrialqv& trial) { return trial.getTrialName(); }

}  // namespace cohprocess
