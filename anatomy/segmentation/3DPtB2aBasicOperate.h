// C3DPtB2aBasicOperate: a layer of the point-set chain that adds nothing of its own; it keeps
// the chain's shape between the shape ranges and the visibility layer.
#pragma once

#include "anatomy/segmentation/3DPtB1Process.h"

class C3DPtB2aBasicOperate : public C3DPtB1Process {
 public:
  C3DPtB2aBasicOperate() = default;
  ~C3DPtB2aBasicOperate() override = default;
};
