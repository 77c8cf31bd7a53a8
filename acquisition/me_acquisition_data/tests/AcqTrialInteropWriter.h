// The trial file of the interop test and the samples of its three channels.
#pragma once

#include <vector>

#include "afx/String.h"

namespace interop {

inline const std::vector<double> kMeg = {1e-13, -2e-13, 3.5e-13, 0};
inline const std::vector<double> kEeg = {10, 20, 30, 40};
inline const std::vector<double> kTrig = {0, 4, 4, 0};

// A trial of an MEG (kind 100), an EEG (302) and a trigger channel (600), current channel 1,
// trigger mark 5000 "Stim", common reference "CAR" applied, one SEEG probe, re-sampling by 4,
// saved to path; the save's result.
int writeTrial(const CString& path);

}  // namespace interop
