// C3DPtB3Edit: skin cuts, point deletion and the brush.
#pragma once

#include "anatomy/segmentation/3DPtB2cNeighborGradientOperator.h"

class C3DPtB3Edit : public C3DPtB2cNeighborGradientOperator {
 public:
  C3DPtB3Edit() = default;
  ~C3DPtB3Edit() override = default;
};
