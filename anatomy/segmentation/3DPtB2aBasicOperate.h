// C3DPtB2aBasicOperate: basic point operations: grey thresholds, clears and copies over the whole volume.
#pragma once

#include "anatomy/segmentation/3DPtB1Process.h"

class C3DPtB2aBasicOperate : public C3DPtB1Process {
 public:
  C3DPtB2aBasicOperate() = default;
  ~C3DPtB2aBasicOperate() override = default;
};
