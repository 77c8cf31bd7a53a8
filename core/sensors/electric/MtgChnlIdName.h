// A channel reference of a montage unit: the channel's index in the trial and its name.
#pragma once

#include "afx/String.h"

class CMtgChnlIdNameqv {
 public:
  int chnlId = -1;
  CString chnlName = CString("Unknown");
  int spareId = -1;  // copied, never stored
};
