// One balancing entry of a MEG channel: the weight of a reference channel in the channel's
// synthetic gradient. Shared by the data-set channels and the acquisition channels.
#pragma once

#include "afx/String.h"

struct MEG_BalInfo {
  double value = 0.0;  // weight, carried bit for bit through the archives
  int index = 0;       // index of the reference channel in the trial
  CString name;        // name of the reference channel
};
